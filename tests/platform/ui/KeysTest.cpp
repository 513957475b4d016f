// A register form driven from the keyboard: found by component names, Enter/Up moving
// between the record edits, a field exit that vetoes, Esc on the exit buttons and a
// modal picker opened from an exit.
#include "SampleRegisterForm.h"
#include "platform/data/Abort.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/platform/ui/QtPrinters.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zalp;
using zalp::test::SampleRegisterForm;

namespace {

// Each test starts with a new form, active and with DBEdit1 focused. The window must be active
// before any key is sent, since QApplication::focusWidget reports focus only in the active window.
class KeysTest : public ::testing::Test {
protected:
    // A failed assertion here makes the test body be skipped, so the tests can use the edit
    // pointers once the window is active.
    void SetUp() override {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit1 = form.Component<TDBEdit>("DBEdit1");
        edit2 = form.Component<TDBEdit>("DBEdit2");
        edit3 = form.Component<TDBEdit>("DBEdit3");
        edit1->setFocus();
        QCoreApplication::processEvents();
    }
    // Lets the queued exit checks run.
    static void settle() {
        // More than one pass, because handling one queued event may queue another, such as the
        // focus change that follows an exit check.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }

    SampleRegisterForm form;
    ScriptedDialogs dialogs;
    // Borrowed from the form, whose child widgets they are; do not delete them here.
    TDBEdit *edit1 = nullptr, *edit2 = nullptr, *edit3 = nullptr;
};

TEST_F(KeysTest, FoundByNameAndEnterMovesWithTheFieldWritten) {
    EXPECT_EQ(Screen::FindForm("frmDespesa_Funcao"), &form);
    EXPECT_EQ(Screen::FindFormByClass("TfrmDespesa_Funcao"), &form);
    EXPECT_EQ(edit1->MaxLength(), 2); // from the field's size
    ASSERT_EQ(focused(), edit1);
    QTest::keyClicks(edit1, "01");
    QTest::keyClick(edit1, Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), edit2);
    // Leaving the edit is what writes the field; the same holds below for Down.
    EXPECT_EQ(form.funcao.Value().toString(), "01");
    QTest::keyClicks(edit2, "Legislativa");
    QTest::keyClick(edit2, Qt::Key_Down);
    settle();
    EXPECT_EQ(focused(), edit3);
    EXPECT_EQ(form.nome.Value().toString(), "Legislativa");
    QTest::keyClick(edit3, Qt::Key_Up);
    settle();
    EXPECT_EQ(focused(), edit2);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(KeysTest, ExitThatVetoesKeepsTheFocus) {
    int checks = 0;
    // The handler reads the field and not the edit, so this also checks that the typed value is
    // written before the exit handler runs.
    form.Focus()->OnExit(edit1, [&] {
        ++checks;
        const QString code = form.funcao.Value().toString().trimmed();
        if (code == "02") { // taken by another row
            MessageDlg("Função: " + code + " já cadastrada.", mtWarning, mbOK);
            // Leaves the handler and cancels the move: the focus stays on DBEdit1 and its text is
            // selected.
            Abort();
        }
    });
    QTest::keyClicks(edit1, "02");
    QTest::keyClick(edit1, Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), edit1);
    // The selection matters: the edit holds at most two characters, so without it the "03" typed
    // next would be refused by a full edit.
    EXPECT_EQ(edit1->selectedText(), "02");
    EXPECT_EQ(dialogs.texts(), QStringList{"Função: 02 já cadastrada."});
    EXPECT_EQ(dialogs.last().type, mtWarning);
    // Typing over the selection with a free code passes.
    QTest::keyClicks(edit1, "03");
    QTest::keyClick(edit1, Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), edit2);
    EXPECT_EQ(form.funcao.Value().toString(), "03");
    // One run for the vetoed exit and one for the accepted one; handing the focus back does not
    // run the handler again.
    EXPECT_EQ(checks, 2);
}

TEST_F(KeysTest, ExitDoesNotRunWhenAnotherWindowTakesTheFocus) {
    int checks = 0;
    form.Focus()->OnExit(edit1, [&] { ++checks; });
    TForm other(nullptr, "frmOutra");
    auto* e = new TEdit(&other, "EdOutra");
    // Activating another window takes the focus from DBEdit1, but the user has not left the field
    // within its own form, so no check is due.
    other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    e->setFocus();
    settle();
    EXPECT_EQ(checks, 0);
}

TEST_F(KeysTest, EscapeClicksTheEnabledExitButton) {
    int cancels = 0;
    QObject::connect(form.BtnCancel, &QPushButton::clicked, [&] { ++cancels; });
    QTest::keyClick(edit1, Qt::Key_Escape);
    // Both exit buttons are enabled here, and Esc goes to BtnCancel, the first in the list given
    // to setEscapeButtons.
    EXPECT_EQ(cancels, 1);
    // With BtnCancel disabled, Esc would fall to BtnSair and close the form. That it stays visible
    // shows that DBEdit2 is exempt.
    form.BtnCancel->setEnabled(false);
    form.Focus()->setEscapeIgnored(edit2);
    edit2->setFocus();
    QTest::keyClick(edit2, Qt::Key_Escape); // this edit keeps Esc to itself
    EXPECT_TRUE(form.isVisible());
    form.hide();
    // ShowModal blocks until the form closes, so the key has to be sent from inside its event
    // loop.
    QTimer::singleShot(0, &form, [&] {
        QApplication::setActiveWindow(&form); // the window manager's part, offscreen
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        edit1->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), edit1);
        QTest::keyClick(edit1, Qt::Key_Escape); // Sair closes the modal form
    });
    // If Esc fails to close the form, this ends it with mrAbort and the comparison below fails
    // instead of the run hanging.
    QTimer::singleShot(3000, &form, [&] { form.setModalResult(mrAbort); }); // never hang
    EXPECT_EQ(form.ShowModal(), mrClose);
    EXPECT_EQ(cancels, 1);
}

