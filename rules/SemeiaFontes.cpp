/*
 * Turns semicolon-separated catalogue text into blocks and replays those that apply to one entity
 * against a destination. SemeiaFontes filters the parsed blocks by state and exercise, asks the
 * destination about each probe, then sends rows to GravaLinha and steps to ExecutaPasso. Order
 * matters throughout: blocks run as listed, and a probe's first answer is kept for the rest of the
 * run. Failures have two levels: a failed row costs only itself, while a failed step or probe ends
 * the run, with TextoFalhaSecao deciding whether it is reported or thrown.
 */
#include "rules/SemeiaFontes.h"

#include <QDir>
#include <QFile>

#include <map>
#include <stdexcept>

namespace zalp::rules {

QList<BlocoSemente> LeCatalogo(const QString& texto) {
    QList<BlocoSemente> out;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // Only a "#" in the first column marks a comment; after a leading space the line counts as
        // a row.
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // There is no quoting, so a ";" inside a text opens a new field. Fields that a line lacks
        // read as empty text through value().
        const QStringList campos = linha.split(QLatin1Char(';'));
        if (campos.value(0) == QLatin1String("BLOCO")) {
            BlocoSemente b;
            b.uf = campos.value(1).trimmed();
            // Both years must be written in the header: a missing number reads as 0, and an upper
            // bound of 0 excludes the block from every later exercise.
            b.de = campos.value(2).toInt();
            b.ate = campos.value(3).toInt();
            b.tabela = campos.value(4).trimmed().toUpper();
            b.sonda = campos.value(5).trimmed();
            // The sign is cut from this copy only. b.sonda keeps it, because SemeiaFontes uses
            // that text as its key and "+X=1" must not share an answer with "X=1".
            QString marcas = b.sonda;
            if (marcas.startsWith(QLatin1Char('+')) || marcas.startsWith(QLatin1Char('-'))) {
                b.modo = marcas.at(0);
                marcas.remove(0, 1);
            }
            for (const QString& marca : marcas.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                const int igual = int(marca.indexOf(QLatin1Char('=')));
                // A piece without "=" or without a table before it yields no marker.
                if (igual <= 0)
                    continue;
                const QString alvo = marca.left(igual).trimmed().toUpper();
                const int ponto = int(alvo.indexOf(QLatin1Char('.')));
                // "VINCODIGO.PADRAO=S" gives table VINCODIGO, column PADRAO and value S; "FONRO="
                // gives table FONRO with column and value empty. Table and column are upper-cased,
                // the value keeps its case.
                b.marcas << SondaSemente{ponto > 0 ? alvo.left(ponto) : alvo,
                                         ponto > 0 ? alvo.mid(ponto + 1) : QString(),
                                         marca.mid(igual + 1).trimmed()};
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
    // The name order of the files is also the order in which their blocks run, so a block that
    // relies on another's rows needs a file name that sorts later.
    for (const QString& nome : dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            out << LeCatalogo(QString::fromUtf8(f.readAll()));
    }
    return out;
}

QString TextoFalhaSecao(const QString& uf, const QString& exercicio) {
    const QString fonte = QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE "
                                         "RECURSO ");
    const QString quebra = QStringLiteral("\r\rERRO:");
    if (uf == QLatin1String("PI") || uf == QLatin1String("SE"))
        return fonte + QStringLiteral("de acordo com o SAGRES ") + exercicio +
               QStringLiteral("! ") + quebra;
    if (uf == QLatin1String("TO"))
        return fonte + QStringLiteral("de acordo com o SICAP ") + exercicio + QStringLiteral("! ") +
               quebra;
    if (uf == QLatin1String("SP"))
        return fonte + QStringLiteral("e CODIGO DE APLICAÇÃO de acordo com o AUDESP ") + exercicio +
               QStringLiteral("! ") + quebra;
    if (uf == QLatin1String("PA"))
        return fonte + QStringLiteral("de acordo com o ECONTAS ! ") + quebra;
    if (uf == QLatin1String("PE"))
        return fonte + QStringLiteral("de acordo com o SAGRES ! ") + quebra;
    if (uf == QLatin1String("MG"))
        return fonte + QStringLiteral("e CODIGO DE APLICAÇÃO de acordo com o SICOM! ") + quebra;
    if (uf == QLatin1String("RO"))
        return fonte + QStringLiteral("e CODIGO DE APLICAÇÃO de acordo com o SIGAP! ") + quebra;
    // RS has a section text only from 2027 on. For 2026 the function falls through to the empty
    // result, and SemeiaFontes rethrows the failure.
    if (uf == QLatin1String("RS") && Exercicio(exercicio) >= 2027)
        return fonte + QStringLiteral("de acordo com o SIAPC ! ") + quebra;
    if (uf == QLatin1String("MA"))
        return fonte +
               QStringLiteral("de acordo com a tabela do TCE-MA em conformidade com "
                              "PORTARIA Nº 1107, DE 05 DE SETEMBRO DE 2018!") +
               quebra;
    if (uf == QLatin1String("MT"))
        return QStringLiteral("Ocorreram problemas na atualização das tabelas de FONTE E "
                              "DESTINAÇÃO DE RECURSOS conforme a tabela do APLIC.\rErro: ");
    if (uf == QLatin1String("MS"))
        return QStringLiteral("Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO "
                              "DE RECURSOS de acordo com a tabela disponibilizada pelo "
                              "SICOM.\rErro: ");
    return {};
}

namespace {

// One step of a block of steps; throws when it fails.
void ExecutaPasso(const QStringList& l, DestinoSemente& destino) {
    const QString passo = l.value(0).trimmed().toUpper();
    if (passo == QLatin1String("APAGA")) {
        QStringList usuarias;
        // "APAGA;FONRO;EXTRA, DESCON;9" asks for the FONRO codes beginning with 9 that neither
        // EXTRA nor DESCON uses.
        for (const QString& u : l.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            usuarias << u.trimmed().toUpper();
        destino.ApagaNaoUsados(l.value(1).trimmed().toUpper(), usuarias, l.value(3).trimmed());
    } else if (passo == QLatin1String("APLICACOES")) {
        // With "S" in the third field a failure is swallowed and the block's next step still runs;
        // otherwise it leaves this function and ends the section.
        if (l.value(2).trimmed() == QLatin1String("S")) {
            try {
                destino.ApagaAplicacoes(l.value(1).trimmed());
            } catch (const std::exception&) {
                // this deletion is best effort: codes it cannot delete stay
            }
        } else {
            destino.ApagaAplicacoes(l.value(1).trimmed());
        }
    } else if (passo == QLatin1String("GRUPOS_VAZIOS")) {
        destino.ApagaGruposVazios();
    } else if (passo == QLatin1String("NORMALIZA")) {
        destino.NormalizaGrupos(l.value(1).trimmed(), l.value(2).trimmed() == QLatin1String("S"));
    } else if (passo == QLatin1String("NOME_ANT")) {
        destino.GuardaNomes();
    } else if (passo == QLatin1String("CORRIGE_DESCON")) {
        destino.CorrigeFontesDescon();
    } else if (passo == QLatin1String("MENSAGEM")) {
        const QString tipo = l.value(1).trimmed().toUpper();
        // The text is rejoined because LeCatalogo split it at each ";": "MENSAGEM;W;a;b" shows
        // "a;b" as a warning. A type other than W or E becomes 2.
        destino.Mensagem(tipo == QLatin1String("W")   ? 0
                         : tipo == QLatin1String("E") ? 1
                                                      : 2,
                         l.mid(2).join(QLatin1Char(';')));
    } else {
        throw std::runtime_error("passo desconhecido: " + passo.toStdString());
    }
}

// Writes one row of a block; false when the table is not one the seeding writes.
bool GravaLinha(const QString& tabela, const QStringList& l, DestinoSemente& destino) {
    if (tabela == QLatin1String("FONINDUSO"))
        destino.GravaFonInduso(l.value(0), l.value(1));
    else if (tabela == QLatin1String("FONGRUPO"))
        destino.GravaFonGrupo(l.value(0), l.value(1), l.value(2));
    else if (tabela == QLatin1String("FONCODIGO"))
        destino.GravaFonCodigo(l.value(0), l.value(1), l.value(2), l.value(3));
    else if (tabela == QLatin1String("FONRO"))
        destino.GravaFonRo(l.value(0), l.value(1));
    else if (tabela == QLatin1String("VINCULO"))
        destino.GravaVinculo(l.value(0), l.value(1), l.value(2), l.value(3), l.value(4));
    else if (tabela == QLatin1String("VINCODIGONOME"))
        destino.GravaVinCodigoNome(l.value(0), l.value(1), l.value(2));
    else
        return false;
    return true;
}

} // namespace

int SemeiaFontes(const RuleContext& ctx, const QList<BlocoSemente>& catalogo,
                 DestinoSemente& destino, QString& erros) {
    const int ano = Exercicio(ctx.mexer);
    int gravadas = 0;
    // The answer is kept because a block may write the very marker its probe looks for. Asked
    // again, the probe could then hold back the remaining blocks of the same group. Blocks share
    // an answer only when their probe texts are identical.
    std::map<QString, bool> sondas; // probe -> the blocks under it run
    try {
        for (const BlocoSemente& b : catalogo) {
            // Both year bounds are inclusive.
            if (b.uf != ctx.uf || ano < b.de || ano > b.ate)
                continue;
            if (!b.marcas.isEmpty()) {
                auto it = sondas.find(b.sonda);
                if (it == sondas.end()) {
                    int presentes = 0;
                    for (const SondaSemente& m : b.marcas)
                        if (destino.ExisteCodigo(m.tabela, m.coluna, m.codigo))
                            ++presentes;
                    // With two markers of which one is present, an unsigned probe runs the block
                    // (1 < 2), "+" runs it (1 > 0) and "-" does not (1 is not 0).
                    const bool roda = b.modo == QLatin1Char('+')   ? presentes > 0
                                      : b.modo == QLatin1Char('-') ? presentes == 0
                                                                   : presentes < b.marcas.size();
                    it = sondas.emplace(b.sonda, roda).first;
                }
                if (!it->second)
                    continue;
            }
            if (b.tabela == QLatin1String("PASSOS")) {
                // Steps have no handler of their own, so a failure also skips the later steps and
                // blocks, which may depend on the failed one.
                for (const QStringList& l : b.linhas)
                    ExecutaPasso(l, destino);
                continue;
            }
            for (const QStringList& l : b.linhas) {
                try {
                    if (GravaLinha(b.tabela, l, destino))
                        ++gravadas;
                } catch (const std::exception& e) {
                    // The text is replaced, not appended: after several failed rows it holds the
                    // last one.
                    erros = QStringLiteral("Erro :") + QString::fromUtf8(e.what());
                }
            }
        }
    } catch (const std::exception& e) {
        const QString texto = TextoFalhaSecao(ctx.uf, ctx.mexer);
        // The bare throw passes on the original exception with its type; the destination shows no
        // message in this case.
        if (texto.isEmpty())
            throw;
        erros = texto + QString::fromUtf8(e.what());
        destino.Mensagem(1, erros);
    }
    // After a reported section failure this still counts the rows written before it.
    return gravadas;
}

} // namespace zalp::rules
