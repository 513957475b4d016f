#pragma once
// The audit-court system predicates of the chart-of-accounts data module: one routine per
// state answers whether the entity reports to that state's court and, when it does, records
// the system's name in SistemaTCE (shared with the core's own predicates; a false answer
// leaves it unchanged). A few derived predicates and the module's rules of the fourth
// funding-source part and of the MT detail level are built on them.
//
// The routines read the client row through the provider the application core installs
// (DefineClientePCASP), and the year base through DefineBancoPCASP.

#include "rules/PCASP.h"

#include <QString>
#include <functional>

namespace zalp::security {
class IBanco;
}

namespace zalp::rules {

// The client row as these rules read it.
struct ClientePCASP {
    QString est;         // CADCLI.EST as stored
    QString mexer;       // CADCLI.MEXER (exercise, four digits)
    QString pcasp;       // CADCLI.PCASP
    QString planoPadrao; // CADCLI.PLANO_PADRAO
    QString exercicio;   // the client object's exercise (TCadCli.Exercicio)
    int db = -1;         // entity database number
    QString cidade;      // CADCLI.CID (the entity's temporary folder is named by it)
};

void DefineClientePCASP(std::function<ClientePCASP()> provedor);
void DefineBancoPCASP(security::IBanco* banco);
// The audit court's chart base (TDM.ConexaoPCASP), read by MORVEX_OK_PCASP.
void DefineBancoChartPCASP(security::IBanco* banco);
// Shows a message of these rules (MensagemOK); tests replace it.
void DefineAvisoPCASP(std::function<void(const QString& texto, int tipo)> aviso);
// The configuration parameters (TDM.RETORNA_PARAMETRO(modulo, parametro)).
void DefineParametroPCASP(std::function<QString(const QString&, const QString&)> parametro);
ClientePCASP ClienteAtualPCASP();

enum class EstadoPCASP {
    SP_AUDESP,
    PR_SIMAM,
    AL_SIAP,
    PA_ECONTAS,
    AM_ECONTAS,
    TO_SICAP,
    PE_SAGRES,
    PI_SAGRES,
    RR_SAGRES,
    AP_SAGRES,
    PB_SAGRES,
    SE_SAGRES,
    MS_SICOM,
    MG_SICOM,
    GO_SAEPC,
    MA_SAEMA,
    MT_APLIC,
    RJ_SIGFIS,
    RS_SIAPC,
    RN_SIAI,
    RO_SIGAP,
    CE_SIM,
    ES_CIDADES,
    BA_SIGA
};

// The pure rule: the state as stored, the exercise as text (MEXER). On true *sistema gets
// the system's name. SP and PR test the exercise first and read nothing else below it; a
// non-numeric exercise raises EConvertError there.
bool AvaliaEstadoPCASP(EstadoPCASP p, const QString& est, const QString& mexer,
                       QString* sistema = nullptr);
// The same for the current client; records SistemaTCE on true.
bool EstadoPCASP_(EstadoPCASP p);

bool DMPCASP_EstadoSP_AUDESP();
bool DMPCASP_EstadoPR_SIMAM();
bool DMPCASP_EstadoAL_SIAP();
bool DMPCASP_EstadoPA_ECONTAS();
bool DMPCASP_EstadoAM_ECONTAS();
bool DMPCASP_EstadoTO_SICAP();
bool DMPCASP_EstadoPE_SAGRES();
bool DMPCASP_EstadoPI_SAGRES();
bool DMPCASP_EstadoRR_SAGRES();
bool DMPCASP_EstadoAP_SAGRES();
bool DMPCASP_EstadoPB_SAGRES();
bool DMPCASP_EstadoSE_SAGRES();
bool DMPCASP_EstadoMS_SICOM();
bool DMPCASP_EstadoMG_SICOM();
bool DMPCASP_EstadoGO_SAEPC();
bool DMPCASP_EstadoMA_SAEMA();
bool DMPCASP_EstadoMT_APLIC();
bool DMPCASP_EstadoRJ_SIGFIS();
bool DMPCASP_EstadoRS_SIAPC();
bool DMPCASP_EstadoRN_SIAI();
bool DMPCASP_EstadoRO_SIGAP();
bool DMPCASP_EstadoCE_SIM();
bool DMPCASP_EstadoES_CIDADES();
bool DMPCASP_EstadoBA_SIGA();

bool DMPCASP_UsaPCASP();
bool DMPCASP_PlanoPadraoSIAFI();
bool DMPCASP_UsaTCEMSNovo();
bool DMPCASP_UsaCodLocalReceita();
bool DMPCASP_UsaItensAditamento();
bool DMPCASP_EstadoMG_Apos2020();

// The chart-of-accounts data module's rules.
class TdmPCASP {
public:
    static TdmPCASP& instance();
    IPCASP PCASP_OBJ; // filled while the central data module is created

    // The entity's funding sources carry the fourth part (FONRO).
    bool Usa_Fonro();
    // For an MT entity at detail level "M": the expense record needs its detail.
    bool AtivaNivelDetalha(const QString& varFicha);
    // The year base has at least script 18618 and, with the chart of accounts, the chart
    // base at least version 2623; with msg the user is told what to update.
    bool MORVEX_OK_PCASP(bool msg);
    // The accounting filter of a revenue (Tipo "R": tpfiltro "V" variation, "C" accrual) or
    // expense (Tipo "D": "ED", "EC", "DD", "CD") code, read from the audit court's chart base
    // through DM.ConexaoPCASP: an SQL condition in which "/*CONTA*/" stands for the caller's
    // account column, or a single account. Empty for a blank code, another kind or no row;
    // empty with "Não foi possível retornar o filtro do PCASP." when the base cannot be read.
    // The chart connection is left disconnected.
    QString RETORNA_FILTRO_PCASP(const QString& Tipo, const QString& tpfiltro,
                                 const QString& Codigo, const QString& _FichaReceitaDedutora);
};

} // namespace zalp::rules
