#pragma once
// Inside the data layer: writes a data set's posted rows to its table. One implementation
// serves queries with cached updates and providers: statements built from the fields'
// ProviderFlags and the update mode, values always bound, a savepoint per row so a failed
// row leaves the database as it was, and a savepoint around the whole apply.

#include "platform/data/SqlText.h"
#include "platform/data/Types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace zalp {
class TDataSet;
class TFDConnection;
class TField;
class DbError;
} // namespace zalp

namespace zalp::detail {

struct Record;

// One row to write: its kind, new values and (for modify/delete) the old ones.
struct RowChange {
    TUpdateKind kind = ukModify;
    const std::vector<QVariant>* values = nullptr;
    const std::vector<QVariant>* old = nullptr;
};

class UpdateWriter {
public:
    void configure(TFDConnection* conn, TDataSet& ds, const QString& selectSql,
                   const QString& tableName, const QString& keyFields, TUpdateMode mode);
    QString tableName() const { return table_; }
    void setTableName(const QString& t) { table_ = t; }
    TUpdateMode mode() const { return mode_; }

    // Builds and runs the statement for one row; throws DbError (also when an update or
    // delete finds no row).
    void write(const RowChange& change);
    // Writes a record at once (queries without cached updates).
    void writeNow(Record* rec, TUpdateKind kind, const std::vector<QVariant>& values);

    // Hooks for a provider: before a row (may skip it by setting applied), after it, and on
    // failure (decides skip/abort/...; raCorrect means the handler fixed the values: retry).
    std::function<void(Record* rec, TUpdateKind kind, bool& applied)> beforeRow;
    std::function<void(Record* rec, TUpdateKind kind)> afterRow;
    std::function<TReconcileAction(Record* rec, TUpdateKind kind, const DbError& e)> onError;

    // Applies the data set's change log; returns the number of failed rows. More failures
    // than maxErrors (when >= 0) undo the whole apply. Applied rows leave the log.
    int apply(int maxErrors);
    // The message of the first row that failed in the last apply (empty when none did).
    QString firstError() const { return firstError_; }

    static QString tableFromSql(const QString& sql);
    bool isKey(const TField& f) const;
    bool inWrite(const TField& f) const;

private:
    void savepoint(const QString& name);
    void rollbackTo(const QString& name);
    void release(const QString& name);

    QString firstError_;
    QHash<QString, ParsedSql> parsed_;
    TFDConnection* conn_ = nullptr;
    TDataSet* ds_ = nullptr;
    QString table_;
    QStringList keys_;
    TUpdateMode mode_ = upWhereKeyOnly;
};

} // namespace zalp::detail
