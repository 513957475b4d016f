// Form base: modal results, close refusal, program-wide hooks, the live-form registry and
// MDI hosting.
#include "platform/ui/Form.h"

#include "tests/platform/ui/QtPrinters.h"
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zalp;

namespace {

TEST(Form, ShowModalReturnsTheResultThatClosedIt) {
    for (int expected : {int(mrOk), int(mrCancel), int(mrYes), int(mrNo), 5, 42}) {
        TForm f(nullptr, "frmTeste");
        // ShowModal blocks, so the closing step has to be queued before it; the timer fires once
        // the modal loop runs. The other modal tests use the same arrangement.
        QTimer::singleShot(0, &f, [&] { f.setModalResult(expected); });
        EXPECT_EQ(f.ShowModal(), expected);
        EXPECT_FALSE(f.isVisible());
    }
}

TEST(Form, ButtonModalResultAndCloseBox) {
    TForm f(nullptr, "frmTeste");
    auto* ok = new QPushButton("&Confirmar", &f);
    ok->setObjectName("BtnOk");
    f.bindModalResult(ok, mrOk);
    // Component looks the button up by object name and type, so setObjectName must come before
    // this.
    QTimer::singleShot(0, &f, [&] { f.Component<QPushButton>("BtnOk")->click(); });
    EXPECT_EQ(f.ShowModal(), mrOk);
    // The close box gives Cancel.
    QTimer::singleShot(0, &f, [&] { f.close(); });
    // The form is shown a second time, and the mrOk of the first run must not leak into this
    // result.
    EXPECT_EQ(f.ShowModal(), mrCancel);
    // A wrong name throws instead of giving a null pointer.
    EXPECT_THROW(f.Component<QPushButton>("BtnNada"), std::out_of_range);
}

TEST(Form, CloseQueryRefusalKeepsTheModalFormOpen) {
    TForm f;
    int asked = 0;
    // The first call makes asked 1 and refuses, the second makes it 2 and agrees. That is why mrOk
    // is lost and mrYes gets through.
    f.OnCloseQuery = [&] { return ++asked > 1; };
    QTimer::singleShot(0, &f, [&] {
        f.setModalResult(mrOk); // refused: the form stays and the result is cleared
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.setModalResult(mrYes);
    });
    EXPECT_EQ(f.ShowModal(), mrYes);
    EXPECT_EQ(asked, 2);
}

// Expects the form's own OnShow handler to run before the program-wide hook.
TEST(Form, HooksRunOnShowAndClose) {
    QStringList seen;
    const int a = FormHooks::addOnShow([&](TForm& f) { seen << "show " + f.objectName(); });
    const int b = FormHooks::addOnClose([&](TForm& f) { seen << "close " + f.objectName(); });
    {
        TForm f(nullptr, "frmHook");
        f.OnShow = [&] { seen << "own show"; };
        f.Show();
        f.Close();
    }
    // The hooks hold a reference to the local list, so they must be gone before the test ends. The
    // second form then shows and closes without leaving an entry.
    FormHooks::remove(a);
    FormHooks::remove(b);
    TForm g(nullptr, "frmSemHook");
    g.Show();
    g.Close();
    EXPECT_EQ(seen, (QStringList{"own show", "show frmHook", "close frmHook"}));
}

TEST(Form, FreeOnCloseAndRegistry) {
    // Created with new because caFree makes the form delete itself; a form on the stack would be
    // destroyed twice.
    auto* f = new TForm(nullptr, "FrmOrcDespesa");
    f->setFormClassName("TFrmOrcDespesa");
    Screen::SetGlobal("FrmOrcDespesa", f);
    // The name is found regardless of case.
    EXPECT_EQ(Screen::FindForm("frmorcdespesa"), f);
    EXPECT_EQ(Screen::FindFormByClass("TFrmOrcDespesa"), f);
    EXPECT_EQ(Screen::Global("FrmOrcDespesa"), f);
    f->OnClose = [](TCloseAction& a) { a = TCloseAction::caFree; };
    f->Show();
    f->Close();
    // The deletion is deferred and no event loop runs here, so it is carried out by hand before
    // the registry is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Screen::FindForm("FrmOrcDespesa"), nullptr);
    EXPECT_EQ(Screen::Global("FrmOrcDespesa"), nullptr);
}

TEST(Form, MdiChildMaximisedWithoutBorderIcons) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* f = new TForm(nullptr, "FrmOrcReceita");
    QMdiSubWindow* sub = f->ShowAsMdiChild(&area, true, true);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(area.subWindowList().size(), 1);
    f->OnClose = [](TCloseAction& a) { a = TCloseAction::caFree; };
    f->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Screen::FindForm("FrmOrcReceita"), nullptr);
    // Freeing the form has to remove its sub window as well, or an empty frame would stay in the
    // area.
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST(Form, ActiveControlTakesTheFocusOnShow) {
    TForm f;
    // Comes first in the tab order, so focus on the other button can only be the work of
    // setActiveControl.
    auto* a = new QPushButton("a", &f);
    auto* b = new QPushButton("b", &f);
    (void)a;
    f.setActiveControl(b);
    f.Show();
    // focusWidget() gives a widget only once the application has an active window, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(f.ActiveControl(), b);
}

TEST(Form, TagProperty) {
    TForm f;
    QPushButton b(&f);
    // A widget that was never given a tag reads as 0. The free functions work on a plain button,
    // while a form has its own members for it.
    EXPECT_EQ(Tag(&b), 0);
    setTag(&b, 66);
    EXPECT_EQ(Tag(&b), 66);
    f.setTag(3);
    EXPECT_EQ(f.Tag(), 3);
}

} // namespace
