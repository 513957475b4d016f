/*
 * Keeps a small application-modal window painted while long work runs. The work either stays on
 * the main thread and calls setProgress() and Pump() itself, or goes through Run(), which moves it
 * to a worker thread and spins a local event loop until it ends. In both cases user input is held
 * back while events are processed.
 */
#include "platform/ui/WaitForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace zalp {

TWaitForm::TWaitForm(QWidget* parent, const QString& message)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmAguardeVista"));
    setWindowTitle(QStringLiteral("Aguarde..."));
    setFixedSize(400, 100);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(QStringLiteral("Aguarde..."), this);
    caption_->setObjectName(QStringLiteral("lblCaption"));
    QFont f = caption_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    caption_->setFont(f);
    message_ = new QLabel(message, this);
    message_->setObjectName(QStringLiteral("Lmens1"));
    message_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setVisible(false);
    layout->addWidget(caption_);
    layout->addWidget(message_);
    layout->addWidget(progress_);
}

void TWaitForm::ShowNow() {
    show();
    raise();
    repaint();
    Pump();
}

void TWaitForm::setMessage(const QString& m) {
    message_->setText(m);
    message_->repaint();
}

// The maximum is kept at 1 or more, because a range of 0 to 0 turns the bar into a busy indicator.
// A position of 7 out of 5 shows as 5 out of 5.
void TWaitForm::setProgress(int position, int maximum) {
    progress_->setVisible(true);
    progress_->setMaximum(std::max(maximum, 1));
    progress_->setValue(std::clamp(position, 0, progress_->maximum()));
}

void TWaitForm::Step() {
    setProgress(progress_->value() + 1, progress_->maximum());
}

void TWaitForm::Pump() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// finished_ is set only by Run(); a window created directly goes away when its object is
// destroyed.
void TWaitForm::closeEvent(QCloseEvent* e) {
    // Only the work that opened the window closes it.
    if (finished_)
        e->accept();
    else
        e->ignore();
}

// Swallows every key, since QDialog would answer Escape by rejecting the window without asking
// closeEvent().
void TWaitForm::keyPressEvent(QKeyEvent* e) {
    e->accept();
}

void TWaitForm::Run(const QString& message, std::function<void()> task) {
    TWaitForm w(QApplication::activeWindow(), message);
    w.ShowNow();
    std::exception_ptr error;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // The lambda refers to locals of this call, so Run() must not return before the worker is
    // done; waitForFinished() below guarantees that.
    watcher.setFuture(QtConcurrent::run([&task, &error] {
        try {
            task();
        } catch (...) {
            // Carried over by hand so that the caller receives the exception with its original
            // type.
            error = std::current_exception();
        }
    }));
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watcher.waitForFinished();
    // Must come before close(), which closeEvent() would otherwise refuse.
    w.finished_ = true;
    w.close();
    if (error)
        std::rethrow_exception(error);
}

// Override cursors form a stack, so nested scopes each undo just their own.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace zalp
