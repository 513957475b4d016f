#pragma once
// A query on a connection: SQL text with :NAME parameters, opened into memory as a data set
// (every row fetched), or executed. With cached updates the edits stay in the change log
// until ApplyUpdates writes them, inside whatever transaction the caller holds.

#include "platform/data/DataSet.h"
#include "platform/data/Param.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zalp {

class TFDConnection;
namespace detail {
class UpdateWriter;
}

class TFDQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TFDQuery(QObject* parent = nullptr);
    ~TFDQuery() override;

    void setConnection(TFDConnection* conn) { conn_ = conn; }
    TFDConnection* Connection() const { return conn_; }
    void setSQL(const QString& text);
    QString SQL() const { return sql_; }

    TFDParams& Params() { return params_; }
    TFDParam& ParamByName(const QString& name) { return params_.ParamByName(name); }
    TFDParam* FindParam(const QString& name) { return params_.FindParam(name); }

    // Runs a statement that returns no rows; returns the rows affected.
    qint64 ExecSQL();
    qint64 RowsAffected() const { return rowsAffected_; }

    // Cached updates: Post and Delete only touch the change log until ApplyUpdates.
    void setCachedUpdates(bool on) { cachedUpdates_ = on; }
    bool CachedUpdates() const { return cachedUpdates_; }
    // Writes the change log; returns the number of rows that failed. Stops after more than
    // maxErrors failures (-1: never stops) and then undoes what it wrote. Failed rows stay
    // in the log.
    int ApplyUpdates(int maxErrors = -1);
    // The database's message for the first row that failed in the last ApplyUpdates; empty
    // when every row was written.
    QString FirstUpdateError() const;

    // The table edits are written to (default: the first table after FROM) and its key
    // fields ("ID;DB"); fields with pfInKey in ProviderFlags are keys too.
    QString UpdateTableName;
    QString KeyFields;
    TUpdateMode UpdateMode = upWhereKeyOnly;

protected:
    void doOpen() override;
    void doPost(detail::Record* rec, TUpdateKind kind,
                const std::vector<QVariant>& values) override;
    void doDelete(detail::Record* rec) override;
    bool keepsChangeLog() const override { return cachedUpdates_; }

private:
    detail::UpdateWriter& writer();

    TFDConnection* conn_ = nullptr;
    QString sql_;
    TFDParams params_;
    qint64 rowsAffected_ = 0;
    bool cachedUpdates_ = false;
    std::unique_ptr<detail::UpdateWriter> writer_;
};

} // namespace zalp
