#include "rules/SemeiaFontes.h"

#include <QDir>
#include <QFile>

namespace zalp::rules {

QList<BlocoSemente> LeCatalogo(const QString& texto) {
    QList<BlocoSemente> out;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const QStringList campos = linha.split(QLatin1Char(';'));
        if (campos.value(0) == QLatin1String("BLOCO")) {
            BlocoSemente b;
            b.uf = campos.value(1).trimmed();
            b.de = campos.value(2).toInt();
            b.ate = campos.value(3).toInt();
            b.tabela = campos.value(4).trimmed().toUpper();
            const QString sonda = campos.value(5).trimmed();
            const int igual = int(sonda.indexOf(QLatin1Char('=')));
            if (igual > 0) {
                b.sondaTabela = sonda.left(igual).toUpper();
                b.sondaCodigo = sonda.mid(igual + 1);
            }
            out << b;
        } else if (!out.isEmpty()) {
            out.last().linhas << campos;
        }
    }
    return out;
}

QList<BlocoSemente> CatalogoPadrao() {
    QList<BlocoSemente> out;
    QDir dir(QStringLiteral(":/seed"));
    for (const QString& nome : dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            out << LeCatalogo(QString::fromUtf8(f.readAll()));
    }
    return out;
}

int SemeiaFontes(const RuleContext& ctx, const QList<BlocoSemente>& catalogo,
                 DestinoSemente& destino, QString& erros) {
    const int ano = Exercicio(ctx.mexer);
    int gravadas = 0;
    for (const BlocoSemente& b : catalogo) {
        if (b.uf != ctx.uf || ano < b.de || ano > b.ate)
            continue;
        if (!b.sondaTabela.isEmpty() && destino.ExisteCodigo(b.sondaTabela, b.sondaCodigo))
            continue;
        for (const QStringList& l : b.linhas) {
            try {
                if (b.tabela == QLatin1String("FONINDUSO"))
                    destino.GravaFonInduso(l.value(0), l.value(1));
                else if (b.tabela == QLatin1String("FONGRUPO"))
                    destino.GravaFonGrupo(l.value(0), l.value(1), l.value(2));
                else if (b.tabela == QLatin1String("FONCODIGO"))
                    destino.GravaFonCodigo(l.value(0), l.value(1), l.value(2), l.value(3));
                else if (b.tabela == QLatin1String("FONRO"))
                    destino.GravaFonRo(l.value(0), l.value(1));
                else if (b.tabela == QLatin1String("VINCULO"))
                    destino.GravaVinculo(l.value(0), l.value(1), l.value(2), l.value(3),
                                         l.value(4));
                else
                    continue;
                ++gravadas;
            } catch (const std::exception& e) {
                erros = QStringLiteral("Erro :") + QString::fromUtf8(e.what());
            }
        }
    }
    return gravadas;
}

} // namespace zalp::rules
