/*
 * Formats numbers and dates by pattern strings, with Portuguese names and the separators from
 * ptbr. Each numeric overload first turns its value into a Decimal, a string of digits with a
 * scale, so rounding and grouping work on characters and not on binary fractions. formatDecimal
 * splits the pattern at semicolons, picks the section for the sign or for zero, rounds to that
 * section's decimals and lets emitSection write the digits between the literal text. Dates take a
 * separate path: formatDT scans the pattern once and calls itself for codes that stand for a whole
 * date or time.
 */
#include "platform/data/Format.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace zalp {

namespace ptbr {
// Months count from 1. A number out of range gives an empty string, which also covers the month 0
// of an invalid QDate.
QString ShortMonthName(int month) {
    static const char* names[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                  "jul", "ago", "set", "out", "nov", "dez"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}
QString LongMonthName(int month) {
    static const char* names[] = {"janeiro",  "fevereiro", "março",    "abril",
                                  "maio",     "junho",     "julho",    "agosto",
                                  "setembro", "outubro",   "novembro", "dezembro"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}
// Days count from 1 for Monday to 7 for Sunday, as QDate::dayOfWeek returns them; other numbers
// give an empty string.
QString ShortDayName(int dayOfWeek) {
    static const char* names[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(names[dayOfWeek - 1]) : QString();
}
QString LongDayName(int dayOfWeek) {
    static const char* names[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                  "sexta-feira",   "sábado",      "domingo"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(names[dayOfWeek - 1]) : QString();
}
} // namespace ptbr

namespace {

// An exact decimal: the digits of |value| * 10^scale.
struct Decimal {
    bool negative = false;
    // The extra character guarantees a digit before the point: 0.05 is "005" with scale 2. intPart
    // and fracPart cut the string by position and rely on it.
    QString digits; // at least scale + 1 characters
    int scale = 0;

    bool isZero() const {
        for (QChar c : digits)
            if (c != u'0')
                return false;
        return true;
    }
    // Leading zeros are removed completely, so 0.5 has an empty integer part. The caller decides
    // whether a 0 is shown there.
    QString intPart() const {
        QString s = digits.left(digits.size() - scale);
        int i = 0;
        while (i < s.size() && s[i] == u'0')
            ++i;
        return s.mid(i);
    }
    QString fracPart() const { return digits.right(scale); }
};

// Pads on the left to keep the length rule of Decimal: "5" with scale 2 becomes "005".
Decimal makeDecimal(bool negative, QString digits, int scale) {
    while (digits.size() < scale + 1)
        digits.prepend(u'0');
    return {negative, digits, scale};
}

// Rounds half away from zero to `places` decimals.
Decimal roundTo(const Decimal& d, int places) {
    // Widening just appends zeros: 1.5 to three places is 1.500.
    if (places >= d.scale)
        return makeDecimal(d.negative, d.digits + QString(places - d.scale, u'0'), places);
    const int cut = d.scale - places;
    QString keep = d.digits.left(d.digits.size() - cut);
    // Half away from zero needs no more than the first dropped digit. For 12.345 to two places the
    // kept part is "1234", the dropped digit is 5, and the result is 12.35.
    const bool up = d.digits[d.digits.size() - cut] >= u'5';
    if (up) {
        int i = keep.size() - 1;
        // Carries through trailing nines. For 9.99 to one place "99" turns into "00", the index
        // runs off the front and a 1 is added, giving "100" with scale 1, or 10.0.
        while (i >= 0 && keep[i] == u'9') {
            keep[i] = u'0';
            --i;
        }
        if (i < 0)
            keep.prepend(u'1');
        else
            keep[i] = QChar(keep[i].unicode() + 1);
    }
    return makeDecimal(d.negative, keep, places);
}

// The raw integer already holds the digits, so no floating point is involved and the scale is that
// of Currency.
Decimal fromCurrency(Currency c) {
    const std::int64_t raw = c.raw();
    // The magnitude of the most negative raw value does not fit in int64: go unsigned.
    const std::uint64_t mag = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    return makeDecimal(raw < 0, QString::number(mag), Currency::Scale);
}

Decimal fromInteger(std::int64_t v) {
    // Negated as unsigned for the same reason as in fromCurrency: the magnitude of the lowest
    // int64 does not fit in int64.
    const std::uint64_t mag = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    return makeDecimal(v < 0, QString::number(mag), 0);
}

// Expects a finite value, since the text for infinity or NaN has no exponent to split off;
// FormatFloat filters those out first.
Decimal fromDouble(double v) {
    // 15 significant digits, the precision a double carries reliably.
    QString s = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde+XX
    const int ePos = s.indexOf(u'e');
    const int exp = s.mid(ePos + 1).toInt();
    QString mant = s.left(ePos).remove(u'.'); // 15 digits, value = 0.mant * 10^(exp+1)
    // 1234.5 prints as 1.23450000000000e+03, so exp is 3 and the 15 digits get scale 11: four
    // before the point.
    int scale = 14 - exp;
    // From 1e15 upwards the 15 digits do not reach the units. For 1e20 the scale would be -6, so
    // six zeros are appended instead.
    if (scale < 0) {
        mant += QString(-scale, u'0');
        scale = 0;
    }
    return makeDecimal(v < 0, mant, scale);
}

enum class Tok { Zero, Hash, Point, Comma, Exp, Literal };
struct Token {
    Tok kind;
    QString text; // literal text, or "E+"/"E-" plus exponent digits count in expDigits
    int expDigits = 0;
};

// One parsed section plus the counts emitSection needs. "#,##0.0#" gives intPlaceholders 4,
// firstIntZero 3, thousands set, decMin 1 and decMax 2.
struct Section {
    std::vector<Token> tokens;
    int intPlaceholders = 0;
    // Index of the leftmost 0 among the integer placeholders, -1 when there is none. From it to
    // the point each position is filled, with zeros if need be.
    int firstIntZero = -1;
    bool thousands = false;
    // decMin is the number of decimals shown even when zero; decMax is the number the value is
    // rounded to.
    int decMin = 0;
    int decMax = 0;
    bool hasExp = false;
    bool hasDigits() const { return intPlaceholders + decMax > 0; }
};

// Splits at semicolons outside quotes. The quotes stay in the parts because parseSection needs
// them to recognise literal text. The list has at least one entry, even for an empty pattern, so
// index 0 can be read without a check.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString& s) {
    Section sec;
    bool afterPoint = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const int end = s.indexOf(c, i + 1);
            // A quote that is not closed takes the rest of the section as text.
            const QString lit = end < 0 ? s.mid(i + 1) : s.mid(i + 1, end - i - 1);
            sec.tokens.push_back({Tok::Literal, lit});
            i = end < 0 ? s.size() : end;
        } else if (c == u'0' || c == u'#') {
            // Placeholders behind the exponent, beyond its own zeros, are dropped.
            if (sec.hasExp)
                continue;
            if (afterPoint) {
                ++sec.decMax;
                // Set to the current count, so the last 0 decides: "0.#0" demands two decimals
                // although the first is a #.
                if (c == u'0')
                    sec.decMin = sec.decMax;
            } else {
                if (c == u'0' && sec.firstIntZero < 0)
                    sec.firstIntZero = sec.intPlaceholders;
                ++sec.intPlaceholders;
            }
            sec.tokens.push_back({c == u'0' ? Tok::Zero : Tok::Hash, {}});
        } else if (c == u'.' && !afterPoint && !sec.hasExp) {
            afterPoint = true;
            sec.tokens.push_back({Tok::Point, {}});
        } else if (c == u',' && !sec.hasExp) {
            // Any comma before the point switches grouping on for the whole integer part; where it
            // stands makes no difference.
            if (!afterPoint)
                sec.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-') && !sec.hasExp) {
            // Counts the zeros after the sign as the minimum width of the exponent. An E without a
            // sign behind it does not get here and is plain text.
            int n = 0;
            int j = i + 2;
            while (j < s.size() && s[j] == u'0') {
                ++n;
                ++j;
            }
            sec.hasExp = true;
            sec.tokens.push_back({Tok::Exp, QString(c) + s[i + 1], n});
            i = j - 1;
        } else {
            // Joins neighbouring characters into one literal. A second point ends up here as well.
            if (!sec.tokens.empty() && sec.tokens.back().kind == Tok::Literal)
                sec.tokens.back().text += c;
            else
                sec.tokens.push_back({Tok::Literal, QString(c)});
        }
    }
    return sec;
}

// Emits a rounded magnitude through one section's tokens (sign handled by the caller).
QString emitSection(const Section& sec, const Decimal& value, int exponent, bool expNegative) {
    // A section of text alone, such as 'zero', prints its text and no digits.
    if (!sec.hasDigits()) {
        QString out;
        for (const Token& t : sec.tokens)
            if (t.kind == Tok::Literal)
                out += t.text;
        return out;
    }
    QString intDigits = value.intPart();
    // The width from the first 0 to the point. "000" needs three digits, so 7 becomes 007; "#,##0"
    // needs one, so zero prints as 0 and not as nothing.
    const int minInt = sec.firstIntZero < 0 ? 0 : sec.intPlaceholders - sec.firstIntZero;
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    QString frac = value.fracPart();
    // Drops trailing zeros beyond the required decimals: 1.50 under "0.0#" loses one zero, under
    // "0.00" none.
    while (frac.size() > sec.decMin && frac.endsWith(u'0'))
        frac.chop(1);

    const int L = intDigits.size();
    auto emitDigits = [&](QString& out, int from, int to) { // [from, to]
        for (int i = from; i <= to; ++i) {
            out += intDigits[i];
            // p is the number of integer digits still to the right. For 1234567 it is 6 after the
            // 1 and 3 after the 4, and those are the places that get a separator.
            const int p = L - 1 - i;
            if (sec.thousands && p > 0 && p % 3 == 0)
                out += ptbr::ThousandSeparator;
        }
    };
    QString out;
    int k = 0;
    bool intDone = false;
    // For patterns with no integer placeholder, such as ".00", the integer part would otherwise be
    // lost: 12.5 still shows its 12 before the point.
    auto flushIntIfNone = [&]() {
        if (sec.intPlaceholders == 0 && !intDone) {
            emitDigits(out, 0, L - 1);
            intDone = true;
        }
    };
    bool pointDone = false;
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Tok::Zero:
        case Tok::Hash:
            if (pointDone)
                break; // decimal digits were written at the point
            {
                // Aligns placeholders and digits from the right; j is the digit belonging to
                // placeholder k. The first placeholder also writes the surplus on the left, so "0"
                // prints all of 1234. A negative j means the number is shorter than the pattern
                // and nothing is written. Literals keep their place: 123456 under "(00) 0000"
                // gives (12) 3456.
                const int j = L - sec.intPlaceholders + k;
                if (k == 0)
                    emitDigits(out, 0, j);
                else if (j >= 0)
                    emitDigits(out, j, j);
                ++k;
                if (k == sec.intPlaceholders)
                    intDone = true;
            }
            break;
        case Tok::Point:
            flushIntIfNone();
            // The decimals are written in one go here, and the separator is left out when none
            // remain: 5 under "0.##" is just 5.
            if (!frac.isEmpty())
                out += ptbr::DecimalSeparator + frac;
            pointDone = true;
            break;
        case Tok::Exp: {
            flushIntIfNone();
            // A minus is shown under both forms, a plus under "E+" alone. The padding is a
            // minimum, so a longer exponent is not cut.
            if (expNegative)
                out += t.text[0] + QString(u'-');
            else
                out += t.text[0] + QString(t.text[1] == u'+' ? "+" : "");
            out += QString::number(exponent).rightJustified(t.expDigits, u'0');
            break;
        }
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Comma:
            break;
        }
    }
    flushIntIfNone();
    return out;
}

