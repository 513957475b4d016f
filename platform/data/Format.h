#pragma once
// Number and date formatting with the platform's pattern syntax and Brazilian settings
// (decimal ",", thousands ".", date separator "/", Portuguese month and day names).
//
// Number patterns: "0" digit (always shown), "#" digit (shown when significant), "." the
// decimal separator, "," (anywhere in the integer part) thousands grouping, "E+"/"E-"
// scientific notation (not for money), text in single or double quotes is literal, any other
// character is literal too. Up to three sections separated by ";": positive;negative;zero.
// A negative section prints the magnitude (its own text supplies any sign); without one the
// first section is used with a leading "-". Rounding is half away from zero.
//
// Date patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after h/hh),
// yy yyyy, h hh, n nn, s ss, z zzz, am/pm a/p ampm, c, t tt, "/" and ":" separators, quoted
// literals. Letters are case-insensitive.

#include "platform/data/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace zalp {

QString FormatFloat(const QString& pattern, Currency value);
QString FormatFloat(const QString& pattern, std::int64_t value);
inline QString FormatFloat(const QString& pattern, int value) {
    return FormatFloat(pattern, std::int64_t(value));
}
// For quantities that are not money (percentages, ratios); money goes through Currency.
QString FormatFloat(const QString& pattern, double value);
QString FormatCurr(const QString& pattern, Currency value);

QString FormatDateTime(const QString& pattern, const QDateTime& value);
QString FormatDateTime(const QString& pattern, const QDate& value);

namespace ptbr {
constexpr QChar DecimalSeparator = u',';
constexpr QChar ThousandSeparator = u'.';
constexpr QChar DateSeparator = u'/';
constexpr QChar TimeSeparator = u':';
QString ShortMonthName(int month);   // 1..12: "jan"
QString LongMonthName(int month);    // "janeiro"
QString ShortDayName(int dayOfWeek); // Qt numbering 1 = Monday .. 7 = Sunday: "seg"
QString LongDayName(int dayOfWeek);  // "segunda-feira"
} // namespace ptbr

} // namespace zalp
