/*
 * Gives field values one ordering, which sameValue reduces to an equality test for the code that
 * detects changed fields. compareValues tries the strictest common type first: nulls, then money,
 * integers, floating point, dates and times, booleans and bytes, with text as the last resort.
 */
#include "platform/data/ValueCompare.h"

#include "platform/data/Currency.h"

#include <QDateTime>

namespace zalp::detail {
namespace {

bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
bool isInteger(const QVariant& v) {
    return isNumber(v) && v.metaType().id() != QMetaType::Double &&
           v.metaType().id() != QMetaType::Float;
}
// Compares the type itself, because Currency is a custom type with no built-in QMetaType constant
// to list in a switch.
bool isMoney(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Currency>();
}

// Needs only operator< from the type.
template <typename T> int cmp(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    const bool an = a.isNull(), bn = b.isNull();
    // Two nulls are equal and a null sorts before any value, whatever the types.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isMoney(a) || isMoney(b)) {
        auto money = [](const QVariant& v) -> std::optional<Currency> {
            if (isMoney(v))
                return v.value<Currency>();
            if (isInteger(v))
                return Currency(std::int64_t(v.toLongLong()));
            // A double passes through its text, so 0.1 is compared as the decimal 0.1 and not as
            // its binary approximation.
            return Currency::parse(v.toString());
        };
        auto x = money(a), y = money(b);
        // If one side does not parse as money, the pair falls through to the comparisons below.
        if (x && y)
            return cmp(*x, *y);
    }
    // Kept apart from doubles, which cannot tell large 64-bit integers apart.
    if (isInteger(a) && isInteger(b))
        return cmp(a.toLongLong(), b.toLongLong());
    if (isNumber(a) && isNumber(b))
        return cmp(a.toDouble(), b.toDouble());
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QDate && tb == QMetaType::QDate)
        return cmp(a.toDate(), b.toDate());
    // A plain date counts as midnight, so it equals a date-time of that day at 00:00.
    if ((ta == QMetaType::QDateTime || ta == QMetaType::QDate) &&
        (tb == QMetaType::QDateTime || tb == QMetaType::QDate))
        return cmp(a.toDateTime(), b.toDateTime());
    if (ta == QMetaType::QTime && tb == QMetaType::QTime)
        return cmp(a.toTime(), b.toTime());
    if (ta == QMetaType::Bool && tb == QMetaType::Bool)
        return cmp(a.toBool(), b.toBool());
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray)
        return cmp(a.toByteArray(), b.toByteArray());
    // Mixed types end up here as text: the number 10 sorts before the string "9".
    const int c = QString::compare(a.toString(), b.toString(),
                                   caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool sameValue(const QVariant& a, const QVariant& b) {
    return compareValues(a, b) == 0;
}

} // namespace zalp::detail
