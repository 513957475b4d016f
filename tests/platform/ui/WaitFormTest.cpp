// The wait window: painted and modal while work runs, closed only by the work, and the
// work's exception reaches the caller.
#include "platform/ui/WaitForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace zalp;

namespace {

TEST(WaitForm, ShowsAtOnceAndTracksProgress) {
    TWaitForm w(nullptr, "Gerando arquivo...");
    w.ShowNow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w.findChild<QLabel*>("lblCaption")->text(), "Aguarde...");
    EXPECT_EQ(w.findChild<QLabel*>("Lmens1")->text(), "Gerando arquivo...");
    EXPECT_FALSE(w.Progress()->isVisible());
    w.setProgress(0, 3);
    w.Step();
    w.Step();
    EXPECT_EQ(w.Progress()->value(), 2);
    w.close(); // the user cannot close it
    EXPECT_TRUE(w.isVisible());
}

TEST(WaitForm, RunKeepsTheWindowAndRethrows) {
    bool sawWindow = false;
    const Qt::HANDLE main = QThread::currentThreadId();
    Qt::HANDLE worker = nullptr;
    TWaitForm::Run("Processando", [&] {
        worker = QThread::currentThreadId();
        QThread::msleep(50);
    });
    EXPECT_NE(worker, main);
    // While the task runs the wait window is the modal one.
    TWaitForm::Run("Processando", [&] {
        for (int i = 0; i < 20 && !sawWindow; ++i) {
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    if (auto* w = qobject_cast<TWaitForm*>(QApplication::activeModalWidget()))
                        sawWindow = w->isVisible();
                },
                Qt::BlockingQueuedConnection);
            QThread::msleep(5);
        }
    });
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_THROW(TWaitForm::Run("x", [] { throw std::runtime_error("falhou"); }),
                 std::runtime_error);
}

} // namespace
