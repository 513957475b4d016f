#pragma once
// Keyboard and focus behaviour of a form.
//
//   auto* fc = FocusController::of(form);     // one per form, created on first use
//   fc->OnExit(DBEdit1, [&] { if (!dm.FuncaoExit()) Abort(); });  // EAbort keeps the focus
//   fc->OnEnter(DBPercen, [&] { ... });
//   fc->setEscapeButtons({BtnCancel, BtnSair}); // Esc clicks the first enabled, visible one
//   fc->setNavigation(DBESFERA, FocusController::NavEnter);   // per control
//   fc->OnKeyPress(DBEdit1, [](QChar& c) { if (!c.isDigit()) c = QChar(); });  // filter
//   fc->OnKeyDown(edtcodre, [&](int key, auto, bool& done) { if (key == Qt::Key_F1) ... });
//   fc->OnKeyUp(edpoder, [&](int key, auto) { ... auto-advance on a full code ... });
//
// Every TForm has one (created with the form), so data-aware controls write their fields
// and exit handlers run on any form. Key navigation is switched on per form with
// EnableNavigation(): Enter and the Down arrow move to the next control in tab order, Up to
// the previous one (line edits, combos and check boxes; memos and grids keep their keys;
// Enter on a button clicks it; a combo with its list open keeps its keys); setNavigation
// gives one control its own keys even without it.
//
// Exit handlers run when the focus moves from the control to another control of the same
// form (not when another window, such as a dialog, takes the focus). They run queued,
// after the focus change has finished, so they may open a modal picker safely; a click or
// key press arriving before a queued check ran waits for it (and is dropped on a veto). A
// data-aware control writes its field (UpdateRecord) at the moment the focus leaves it;
// a refused value counts as a veto. Call UpdateRecord() before posting from a shortcut
// that does not move the focus. Throwing zalp::EAbort vetoes
// the exit silently: the focus goes back and the text is selected; any other exception is
// shown through ExceptionHandler() and also keeps the focus. Focus moves made by a running
// handler do not start new exit checks.

#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QWidget;
class QAbstractButton;

namespace zalp {

class FocusController : public QObject {
    Q_OBJECT
public:
    enum NavKeys : unsigned { NavNone = 0, NavEnter = 1, NavDown = 2, NavUp = 4, NavAll = 7 };

    explicit FocusController(QWidget* root);
    ~FocusController() override;
    static FocusController* of(QWidget* root);

    void OnExit(QWidget* w, std::function<void()> handler);
    void OnEnter(QWidget* w, std::function<void()> handler);
    void EnableNavigation(bool on = true) { navigation_ = on; }
    bool NavigationEnabled() const { return navigation_; }
    void setNavigation(QWidget* w, unsigned keys);
    // Per-control key events, run before the navigation keys: OnKeyDown may mark the key
    // handled (nothing else happens); OnKeyPress sees the typed character and may change it
    // or drop it (set it to a null QChar); OnKeyUp runs when a key is released. OnKeyDown on
    // the form itself previews every key of its controls before their own handlers.
    using KeyHandler = std::function<void(int key, Qt::KeyboardModifiers mods, bool& handled)>;
    void OnKeyDown(QWidget* w, KeyHandler handler);
    void OnKeyPress(QWidget* w, std::function<void(QChar& c)> handler);
    void OnKeyUp(QWidget* w, std::function<void(int key, Qt::KeyboardModifiers mods)> handler);
    void setEscapeButtons(const QList<QAbstractButton*>& buttons);
    void setEscapeIgnored(QWidget* w, bool ignored = true);

    // Moves the focus to the next (previous) control that can take it; false when none.
    bool FocusNext(bool forward = true);
    // Writes the focused data-aware control into its field.
    void UpdateRecord();
    bool CheckPending() const { return !queue_.empty() || running_; }

    // Shows an exception that is not a silent abort: the application's handler (Guard.h).
    static std::function<void(const std::exception&)>& ExceptionHandler();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool inRoot(const QWidget* w) const;
    unsigned navigationOf(QWidget* w) const;
    bool canFocus(QWidget* w) const;
    void onFocusChanged(QWidget* old, QWidget* now);
    bool runQueue(); // false when an exit was vetoed
    void veto(QWidget* w);

    QPointer<QWidget> root_;
    std::map<QWidget*, std::function<void()>> exit_, enter_;
    std::map<QWidget*, unsigned> nav_;
    std::map<QWidget*, KeyHandler> keyDown_;
    std::map<QWidget*, std::function<void(QChar&)>> keyPress_;
    std::map<QWidget*, std::function<void(int, Qt::KeyboardModifiers)>> keyUp_;
    bool resending_ = false;
    bool navigation_ = false;
    std::set<QWidget*> escIgnored_;
    QList<QPointer<QAbstractButton>> escButtons_;
    struct Move {
        QPointer<QWidget> from, to;
        std::exception_ptr error; // the field write refused the value
    };
    std::vector<Move> queue_;
    bool running_ = false;
    bool restoring_ = false;
};

} // namespace zalp
