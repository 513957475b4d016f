#pragma once
// Building blocks of the funding-source and application-code rules: the integer conversion
// the rules use (with its error), lists of accepted codes written as "500-502, 540", and the
// text tests (empty, blank, trimmed) shared by every per-state table.

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace zalp::rules {

// Raised when a value that a rule converts is not a whole 32-bit number.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& value);
    QString value() const { return value_; }

private:
    QString value_;
};

// Whole 32-bit number: optional leading blanks, an optional sign, digits, nothing after.
int StrToInt(const QString& text);

// Characters of code 32 or below removed from both ends.
QString TrimControl(const QString& text);
// Empty, or only characters of code 32 or below.
bool IsBlank(const QString& text);

// The digits of a text, in order.
QString SomenteNumeros(const QString& text);

// A list of accepted whole numbers, written as in the published tables: "0, 2-17, 500-502".
class CodeList {
public:
    CodeList() = default;
    explicit CodeList(const char* text);
    bool contains(long long value) const;
    // Every value of the list, ascending (ranges expanded); for small lists only.
    std::vector<long long> values() const;
    // This list with the values of another added.
    CodeList plus(const CodeList& other) const;

private:
    struct Range {
        long long from;
        long long to;
    };
    std::vector<Range> ranges_;
};

// Exercise text to a number (the rules convert it at each call).
int Exercicio(const QString& mexer);

} // namespace zalp::rules
