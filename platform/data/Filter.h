#pragma once
// Inside the data layer: a data set's Filter text, parsed once and evaluated in memory against
// the record being filtered; no SQL is built.
//
// Grammar: expressions joined by AND / OR, NOT, parentheses; comparisons = <> != < > <= >=;
// [NOT] LIKE with % and _; [NOT] IN (list); IS [NOT] NULL; operands are field names
// (case-insensitive; [with spaces] or "quoted"), 'text' ('' for a quote), numbers, TRUE,
// FALSE, NULL, and UPPER(x), LOWER(x), TRIM(x). A literal compared with a field is converted
// to the field's type ('01/02/2025' for a date, '10,50' for money).

#include <QString>
#include <QVariant>
#include <memory>

namespace zalp {
class TDataSet;
}

namespace zalp::detail {

struct FilterNode;

class FilterExpr {
public:
    // Throws DbError naming the position of the first fault.
    static FilterExpr parse(const QString& text);
    bool matches(const TDataSet& ds) const;

private:
    std::shared_ptr<FilterNode> root_;
};

} // namespace zalp::detail
