#pragma once
// The validation service of the run, kept by the main data module, and its start-up step.

#include <memory>

namespace zalp::core {
class TDM;
}

namespace zalp::rules {

class TVerificacoesCadastro;

// The run's service, created on first use on the main data module's database.
std::shared_ptr<TVerificacoesCadastro> clVerificacoesCadastro(core::TDM& dm);

// Registers the "ATUALIZA_FONTES" start-up step: creates the service and seeds the
// funding-source tables at every start; a failure is shown and the start goes on. The
// program entry calls it before the main data module is created.
void RegistraVerificacoesCadastro();

} // namespace zalp::rules
