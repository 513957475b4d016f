#pragma once
// Application (link) codes: which groups and which group/detail pairs a municipal entity may
// use, by state and exercise.

#include "rules/RuleTable.h"

namespace zalp::rules {

bool VerificaGrupoVinculo(const RuleContext& ctx, const QString& x, bool restos);
bool ValidaVinGrupo(const RuleContext& ctx, const QString& vingrupo);
bool ValidaAplicacao(const RuleContext& ctx, const QString& vingrupo, const QString& vincodigo,
                     bool invalidaVincodigoZero, bool restos);

} // namespace zalp::rules
