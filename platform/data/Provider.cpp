/*
 * Carries rows from a source dataset to a client dataset and writes the client's changes back.
 * getData runs the source with the client's SQL and parameters, then hands over field definitions
 * and rows; applyUpdates passes the changes to an UpdateWriter, with the event handlers attached
 * as callbacks. Reading works with any source dataset, but writing needs a query with a
 * connection.
 */
#include "platform/data/Provider.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/RecordStore.h"
#include "platform/data/UpdateWriter.h"

namespace zalp {

TDataSetProvider::TDataSetProvider(QObject* parent) : QObject(parent) {}
TDataSetProvider::~TDataSetProvider() = default;

TFDQuery* TDataSetProvider::sourceQuery() const {
    // Null for a source that is not a query; getData then skips SQL, parameters and key fields.
    return qobject_cast<TFDQuery*>(dataSet_);
}

void TDataSetProvider::getData(TClientDataSet& client) {
    if (!dataSet_)
        throw DbError(QStringLiteral("O provedor não tem conjunto de dados de origem."));
    TFDQuery* q = sourceQuery();
    if (q) {
        if (AllowCommandText && !client.CommandText.trimmed().isEmpty() &&
            client.CommandText != q->SQL())
            q->setSQL(client.CommandText);
        // Matched by name after any change of SQL, so values reach the query's current parameters;
        // names it does not know are skipped.
        for (int i = 0; i < client.Params().Count(); ++i)
            if (TFDParam* p = q->FindParam(client.Params()[i].Name())) {
                p->setValue(client.Params()[i].Value());
                p->DataType = client.Params()[i].DataType;
            }
    }
    // Closing first makes Open run again with the values just set.
    dataSet_->Close();
    dataSet_->Open();
    const QStringList keys = q ? q->KeyFields.split(';', Qt::SkipEmptyParts) : QStringList();
    auto& defs = client.FieldDefs();
    defs.clear();
    for (const TFieldDef& d : dataSet_->FieldDefs()) {
        TFieldDef def = d;
        // Settings on the live field take precedence over those in its definition.
        if (TField* f = dataSet_->FindField(d.Name)) {
            def.ProviderFlags = f->ProviderFlags;
            def.Required = f->Required;
        }
        // Names are trimmed, so "ID; ITEM" marks both fields; the key flag is added to the flags
        // already there.
        for (const QString& k : keys)
            if (k.trimmed().compare(d.Name, Qt::CaseInsensitive) == 0)
                def.ProviderFlags |= pfInKey;
        defs.push_back(def);
    }
    // The rows move over without copying their values.
    const size_t n = defs.size();
    auto store = dataSet_->store();
    client.pending_.clear();
    client.pending_.reserve(store->records.size());
    for (auto& rec : store->records) {
        if (rec->status == usDeleted)
            continue;
        // Gives the row exactly one value per field definition.
        rec->values.resize(n);
        client.pending_.push_back(std::move(rec->values));
    }
    // The moved rows have lost their values, so the source must not stay open on them.
    dataSet_->Close();
}

int TDataSetProvider::applyUpdates(TClientDataSet& client, int maxErrors) {
    TFDQuery* q = sourceQuery();
    if (!q || !q->Connection())
        throw DbError(
            QStringLiteral("O provedor precisa de uma consulta com conexão para gravar."));
    if (!q->Connection()->Connected())
        q->Connection()->Open();
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(*this, client);
    // An explicit table name wins over the one taken from the SQL, and OnGetTableName may still
    // change either.
    QString table = q->UpdateTableName.isEmpty() ? detail::UpdateWriter::tableFromSql(q->SQL())
                                                 : q->UpdateTableName;
    if (OnGetTableName)
        OnGetTableName(*this, *q, table);
    detail::UpdateWriter w;
    w.configure(q->Connection(), client, q->SQL(), table, q->KeyFields, UpdateMode);
    if (BeforeUpdateRecord)
        w.beforeRow = [&](detail::Record*, TUpdateKind kind, bool& applied) {
            BeforeUpdateRecord(*this, *q, client, kind, applied);
        };
    if (AfterUpdateRecord)
        w.afterRow = [&](detail::Record*, TUpdateKind kind) {
            AfterUpdateRecord(*this, *q, client, kind);
        };
    w.onError = [&](detail::Record*, TUpdateKind kind, const DbError& e) {
        // Without a handler the failing row is skipped. The provider's handler comes first; the
        // client's is asked only when the provider has none.
        TReconcileAction response = raSkip;
        if (OnUpdateError)
            OnUpdateError(*this, client, e, kind, response);
        else if (client.OnReconcileError)
            client.OnReconcileError(client, e, kind, response);
        return response;
    };
    // Row errors reported through the count do not keep AfterApplyUpdates from running.
    const int errors = w.apply(maxErrors);
    if (AfterApplyUpdates)
        AfterApplyUpdates(*this, client);
    return errors;
}

} // namespace zalp
