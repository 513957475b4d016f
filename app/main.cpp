// Zideduzod: municipal budgeting. Started by the family launcher (or scripts/run.sh, which
// plays it for the demo profile).
#include "budget/FrmOrcDespesa.h"
#include "budget/FrmOrcReceita.h"
#include "core/Programa.h"
#include "rules/EtapaFontes.h"
#include "rules/PCASPDataZALP.h"
#include "shell/Instalacao.h"

int main(int argc, char** argv) {
    zalp::rules::RegistraInicioPCASP();
    zalp::rules::RegistraVerificacoesCadastro();
    zalp::budget::RegistraFormOrcDespesa();
    zalp::budget::RegistraFormOrcReceita();
    zalp::shell::InstalaJanelaPrincipal();
    return zalp::core::ExecutaPrograma(argc, argv);
}
