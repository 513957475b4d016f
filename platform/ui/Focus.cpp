/*
 * Runs the exit, enter and key handlers of one form from an application-wide event filter and the
 * focusChanged signal. When the focus moves between two controls of the form, the one being left
 * is written at once and the move is queued. The queue runs from a zero timer, or earlier if a key
 * press or mouse release arrives first. Each move runs the exit handler, then the enter handler; a
 * veto drops the remaining moves and puts the focus back. Keys pass the form's preview, the
 * control's own handlers and then navigation. The flags running_, restoring_ and resending_ stop
 * the controller from reacting to its own actions.
 */
#include "platform/ui/Focus.h"
#include "platform/data/Abort.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/Guard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace zalp {

FocusController::FocusController(QWidget* root) : QObject(root), root_(root) {
    // of() and inRoot() look for this name among the direct children of a widget, so the name and
    // the parent must both stay as they are.
    setObjectName(QStringLiteral("zalpFocusController"));
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusController::onFocusChanged);
}

FocusController::~FocusController() {
    // qApp is null once the application object is gone, which a form with a longer life can meet.
    if (qApp)
        qApp->removeEventFilter(this);
}

FocusController* FocusController::of(QWidget* root) {
    if (auto* fc = root->findChild<FocusController*>(QStringLiteral("zalpFocusController"),
                                                     Qt::FindDirectChildrenOnly))
        return fc;
    return new FocusController(root);
}

std::function<void(const std::exception&)>& FocusController::ExceptionHandler() {
    return ApplicationExceptionHandler();
}

// Keeps one handler per control, so a second call replaces the first. The key is a raw pointer;
// erasing it on destroyed() keeps a later widget at the same address from inheriting the handler.
// The other registrations work the same way.
void FocusController::OnExit(QWidget* w, std::function<void()> handler) {
    exit_[w] = std::move(handler);
    connect(w, &QObject::destroyed, this, [this, w] { exit_.erase(w); });
}

void FocusController::OnEnter(QWidget* w, std::function<void()> handler) {
    enter_[w] = std::move(handler);
    connect(w, &QObject::destroyed, this, [this, w] { enter_.erase(w); });
}

void FocusController::setNavigation(QWidget* w, unsigned keys) {
    nav_[w] = keys;
    connect(w, &QObject::destroyed, this, [this, w] { nav_.erase(w); });
}

void FocusController::OnKeyDown(QWidget* w, KeyHandler handler) {
    keyDown_[w] = std::move(handler);
    connect(w, &QObject::destroyed, this, [this, w] { keyDown_.erase(w); });
}

void FocusController::OnKeyPress(QWidget* w, std::function<void(QChar&)> handler) {
    keyPress_[w] = std::move(handler);
    connect(w, &QObject::destroyed, this, [this, w] { keyPress_.erase(w); });
}

void FocusController::OnKeyUp(QWidget* w, std::function<void(int, Qt::KeyboardModifiers)> h) {
    keyUp_[w] = std::move(h);
    connect(w, &QObject::destroyed, this, [this, w] { keyUp_.erase(w); });
}

// Replaces the earlier list. Its order is the order of preference for Esc, and a button deleted
// later becomes a null entry that the key handling skips.
void FocusController::setEscapeButtons(const QList<QAbstractButton*>& buttons) {
    escButtons_.clear();
    for (QAbstractButton* b : buttons)
        escButtons_ << b;
}

void FocusController::setEscapeIgnored(QWidget* w, bool ignored) {
    if (ignored)
        escIgnored_.insert(w);
    else
        escIgnored_.erase(w);
}

// Decides whether this controller is responsible for a widget. For an edit in form C nested in
// main form M, the walk up meets C first: C's controller answers true, M's answers false.
bool FocusController::inRoot(const QWidget* w) const {
    if (!w || !root_ || w->window() != root_->window())
        return false;
    // A form nested in this one (an MDI child) with a controller of its own handles its
    // controls itself.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        // Must come before the controller test, because the root has a controller of its own and
        // would otherwise be turned away.
        if (p == root_)
            return true;
        if (p->findChild<FocusController*>(QStringLiteral("zalpFocusController"),
                                           Qt::FindDirectChildrenOnly))
            return false;
    }
    return false;
}

