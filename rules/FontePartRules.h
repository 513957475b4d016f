#pragma once
// Validity of the usage indicator and of the group of a funding source, by state and exercise.

#include "rules/RuleTable.h"

namespace zalp::rules {

bool ValidaIdusoFR(const RuleContext& ctx, const QString& x);
bool ValidaGrupoFR(const RuleContext& ctx, const QString& x);

} // namespace zalp::rules
