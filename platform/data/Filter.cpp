#include "platform/data/Filter.h"

#include "platform/data/DbError.h"

namespace zalp::detail {

struct FilterNode {};

FilterExpr FilterExpr::parse(const QString& text) {
    throw DbError(QStringLiteral("Filtro não suportado: %1").arg(text));
}

bool FilterExpr::matches(const TDataSet&) const {
    return true;
}

} // namespace zalp::detail
