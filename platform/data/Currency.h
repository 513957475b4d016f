#pragma once
// Exact money: a signed 64-bit count of ten-thousandths, the platform's Currency.
// Arithmetic and rounding are done in integers; a value never passes through double.

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace zalp {

class Currency {
public:
    static constexpr int Scale = 4;
    static constexpr std::int64_t Factor = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : raw_(std::int64_t(units) * Factor) {}
    constexpr Currency(std::int64_t units) : raw_(units * Factor) {}

    static constexpr Currency fromRaw(std::int64_t raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    // Parses "-1234.5", "1234,56", "1.234,56" (pt-BR grouping) or "1,234.56". Digits past the
    // fourth decimal are rounded half away from zero. Empty or malformed text gives nullopt.
    static std::optional<Currency> parse(const QString& text);
    // Like parse, but throws std::invalid_argument on malformed text.
    static Currency fromString(const QString& text);
    // A decimal with an explicit scale: fromScaled(12345, 2) == 123.45.
    static Currency fromScaled(std::int64_t value, int scale);

    constexpr std::int64_t raw() const { return raw_; }
    // Whole units, truncated toward zero.
    constexpr std::int64_t units() const { return raw_ / Factor; }
    constexpr bool isZero() const { return raw_ == 0; }

    // Rounded to `decimals` places (0..4), half away from zero.
    Currency rounded(int decimals) const;
    Currency abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }

    // "1234.5" style, C locale, no grouping, trailing zeros dropped but at least `minDecimals`.
    QString toString(int minDecimals = 0) const;
    // Fixed number of decimals (0..4), C locale: toFixed(2) of 1234.5 is "1234.50".
    QString toFixed(int decimals) const;
    // pt-BR display "1.234,50" with the given decimals.
    QString toBrazilian(int decimals = 2) const;
    // Lossy view for charts and layout only; never feed it back into money.
    double toDoubleForDisplay() const { return double(raw_) / Factor; }

    Currency operator-() const { return fromRaw(-raw_); }
    Currency& operator+=(Currency o) {
        raw_ += o.raw_;
        return *this;
    }
    Currency& operator-=(Currency o) {
        raw_ -= o.raw_;
        return *this;
    }
    friend Currency operator+(Currency a, Currency b) { return fromRaw(a.raw_ + b.raw_); }
    friend Currency operator-(Currency a, Currency b) { return fromRaw(a.raw_ - b.raw_); }
    // Products and quotients are rounded to four places, half away from zero.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b); // throws std::domain_error on zero
    friend Currency operator*(Currency a, std::int64_t n) { return fromRaw(a.raw_ * n); }
    friend Currency operator*(std::int64_t n, Currency a) { return fromRaw(a.raw_ * n); }
    // Share of a value: value * numerator / denominator, rounded once at the end.
    static Currency mulDiv(Currency value, Currency numerator, Currency denominator);

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    std::int64_t raw_ = 0;
};

} // namespace zalp

Q_DECLARE_METATYPE(zalp::Currency)
