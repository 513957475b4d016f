#pragma once
// Inside the data layer only: the Qt SQL side of a connection, the prepared-statement cache
// and the conversions between the driver's values and the data layer's.

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/SqlText.h"
#include "platform/data/Types.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <deque>
#include <functional>
#include <memory>

namespace zalp::detail {

class ConnectionPrivate {
public:
    TFDConnection* q = nullptr;
    QString connName;
    QString database;
    QHash<QString, QString> params; // keys upper case
    bool inTx = false;
    std::function<void(TFDConnection&)> afterConnect;

    QSqlDatabase db() const { return QSqlDatabase::database(connName, false); }
    bool firebird() const;
    void requireOpen() const;

    // Prepares (or takes from the cache) the statement for parsed text and values, binds
    // the values and executes it. A statement without parameters runs unprepared, so Qt
    // never reads :names in it. Throws DbError.
    std::shared_ptr<QSqlQuery> run(const ParsedSql& sql,
                                   const std::function<QVariant(int index)>& value);
    // Qt's Firebird statements keep the transaction they were prepared in: the cache is
    // emptied whenever a transaction starts or ends.
    void clearCache();
    DbError error(const QSqlError& e, const QString& sql) const;

private:
    std::shared_ptr<QSqlQuery> prepared(const QString& finalSql);
    QHash<QString, std::shared_ptr<QSqlQuery>> cache_;
    std::deque<QString> order_;
};

// The value to bind for a data-layer value; `currency` tells the text to take it as
// ten-thousandths. Throws DbError for text code page 1252 cannot hold (Firebird only).
QVariant toDriverValue(const QVariant& v, bool firebird, bool* currency);
// The field type for a column of a result.
TFieldType fieldTypeOf(const QSqlField& f, bool firebird);
// The data-layer value of a column: CHAR padding trimmed, NUMERIC as Currency.
QVariant fromDriverValue(const QVariant& v, const QSqlField& f, TFieldType type);

} // namespace zalp::detail