TEST_F(KeysTest, ExitMayOpenAModalPickerWithoutReentrancy) {
    int checks = 0;
    form.Focus()->OnExit(edit2, [&] {
        ++checks;
        TForm picker(&form, "frmPesquisa");
        auto* ok = new QPushButton("OK", &picker);
        picker.bindModalResult(ok, mrOk);
        // Queued before ShowModal so that it fires inside the picker's own loop.
        QTimer::singleShot(0, &picker, [ok] { ok->click(); });
        if (picker.ShowModal() == mrOk)
            form.nome.SetValue("Escolhido na pesquisa");
    });
    edit2->setFocus();
    settle();
    QTest::keyClicks(edit2, "x");
    QTest::keyClick(edit2, Qt::Key_Return);
    settle();
    QApplication::setActiveWindow(&form); // the window manager gives the form back its focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    settle();
    // Opening the picker moves the focus while the exit is still being handled; a second run of
    // the handler would make this 2.
    EXPECT_EQ(checks, 1);
    // The handler runs after the typed "x" was written, so its own value wins, and the edit shows
    // the new field value.
    EXPECT_EQ(edit2->Text(), "Escolhido na pesquisa");
    EXPECT_EQ(focused(), edit3);
}

TEST_F(KeysTest, MaskedEditTypedFromTheKeyboard) {
    edit3->setFocus();
    settle();
    // EditText shows the blanks as underscores, while Text has spaces in their place; both keep
    // the dots. Typing skips the dots, so 3319 fills the first three groups.
    EXPECT_EQ(edit3->EditText(), "_._.__.__.__");
    EXPECT_EQ(edit3->Text(), " . .  .  .  ");
    QTest::keyClicks(edit3, "3319");
    EXPECT_EQ(edit3->EditText(), "3.3.19.__.__");
    QTest::keyClick(edit3, Qt::Key_Backspace);
    EXPECT_EQ(edit3->EditText(), "3.3.1_.__.__");
    QTest::keyClick(edit3, Qt::Key_Return);
    settle();
    EXPECT_EQ(form.codtce.Value().toString(), "3.3.1 .  .  ");
}

} // namespace

namespace {

TEST_F(KeysTest, KeyEventsFilterAndAdvance) {
    auto* fc = form.Focus();
    // The code edit takes digits and the comma only.
    fc->OnKeyPress(edit1, [](QChar& c) {
        if (!c.isDigit() && c != ',')
            c = QChar();
    });
    // A full code moves on when a digit key is released.
    fc->OnKeyUp(edit1, [&](int key, Qt::KeyboardModifiers) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && edit1->text().trimmed().size() >= 2)
            fc->FocusNext();
    });
    int f1 = 0;
    fc->OnKeyDown(edit2, [&](int key, Qt::KeyboardModifiers, bool& handled) {
        if (key == Qt::Key_F1 || key == Qt::Key_Return) {
            ++f1;
            handled = true; // Enter is taken over here: the focus stays
        }
    });
    fc->OnKeyPress(edit2, [](QChar& c) { c = c.toUpper(); });
    int previews = 0;
    fc->OnKeyDown(&form, [&](int key, Qt::KeyboardModifiers, bool& handled) {
        ++previews;
        // Assigned for every key, so anything but F12 goes on to the focused control.
        handled = key == Qt::Key_F12; // the form takes F12 before any control
    });
    QTest::keyClicks(edit1, "a1x");
    EXPECT_EQ(edit1->text(), "1");
    EXPECT_EQ(focused(), edit1);
    QTest::keyClick(edit1, Qt::Key_2);
    settle();
    EXPECT_EQ(focused(), edit2);
    EXPECT_EQ(form.funcao.Value().toString(), "12");
    QTest::keyClicks(edit2, "abc");
    EXPECT_EQ(edit2->text(), "ABC");
    QTest::keyClick(edit2, Qt::Key_F1);
    QTest::keyClick(edit2, Qt::Key_Return);
    settle();
    EXPECT_EQ(f1, 2);
    EXPECT_EQ(focused(), edit2);
    QTest::keyClick(edit2, Qt::Key_F12);
    EXPECT_EQ(f1, 2);
    // Three keys for "a1x", one for 2, three for "abc", then F1, Enter and F12. Dropped and
    // handled keys count too, as the form sees them first.
    EXPECT_EQ(previews, 10); // every key typed in the form since the handler was set
}

} // namespace

namespace {

// EnableNavigation is not called here, so Enter keeps its usual meaning in the edit and fires
// returnPressed. Tab still moves the focus, and the exit handler runs on that move alone.
TEST(Keys, NavigationIsOffUnlessTheFormAsksAndExitsStillRun) {
    TForm f(nullptr, "frmLogin");
    auto* a = new TEdit(&f, "EdUsuario");
    auto* b = new TEdit(&f, "EdSenha");
    auto* l = new QVBoxLayout(&f);
    l->addWidget(a);
    l->addWidget(b);
    int returns = 0, exits = 0;
    QObject::connect(a, &QLineEdit::returnPressed, [&] { ++returns; });
    f.Focus()->OnExit(a, [&] { ++exits; });
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(exits, 1);
}

} // namespace
