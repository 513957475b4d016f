#pragma once
// Keys and statements on the main connection: the family key generator, the next code of a
// table, and a statement run on a query with its error handed back to the caller.

#include <QString>

namespace zalp {

class TFDConnection;
class TFDQuery;

// The next 64-bit value of the family key generator for that name
// ("SELECT ID FROM GEN_PK(:NOME)"). ERotinaErro "Erro ao retornar o Sequence!" + CR +
// "Erro: " + the database message on failure.
qint64 GeraPK(const QString& nome);
qint64 GeraPK(TFDConnection& conexao, const QString& nome);

// The highest value of the column among the table's rows of the current entity database
// (DB), plus one; 0 when there is no such row.
int ProximoCodigo(const QString& coluna, const QString& tabela);
int ProximoCodigo(TFDConnection& conexao, const QString& coluna, const QString& tabela, int db);

// Trims the text and closes the query; a text beginning with SELECT opens the query, any other
// is executed (and the query closed). A failure shows "Erro: " + two CRs + the message and is
// handed back: false, with the message in *erro when given.
bool ExecutaSQL(TFDQuery& query, const QString& sql, QString* erro = nullptr);

} // namespace zalp
