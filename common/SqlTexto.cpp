/*
 * Builds fragments of SQL text that callers place in their own statements. Values become quoted
 * literals through QuotedStr, while column names, expressions and aliases go in exactly as given,
 * so they must be program text. The detail column depends on exercise and state, taken from the
 * current client unless passed in.
 */
#include "common/SqlTexto.h"

#include "common/Contexto.h"

namespace zalp {

QString QuotedStr(const QString& texto) {
    QString t = texto;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// For column NOME, "ana;b&c" gives Upper(NOME) like 'ANA%' and like '%B_C%': the first word must
// begin the column, later ones may stand anywhere.
QString MontaFiltroLike(const QString& coluna, const QString& palavras) {
    QStringList partes = palavras.split(u';');
    QStringList condicoes;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        QString palavra = partes.at(i);
        if (i + 1 < partes.size())
            palavra = palavra.trimmed();
        palavra = palavra.toUpper().replace(u'&', u'_');
        const QString padrao = i == 0 ? palavra + u'%' : u'%' + palavra + u'%';
        // Both texts are passed in one arg call, so percent signs in them are not taken for
        // placeholders.
        condicoes << QStringLiteral(" (Upper(%1) like %2)").arg(coluna, QuotedStr(padrao));
    }
    return condicoes.join(QStringLiteral(" AND "));
}

QString MontaFiltroCheckList(const QStringList& itensMarcados, const QString& coluna) {
    // No ticked item means no restriction.
    if (itensMarcados.isEmpty())
        return {};
    QStringList condicoes;
    for (const QString& item : itensMarcados) {
        if (item.isEmpty())
            condicoes << coluna + QStringLiteral(" IS NULL");
        else
            condicoes << coluna + QStringLiteral(" = ") + QuotedStr(item);
    }
    return u'(' + condicoes.join(QStringLiteral(" or ")) + u')';
}

QString SqlDetalhamentoAplicacao(const QString& g, const QString& c, const QString& e,
                                 const QString& alias, int exercicio, const QString& estado) {
    if (exercicio == 2027 && estado.trimmed().toUpper() == u"SP")
        return QStringLiteral(" (SELECT X.DETALHA_AUDESP FROM AUDESP_VINCULO_DETALHE(") + g +
               QStringLiteral(", ") + c + QStringLiteral(", ") + e + QStringLiteral(") X ) ") +
               alias + u' ';
    // Outside SP the 2027 detail is the code with a zero in front; g and e are not used.
    if (exercicio == 2027)
        return QStringLiteral(" '0'||") + c + u' ' + alias + u' ';
    return u' ' + c + u' ' + alias + u' ';
}

QString SqlDetalhamentoAplicacao(const QString& g, const QString& c, const QString& e,
                                 const QString& alias) {
    const ContextoCliente ctx = ClienteAtual();
    return SqlDetalhamentoAplicacao(g, c, e, alias, ctx.exercicio, ctx.estado);
}

} // namespace zalp