QString formatDecimal(const QString& pattern, const Decimal& value, bool allowExp) {
    // Without a pattern the value is shown unrounded, with no grouping or trailing zeros and at
    // least a 0 before the point.
    if (pattern.isEmpty()) {
        QString digits = value.intPart();
        if (digits.isEmpty())
            digits = QStringLiteral("0");
        QString frac = value.fracPart();
        while (frac.endsWith(u'0'))
            frac.chop(1);
        QString s = (value.negative && !value.isZero() ? QStringLiteral("-") : QString()) + digits;
        if (!frac.isEmpty())
            s += ptbr::DecimalSeparator + frac;
        return s;
    }
    const QStringList parts = splitSections(pattern);
    const Section pos = parseSection(parts[0]);
    // Sections are positive, negative and zero, in that order. A missing or empty zero section
    // falls back to the first one.
    Section chosen = pos;
    bool prefixMinus = false;

    Decimal v = value;
    int exponent = 0;
    bool expNegative = false;
    // Starts from the original value each time, because sections may differ in decimals and
    // exponent. It also overwrites exponent and expNegative, so the last call has to be for the
    // section that gets printed.
    auto prepare = [&](const Section& sec) {
        Decimal d = value;
        exponent = 0;
        expNegative = false;
        // Zero has no leading digit to normalise on and keeps exponent 0. So do Currency and
        // integer values, for which allowExp is false.
        if (sec.hasExp && allowExp && !d.isZero()) {
            // Normalise so that the integer part has as many digits as placeholders (>= 1).
            const int want = std::max(1, sec.intPlaceholders);
            QString all = d.digits;
            int lead = 0;
            while (lead < all.size() - 1 && all[lead] == u'0')
                ++lead;
            const QString sig = all.mid(lead);
            const int intLen = all.size() - d.scale - lead; // digits before the point
            // 1234.5 under "0.00E+00" has four digits before the point and wants one, so the
            // exponent is 3 and the mantissa 1.2345 rounds to 1.23. For 0.05 intLen is -1, which
            // gives exponent -2 and mantissa 5.
            exponent = intLen - want;
            d = makeDecimal(d.negative, sig, sig.size() - want);
            if (exponent < 0) {
                expNegative = true;
                exponent = -exponent;
            }
        }
        return roundTo(d, sec.decMax);
    };
    v = prepare(pos);
    // Tested after rounding, so -0.004 under "0.00" counts as zero and gets no minus sign.
    if (v.isZero()) {
        if (parts.size() >= 3 && !parts[2].isEmpty()) {
            chosen = parseSection(parts[2]);
            v = prepare(chosen);
        }
    } else if (value.negative) {
        if (parts.size() >= 2 && !parts[1].isEmpty()) {
            chosen = parseSection(parts[1]);
            v = prepare(chosen);
            if (v.isZero())
                chosen = pos, v = prepare(pos);
        } else {
            // With no section for negatives the sign goes in front of the entire output, literals
            // included. A negative section supplies its own marking, as in "0.00;(0.00)".
            prefixMinus = true;
        }
    }
    const QString body = emitSection(chosen, v, exponent, expNegative);
    return prefixMinus ? QStringLiteral("-") + body : body;
}

} // namespace