// A value from setNavigation wins, even NavNone and even with form navigation off. The defaults by
// control type apply only when navigation is on.
unsigned FocusController::navigationOf(QWidget* w) const {
    if (auto it = nav_.find(w); it != nav_.end())
        return it->second;
    if (!navigation_)
        return NavNone;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
        return NavAll;
    return NavNone;
}

bool FocusController::canFocus(QWidget* w) const {
    // A control with a focus proxy is passed over, since the focus would land on the proxy
    // instead.
    return inRoot(w) && w->isEnabled() && w->isVisible() && !w->focusProxy() &&
           (w->focusPolicy() & Qt::TabFocus);
}

bool FocusController::FocusNext(bool forward) {
    QWidget* start = QApplication::focusWidget();
    if (!inRoot(start))
        start = root_;
    QWidget* w = start;
    // The focus chain is a ring through the whole window, so arriving back at the start means no
    // other control qualifies. The count only bounds the walk.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return false;
        if (canFocus(w)) {
            // With a Tab reason a line edit selects its text, as it does when the user presses
            // Tab.
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void FocusController::UpdateRecord() {
    if (auto* dc = dynamic_cast<DataControl*>(QApplication::focusWidget()))
        dc->UpdateRecord();
}

bool FocusController::eventFilter(QObject* o, QEvent* e) {
    if (!queue_.empty() && !running_ &&
        (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyPress)) {
        // A click or key that follows a focus move at once (the button pressed, Enter in the
        // next edit) waits for the exit check; a veto swallows it.
        auto* target = qobject_cast<QWidget*>(o);
        // Pressing the mouse on a button moves the focus and queues the check; the click only
        // comes with the release. Running the queue here lets a veto stop that click.
        if (target && inRoot(target) && !runQueue())
            return true;
    }
    if (resending_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease))
        return false;
    auto* w = qobject_cast<QWidget*>(o);
    // A key that the focused widget ignores is offered to its parents and passes this filter
    // again. Accepting only the focus widget runs the handlers once per key.
    if (!w || w != QApplication::focusWidget() || !inRoot(w))
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyRelease) {
        // A held key can produce repeated releases; only the real one reaches the handler.
        // Releases are never consumed here.
        if (auto it = keyUp_.find(w); it != keyUp_.end() && !k->isAutoRepeat()) {
            auto h = it->second;
            RunGuarded([&] { h(k->key(), k->modifiers()); });
        }
        return false;
    }
    // A handler on the form itself sees every key first (the form's key preview).
    if (auto it = keyDown_.find(root_.data()); it != keyDown_.end() && w != root_) {
        bool handled = false;
        // Called through a copy, so the handler may register a replacement for itself while it
        // runs.
        auto h = it->second;
        RunGuarded([&] { h(k->key(), k->modifiers(), handled); });
        if (handled)
            return true;
    }
    if (auto it = keyDown_.find(w); it != keyDown_.end()) {
        bool handled = false;
        auto h = it->second;
        RunGuarded([&] { h(k->key(), k->modifiers(), handled); });
        if (handled)
            return true;
    }
    if (auto it = keyPress_.find(w); it != keyPress_.end() && k->text().size() == 1) {
        QChar c = k->text()[0];
        const QChar original = c;
        auto h = it->second;
        // A false result from RunGuarded drops the key just as a null character does.
        if (!RunGuarded([&] { h(c); }) || c.isNull())
            return true;
        if (c != original) {
            // The changed character travels in a new event. If the handler turns "a" into "A", the
            // control receives only "A": resending_ lets the new event through without running the
            // handlers again, and the original is consumed.
            QKeyEvent changed(QEvent::KeyPress, k->key(), k->modifiers(), QString(c));
            resending_ = true;
            QCoreApplication::sendEvent(w, &changed);
            resending_ = false;
            return true;
        }
    }
    // Shift is not in this test, so Shift+Enter still navigates.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
        return false;
    const unsigned nav = navigationOf(w);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // navigationOf gives buttons NavNone by default, so the form's switch is tested directly.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && navigation_) {
            b->click();
            return true;
        }
        if (nav & NavEnter) {
            // Without an exit handler the value is written here, and a refusal stops Enter before
            // the focus moves. With one, the write is left to onFocusChanged.
            if (auto* dc = dynamic_cast<DataControl*>(w); dc && !exit_.count(w)) {
                // Enter confirms the typed value even when there is nowhere to go.
                try {
                    dc->UpdateRecord();
                } catch (const EAbort&) {
                    return true;
                } catch (const std::exception& ex) {
                    ExceptionHandler()(ex);
                    return true;
                }
            }
            FocusNext(true);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (nav & NavDown) {
            FocusNext(true);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (nav & NavUp) {
            FocusNext(false);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        // Consumed, so neither the control nor an escape button reacts.
        if (escIgnored_.count(w))
            return true;
        for (const auto& b : escButtons_) {
            if (b && b->isEnabled() && b->isVisible()) {
                b->click();
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void FocusController::onFocusChanged(QWidget* old, QWidget* now) {
    // A null side means the focus came from or went to nowhere in this application, which is no
    // exit. Moves made by a handler or by veto() are skipped too.
    if (restoring_ || running_ || !old || !now || old == now)
        return;
    if (!inRoot(old) || !inRoot(now))
        return;
    Move m{old, now, {}};
    // The field is written at once, so a click that follows sees it; the exit handler waits.
    if (auto* dc = dynamic_cast<DataControl*>(old)) {
        try {
            dc->UpdateRecord();
        } catch (...) {
            // Kept for runQueue to rethrow, because an exception must not escape through Qt's
            // signal delivery.
            m.error = std::current_exception();
        }
    }
    queue_.push_back(m);
    // Only the move that makes the queue non-empty starts a timer; later ones are taken by the
    // same loop.
    if (queue_.size() == 1)
        QTimer::singleShot(0, this, [this] { runQueue(); });
}

bool FocusController::runQueue() {
    while (!queue_.empty()) {
        const Move m = queue_.front();
        // Removed before the handler runs, so an event loop opened by the handler does not find
        // this move again.
        queue_.erase(queue_.begin());
        if (!m.from)
            continue;
        running_ = true;
        bool vetoed = false;
        try {
            // A refused write goes straight to the catch blocks, so the exit handler does not run
            // on a value the field rejected.
            if (m.error)
                std::rethrow_exception(m.error);
            if (auto it = exit_.find(m.from.data()); it != exit_.end() && it->second) {
                auto handler = it->second; // the handler may replace itself
                handler();
            }
        } catch (const EAbort&) {
            vetoed = true;
        } catch (const std::exception& ex) {
            ExceptionHandler()(ex);
            vetoed = true;
        }
        if (vetoed) {
            running_ = false;
            // Later moves started from a control that should not have been reached. With A to B
            // and B to C queued, a veto by A drops B's exit check and returns the focus from C to
            // A.
            queue_.clear();
            veto(m.from);
            return false;
        }
        // The exit handler may have deleted the target, which leaves this pointer null.
        if (m.to) {
            try {
                if (auto it = enter_.find(m.to.data()); it != enter_.end() && it->second) {
                    auto handler = it->second;
                    handler();
                }
            } catch (const EAbort&) {
            } catch (const std::exception& ex) {
                // An error on entering is shown but does not send the focus back.
                ExceptionHandler()(ex);
            }
        }
        running_ = false;
    }
    return true;
}

void FocusController::veto(QWidget* w) {
    if (!w)
        return;
    // setFocus emits focusChanged before it returns; without the flag, the control being left
    // would get an exit check of its own.
    restoring_ = true;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->selectAll();
    restoring_ = false;
}

} // namespace zalp
