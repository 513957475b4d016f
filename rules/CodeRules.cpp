/*
 * Turns code text into numbers and tests numbers against lists of codes and ranges. StrToInt is
 * strict and throws EConvertError, whereas CodeList reads its own text leniently and skips empty
 * items.
 */
#include "rules/CodeRules.h"

#include <algorithm>
#include <climits>

namespace zalp::rules {

EConvertError::EConvertError(const QString& value)
    : std::runtime_error(
          QStringLiteral("'%1' não é um valor inteiro válido").arg(value).toStdString()),
      value_(value) {}

// Accepts leading spaces and one sign, then digits only; trailing spaces, an empty text or a lone
// sign throw.
int StrToInt(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        throw EConvertError(text);
    long long value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw EConvertError(text);
        value = value * 10 + (c.unicode() - '0');
        // Tested at every digit, so value cannot overflow. One past INT_MAX is let through because
        // -2147483648 is valid; the positive 2147483648 is caught below.
        if (value > (long long)INT_MAX + 1)
            throw EConvertError(text);
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        throw EConvertError(text);
    return int(value);
}

// Also strips tabs, line breaks and other characters up to code 32.
QString TrimControl(const QString& text) {
    int b = 0;
    int e = int(text.size());
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

bool IsBlank(const QString& text) {
    return TrimControl(text).isEmpty();
}

QString SomenteNumeros(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

CodeList::CodeList(const char* text) {
    const QString all = QString::fromLatin1(text);
    for (const QString& part : all.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        const int dash = int(p.indexOf(QLatin1Char('-')));
        // 130-131 gives the range 130 to 131. A dash in first place is a minus sign, so -5 stays a
        // single code.
        if (dash > 0)
            ranges_.push_back(
                {p.left(dash).trimmed().toLongLong(), p.mid(dash + 1).trimmed().toLongLong()});
        else
            ranges_.push_back({p.toLongLong(), p.toLongLong()});
    }
}

bool CodeList::contains(long long value) const {
    return std::any_of(ranges_.begin(), ranges_.end(),
                       [value](const Range& r) { return value >= r.from && value <= r.to; });
}

// Overlaps are sorted and merged. Each range is written out in full, so 500-2147483647 would yield
// over two billion entries.
std::vector<long long> CodeList::values() const {
    std::vector<long long> out;
    for (const Range& r : ranges_)
        for (long long v = r.from; v <= r.to; ++v)
            out.push_back(v);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Overlaps may remain, which contains tolerates.
CodeList CodeList::plus(const CodeList& other) const {
    CodeList out = *this;
    out.ranges_.insert(out.ranges_.end(), other.ranges_.begin(), other.ranges_.end());
    return out;
}

int Exercicio(const QString& mexer) {
    return StrToInt(mexer.trimmed());
}

} // namespace zalp::rules
