#pragma once
// The demo profile's chart-of-accounts reference base: a small TCE_PCASP.FDB in the profile's
// MORVEX folder, so the rules object has the state's settings and a few real rows to work
// with. A real installation receives this base from the audit court's tables.

#include <QString>

namespace zalp::rules {

// "<pasta>/MORVEX/TCE_PCASP.FDB"
QString ArquivoBasePCASPDemo(const QString& pasta);
// Creates the base (dialect 3, WIN1252) from the resource script when it is missing; true when
// it created it. Throws DbError; a half-built file is removed.
bool CriaBasePCASPDemo(const QString& pasta);

} // namespace zalp::rules
