/*
 * Runs parsed statements through Qt SQL and converts values in both directions. On the way in, run
 * turns each value into its driver form, builds the final text with positional placeholders, then
 * prepares, binds and executes. On the way out, fieldTypeOf classifies a result column and
 * fromDriverValue uses that type to rebuild the value, with money as Currency. Inside a
 * transaction, statements with parameters come from a cache keyed by their final text; outside one
 * they are prepared anew for each run.
 */
#include "platform/data/ConnectionPrivate.h"

#include "platform/data/Currency.h"
#include "platform/data/Win1252.h"

#include <QDateTime>

namespace zalp::detail {
namespace {

// When the cache is full, the statement inserted first goes out, however recently it was used.
constexpr size_t kCacheSize = 64;

// Firebird's SQL type codes as the driver reports them (the low bit is the null flag).
constexpr int kSqlText = 452;
constexpr int kSqlShort = 500;
constexpr int kSqlLong = 496;
constexpr int kSqlInt64 = 580;

// Qt gives scaled numerics as the text of a double ("1e-04", "1.0050000000000001"); this
// writes such text as a plain decimal so Currency::parse reads it digit by digit.
QString plainDecimal(const QString& text) {
    const int e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return text;
    // "1e-04" has the digits "1" with the point after them at 1; the exponent moves it to -3.
    // Three zeros go in front, giving "0001" with the point at 0, and the result is "0.0001".
    QString mant = text.left(e);
    const int exp = text.mid(e + 1).toInt();
    bool neg = mant.startsWith('-');
    if (neg || mant.startsWith('+'))
        mant = mant.mid(1);
    int dot = mant.indexOf('.');
    QString digits = mant;
    if (dot >= 0)
        digits.remove(dot, 1);
    else
        dot = mant.size();
    int point = dot + exp;
    if (point <= 0) {
        digits = QString(-point, QLatin1Char('0')) + digits;
        point = 0;
    } else if (point > digits.size()) {
        // In the other direction, "1.5e3" has the digits "15" and the point at 4, so two zeros are
        // appended and the result is "1500".
        digits += QString(point - digits.size(), QLatin1Char('0'));
    }
    QString out = digits.left(point);
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (point < digits.size())
        out += QLatin1Char('.') + digits.mid(point);
    return neg ? QLatin1Char('-') + out : out;
}

} // namespace

// Firebird is the default: an empty "DriverID" counts as Firebird, and a name outside this list
// selects SQLite in TFDConnection::Open.
bool ConnectionPrivate::firebird() const {
    const QString id = params.value(QStringLiteral("DRIVERID")).toUpper();
    return id.isEmpty() || id == QLatin1String("FB") || id == QLatin1String("IB") ||
           id == QLatin1String("QIBASE");
}

void ConnectionPrivate::requireOpen() const {
    if (!q->Connected())
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
}

DbError ConnectionPrivate::error(const QSqlError& e, const QString& sql) const {
    // The server's own text is preferred, with the driver's text as fallback. A native code that
    // is not a number becomes 0.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return DbError::fromServer(text, ok ? code : 0, sql);
}

void ConnectionPrivate::clearCache() {
    cache_.clear();
    order_.clear();
}

// The key is the text after placeholders are chosen, so one statement given a money value and
// later a plain one under Firebird takes two entries.
std::shared_ptr<QSqlQuery> ConnectionPrivate::prepared(const QString& finalSql) {
    auto it = cache_.find(finalSql);
    if (it != cache_.end())
        return it.value();
    auto query = std::make_shared<QSqlQuery>(db());
    // High precision asks Qt for numerics as text, which fromDriverValue can parse into Currency.
    // Forward-only saves Qt from buffering rows, so callers can read a result only once, from
    // first to last.
    query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    query->setForwardOnly(true);
    // A statement that fails to prepare throws before it reaches the cache.
    if (!query->prepare(finalSql))
        throw error(query->lastError(), finalSql);
    if (order_.size() >= kCacheSize) {
        // A caller that still holds the evicted query keeps it alive through its shared pointer.
        cache_.remove(order_.front());
        order_.pop_front();
    }
    order_.push_back(finalSql);
    cache_.insert(finalSql, query);
    return query;
}

std::shared_ptr<QSqlQuery> ConnectionPrivate::run(const ParsedSql& sql,
                                                  const std::function<QVariant(int index)>& value) {
    requireOpen();
    if (sql.names.isEmpty()) {
        auto query = std::make_shared<QSqlQuery>(db());
        query->setNumericalPrecisionPolicy(QSql::HighPrecision);
        query->setForwardOnly(true);
        if (!query->exec(sql.pieces.value(0)))
            throw error(query->lastError(), sql.pieces.value(0));
        return query;
    }
    const bool fb = firebird();
    std::vector<QVariant> values;
    values.reserve(sql.names.size());
    // Pieces and names alternate: piece 0, parameter 0, piece 1 and so on. With a money value for
    // :V under Firebird, "SET V = :V WHERE ID = :ID" becomes "SET V = (CAST(? AS BIGINT)*0.0001)
    // WHERE ID = ?".
    QString text = sql.pieces.value(0);
    for (int i = 0; i < sql.names.size(); ++i) {
        bool currency = false;
        // Each value is converted while the text is built, because its type decides the
        // placeholder. Text that cannot be encoded therefore throws before anything is prepared.
        values.push_back(toDriverValue(value(i), fb, &currency));
        // Money goes as its ten-thousandths: exact, whatever the column's scale.
        text += currency && fb ? QStringLiteral("(CAST(? AS BIGINT)*0.0001)") : QStringLiteral("?");
        text += sql.pieces.value(i + 1);
    }
    // Outside a transaction every statement runs in one of its own: a cached statement would
    // keep the transaction of its first run and read that run's snapshot again.
    std::shared_ptr<QSqlQuery> q;
    if (this->q->InTransaction()) {
        q = prepared(text);
    } else {
        q = std::make_shared<QSqlQuery>(db());
        q->setNumericalPrecisionPolicy(QSql::HighPrecision);
        q->setForwardOnly(true);
        if (!q->prepare(text))
            throw error(q->lastError(), text);
    }
    // Binding is by position, so values must stay in the order in which their placeholders were
    // added.
    for (size_t i = 0; i < values.size(); ++i)
        q->bindValue(int(i), values[i]);
    if (!q->exec()) {
        // The error is read before finish, which resets the query for its next use.
        const DbError e = error(q->lastError(), text);
        q->finish();
        throw e;
    }
    return q;
}

QVariant toDriverValue(const QVariant& v, bool firebird, bool* currency) {
    *currency = false;
    // The type is tested before null, so a null Currency still gets the money placeholder and is
    // bound as a null 64-bit integer. Under Firebird 12.34 is bound as 123400, which the
    // placeholder scales back; SQLite gets the text "12.34".
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        *currency = true;
        if (v.isNull())
            return QVariant(QMetaType::fromType<qlonglong>());
        const Currency c = v.value<Currency>();
        return firebird ? QVariant(qlonglong(c.raw())) : QVariant(c.toString());
    }
    if (!v.isValid())
        return QVariant(QMetaType::fromType<QString>());
    if (v.metaType() == QMetaType::fromType<QString>() && firebird) {
        const QString s = v.toString();
        if (!win1252::canEncode(s)) {
            // The first character that does not fit is looked up only to name it in the message,
            // which quotes at most 60 characters of the text.
            QString bad;
            for (QChar ch : s)
                if (!win1252::canEncode(QString(ch))) {
                    bad = ch;
                    break;
                }
            throw DbError(QStringLiteral("O texto \"%1\" contém o caractere \"%2\", que o "
                                         "banco de dados (WIN1252) não aceita.")
                              .arg(s.left(60), bad),
                          0, DbError::Transliteration);
        }
    }
    return v;
}

