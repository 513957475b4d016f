/*
 * Assembles a SELECT from ready-made SQL pieces and binds the typed search as a parameter beside
 * the caller's fixed ones. Monta collects the fixed conditions and at most one search condition,
 * then joins them into a single WHERE clause. The object itself is not changed, so the same pieces
 * can serve several searches.
 */
#include "common/PesquisaSql.h"

namespace zalp {

namespace {
QString semWhere(const QString& condicao) {
    QString c = condicao.trimmed();
    if (c.startsWith(QStringLiteral("WHERE "), Qt::CaseInsensitive))
        c = c.mid(6).trimmed();
    return c;
}
} // namespace

PesquisaGenericaSql::Comando PesquisaGenericaSql::Monta(const QString& codigo,
                                                        const QString& descricao) const {
    Comando c;
    c.parametros = _parametros;
    QStringList condicoes;
    if (!semWhere(_sqlFiltro).isEmpty())
        condicoes << semWhere(_sqlFiltro);
    if (!semWhere(_sqlFiltroPadrao).isEmpty())
        condicoes << semWhere(_sqlFiltroPadrao);
    QString cod = codigo;
    // A typed "1.2 3  " loses its point and its trailing blanks, becomes 12_3 and is bound as
    // %12_3%.
    cod.remove(u'.');
    if (!cod.trimmed().isEmpty() && !_FiltroCodigo.trimmed().isEmpty()) {
        cod.replace(u' ', u'_');
        // Trailing blanks of a masked code are unfilled positions, not characters to match.
        while (cod.endsWith(u'_'))
            cod.chop(1);
        condicoes << _FiltroCodigo.trimmed() + QStringLiteral(" LIKE :CODIGO");
        c.parametros.insert(QStringLiteral("CODIGO"), u'%' + cod + u'%');
    } else if (!descricao.trimmed().isEmpty() && !_FiltroDescricao.trimmed().isEmpty()) {
        condicoes << _FiltroDescricao.trimmed() + QStringLiteral(" LIKE :DESCRICAO");
        c.parametros.insert(QStringLiteral("DESCRICAO"), descricao + u'%');
    }
    // The pieces are appended with nothing between them, so each join must begin with its own
    // blank.
    c.sql = QStringLiteral(" SELECT ") + _sqlCampos + QStringLiteral(" FROM ") + _sqlTabela +
            _sqlInnerJoin + _sqlLeftJoin;
    // The parentheses keep an OR inside one condition from reaching into the others.
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral(" WHERE (") + condicoes.join(QStringLiteral(") AND (")) + u')';
    if (!_sqlOrdem.trimmed().isEmpty())
        c.sql += QStringLiteral(" ORDER BY ") + _sqlOrdem;
    return c;
}

} // namespace zalp
