// Zideduzod: municipal budgeting. Started by the family launcher (or scripts/run.sh, which
// plays it for the demo profile).
#include "core/Programa.h"
#include "rules/PCASPDataZALP.h"
#include "shell/Instalacao.h"

int main(int argc, char** argv) {
    zalp::rules::RegistraInicioPCASP();
    zalp::shell::InstalaJanelaPrincipal();
    return zalp::core::ExecutaPrograma(argc, argv);
}
