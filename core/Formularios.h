#pragma once
// The program-wide behaviour of every form (installed once at start-up on the interface
// layer's form hooks): on each show, a usage page view (class name as page and title)
// unless the class is excluded or usage analytics is off, then the first application-code
// edit found by name (EDITVINCCOD, EDTVC, EDVINCOD, EDVINCODIGO, EDTVINCODIGO) is limited
// to 4 characters.
//
// Usage analytics is off unless ZALP.INI [analytics] `endpoint` names a collection address
// and the main window subsystem installed its client (DefineEnviaPaginaVista). The user's
// login goes as user id only with [analytics] `enviar_login` = "S".

#include <QString>
#include <QStringList>
#include <functional>

namespace zalp {
class TForm;
}

namespace zalp::core {

void InstalaComportamentoFormularios();
// What a show does, for a form given by class name and its widgets (used by the hook).
void AoMostrarFormulario(TForm& form);

using EnviaPaginaVistaFn =
    std::function<void(const QString& pagina, const QString& titulo, const QString& usuario)>;
void DefineEnviaPaginaVista(EnviaPaginaVistaFn fn);
bool AnaliseDeUsoLigada();
// The signed-in login, sent as user id only when the setting allows it.
void DefineLoginAnalise(const QString& login);
// Classes that never send a page view (wait, backdrop, login, selection forms, the family's
// other main forms).
const QStringList& FormulariosSemAnalise();

// ExibeFormComFundo: shows the form modally over a full-screen backdrop (the first free of
// five); returns its modal result, or 0 without showing when all five are in use.
int ExibeFormComFundo(TForm& form);

} // namespace zalp::core
