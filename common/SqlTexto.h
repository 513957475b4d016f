#pragma once
// Pieces of SQL text built from fixed column names and words typed by the user. Every typed
// word reaches the statement as a quoted literal with its quotes doubled, so a quote can never
// end the literal early. Column names come from the program, never from the user.

#include <QString>
#include <QStringList>

namespace zalp {

// The text as an SQL string literal: 'it''s'.
QString QuotedStr(const QString& texto);

// A search condition from words separated by ";" ("&" stands for any one character): the
// first word, upper-cased, must begin the upper-cased column, each further word must occur in
// it; " (Upper(col) like 'WORD%')" pieces joined with " AND ". Every word but the last is
// trimmed.
QString MontaFiltroLike(const QString& coluna, const QString& palavras);

// "(" + one condition per checked item joined by " or " + ")": "col = 'item'", or for an empty
// item "col IS NULL"; "" when nothing is checked. Any number of items.
QString MontaFiltroCheckList(const QStringList& itensMarcados, const QString& coluna);

// The select-list piece that shows an application code under an alias (the alias may carry
// the trailing comma of the list):
//   exercise 2027, state SP: " (SELECT X.DETALHA_AUDESP FROM AUDESP_VINCULO_DETALHE(g, c, e) X )
//   alias " exercise 2027 elsewhere: " '0'||c alias " other exercises:         " c alias "
QString SqlDetalhamentoAplicacao(const QString& colunaGrupo, const QString& colunaCodigo,
                                 const QString& colunaEntidade, const QString& alias, int exercicio,
                                 const QString& estado);
// The same for the current client.
QString SqlDetalhamentoAplicacao(const QString& colunaGrupo, const QString& colunaCodigo,
                                 const QString& colunaEntidade, const QString& alias);

} // namespace zalp
