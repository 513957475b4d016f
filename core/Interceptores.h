#pragma once
// The program-wide behaviour of the data sets, installed once at start-up on the data
// layer's hooks (platform/data/DataSetHooks.h):
//   - before a client data set opens, its parameter DB (when it has one) gets the current
//     entity's DB; a query's DB parameter gets it only when the caller left it empty;
//   - on a new row of a client data set, after its own OnNewRecord: an empty DB field gets
//     the entity's DB, and the key field (PK_ + table, else the first PK_* field other than
//     PK_AD_REQ and PK_ORIGEM) when empty or negative gets a random negative number in
//     -4294967294..-1 that no other row of the data set holds.
// The entity comes from DM's client object (no DM: nothing is filled).

namespace zalp {
class TDataSet;
}

namespace zalp::core {

void InstalaInterceptores();
// The two behaviours, callable on their own (tests, data sets made before start-up).
void AntesDeAbrir(TDataSet& ds);
void NovoRegistro(TDataSet& ds);
// The rules above apply to client data sets; their table name (for the key field) is the
// data set's "TabelaPK" property (the main data module sets it from its descriptions).
bool EhClientDataSet(const TDataSet& ds);

} // namespace zalp::core
