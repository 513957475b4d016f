/*
 * Runs AvaliaEstado over a table that pairs a state predicate, a state code and a year with the
 * expected truth value and system name. A single loop makes the call for a row and compares both
 * the returned flag and the name written through the pointer.
 */
#include "core/Estados.h"

#include <gtest/gtest.h>

using namespace zalp::core;
using P = PredicadoEstado;

TEST(Estados, PredicatesOnATableOfStatesAndYears) {
    // The rows cover trimming and letter case (" sp ", "mg"), the first accepted year for SP and
    // MT (2007 true, 2006 false) and a system that changes its name: AL gives SICAP in 2021 and
    // SIAP in 2022.
    struct Case {
        P p;
        const char* uf;
        int ano;
        bool verdade;
        const char* sistema;
    } cases[] = {
        {P::SP_AUDESP, "SP", 2026, true, "AUDESP"},
        {P::SP_AUDESP, " sp ", 2007, true, "AUDESP"},
        {P::SP_AUDESP, "SP", 2006, false, ""},
        {P::SP_AUDESP, "MG", 2026, false, ""},
        {P::MT_APLIC, "MT", 2007, true, "APLIC"},
        {P::MT_APLIC, "MT", 2006, false, ""},
        {P::MS_SICOM, "MS", 2000, true, "SICOM"},
        {P::MG_SICOM, "mg", 2026, true, "SICOM"},
        {P::GO_SICOM, "GO", 2026, true, "SICOM"},
        {P::PE_SAGRES, "PE", 2026, true, "SAGRES"},
        {P::PI_SAGRES, "PI", 2026, true, "SAGRES"},
        {P::PB_SAGRES, "PB", 2026, true, "SAGRES"},
        {P::RR_SAGRES, "RR", 2026, true, "SAGRES"},
        {P::SE_SAGRES, "SE", 2026, true, "SAGRES"},
        {P::RN_SIAI, "RN", 2026, true, "SIAI"},
        {P::TO_SICAP, "TO", 2026, true, "SICAP"},
        {P::MA_SAEMA, "MA", 2026, true, "SAEMA"},
        {P::PA_ECONTAS, "PA", 2026, true, "ECONTAS"},
        {P::BA_SIGA, "BA", 2026, true, "SIGA"},
        {P::RS_SIAPC, "RS", 2026, true, "SIAPC"},
        {P::PR_SIMAM, "PR", 2026, true, "SIM-AM"},
        {P::CE_SIM, "CE", 2026, true, "SIM"},
        {P::RJ_SIGFIS, "RJ", 2026, true, "SIGFIS"},
        {P::AL_SIAP, "AL", 2021, true, "SICAP"},
        {P::AL_SIAP, "AL", 2022, true, "SIAP"},
        {P::RO, "RO", 2026, true, ""},
        {P::RO, "SP", 2026, false, ""},
        {P::PE_SAGRES, "", 2026, false, ""},
    };
    for (const auto& c : cases) {
        // A fresh string per row, so a name left by the row before cannot hide a missing one.
        QString sistema;
        EXPECT_EQ(AvaliaEstado(c.p, c.uf, c.ano, &sistema), c.verdade) << c.uf << c.ano;
        // Checked apart from the flag because RO answers true with an empty name.
        EXPECT_EQ(sistema, QString(c.sistema)) << c.uf << c.ano;
    }
}
