#pragma once
// How the expense and revenue budget forms are offered to the menus: the opener builds the
// form over the open year's database and ties its data module's save to the rights of the
// action that opened it, and to the revenue-destination rule of the accounting plan.

#include "core/CadCli.h"
#include "core/Dm.h"
#include "rules/DmPCASP.h"
#include "security/Permissao.h"
#include "shell/EntryPoints.h"

#include <QString>

namespace zalp::budget {

// Registers `nome` to open a `Form`; `dm` names the form's data module member.
template <class Form, class Dm> void registraFormOrcamento(const QString& nome, Dm* Form::*dm) {
    shell::EntryPoints::instance().set(nome, [dm](const shell::EntryContext& c) -> TForm* {
        if (!core::DM || !core::DM->Conexao)
            return nullptr;
        auto* f = new Form(c.parent, *core::DM->Conexao, core::DM->Cadcli());
        // the save asks the user's rights for the action that opened the form again
        const QString acao = c.acao;
        Dm& d = *(f->*dm);
        d.PodeIncluir = [acao] { return security::TPermissaoUser::PodeIncluir(acao); };
        d.PodeAlterar = [acao] { return security::TPermissaoUser::PodeAlterar(acao); };
        d.UsaFonro = [] {
            try {
                return rules::TdmPCASP::instance().Usa_Fonro();
            } catch (...) {
                return false;
            }
        };
        return f;
    });
}

} // namespace zalp::budget