TFieldType fieldTypeOf(const QSqlField& f, bool firebird) {
    // Clearing the low bit makes nullable and non-nullable columns compare equal: 581 becomes 580.
    const int id = f.typeID() & ~1;
    const QMetaType mt = f.metaType();
    // This must come before the switch. A scaled column is stored as an integer, and the Qt type
    // alone would not show that it holds a decimal.
    if (firebird && f.precision() > 0 && (id == kSqlInt64 || id == kSqlLong || id == kSqlShort))
        return ftBCD;
    switch (mt.id()) {
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Short:
        return ftSmallint;
    case QMetaType::Int:
        return firebird && id == kSqlShort ? ftSmallint : ftInteger;
    case QMetaType::LongLong:
        return ftLargeint;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        // A text blob carries its character set where numerics carry their scale.
        return firebird && f.precision() > 0 ? ftMemo : ftBlob;
    case QMetaType::QString:
        return firebird && id == kSqlText ? ftFixedChar : ftString;
    default:
        return ftString;
    }
}

QVariant fromDriverValue(const QVariant& v, const QSqlField& f, TFieldType type) {
    if (v.isNull()) {
        // A null money value keeps its Currency type, so toDriverValue still recognises it as
        // money when it is written back.
        if (isCurrencyType(type))
            return QVariant(QMetaType::fromType<Currency>());
        return QVariant();
    }
    switch (type) {
    case ftBCD:
    case ftCurrency:
    case ftFMTBcd: {
        // Parsing to four places removes the noise of a double: "0.28999999999999998" gives 2899
        // ten-thousandths, and the fifth digit, 9, rounds it up to 0.2900.
        auto c = Currency::parse(plainDecimal(v.toString()));
        if (!c)
            return QVariant();
        // For these columns precision() carries the scale. It is limited to 4, so further decimals
        // are not kept.
        const int scale = qBound(0, f.precision(), Currency::Scale);
        return QVariant::fromValue(c->rounded(scale));
    }
    case ftFixedChar: {
        QString s = v.toString();
        // Only trailing spaces go; leading ones stay, and a value made up of spaces becomes an
        // empty string.
        int n = s.size();
        while (n > 0 && s[n - 1] == QLatin1Char(' '))
            --n;
        s.truncate(n);
        return s;
    }
    case ftFloat:
        return v.toDouble();
    case ftMemo:
        return QString::fromUtf8(v.toByteArray());
    case ftSmallint:
    case ftInteger:
        return v.toInt();
    case ftLargeint:
        return v.toLongLong();
    default:
        return v;
    }
}

} // namespace zalp::detail
