#pragma once
// Saving helpers of the registers. Every helper that opens a transaction closes it before it
// returns: committed when everything was applied, rolled back on any refusal or error.

#include <QString>
#include <QStringList>

namespace zalp {

class TFDConnection;
class TDataSet;
class TFDQuery;
class TClientDataSet;

// When the data set is open: posts a pending edit, starts a transaction when none is open,
// applies every change with no error tolerated and commits. A refused row (reported by the
// data set's own error events) rolls back and gives false. An exception shows "O seguinte erro
// ocorreu:" with its message, rolls back and is raised again.
bool GravaComTransacao(TFDConnection& conexao, TFDQuery& ds);
bool GravaComTransacao(TFDConnection& conexao, TClientDataSet& ds);

// Posts a pending insert or edit; starts a transaction when none is open; applies the pending
// changes. A refused row (reported by the data set's error event): rollback, false, and every
// change stays pending. Otherwise commit, true (also when nothing was pending). The commit and
// the rollback cover everything pending on the connection. Exceptions roll back and pass on.
bool AplicaAlteracoesPendentes(TFDConnection& conexao, TFDQuery& ds);
bool AplicaAlteracoesPendentes(TFDConnection& conexao, TClientDataSet& ds);
// The same, stopping at the first refused row.
bool AplicaAtualizacoes(TFDConnection& conexao, TFDQuery& ds);
bool AplicaAtualizacoes(TFDConnection& conexao, TClientDataSet& ds);

// Inserts the first `linhas` rows of the data set into the table with one prepared statement
// ("INSERT INTO table (fields) VALUES (:fields)", null values left null) in one transaction.
// 0 when every row was written; on failure nothing is kept (rollback), "Erro ao tentar salvar
// o registro!!!" + line break + the error is shown and -1 is returned.
int InsereRegistrosEmLote(TFDConnection& conexao, TDataSet& ds, int linhas, const QString& tabela);

// Opens the source and appends each source row to the target, copying the non-empty values
// of the fields of the same name (only the listed fields when a list is given); posts each.
void CopiaRegistros(TDataSet& origem, TDataSet& destino, const QStringList& campos = {});

// Toggles the order of the data set by the fields between ascending and descending. A client
// data set gets the named indexes fields + "_index_asc" and fields + "_index_desc".
void OrdenaDataSetPorCampo(TDataSet& ds, const QString& campos);
void OrdenaDataSetPorCampo(TClientDataSet& ds, const QString& campos);

// One row of the movement log LOG: user, server date and time, "INCLUIU " / "ALTEROU " /
// "EXCLUIU " for "I" / "A" / "E", kind and code.
void GravaLogMovimento(TFDConnection& conexao, const QString& acao, const QString& tipo,
                       const QString& codigo);
void GravaLogMovimento(TFDQuery& insercao, const QString& acao, const QString& tipo,
                       const QString& codigo);
// The action word for a code ("I" -> "INCLUIU ", ...), empty for an unknown code.
QString TextoAcaoMovimento(const QString& acao);

// Appends a movement line (user, action word, a, b, time, date) to the movement text file
// of the user's data folder. False when the file could not be written.
bool GravaMovimentoTexto(const QString& acao, const QString& a, const QString& b);
QString ArquivoMovimentoTexto();

} // namespace zalp
