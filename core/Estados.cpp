/*
 * Decides whether a state and exercise fall under a given audit-court system, from a constant
 * table with one row per predicate. AvaliaEstado reads the table and does not touch SistemaTCE(),
 * which is a separate shared string for callers to fill.
 */
#include "core/Estados.h"

namespace zalp::core {
namespace {

struct Regra {
    PredicadoEstado p;
    const char* uf;
    int exercicioMinimo; // 0: any exercise
    const char* sistema;
};

// A new predicate needs a row here, otherwise AvaliaEstado answers false for it.
constexpr Regra kRegras[] = {
    {PredicadoEstado::SP_AUDESP, "SP", 2007, "AUDESP"},
    {PredicadoEstado::MT_APLIC, "MT", 2007, "APLIC"},
    {PredicadoEstado::MS_SICOM, "MS", 0, "SICOM"},
    {PredicadoEstado::MG_SICOM, "MG", 0, "SICOM"},
    {PredicadoEstado::GO_SICOM, "GO", 0, "SICOM"},
    {PredicadoEstado::PE_SAGRES, "PE", 0, "SAGRES"},
    {PredicadoEstado::PI_SAGRES, "PI", 0, "SAGRES"},
    {PredicadoEstado::PB_SAGRES, "PB", 0, "SAGRES"},
    {PredicadoEstado::RR_SAGRES, "RR", 0, "SAGRES"},
    {PredicadoEstado::SE_SAGRES, "SE", 0, "SAGRES"},
    {PredicadoEstado::RN_SIAI, "RN", 0, "SIAI"},
    {PredicadoEstado::TO_SICAP, "TO", 0, "SICAP"},
    {PredicadoEstado::MA_SAEMA, "MA", 0, "SAEMA"},
    {PredicadoEstado::PA_ECONTAS, "PA", 0, "ECONTAS"},
    {PredicadoEstado::BA_SIGA, "BA", 0, "SIGA"},
    {PredicadoEstado::RS_SIAPC, "RS", 0, "SIAPC"},
    {PredicadoEstado::PR_SIMAM, "PR", 0, "SIM-AM"},
    {PredicadoEstado::CE_SIM, "CE", 0, "SIM"},
    {PredicadoEstado::RJ_SIGFIS, "RJ", 0, "SIGFIS"},
    {PredicadoEstado::AL_SIAP, "AL", 0, "SIAP"}, // "SICAP" before 2022
    {PredicadoEstado::RO, "RO", 0, ""},
};

} // namespace

bool AvaliaEstado(PredicadoEstado p, const QString& estado, int exercicio, QString* sistema) {
    const QString uf = estado.trimmed().toUpper();
    for (const Regra& r : kRegras) {
        if (r.p != p)
            continue;
        // The first year is included: for SP_AUDESP, " sp" with 2007 passes and with 2006 fails.
        // On false, *sistema keeps its former value.
        if (uf != QLatin1String(r.uf) || exercicio < r.exercicioMinimo)
            return false;
        if (sistema) {
            // The name depends on the year for this state alone: 2021 gives SICAP, 2022 gives
            // SIAP.
            if (p == PredicadoEstado::AL_SIAP && exercicio < 2022)
                *sistema = QStringLiteral("SICAP");
            else
                *sistema = QString::fromLatin1(r.sistema);
        }
        return true;
    }
    return false;
}

// Returns a modifiable reference, so a write by one caller is seen by the others.
QString& SistemaTCE() {
    static QString s;
    return s;
}

} // namespace zalp::core
