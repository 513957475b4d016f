/*
 * Runs the query's SQL through its connection and copies the whole result into memory, so the
 * driver's cursor is finished before the data set is used. Opening and executing share one path:
 * open the connection if needed, parse the text, then supply a value for each parameter by name.
 * Row edits go through one UpdateWriter, built on first use: straight away on post or delete, or
 * from the change log when cached updates are on.
 */
#include "platform/data/Query.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/RecordStore.h"
#include "platform/data/UpdateWriter.h"

#include <QSqlRecord>

namespace zalp {

TFDQuery::TFDQuery(QObject* parent) : TDataSet(parent) {}
TFDQuery::~TFDQuery() = default;

void TFDQuery::setSQL(const QString& text) {
    if (Active())
        Close();
    sql_ = text;
    // A name used twice in the text gives one parameter. Dropping the writer also empties
    // FirstUpdateError() until a new writer is built.
    params_.rebuild(detail::parseSql(text).distinctNames());
    writer_.reset();
}

namespace {
detail::ConnectionPrivate& requireConnection(TFDConnection* conn) {
    if (!conn)
        throw DbError(QStringLiteral("A consulta não tem conexão definida."));
    if (!conn->Connected())
        conn->Open();
    return *conn->d();
}
} // namespace

qint64 TFDQuery::ExecSQL() {
    auto& d = requireConnection(conn_);
    const detail::ParsedSql parsed = detail::parseSql(sql_);
    // The index counts occurrences, not distinct names: "A = :X OR B = :X" asks for X twice and
    // gets the same value.
    auto qp = d.run(parsed, [&](int i) { return params_.valueOf(parsed.names[i]); });
    QSqlQuery& q = *qp;
    // Qt reports -1 when the count is unknown, hence the floor of 0. Statements other than INSERT,
    // UPDATE, DELETE and MERGE count as 0.
    rowsAffected_ = detail::countsRows(sql_) && !q.isSelect() ? qMax(0, q.numRowsAffected()) : 0;
    q.finish();
    return rowsAffected_;
}

void TFDQuery::doOpen() {
    auto& d = requireConnection(conn_);
    const detail::ParsedSql parsed = detail::parseSql(sql_);
    auto qp = d.run(parsed, [&](int i) { return params_.valueOf(parsed.names[i]); });
    QSqlQuery& q = *qp;
    if (!q.isSelect()) {
        q.finish();
        throw DbError(QStringLiteral("O comando não retorna registros."));
    }
    const QSqlRecord rec = q.record();
    const bool fb = d.firebird();
    const int n = rec.count();
    fieldDefs_.clear();
    std::vector<TFieldType> types(static_cast<size_t>(n));
    std::vector<QSqlField> cols;
    cols.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        cols.push_back(f);
        TFieldDef def;
        def.Name = f.name();
        // Field names must be unique whatever their case: columns ID, id, ID become ID, id_1,
        // ID_2.
        for (int k = 1; std::any_of(fieldDefs_.begin(), fieldDefs_.end(),
                                    [&](const TFieldDef& o) {
                                        return o.Name.compare(def.Name, Qt::CaseInsensitive) == 0;
                                    });
             ++k)
            def.Name = f.name() + QStringLiteral("_%1").arg(k);
        def.DataType = detail::fieldTypeOf(f, fb);
        types[size_t(i)] = def.DataType;
        // On Firebird a reported length of 80 gives a Size of 20, and the result is at least 1.
        if (isStringType(def.DataType))
            def.Size = fb ? qMax(1, f.length() / 4) : f.length();
        if (isCurrencyType(def.DataType))
            def.Precision = f.precision();
        def.Required = f.requiredStatus() == QSqlField::Required;
        def.Origin = f.tableName().trimmed();
        fieldDefs_.push_back(def);
    }
    std::vector<std::vector<QVariant>> rows;
    // EXECUTE PROCEDURE gives one row of outputs (the driver would repeat it).
    const bool oneRow = sql_.trimmed().left(40).simplified().startsWith(
        QLatin1String("EXECUTE PROCEDURE"), Qt::CaseInsensitive);
    // The row check comes before q.next(), so the driver is not asked for a second row of outputs.
    while ((!oneRow || rows.empty()) && q.next()) {
        std::vector<QVariant> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row[size_t(i)] = detail::fromDriverValue(q.value(i), cols[size_t(i)], types[size_t(i)]);
        rows.push_back(std::move(row));
    }
    // q.next() returns false both at the end and on a failure; only lastError() tells them apart.
    // Throwing here keeps a partial result from being loaded.
    if (q.lastError().isValid()) {
        const DbError e = d.error(q.lastError(), sql_);
        q.finish();
        throw e;
    }
    q.finish();
    loadRows(std::move(rows));
}

detail::UpdateWriter& TFDQuery::writer() {
    if (!writer_)
        writer_ = std::make_unique<detail::UpdateWriter>();
    // Configured on each use, because the table name, key fields and update mode are public
    // members that can change without notice.
    writer_->configure(conn_, *this, sql_, UpdateTableName, KeyFields, UpdateMode);
    return *writer_;
}

void TFDQuery::doPost(detail::Record* rec, TUpdateKind kind, const std::vector<QVariant>& values) {
    if (cachedUpdates_)
        return;
    // Called for its effect: it opens a closed connection, or throws when none is set.
    requireConnection(conn_);
    writer().writeNow(rec, kind, values);
}

void TFDQuery::doDelete(detail::Record* rec) {
    if (cachedUpdates_)
        return;
    requireConnection(conn_);
    writer().writeNow(rec, ukDelete, rec->values);
}

int TFDQuery::ApplyUpdates(int maxErrors) {
    CheckBrowseMode();
    requireConnection(conn_);
    return writer().apply(maxErrors);
}

QString TFDQuery::FirstUpdateError() const {
    return writer_ ? writer_->firstError() : QString();
}

} // namespace zalp
