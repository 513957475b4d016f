/*
 * Creates the registration-check service once per data module and runs its funding-source update
 * as a start-up step. The service is kept in the module's std::any member, so later calls return
 * the same object. Creating it also installs the validation callback of TFrmFonteSTN.
 */
#include "rules/EtapaFontes.h"

#include "common/Mensagens.h"
#include "common/Pesquisas.h"
#include "core/Dm.h"
#include "platform/data/Connection.h"
#include "rules/DmPCASP.h"
#include "rules/VerificacoesCadastro.h"

#include <any>

namespace zalp::rules {

std::shared_ptr<TVerificacoesCadastro> clVerificacoesCadastro(core::TDM& dm) {
    using Ptr = std::shared_ptr<TVerificacoesCadastro>;
    // The pointer form of any_cast gives null, not an exception, when the member is empty or holds
    // another type.
    if (auto* p = std::any_cast<Ptr>(&dm.clVerificacoesCadastro))
        return *p;
    bool plano = false;
    // A failing plan test must not prevent creation; the service then starts with the plan flag
    // false.
    try {
        plano = DMPCASP_PlanoPadraoSIAFI();
    } catch (...) {
        plano = false;
    }
    auto s = std::make_shared<TVerificacoesCadastro>(
        nullptr, dm.getZALP_Empresa(), dm.Conexao->Database(),
        dm.ConexaoPCASP ? dm.ConexaoPCASP->Database() : QString(), plano, -1,
        dm.Conexao->Param(QStringLiteral("User_Name")),
        dm.Conexao->Param(QStringLiteral("Password")));
    dm.clVerificacoesCadastro = s;
    // The callback holds the service weakly, so it does not prolong its life; once the service is
    // gone, every source is accepted.
    std::weak_ptr<TVerificacoesCadastro> fraco = s;
    TFrmFonteSTN::DefineValidacao([fraco](const QString& fonte) {
        auto servico = fraco.lock();
        return servico ? servico->VALIDA_FONTESTN(fonte) : true;
    });
    return s;
}

void RegistraVerificacoesCadastro() {
    core::RegistraEtapaInicio(QStringLiteral("ATUALIZA_FONTES"), [](core::TDM& dm) {
        try {
            clVerificacoesCadastro(dm)->ATUALIZA_FONTES();
        } catch (const std::exception& e) {
            ExibeMensagem(QStringLiteral("Atualizando Fontes \rErro: ") +
                              QString::fromUtf8(e.what()),
                          mtError, mbOK);
        }
    });
}

} // namespace zalp::rules
