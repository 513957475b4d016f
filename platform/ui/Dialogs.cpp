/*
 * Turns message requests into modal Qt dialogs and hands back the result value of the pressed
 * button. The helper functions near the end fill in a DialogRequest and pass it to the service
 * returned by Dialogs(), which is the installed one or, failing that, a shared Qt-based default.
 * That default answers at once on the offscreen platform, and otherwise runs either an HTML dialog
 * or a QMessageBox. The service pointer is shared by all callers and is read and written without
 * locking.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/HtmlMessageDialog.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <map>

namespace zalp {

namespace {

// Sets the order in which buttons are added to the message box, and so which one counts as first
// for the fallback default and for the countdown caption. Reordering it changes the default answer
// of requests that name none.
const TMsgDlgBtn kOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                             mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};

// Blocks in exec() until the user answers, so the request and everything the timeout callbacks
// capture by reference stay alive while the dialog is open.
class QtDialogService : public DialogService {
public:
    DialogAnswer show(const DialogRequest& r) override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // Nobody can answer: log the message and take the default button.
            qWarning().noquote() << "dialog (" << MsgTypeTitle(r.type) << "):" << r.text;
            // Uses the same default rule as the visible dialogs, so an unattended run gets the
            // answer that a timeout would choose.
            return {ButtonResult(effectiveDefault(r)), false};
        }
        if (r.kind == DialogRequest::Html) {
            HtmlMessageDialog dlg(r, QApplication::activeWindow());
            // The timeout clicks the button instead of closing the dialog, so the answer takes the
            // same path as a user's press. If the dialog has no such button, nothing happens and
            // it stays open.
            armTimeout(&dlg, r, [&dlg, &r] {
                if (QPushButton* b = dlg.button(ButtonResult(effectiveDefault(r))))
                    b->click();
            });
            dlg.exec();
            // A dialog that ends without a button result counts as Cancel, so callers do not get
            // mrNone from here.
            return {dlg.Result() == mrNone ? int(mrCancel) : dlg.Result(), dlg.Acknowledged()};
        }
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title.isEmpty() ? MsgTypeTitle(r.type) : r.title);
        box.setText(r.text);
        // Plain text stops Qt from detecting rich text, so characters such as "<" in a message
        // appear as typed.
        box.setTextFormat(Qt::PlainText);
        switch (r.type) {
        case mtWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case mtError:
            box.setIcon(QMessageBox::Critical);
            break;
        case mtInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case mtConfirmation:
            box.setIcon(QMessageBox::Question);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
        }
        // Maps the created widgets back to result values, because custom buttons have no standard
        // code that exec() could return.
        std::map<QAbstractButton*, int> results;
        std::vector<QAbstractButton*> ordered;
        const TMsgDlgBtn def = effectiveDefault(r);
        for (TMsgDlgBtn b : kOrder) {
            if (!(r.buttons & b))
                continue;
            // All buttons share one role, so the box has no accept or reject button of its own;
            // the default and escape buttons are set explicitly below.
            QPushButton* pb = box.addButton(ButtonCaption(b), QMessageBox::ActionRole);
            results[pb] = ButtonResult(b);
            ordered.push_back(pb);
            if (b == def)
                box.setDefaultButton(pb);
            // The last call wins. With mbYes | mbNo | mbCancel, No is set first and then replaced
            // by Cancel, so Escape means Cancel; with mbYes | mbNo it means No.
            if (b == mbCancel || b == mbNo)
                box.setEscapeButton(pb);
        }
        if (r.lockSeconds > 0)
            new ButtonLock(ordered, r.lockSeconds, &box);
        armTimeout(&box, r, [&box] {
            if (box.defaultButton())
                box.defaultButton()->click();
        });
        box.exec();
        auto it = results.find(box.clickedButton());
        // A clicked button that is not in the map, or none at all, is reported as Cancel.
        return {it == results.end() ? int(mrCancel) : it->second, false};
    }

private:
    // A requested default counts only if it is also among the buttons shown. Otherwise the first
    // match in kOrder is taken, whatever order the caller wrote: mbCancel | mbYes gives Yes. An
    // empty set gives mbOK.
    static TMsgDlgBtn effectiveDefault(const DialogRequest& r) {
        if (r.defaultButton != mbNone && (r.buttons & r.defaultButton))
            return r.defaultButton;
        for (TMsgDlgBtn b : kOrder)
            if (r.buttons & b)
                return b;
        return mbOK;
    }
    template <class F> static void armTimeout(QObject* owner, const DialogRequest& r, F f) {
        // The owner is the timer's context object, so Qt drops the callback if the dialog is
        // destroyed first. Without that, the captured reference would dangle. Zero or negative
        // seconds start no timer.
        if (r.timeoutSeconds > 0)
            QTimer::singleShot(r.timeoutSeconds * 1000, owner, f);
    }
};

QtDialogService& qtService() {
    static QtDialogService s;
    return s;
}
// Not owned: whoever installs a service must keep it alive until another one, or nullptr, takes
// its place.
DialogService* current = nullptr;

} // namespace

// Expects a single flag. A combination such as mbYes | mbNo matches no case and gives mrNone.
int ButtonResult(TMsgDlgBtn b) {
    switch (b) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrHelp;
    case mbClose:
        return mrClose;
    default:
        return mrNone;
    }
}

// The "&" marks the keyboard mnemonic of the letter after it and is not displayed. As in
// ButtonResult, a combination of flags matches nothing and gives an empty string.
QString ButtonCaption(TMsgDlgBtn b) {
    switch (b) {
    case mbYes:
        return QStringLiteral("&Sim");
    case mbNo:
        return QStringLiteral("&Não");
    case mbOK:
        return QStringLiteral("OK");
    case mbCancel:
        return QStringLiteral("Cancelar");
    case mbAbort:
        return QStringLiteral("&Abortar");
    case mbRetry:
        return QStringLiteral("&Repetir");
    case mbIgnore:
        return QStringLiteral("&Ignorar");
    case mbAll:
        return QStringLiteral("&Todos");
    case mbNoToAll:
        return QStringLiteral("N&ão para todos");
    case mbYesToAll:
        return QStringLiteral("Sim para &todos");
    case mbHelp:
        return QStringLiteral("A&juda");
    case mbClose:
        return QStringLiteral("&Fechar");
    default:
        return {};
    }
}

QString MsgTypeTitle(TMsgDlgType t) {
    switch (t) {
    case mtWarning:
        return QStringLiteral("Aviso");
    case mtError:
        return QStringLiteral("Erro");
    case mtInformation:
        return QStringLiteral("Informação");
    case mtConfirmation:
        return QStringLiteral("Confirmação");
    default:
        // mtCustom has no title of its own and takes the application's display name.
        return QApplication::applicationDisplayName();
    }
}

ButtonLock::ButtonLock(std::vector<QAbstractButton*> buttons, int seconds, QObject* parent)
    : QObject(parent), buttons_(std::move(buttons)), remaining_(seconds) {
    // The caption must be saved before show() adds the countdown, since it is what gets restored
    // at the end.
    if (!buttons_.empty() && buttons_.front())
        caption_ = buttons_.front()->text();
    // With nothing to wait for, the buttons are left exactly as they were: no timer, no event
    // filter, no change of enabled state.
    if (remaining_ <= 0)
        return;
    if (parent)
        parent->installEventFilter(this);
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_->start(1000);
    // Applies the locked state at once instead of a second later. With 3 seconds, "OK" reads "OK
    // (3)", "OK (2)", "OK (1)" and then "OK" again, enabled.
    show();
}

// Public, so the countdown can also be advanced without the timer. Calls after it reaches zero do
// nothing, which keeps remaining_ from going negative.
void ButtonLock::Tick() {
    if (remaining_ <= 0)
        return;
    --remaining_;
    show();
    if (remaining_ <= 0 && timer_)
        timer_->stop();
}

bool ButtonLock::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the close event from reaching the parent. Once remaining_ is zero the
    // filter stays installed but lets everything through.
    if (remaining_ > 0 && watched == parent() && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ButtonLock::show() {
    for (QAbstractButton* b : buttons_)
        if (b)
            b->setEnabled(remaining_ <= 0);
    if (!buttons_.empty() && buttons_.front())
        buttons_.front()->setText(
            remaining_ > 0 ? caption_ + QStringLiteral(" (%1)").arg(remaining_) : caption_);
}

DialogService& Dialogs() {
    return current ? *current : qtService();
}

// Keep the returned pointer to put the earlier service back later. It is null when the Qt default
// was in use.
DialogService* InstallDialogService(DialogService* service) {
    DialogService* previous = current;
    current = service;
    return previous;
}

TMsgDlgButtons MessageBoxButtons(unsigned flags) {
    // The low four bits select the button set; unknown values fall back to a lone OK.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return mbOK | mbCancel;
    case MB_ABORTRETRYIGNORE:
        return mbAbort | mbRetry | mbIgnore;
    case MB_YESNOCANCEL:
        return mbYes | mbNo | mbCancel;
    case MB_YESNO:
        return mbYes | mbNo;
    case MB_RETRYCANCEL:
        return mbRetry | mbCancel;
    default:
        return mbOK;
    }
}

TMsgDlgBtn MessageBoxDefault(unsigned flags) {
    // Bits 8 to 11 hold a zero-based button index. MB_YESNO | MB_DEFBUTTON2 is 0x104, which gives
    // index 1 in {Yes, No}, so No is the default.
    const int index = int((flags >> 8) & 0xF);
    const TMsgDlgButtons set = MessageBoxButtons(flags);
    // The buttons in their box order.
    std::vector<TMsgDlgBtn> order;
    for (TMsgDlgBtn b : {mbAbort, mbRetry, mbIgnore, mbYes, mbNo, mbOK, mbCancel})
        if (set & b)
            order.push_back(b);
    if ((flags & 0xF) == MB_RETRYCANCEL)
        order = {mbRetry, mbCancel};
    // An index beyond the set, such as MB_DEFBUTTON3 with only Yes and No, falls back to the first
    // button.
    return index < int(order.size()) ? order[size_t(index)] : order.front();
}

TMsgDlgType MessageBoxType(unsigned flags) {
    // The icon is one value in bits 4 to 7, not separate flags: 0x30 is the exclamation icon, not
    // error combined with question.
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return mtError;
    case MB_ICONQUESTION:
        return mtConfirmation;
    case MB_ICONEXCLAMATION:
        return mtWarning;
    case MB_ICONINFORMATION:
        return mtInformation;
    default:
        return mtCustom;
    }
}

// Leaves the title empty, which the Qt service replaces with the title of the message type.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultButton) {
    DialogRequest r;
    r.kind = DialogRequest::MessageDlg;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return Dialogs().show(r).result;
}

int MessageBox(const QString& text, const QString& caption, unsigned flags) {
    DialogRequest r;
    r.kind = DialogRequest::MessageBox;
    r.text = text;
    r.title = caption;
    r.type = MessageBoxType(flags);
    r.buttons = MessageBoxButtons(flags);
    r.defaultButton = MessageBoxDefault(flags);
    return Dialogs().show(r).result;
}

void ShowMessage(const QString& text) {
    MessageDlg(text, mtInformation, mbOK);
}

// Names no default button, so on timeout the Qt service picks the first one in kOrder: mbYes |
// mbNo answers Yes.
int TimedMessageBox(const QString& caption, const QString& text, TMsgDlgType type, int seconds,
                    TMsgDlgButtons buttons) {
    DialogRequest r;
    r.kind = DialogRequest::MessageBox;
    r.title = caption;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    r.timeoutSeconds = seconds;
    return Dialogs().show(r).result;
}

DialogAnswer ShowHtmlMessage(const QString& htmlBody, const QString& css, bool acknowledgement,
                             const QString& copyText, TMsgDlgBtn defaultButton,
                             TMsgDlgButtons buttons, TMsgDlgType type, const QString& title) {
    DialogRequest r;
    r.kind = DialogRequest::Html;
    r.html = htmlBody;
    r.css = css;
    r.acknowledgement = acknowledgement;
    // The plain text is always filled in, because the offscreen path logs this field and not the
    // HTML.
    r.text = copyText.isEmpty() ? HtmlToPlainText(htmlBody) : copyText;
    r.defaultButton = defaultButton;
    r.buttons = buttons;
    r.type = type;
    r.title = title;
    return Dialogs().show(r);
}

// A cheap guess, not a parser: "<b>x</b>" and "<br/>" qualify, while "a < b" and a lone "<br>" do
// not.
bool LooksLikeHtml(const QString& text) {
    return text.contains(QLatin1Char('<')) &&
           (text.contains(QLatin1String("</")) || text.contains(QLatin1String("/>")));
}

QString HtmlToPlainText(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

} // namespace zalp
