#pragma once
// Every message the program shows goes through one dialog service.
//
//   int r = MessageDlg("Deseja realmente excluir o registro 01 ?", mtConfirmation,
//                      mbYes | mbNo);                        // r == mrYes / mrNo
//   MessageBox("Apagar informação do fundo?", "Atenção", MB_YESNO | MB_ICONEXCLAMATION |
//              MB_DEFBUTTON2);                               // IDYES 6 / IDNO 7
//   ShowMessage("texto");                                    // information, OK
//   ShowHtmlMessage(html, css, true, copyText, mbOK, mbOK, mtWarning, "Atenção");
//
// The default service shows Qt dialogs (Portuguese buttons; the HTML dialog renders rich
// text, offers an acknowledgement check box that must be ticked before OK/Yes, and a
// "Copiar mensagem" link that copies the plain text to the clipboard). Tests install
// ScriptedDialogs (platform/ui/ScriptedDialogs.h), which answers from a script and records
// every request, so each message can be asserted by its text. On the offscreen platform
// with no service installed, a message is logged and answered with its default button, so
// an unattended run never blocks.
//
// Message types: mtWarning 0, mtError 1, mtInformation 2, mtConfirmation 3, mtCustom 4.
// Buttons are flags; the answer is the TModalResult value of the pressed button.

#include "platform/ui/Form.h"

#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QTimer;

namespace zalp {

enum TMsgDlgType : int {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4
};

enum TMsgDlgBtn : unsigned {
    mbNone = 0,
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Windows-style message box flags and answers.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The modal result a button gives.
int ButtonResult(TMsgDlgBtn b);
// Portuguese caption of a button ("Sim", "Não", "OK", "Cancelar", ...).
QString ButtonCaption(TMsgDlgBtn b);
// Window title of a message type ("Aviso", "Erro", "Informação", "Confirmação").
QString MsgTypeTitle(TMsgDlgType t);

struct DialogRequest {
    enum Kind { MessageDlg, MessageBox, Html };
    Kind kind = MessageDlg;
    QString title;
    QString text; // plain text (for Html: the copy text, or the body stripped of mark-up)
    QString html; // Html only: the body
    QString css;  // Html only: the style sheet
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    TMsgDlgBtn defaultButton = mbNone; // mbNone: the first of the buttons
    bool acknowledgement = false;      // Html only: a check box to tick before confirming
    int timeoutSeconds = 0;            // > 0: closes itself with the default button
    int lockSeconds = 0; // > 0: every button disabled that long, the first counting down " (n)"
};

struct DialogAnswer {
    int result = mrNone;
    bool acknowledged = false;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual DialogAnswer show(const DialogRequest& request) = 0;
};

// The service in use (the Qt dialogs unless one was installed). Install returns the
// previous one; passing nullptr restores the Qt dialogs.
DialogService& Dialogs();
DialogService* InstallDialogService(DialogService* service);

// Keeps the buttons disabled for `seconds`, the first one's caption followed by " (n)" with
// the seconds left; when the time runs out the caption is restored and the buttons enabled.
// Its own one-second timer calls Tick. Meanwhile the parent window does not close either.
class ButtonLock : public QObject {
public:
    ButtonLock(std::vector<QAbstractButton*> buttons, int seconds, QObject* parent);
    void Tick();
    int Remaining() const { return remaining_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    std::vector<QAbstractButton*> buttons_;
    QString caption_;
    int remaining_ = 0;
    QTimer* timer_ = nullptr;
};

// The buttons a message box flag set gives, and its default button.
TMsgDlgButtons MessageBoxButtons(unsigned flags);
TMsgDlgBtn MessageBoxDefault(unsigned flags);
TMsgDlgType MessageBoxType(unsigned flags);

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultButton = mbNone);
int MessageBox(const QString& text, const QString& caption, unsigned flags = MB_OK);
void ShowMessage(const QString& text);
// A message box that closes itself after `seconds` (0: waits) with its default button.
int TimedMessageBox(const QString& caption, const QString& text, TMsgDlgType type, int seconds,
                    TMsgDlgButtons buttons);
DialogAnswer ShowHtmlMessage(const QString& htmlBody, const QString& css, bool acknowledgement,
                             const QString& copyText, TMsgDlgBtn defaultButton,
                             TMsgDlgButtons buttons, TMsgDlgType type, const QString& title);
// True when the text holds mark-up ("<" with "</" or "/>").
bool LooksLikeHtml(const QString& text);
// Mark-up removed, entities decoded, for the plain-text record of an HTML message.
QString HtmlToPlainText(const QString& html);

} // namespace zalp
