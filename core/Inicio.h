#pragma once
// Start-up of the program: the family launcher's hand-off on the command line, the named
// start-up steps later subsystems fill, and the main window factory.
//
// Command line (the launcher's hand-off; every item optional):
//   /perfil=<folder>   configuration profile folder (holds ZALP.INI)
//   /usuario=<login>   signed-in user's login   /nome=<name>   user's name
//   /codigo=<code>     user's code              /pksenha=<n>   user's SENHA key
//   /cpf=<cpf>         user's CPF               /empresa=<n>   entity code
//   /db=<n>            entity database number (else ZALP.INI [LOGIN] DB)
//   design             developer switch (only honoured with [ZALP] MODO_DESENVOLVEDOR=S)
// A first plain argument that is not "design" is taken as the login.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace zalp::core {

struct ArgumentosLancador {
    QString perfil;
    QString login;
    QString nome;
    QString codigo;
    QString pkSenha;
    QString cpf;
    QString empresa;
    int db = -1;
    bool dbInformado = false;
    bool design = false;
};

ArgumentosLancador LeArgumentos(const QStringList& argumentos);

class TDM;

// Named start-up steps run by TDM::DataModuleCreate, in its fixed order:
//   "PCASP"                     chart-of-accounts rules objects (rules)
//   "VERIFICA_PLANOS"           chart checks (rules)
//   "AMPLIA_DIGITOS_APLICACAO"  widening of the application-code digits (rules)
//   "ATUALIZA_FONTES"           funding-source updates (rules)
// A step nobody registered is skipped. Registering again replaces the step.
using EtapaInicio = std::function<void(TDM&)>;
void RegistraEtapaInicio(const QString& nome, EtapaInicio etapa);
bool ExecutaEtapaInicio(const QString& nome, TDM& dm);
QStringList EtapasInicio();

// The main window. The default is a plain window with the program's caption; the main
// window subsystem installs its own factory.
using FabricaJanelaPrincipal = std::function<std::unique_ptr<QWidget>(TDM&)>;
void setMainWindowFactory(FabricaJanelaPrincipal fabrica);
std::unique_ptr<QWidget> CriaJanelaPrincipal(TDM& dm);

} // namespace zalp::core
