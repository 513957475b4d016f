#pragma once
// Inside the data layer: ordering and equality of field values (nulls first, money exact,
// numbers by value, text with or without case).

#include <QVariant>

namespace zalp::detail {

int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive = false);
bool sameValue(const QVariant& a, const QVariant& b);

} // namespace zalp::detail
