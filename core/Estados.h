#pragma once
// The audit-court reporting system of the entity's state. Each predicate is a pure rule of
// the client's state and exercise; the program-wide forms without arguments (EstadoSP_AUDESP()
// and so on, in core/CadCli.h) read the client row and record the system's name in
// SistemaTCE when they answer true.

#include <QString>

namespace zalp::core {

enum class PredicadoEstado {
    SP_AUDESP,
    MT_APLIC,
    MS_SICOM,
    MG_SICOM,
    GO_SICOM,
    PE_SAGRES,
    PI_SAGRES,
    PB_SAGRES,
    RR_SAGRES,
    SE_SAGRES,
    RN_SIAI,
    TO_SICAP,
    MA_SAEMA,
    PA_ECONTAS,
    BA_SIGA,
    RS_SIAPC,
    PR_SIMAM,
    CE_SIM,
    RJ_SIGFIS,
    AL_SIAP,
    RO,
};

// The state is compared trimmed and upper-cased. On true, *sistema (when given) receives the
// system's name ("" for RO, which names none).
bool AvaliaEstado(PredicadoEstado p, const QString& estado, int exercicio,
                  QString* sistema = nullptr);

// The audit-court system name recorded by the last predicate that answered true (empty at
// start; a false answer leaves it as it is). Shared with the chart-of-accounts rules.
QString& SistemaTCE();

} // namespace zalp::core
