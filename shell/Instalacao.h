#pragma once
// Installs this subsystem's main window as the program's main window: the core's factory then
// builds it over the central data module's connections and user values, runs FormCreate, and
// the window runs FormShow when it is first shown.

namespace zalp::shell {

void InstalaJanelaPrincipal();

} // namespace zalp::shell
