/*
 * Implements money as a 64-bit count of ten-thousandths, with parsing, rounding, formatting,
 * products and quotients. Products and intermediate results are formed in 128 bits, rounded once
 * by divRound, and narrowed by checked, which throws instead of wrapping. Parsing reports bad or
 * oversized input as nullopt, and fromString turns that into an exception. The text functions
 * build on each other: toString and toBrazilian both edit the output of toFixed, which rounds
 * first.
 */
#include "platform/data/Currency.h"

#include <stdexcept>

namespace zalp {
namespace {

using i128 = __int128;

// Divides rounding half away from zero.
i128 divRound(i128 num, i128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    // Division truncates toward zero, so the remainder's size decides the last step: -5/2 gives -2
    // with remainder 1, and 2*1 >= 2 moves it to -3. The sign comes from num because q may be 0,
    // as in -1/2, which gives -1.
    if (r < 0)
        r = -r;
    if (2 * r >= den)
        q += (num < 0 ? -1 : 1);
    return q;
}

std::int64_t checked(i128 v) {
    if (v > INT64_MAX || v < INT64_MIN)
        throw std::overflow_error("Currency overflow");
    return std::int64_t(v);
}

// The result fits for n up to 18; zero or a negative n gives 1.
constexpr std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

std::optional<Currency> Currency::parse(const QString& input) {
    QString s = input.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.startsWith('-') || s.startsWith('+')) {
        negative = s.startsWith('-');
        s = s.mid(1).trimmed();
    } else if (s.startsWith('(') && s.endsWith(')')) {
        // Parentheses mark a negative amount, as in accounting: "(1,50)" is -1.50.
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    // Decide which of '.' and ',' is the decimal separator: the last one present, unless the
    // only separator kind appears more than once (then it is grouping).
    const int lastDot = s.lastIndexOf('.');
    const int lastComma = s.lastIndexOf(',');
    QChar decimal;
    // "1.234,56" has its comma last, so the dot is grouping. A lone "1.234" reads as 1.234, while
    // "1.234.567" repeats its only separator and reads as 1234567.
    if (lastDot >= 0 && lastComma >= 0)
        decimal = lastDot > lastComma ? QChar('.') : QChar(',');
    else if (lastDot >= 0)
        decimal = s.count('.') == 1 ? QChar('.') : QChar();
    else if (lastComma >= 0)
        decimal = s.count(',') == 1 ? QChar(',') : QChar();
    const QChar grouping = decimal == '.' ? QChar(',') : decimal == ',' ? QChar('.') : QChar();

    i128 intPart = 0;
    i128 frac = 0;
    int fracDigits = 0;
    int extraDigit = -1; // fifth decimal, for rounding
    bool sticky = false;
    bool inFrac = false;
    bool anyDigit = false;
    for (QChar ch : s) {
        if (ch.isDigit()) {
            anyDigit = true;
            const int d = ch.digitValue();
            if (!inFrac) {
                intPart = intPart * 10 + d;
                // Stopping here keeps a long run of digits from overflowing even 128 bits.
                if (intPart > i128(INT64_MAX))
                    return std::nullopt;
            } else if (fracDigits < Scale) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (extraDigit < 0) {
                // The fifth decimal alone settles rounding half away from zero; later digits
                // cannot change the outcome.
                extraDigit = d;
            } else if (d != 0) {
                sticky = true;
            }
        } else if (!decimal.isNull() && ch == decimal && !inFrac) {
            inFrac = true;
        } else if (!grouping.isNull() && ch == grouping && !inFrac) {
            continue;
        } else if (decimal.isNull() && (ch == '.' || ch == ',') && !inFrac) {
            continue; // repeated grouping separators only
        } else {
            return std::nullopt;
        }
    }
    (void)sticky;
    if (!anyDigit)
        return std::nullopt;
    // Short fractions are filled up to four places: "1.5" has frac 5, which becomes 5000, and raw
    // is 15000.
    while (fracDigits < Scale) {
        frac *= 10;
        ++fracDigits;
    }
    i128 raw = intPart * Factor + frac;
    // Rounding happens before the sign is applied, so it goes away from zero on both sides:
    // "-0.00005" becomes raw -1.
    if (extraDigit >= 5)
        raw += 1;
    if (negative)
        raw = -raw;
    if (raw > INT64_MAX || raw < INT64_MIN)
        return std::nullopt;
    return fromRaw(std::int64_t(raw));
}

Currency Currency::fromString(const QString& text) {
    auto v = parse(text);
    if (!v)
        throw std::invalid_argument("invalid money value: " + text.toStdString());
    return *v;
}

Currency Currency::fromScaled(std::int64_t value, int scale) {
    if (scale == Scale)
        return fromRaw(value);
    if (scale < Scale)
        return fromRaw(checked(i128(value) * pow10(Scale - scale)));
    // Surplus decimals are rounded off: 1234567 with scale 6 is divided by 100 and gives raw
    // 12346, which is 1.2346.
    return fromRaw(checked(divRound(value, pow10(scale - Scale))));
}

Currency Currency::rounded(int decimals) const {
    if (decimals >= Scale)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const std::int64_t step = pow10(Scale - decimals);
    // Rounds to a whole number of steps and scales back. For 1.2345 at two decimals, 12345/100
    // gives 123 and the result is 12300. Near the limits, rounding away from zero can overflow and
    // throw.
    return fromRaw(checked(divRound(raw_, step) * step));
}

QString Currency::toFixed(int decimals) const {
    if (decimals < 0)
        decimals = 0;
    if (decimals > Scale)
        decimals = Scale;
    const Currency r = rounded(decimals);
    const bool neg = r.raw_ < 0;
    // Negating the smallest 64-bit value would overflow, so 1 is added before the negation and
    // again afterwards, in unsigned arithmetic.
    const std::uint64_t mag = neg ? std::uint64_t(-(r.raw_ + 1)) + 1 : std::uint64_t(r.raw_);
    QString out = QString::number(mag / Factor);
    if (decimals > 0) {
        const std::uint64_t frac = (mag % Factor) / std::uint64_t(pow10(Scale - decimals));
        out += '.';
        // The padding keeps leading zeros: 1.05 at two decimals has frac 5, which must be printed
        // as "05".
        out += QString::number(frac).rightJustified(decimals, '0');
    }
    return neg ? "-" + out : out;
}

QString Currency::toString(int minDecimals) const {
    QString s = toFixed(Scale);
    int keep = s.size();
    const int dot = s.indexOf('.');
    // "1234.5000" shrinks to "1234.5". For "12.0000" all the zeros go, and the next step drops the
    // bare point as well.
    while (keep > dot + 1 + minDecimals && s[keep - 1] == '0')
        --keep;
    if (keep == dot + 1)
        --keep;
    return s.left(keep);
}

QString Currency::toBrazilian(int decimals) const {
    QString s = toFixed(decimals);
    const bool neg = s.startsWith('-');
    if (neg)
        s.remove(0, 1);
    const int dot = s.indexOf('.');
    QString intPart = dot < 0 ? s : s.left(dot);
    const QString fracPart = dot < 0 ? QString() : s.mid(dot + 1);
    // Dots go in from the right, so the positions still to come do not shift: "1234567" becomes
    // "1234.567", then "1.234.567". The sign is taken off beforehand because it would count as a
    // digit, turning "-123" into "-.123".
    for (int i = intPart.size() - 3; i > 0; i -= 3)
        intPart.insert(i, '.');
    QString out = fracPart.isEmpty() ? intPart : intPart + ',' + fracPart;
    return neg ? "-" + out : out;
}

Currency operator*(Currency a, Currency b) {
    // The raw product carries the factor twice, so one is divided out: 1.5 * 2.5 is 15000 * 25000
    // / 10000 = 37500, or 3.75.
    return Currency::fromRaw(checked(divRound(i128(a.raw_) * b.raw_, Currency::Factor)));
}

Currency operator/(Currency a, Currency b) {
    if (b.raw_ == 0)
        throw std::domain_error("Currency division by zero");
    // Scaling up before dividing keeps the four decimals: 10 / 3 is 100000 * 10000 / 30000,
    // rounded to 33333, or 3.3333.
    return Currency::fromRaw(checked(divRound(i128(a.raw_) * Currency::Factor, b.raw_)));
}

Currency Currency::mulDiv(Currency value, Currency numerator, Currency denominator) {
    if (denominator.raw_ == 0)
        throw std::domain_error("Currency division by zero");
    // The factors of numerator and denominator cancel out. Rounding once makes 100 * 2 / 3 equal
    // 66.6667, whereas rounding 2 / 3 to 0.6667 first would give 66.67.
    return fromRaw(checked(divRound(i128(value.raw_) * numerator.raw_, denominator.raw_)));
}

} // namespace zalp
