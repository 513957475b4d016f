#pragma once
// The program's start: the launcher's hand-off, the demo profile on a fresh machine, the
// main data module, the schema gate and the main window.

#include <QString>
#include <functional>

namespace zalp::core {

// Writes a demo profile (ZALP.INI for exercise `ano`, databases under <pasta>/) when the
// folder has no ZALP.INI yet; true when it wrote one.
bool CriaPerfilDemo(const QString& pasta, int ano = 2026);
// Runs once the profile folder's ZALP.INI stands, when that profile is a demo one
// ([ZALP] Demo=S), before the data modules; the program entry fills it (the scrambler's key
// file beside ZALP.INI), since that service sits above the core.
using PreparaPerfilDemoFn = std::function<void(const QString& pasta)>;
void DefinePreparaPerfilDemo(PreparaPerfilDemoFn fn);
// True when the ZALP.INI of that folder is a demo profile's.
bool PerfilDemo(const QString& pasta);

// Creates the year's database from the schema scripts (and the demo rows when the profile is
// a demo one) when it is missing and local; true when it created it.
bool CriaBancoSeAusente();

// The whole program; returns its exit code. With ZALP_QUIT_AFTER_START=1 it returns 0 as
// soon as the main window is shown.
int ExecutaPrograma(int argc, char** argv);

} // namespace zalp::core