QString FormatFloat(const QString& pattern, Currency value) {
    return formatDecimal(pattern, fromCurrency(value), false);
}
QString FormatFloat(const QString& pattern, std::int64_t value) {
    return formatDecimal(pattern, fromInteger(value), false);
}
QString FormatFloat(const QString& pattern, double value) {
    // Handled before any pattern work, since these values have no digits; the pattern is ignored.
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN")
                                 : (value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
    return formatDecimal(pattern, fromDouble(value), true);
}
QString FormatCurr(const QString& pattern, Currency value) {
    return FormatFloat(pattern, value);
}

QString FormatDateTime(const QString& pattern, const QDate& value) {
    return FormatDateTime(pattern, QDateTime(value, QTime(0, 0)));
}

namespace {
QString two(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

QString formatDT(const QString& pattern, const QDateTime& dt, int depth);

// Length of the run of one letter in either case from i on; the run length selects the form, as in
// d, dd, ddd.
int runLength(const QString& p, int i, QChar lower) {
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == lower)
        ++n;
    return n;
}

// depth counts nested expansions. The codes c, t and ddddd or longer call back with a fixed
// pattern, and they expand only while depth is below 2.
QString formatDT(const QString& pattern, const QDateTime& dt, int depth) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QString lowerPattern = pattern.toLower();
    // Settled before the scan because the marker usually follows the hour it changes.
    const bool twelve = lowerPattern.contains(QStringLiteral("am/pm")) ||
                        lowerPattern.contains(QStringLiteral("a/p")) ||
                        lowerPattern.contains(QStringLiteral("ampm"));
    QString out;
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const int end = pattern.indexOf(c, i + 1);
            out += end < 0 ? pattern.mid(i + 1) : pattern.mid(i + 1, end - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (lc == u'a') {
            const QString rest = pattern.mid(i, 5);
            if (rest.compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
                // The letters are copied from the pattern and keep its case: "am/pm" gives am,
                // "AM/PM" gives AM. The form "ampm" further down has fixed capitals.
                const QString am = t.hour() < 12 ? rest.left(2) : rest.mid(3, 2);
                out += am;
                i += 5;
                continue;
            }
            if (pattern.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
                out += t.hour() < 12 ? pattern[i] : pattern[i + 2];
                i += 3;
                continue;
            }
            if (pattern.mid(i, 4).compare(QStringLiteral("ampm"), Qt::CaseInsensitive) == 0) {
                out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                i += 4;
                continue;
            }
        }
        const int n = runLength(pattern, i, lc);
        switch (lc.unicode()) {
        case 'd':
            afterHour = false;
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += two(d.day());
            else if (n == 3)
                out += ptbr::ShortDayName(d.dayOfWeek());
            else if (n == 4)
                out += ptbr::LongDayName(d.dayOfWeek());
            else if (n == 5)
                out += depth < 2 ? formatDT(QStringLiteral("dd/mm/yyyy"), dt, depth + 1) : "";
            else
                out += depth < 2
                           ? formatDT(QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"), dt, depth + 1)
                           : "";
            i += n;
            continue;
        case 'm':
            // m means minutes when an hour came before it and no d, m, y or s since, so in "hh:mm
            // dd/mm" the first mm is minutes and the second the month. Three or more letters are a
            // month name in any case, and n is minutes without regard to context.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (n == 1) {
                out += QString::number(d.month());
            } else if (n == 2) {
                out += two(d.month());
            } else if (n == 3) {
                out += ptbr::ShortMonthName(d.month());
            } else {
                out += ptbr::LongMonthName(d.month());
            }
            afterHour = false;
            i += n;
            continue;
        case 'y':
            afterHour = false;
            // One or two letters give two digits, more give four: 2025 is 25 or 2025.
            out += n <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
            i += n;
            continue;
        case 'h': {
            int h = t.hour();
            if (twelve) {
                // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : two(h);
            afterHour = true;
            i += n;
            continue;
        }
        case 'n':
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            i += n;
            continue;
        case 's':
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
            i += n;
            continue;
        case 'z':
            // With three letters 7 ms prints as 007, with one as 7.
            out += n >= 3 ? QString::number(t.msec()).rightJustified(3, u'0')
                          : QString::number(t.msec());
            i += n >= 3 ? 3 : 1;
            continue;
        case 'c':
            if (depth < 2) {
                out += formatDT(QStringLiteral("dd/mm/yyyy"), dt, depth + 1);
                // The time is left out at exactly midnight, so a value that carries just a date
                // shows no 00:00:00.
                if (t != QTime(0, 0))
                    out += u' ' + formatDT(QStringLiteral("hh:nn:ss"), dt, depth + 1);
            }
            i += 1;
            continue;
        case 't':
            if (depth < 2)
                out += formatDT(n >= 2 ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"), dt,
                                depth + 1);
            i += n >= 2 ? 2 : 1;
            continue;
        default:
            break;
        }
        // Slash and colon stand for the ptbr separators; put them in quotes to get the characters
        // themselves. Anything else that is not a code is copied.
        if (c == u'/')
            out += ptbr::DateSeparator;
        else if (c == u':')
            out += ptbr::TimeSeparator;
        else
            out += c;
        ++i;
    }
    return out;
}
} // namespace

// An empty pattern means "c": the date, plus the time unless it is midnight.
QString FormatDateTime(const QString& pattern, const QDateTime& value) {
    if (pattern.isEmpty())
        return formatDT(QStringLiteral("c"), value, 0);
    return formatDT(pattern, value, 0);
}

} // namespace zalp
