/*
 * Shows messages and asks yes/no questions, choosing the outlet at the moment of the call.
 * MostraAviso and Pergunta try the replacement function first, then the log when no dialog service
 * is installed and there is no screen, and last the dialog service. ExibeCaixaMensagem starts at
 * the second step, so a replacement function does not see its texts. The replacements are held in
 * process-wide statics, and setting an empty function removes one.
 */
#include "core/Avisos.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QtGlobal>

namespace zalp::core {
namespace {

MostraAvisoFn& avisoFn() {
    static MostraAvisoFn f;
    return f;
}
PerguntaFn& perguntaFn() {
    static PerguntaFn f;
    return f;
}

// A dialog service other than the plain Qt dialogs (tests, the interface's own).
bool servicoInstalado() {
    // Reading the current service means swapping it out, so the second call must put it back
    // before anything shows a dialog.
    DialogService* atual = InstallDialogService(nullptr);
    InstallDialogService(atual);
    return atual != nullptr;
}

// The plain Qt dialogs would wait for a user that an offscreen run never has.
bool semTela() {
    // Without a QApplication no widget can be shown, whatever the platform name says, so this
    // comes first.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

TMsgDlgType tipoDialogo(TipoAviso t) {
    switch (t) {
    case TipoAviso::Erro:
        return mtError;
    case TipoAviso::Informacao:
        return mtInformation;
    case TipoAviso::Aviso:
        break;
    }
    return mtWarning;
}

} // namespace

void DefineMostraAviso(MostraAvisoFn fn) {
    avisoFn() = std::move(fn);
}
void DefinePergunta(PerguntaFn fn) {
    perguntaFn() = std::move(fn);
}

void MostraAviso(const QString& titulo, const QString& texto, TipoAviso tipo) {
    if (avisoFn()) {
        avisoFn()(titulo, texto, tipo);
        return;
    }
    if (!servicoInstalado() && semTela()) {
        qWarning().noquote() << titulo << ":" << texto;
        return;
    }
    DialogRequest r;
    r.kind = DialogRequest::MessageBox;
    r.title = titulo;
    r.text = texto;
    r.type = tipoDialogo(tipo);
    r.buttons = mbOK;
    Dialogs().show(r);
}

int ExibeCaixaMensagem(const QString& titulo, const QString& texto, int icone, int segundos,
                       int botoes) {
    DialogRequest r;
    r.kind = DialogRequest::MessageBox;
    r.title = titulo;
    r.text = texto;
    r.type = icone == 0 ? mtWarning : icone == 1 ? mtError : mtInformation;
    r.buttons = botoes == 2 ? (mbYes | mbNo) : botoes == 1 ? (mbOK | mbCancel) : mbOK;
    // Both buttons stay disabled for that long, the first counting down " (n)".
    r.lockSeconds = segundos > 0 ? segundos : 0;
    if (!servicoInstalado() && semTela()) {
        qWarning().noquote() << titulo << ":" << texto;
        // Unattended, the answer is the first button's, so the caller goes on as if Ok or Yes had
        // been pressed.
        return 1;
    }
    const int resultado = Dialogs().show(r).result;
    // Any result other than Ok or Yes counts as the second answer, 2, even when the box has a
    // single button.
    return (resultado == mrOk || resultado == mrYes) ? 1 : 2;
}

bool Pergunta(const QString& titulo, const QString& texto, bool respostaPadrao) {
    if (perguntaFn())
        return perguntaFn()(titulo, texto, respostaPadrao);
    if (!servicoInstalado() && semTela()) {
        qWarning().noquote() << titulo << ":" << texto << "->" << (respostaPadrao ? "Sim" : "Não");
        return respostaPadrao;
    }
    DialogRequest r;
    r.kind = DialogRequest::MessageBox;
    r.title = titulo;
    r.text = texto;
    r.type = mtConfirmation;
    r.buttons = mbYes | mbNo;
    r.defaultButton = respostaPadrao ? mbYes : mbNo;
    return Dialogs().show(r).result == mrYes;
}

} // namespace zalp::core
