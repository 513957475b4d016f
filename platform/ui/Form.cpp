/*
 * Drives a form from construction through showing to closing, and keeps the program-wide lists of
 * hooks, live forms and named forms. Every form enters the live list and gets its focus controller
 * in the constructor, and leaves the list in the destructor. Closing has two entrances,
 * setModalResult for modal forms and closeEvent for the others, and both ask runCloseHandlers for
 * consent. closing_ is set meanwhile, so a handler that closes the form again does not start a
 * second round.
 */
#include "platform/ui/Form.h"
#include "platform/ui/Focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <map>

namespace zalp {

int Tag(const QObject* o) {
    // A missing or non-numeric property also reads as 0.
    return o ? o->property("Tag").toInt() : 0;
}
void setTag(QObject* o, int tag) {
    o->setProperty("Tag", tag);
}

namespace {

struct HookEntry {
    int id;
    bool onShow;
    FormHooks::Hook hook;
};
std::vector<HookEntry>& hooks() {
    // Created on first use, so a hook can be added during static initialisation of another source
    // file.
    static std::vector<HookEntry> h;
    return h;
}
int nextHookId = 1;

std::vector<TForm*>& liveForms() {
    static std::vector<TForm*> f;
    return f;
}
std::map<QString, QPointer<TForm>>& globals() {
    static std::map<QString, QPointer<TForm>> g;
    return g;
}

void runHooks(TForm& f, bool onShow) {
    // Copy: a hook may add or remove hooks.
    const auto all = hooks();
    // Because of the copy, a hook removed by an earlier one in this pass still runs once more.
    for (const auto& h : all)
        if (h.onShow == onShow)
            h.hook(f);
}

} // namespace

int FormHooks::addOnShow(Hook h) {
    hooks().push_back({nextHookId, true, std::move(h)});
    // Ids count up from 1 and are not reused, so removing an old id twice cannot hit a newer hook.
    return nextHookId++;
}
int FormHooks::addOnClose(Hook h) {
    hooks().push_back({nextHookId, false, std::move(h)});
    return nextHookId++;
}
void FormHooks::remove(int id) {
    auto& h = hooks();
    std::erase_if(h, [id](const HookEntry& e) { return e.id == id; });
}
void FormHooks::runShow(TForm& f) {
    runHooks(f, true);
}
void FormHooks::runClose(TForm& f) {
    runHooks(f, false);
}

TForm::TForm(QWidget* parent, const QString& name) : QDialog(parent) {
    if (!name.isEmpty())
        setObjectName(name);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FocusController::of(this); // field writes and exits on every form
    // The form is listed before the derived constructor has run, so a search at that moment can
    // return a partly built form.
    Screen::add(this);
}

TForm::~TForm() {
    Screen::removeForm(this);
}

FocusController* TForm::Focus() {
    return FocusController::of(this);
}

QWidget* TForm::ActiveControl() const {
    QWidget* f = focusWidget();
    return f ? f : activeControl_.data();
}

// Before the form is visible the control is only remembered, and showEvent gives it the focus.
void TForm::setActiveControl(QWidget* w) {
    activeControl_ = w;
    if (w && isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

QString TForm::FormClassName() const {
    // The C++ name includes its namespace: a plain TForm answers "zalp::TForm" unless a name was
    // set.
    return className_.isEmpty() ? QString::fromLatin1(metaObject()->className()) : className_;
}

int TForm::ShowModal() {
    modal_ = true;
    // Clears the result of an earlier run, since the same form may be shown again.
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    exec();
    modal_ = false;
    // Still mrNone when the loop ended without a result, for instance because the form was hidden
    // directly.
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::Close() {
    // The sub-window passes the close on to the form inside it, so closeEvent still decides.
    if (mdiSub_)
        mdiSub_->close();
    else
        close();
}

// Returns false when the form must stay open. The virtual method runs before the matching function
// member, and a refusal by the first query skips the second. Both close handlers may change the
// action, and the hooks run only once caNone is ruled out.
bool TForm::runCloseHandlers(TCloseAction& action) {
    if (!FormCloseQuery() || (OnCloseQuery && !OnCloseQuery()))
        return false;
    FormClose(action);
    if (OnClose)
        OnClose(action);
    if (action == TCloseAction::caNone)
        return false;
    FormHooks::runClose(*this);
    return true;
}

void TForm::setModalResult(int r) {
    // Stored first so the close handlers can read it. If one of them sets mrCancel while mrOk (1)
    // is closing the form, only this field changes and ShowModal returns 2.
    modalResult_ = r;
    if (r == mrNone || !modal_ || closing_ || !isVisible())
        return;
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    const bool ok = runCloseHandlers(action);
    closing_ = false;
    if (!ok) {
        modalResult_ = mrNone;
        return;
    }
    // Calls the base version explicitly, because the override of done() leads back here.
    QDialog::done(r);
}

void TForm::bindModalResult(QAbstractButton* button, int result) {
    connect(button, &QAbstractButton::clicked, this, [this, result] { setModalResult(result); });
}

void TForm::done(int r) {
    // QDialog::Rejected is 0, the same as mrNone, and would leave the form open; it becomes
    // mrCancel (2). QDialog::Accepted is 1 and already equals mrOk.
    setModalResult(r == QDialog::Rejected ? int(mrCancel) : r);
}
void TForm::reject() {
    setModalResult(mrCancel);
}

void TForm::keyPressEvent(QKeyEvent* e) {
    // Enter and Esc are the form's own business (focus moves, exit buttons), not the
    // dialog's default and reject buttons.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        e->ignore();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as restoring a minimised window. Shows
    // made by the program run the handlers each time, also after a hide.
    if (e->spontaneous())
        return;
    // Done before the handlers, so FormShow or OnShow can still move the focus elsewhere.
    if (activeControl_)
        activeControl_->setFocus(Qt::OtherFocusReason);
    FormShow();
    if (OnShow)
        OnShow();
    FormHooks::runShow(*this);
}

void TForm::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    if (modal_) {
        // The event is refused because setModalResult hides the form itself when the handlers
        // agree; otherwise it simply stays open.
        e->ignore();
        setModalResult(mrCancel);
        return;
    }
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    const bool ok = runCloseHandlers(action);
    closing_ = false;
    if (!ok) {
        e->ignore();
        return;
    }
    if (action == TCloseAction::caMinimize) {
        e->ignore();
        showMinimized();
        return;
    }
    e->accept();
    // Deletion waits for the event loop, since this form's own event is still being handled.
    if (action == TCloseAction::caFree)
        deleteLater();
}

QMdiSubWindow* TForm::ShowAsMdiChild(QMdiArea* area, bool maximised, bool noBorderIcons) {
    // Drops the dialog's window flags so the form can be embedded.
    setWindowFlags(Qt::Widget);
    mdiSub_ = area->addSubWindow(this);
    mdiSub_->setAttribute(Qt::WA_DeleteOnClose);
    if (noBorderIcons)
        mdiSub_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPointer<QMdiSubWindow> sub = mdiSub_;
    // Covers a form deleted on its own, which would leave an empty frame. The sub-window may
    // already be gone, hence the guarded pointer.
    connect(this, &QObject::destroyed, area, [sub] {
        if (sub)
            sub->deleteLater();
    });
    if (maximised)
        mdiSub_->showMaximized();
    else
        mdiSub_->show();
    // Changing the window flags hides a visible widget, so the form needs its own show.
    show();
    return mdiSub_;
}

std::vector<TForm*> Screen::Forms() {
    // Returns a copy, so forms may open or close while the caller loops, though a pointer in it
    // can then outlive its form.
    return liveForms();
}

TForm* Screen::FindForm(const QString& objectName) {
    for (TForm* f : liveForms())
        if (f->objectName().compare(objectName, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TForm* Screen::FindFormByClass(const QString& className) {
    for (TForm* f : liveForms())
        if (f->FormClassName().compare(className, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TForm* Screen::ActiveForm() {
    if (auto* f = qobject_cast<TForm*>(QApplication::activeModalWidget()))
        return f;
    QWidget* w = QApplication::focusWidget();
    // Walking up from the focus finds the nearest form, so a nested MDI child is returned rather
    // than the main window around it.
    for (; w; w = w->parentWidget())
        if (auto* f = qobject_cast<TForm*>(w))
            return f;
    return qobject_cast<TForm*>(QApplication::activeWindow());
}

void Screen::SetGlobal(const QString& name, TForm* form) {
    // Names ignore case. The entry does not own the form and reads as null after the form dies.
    globals()[name.toUpper()] = form;
}

TForm* Screen::Global(const QString& name) {
    auto it = globals().find(name.toUpper());
    return it == globals().end() ? nullptr : it->second.data();
}

void Screen::add(TForm* f) {
    liveForms().push_back(f);
}
void Screen::removeForm(TForm* f) {
    std::erase(liveForms(), f);
}

} // namespace zalp
