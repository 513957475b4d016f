/*
 * Connects the chart-of-accounts rules to the program's two database connections and registers
 * their start-up step. When that step runs, it publishes a snapshot of the client row, then builds
 * two rules objects over separate data accesses and hands them to the data module and the chart
 * module. A failure while building them is logged and start-up goes on.
 */
#include "rules/PCASPDataZALP.h"

#include "core/Dm.h"
#include "rules/DmPCASP.h"
#include "security/BancoConexao.h"

#include "platform/data/Connection.h"

#include <QDebug>
#include <memory>

namespace zalp::rules {
namespace {

QList<LinhaPCASP> consulta(TFDConnection* c, const QString& sql) {
    return security::BancoConexao(c).Abre(sql);
}

} // namespace

// Both connections are borrowed and must outlive this object.
TPCASPDataZALP::TPCASPDataZALP(TFDConnection* base, TFDConnection* pcasp,
                               std::function<TFDConnection&()> abreChart)
    : base_(base), pcasp_(pcasp), abreChart_(std::move(abreChart)) {}

QList<LinhaPCASP> TPCASPDataZALP::ConsultaPCASP(const QString& sql) {
    // The opener takes precedence and runs for each chart query, so a connection closed by
    // Desconecta can be opened again.
    if (abreChart_)
        return consulta(&abreChart_(), sql);
    return consulta(pcasp_, sql);
}

QList<LinhaPCASP> TPCASPDataZALP::ConsultaBase(const QString& sql) {
    return consulta(base_, sql);
}

void TPCASPDataZALP::Desconecta() {
    // The year base stays connected: the whole program shares it; the chart base closes.
    if (pcasp_ && pcasp_->Connected())
        pcasp_->Close();
}

void RegistraInicioPCASP() {
    core::RegistraEtapaInicio(QStringLiteral("PCASP"), [](core::TDM& dm) {
        core::TCadCli& c = dm.Cadcli();
        const QString est = c.Estado();
        const QString exercicio = c.Exercicio();
        const int db = c.DB();
        ClientePCASP cli;
        cli.est = c.Valor(QStringLiteral("EST")).toString();
        cli.mexer = c.Valor(QStringLiteral("MEXER")).toString();
        cli.exercicio = exercicio;
        cli.pcasp = c.Valor(QStringLiteral("PCASP")).toString();
        cli.planoPadrao = c.Valor(QStringLiteral("PLANO_PADRAO")).toString();
        cli.cidade = c.CIDADE();
        cli.db = db;
        // Installed before the rules objects are built, so the client row is there even when they
        // fail. The values are copied: later changes to the row don't show.
        DefineClientePCASP([cli] { return cli; });
        // The data accesses keep this pointer, so the data module must outlive the rules objects.
        core::TDM* dmp = &dm;
        auto novo = [dmp] {
            return std::make_shared<TPCASPDataZALP>(
                dmp->Conexao, dmp->ConexaoPCASP,
                [dmp]() -> TFDConnection& { return dmp->AbreConexaoPCASP(); });
        };
        try {
            // Both objects are built before either is assigned, so a failure in the second leaves
            // neither published.
            IPCASP principal = TPCASP::Create(est, exercicio, novo(), db);
            IPCASP modulo = TPCASP::Create(est, exercicio, novo(), db);
            dm.PCASP_OBJ = principal;
            // The lambdas hold principal by shared pointer and keep it alive even if dm.PCASP_OBJ
            // is replaced.
            core::DefineRegrasPlanoContas({[principal] { return principal->GetUF_RECEITA(); },
                                           [principal] { return principal->NiveisReceita(); }});
            dm.PCASP_OBJ_dmPCASP = modulo;
            TdmPCASP::instance().PCASP_OBJ = modulo;
        } catch (const std::exception& e) {
            // Without the audit court's chart base (TCE_PCASP.FDB) the rules object stays
            // empty; the table updates and the chart checks then have nothing to go on.
            qWarning() << "Regras do plano de contas indisponíveis:" << e.what();
        }
    });
}

} // namespace zalp::rules
