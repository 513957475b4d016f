#pragma once
// Inside the data layer: a data set's Filter text, parsed once and evaluated against the
// record being filtered (field names are case-insensitive; no SQL is built).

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
    // Throws DbError with the position of the first fault.
    static FilterExpr parse(const QString& text);
    bool matches(const TDataSet& ds) const;

private:
    std::shared_ptr<FilterNode> root_;
};

} // namespace zalp::detail
