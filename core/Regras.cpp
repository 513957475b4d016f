/*
 * Pure text and number rules: apart from the random key, each result depends only on the arguments
 * and the build's version text. Where no rule applies, the text functions mostly answer with an
 * empty string, which callers must test. For a new row, NovoRegistro first asks
 * CampoChaveTemporaria for the field and then ChaveTemporariaNegativa for its value.
 */
#include "core/Regras.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#ifndef ZALP_VERSAO_PROGRAMA
// Used only when the build defines no version. A replacement must be a quoted literal, since
// QStringLiteral needs one.
#define ZALP_VERSAO_PROGRAMA "8.0.0.1"
#endif

namespace zalp::core {

QString FiltraDBTexto(const QString& alias, const QString& palavra, int db) {
    if (db < 0)
        return {};
    // Alias "A", keyword "AND" and db 3 give "  AND A.DB = 3 ". The outer blanks let the piece be
    // joined to SQL text on either side.
    QString s = QStringLiteral(" ");
    if (!palavra.trimmed().isEmpty())
        s += QLatin1Char(' ') + palavra.trimmed() + QLatin1Char(' ');
    if (!alias.trimmed().isEmpty())
        s += alias.trimmed() + QLatin1Char('.');
    return s + QStringLiteral("DB = ") + QString::number(db) + QLatin1Char(' ');
}

QString ChaveXmlStore(const QString& caminho) {
    // Keeps the rightmost of the three separators. "C:\notas\a.xml" cuts at 8 and gives "A.XML";
    // with none, -1 makes mid(0) take the whole text.
    int corte = -1;
    for (QChar sep : {QChar('\\'), QChar('/'), QChar(':')})
        corte = qMax(corte, int(caminho.lastIndexOf(sep)));
    return caminho.mid(corte + 1).trimmed().toUpper();
}

QString NomeImportado(const QString& caminho) {
    int corte = -1;
    for (QChar sep : {QChar('\\'), QChar('/'), QChar(':')})
        corte = qMax(corte, int(caminho.lastIndexOf(sep)));
    // "/x/nota.xml" becomes "/x/_IMPORTADO_nota.xml"; without a folder, left(0) is empty and only
    // the prefix is added.
    return caminho.left(corte + 1) + QStringLiteral("_IMPORTADO_") + caminho.mid(corte + 1);
}

bool NormalizaCodigoEmpresa(const QString& codigo, QString* normalizado) {
    QString c = codigo.trimmed();
    if (c.isEmpty())
        c = QStringLiteral("0");
    bool ok = false;
    // "007" becomes "7". A sign is accepted, and on failure *normalizado keeps its old value.
    const qlonglong n = c.toLongLong(&ok);
    if (!ok)
        return false;
    *normalizado = QString::number(n);
    return true;
}

qint64 ChaveTemporariaNegativa(const std::function<bool(qint64)>& emUso, bool chave32) {
    const quint64 limite = chave32 ? 2147483647ULL : 4294967294ULL;
    // Ends only when emUso answers false, so a callback that always answers true would loop
    // forever. Without a callback the first draw is taken.
    for (;;) {
        // 1..limit, negated.
        const qint64 k = -qint64(QRandomGenerator::global()->bounded(limite) + 1);
        if (!emUso || !emUso(k))
            return k;
    }
}

QString CampoChaveTemporaria(const QStringList& campos, const QString& tabela) {
    // The table's own key wins wherever it stands in the list: with PK_ITEM, PK_NOTA and table
    // "nota" the answer is PK_NOTA, without a table PK_ITEM. The field's own spelling is returned.
    if (!tabela.trimmed().isEmpty()) {
        const QString alvo = QStringLiteral("PK_") + tabela.trimmed();
        for (const QString& c : campos)
            if (c.compare(alvo, Qt::CaseInsensitive) == 0)
                return c;
    }
    for (const QString& c : campos) {
        const QString u = c.toUpper();
        if (u.startsWith(QLatin1String("PK_")) && u != QLatin1String("PK_AD_REQ") &&
            u != QLatin1String("PK_ORIGEM"))
            return c;
    }
    return {};
}

QString VersaoPrograma() {
    return QStringLiteral(ZALP_VERSAO_PROGRAMA);
}
QString TituloPrograma() {
    return QStringLiteral("Zideduzod (") + VersaoPrograma() + ")";
}

QString EndCgc(const QString& endereco, const QString& cgc) {
    return endereco + QStringLiteral("     -     CNPJ:") + cgc;
}

QString AnoRelatorio(const QString& mexer) {
    return QStringLiteral("Zideduzod Programa     -     Exercício de  ") + mexer;
}

bool EhCamara(const QString& clnt1) {
    const QString u = clnt1.trimmed().toUpper();
    // A lone "C" qualifies, and the size test keeps u[1] from being read there. "CONSELHO" fails
    // on its second letter.
    return u.startsWith(QLatin1Char('C')) && (u.size() < 2 || u[1] != QLatin1Char('O'));
}

QString MascaraPlanoTCEPara(bool pcasp, const QString& estado, bool planoPadrao) {
    const QString uf = estado.trimmed().toUpper();
    // Every path in this branch returns, so planoPadrao matters only when pcasp is false.
    if (pcasp) {
        if (uf == "RS" || uf == "RO")
            return QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_");
        if (uf == "PR")
            return QStringLiteral("!9.9.9.9.9.99.99.99.99.99.99.99;0;_");
        if (uf == "TO" || uf == "AL")
            return QStringLiteral("!9.9.9.9.9.99.99.99.99.99.99;0;_");
        if (uf == "MT")
            return QStringLiteral("!9.9.9.9.9.99.99.99;0;_");
        return QStringLiteral("!9.9.9.9.9.99.99;0;_");
    }
    // Tested before RO and RS, so the standard plan flag overrides their longer mask; other states
    // without the flag get no mask.
    if (uf == "SP" || planoPadrao)
        return QStringLiteral("!9.9.9.9.9.99.99;0;_");
    if (uf == "RO" || uf == "RS")
        return QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_");
    return {};
}

QString VersaoFirebirdPorOds(int maior, int menor) {
    // The minor number separates releases sharing a major one: 11.2 is 2.5 and 13.0 is 4.0. A
    // higher minor falls to the newest release listed for that major.
    switch (maior) {
    case 10:
        return menor >= 1 ? QStringLiteral("FireBird 1.5") : QStringLiteral("FireBird 1.0");
    case 11:
        return menor >= 2   ? QStringLiteral("FireBird 2.5")
               : menor == 1 ? QStringLiteral("FireBird 2.1")
                            : QStringLiteral("FireBird 2.0");
    case 12:
        return QStringLiteral("FireBird 3.0");
    case 13:
        return menor >= 1 ? QStringLiteral("FireBird 5.0") : QStringLiteral("FireBird 4.0");
    default:
        return {};
    }
}

QString VersaoFirebirdPorServidor(const QString& versao) {
    // Unanchored, so leading letters are skipped and the first pair of numbers counts:
    // "WI-V3.0.11.33703" gives "FireBird 3.0".
    static const QRegularExpression re(QStringLiteral("(\\d+)\\.(\\d+)"));
    auto m = re.match(versao);
    if (!m.hasMatch())
        return {};
    return QStringLiteral("FireBird ") + m.captured(1) + QLatin1Char('.') + m.captured(2);
}

} // namespace zalp::core
