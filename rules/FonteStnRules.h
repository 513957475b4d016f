#pragma once
// National treasury (STN) funding sources and their complements, valid per exercise.

#include "rules/RuleTable.h"

namespace zalp::rules {

bool ValidaFonteStn(const RuleContext& ctx, const QString& f);
bool ValidaComplFonteStn(const RuleContext& ctx, const QString& f);
// The exercise's valid STN sources written with their points, quoted, separated by commas,
// ready to stand inside an SQL IN list.
QString RetornaListaFonteStn(const RuleContext& ctx);

} // namespace zalp::rules
