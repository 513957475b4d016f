#pragma once
// A provider hands a source data set's rows (usually a TFDQuery) to a client data set and
// writes the client's change log back to the source's table.
//
// Events (each may call zalp::Abort() to stop the whole apply, which is then undone):
//   BeforeUpdateRecord(provider, source, delta, kind, applied): before a row is written; the
//     delta is the client data set positioned on that row: FieldByName(..).Value() is the new
//     value, OldValue() the original; setValue() changes what is written (e.g. a new key);
//     field ProviderFlags may be changed; setting applied = true skips the row's statement
//     (the handler wrote it itself or it should not be written).
//   AfterUpdateRecord(provider, source, delta, kind): after the row was written (audit).
//   OnGetTableName(provider, source, tableName): the table to write.
//   OnUpdateError(provider, delta, error, kind, response): a row failed; response raSkip
//     (default: the row stays in the log), raAbort (stop, undo the apply), raCorrect (the
//     handler changed the delta's values: write again), raCancel (the client's change to
//     the row is undone).

#include "platform/data/Types.h"

#include <QObject>
#include <QString>
#include <functional>

namespace zalp {

class DbError;
class TDataSet;
class TClientDataSet;
class TFDQuery;

class TDataSetProvider : public QObject {
    Q_OBJECT
public:
    explicit TDataSetProvider(QObject* parent = nullptr);
    ~TDataSetProvider() override;

    void setDataSet(TDataSet* ds) { dataSet_ = ds; }
    TDataSet* DataSet() const { return dataSet_; }

    TUpdateMode UpdateMode = upWhereKeyOnly;
    // When true, a client's CommandText replaces the source query's SQL.
    bool AllowCommandText = true;

    std::function<void(TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind,
                       bool& applied)>
        BeforeUpdateRecord;
    std::function<void(TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind)>
        AfterUpdateRecord;
    std::function<void(TDataSetProvider&, TDataSet& source, QString& tableName)> OnGetTableName;
    std::function<void(TDataSetProvider&, TClientDataSet& delta, const DbError& e, TUpdateKind,
                       TReconcileAction& response)>
        OnUpdateError;
    std::function<void(TDataSetProvider&, TClientDataSet&)> BeforeApplyUpdates;
    std::function<void(TDataSetProvider&, TClientDataSet&)> AfterApplyUpdates;

    // Inside the data layer: fills the client with the source's definitions and rows.
    void getData(TClientDataSet& client);
    // Writes the client's change log; returns the failed rows' count.
    int applyUpdates(TClientDataSet& client, int maxErrors);

private:
    TFDQuery* sourceQuery() const;
    TDataSet* dataSet_ = nullptr;
};

} // namespace zalp
