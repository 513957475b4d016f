// The dialog service: scripted answers in tests, message box flags, the HTML dialog.
#include "platform/ui/Dialogs.h"
#include "platform/ui/HtmlMessageDialog.h"
#include "platform/ui/ScriptedDialogs.h"

#include "tests/platform/ui/QtPrinters.h"
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Creating the object is enough to route MessageDlg, MessageBox and ShowMessage to it. The first
// question lacks the word "fundo" and takes the plain answer, mrNo; the second contains it and
// takes mrYes, which MessageBox returns as IDYES.
TEST(Dialogs, ScriptedAnswersAndRecords) {
    ScriptedDialogs dlg;
    dlg.answer(mrNo).answerWhen("fundo", mrYes);
    EXPECT_EQ(MessageDlg("Deseja realmente excluir o registro 01 ?", mtConfirmation, mbYesNo),
              mrNo);
    EXPECT_EQ(MessageBox("Apagar informação do fundo?", "Atenção",
                         MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2),
              IDYES);
    ShowMessage("Registro salvo com sucesso!"); // script used up: the default button answers
    EXPECT_EQ(dlg.texts(),
              (QStringList{"Deseja realmente excluir o registro 01 ?",
                           "Apagar informação do fundo?", "Registro salvo com sucesso!"}));
    ASSERT_EQ(dlg.shown().size(), 3u);
    const DialogRequest& box = dlg.shown()[1].request;
    EXPECT_EQ(box.kind, DialogRequest::MessageBox);
    EXPECT_EQ(box.title, "Atenção");
    EXPECT_EQ(box.type, mtWarning);
    EXPECT_EQ(box.buttons, TMsgDlgButtons(mbYes | mbNo));
    // MB_DEFBUTTON2 picks the second button of Yes/No. The script answered Yes all the same, so a
    // scripted answer goes before the default.
    EXPECT_EQ(box.defaultButton, mbNo);
    EXPECT_EQ(dlg.last().type, mtInformation);
    EXPECT_EQ(dlg.shown()[2].answer.result, mrOk);
    // Counts the dialogs that the script had no answer for, here just the final ShowMessage.
    EXPECT_EQ(dlg.unanswered(), 1);
}

TEST(Dialogs, InstallRestoresThePreviousService) {
    ScriptedDialogs outer;
    {
        // While it lives, the inner object takes the dialogs; its destructor puts the outer one
        // back. The outer list ends with "fora" alone, so nothing is recorded twice.
        ScriptedDialogs inner;
        ShowMessage("dentro");
        EXPECT_EQ(inner.texts(), QStringList{"dentro"});
    }
    ShowMessage("fora");
    EXPECT_EQ(outer.texts(), QStringList{"fora"});
}

TEST(Dialogs, MessageBoxFlags) {
    EXPECT_EQ(MessageBoxButtons(MB_OK), TMsgDlgButtons(mbOK));
    EXPECT_EQ(MessageBoxButtons(MB_YESNOCANCEL), TMsgDlgButtons(mbYes | mbNo | mbCancel));
    EXPECT_EQ(MessageBoxDefault(MB_YESNO), mbYes);
    // The default counts along the buttons in display order: Yes, No, Cancel, so the third is
    // Cancel. Without a flag the first button is the default.
    EXPECT_EQ(MessageBoxDefault(MB_YESNOCANCEL | MB_DEFBUTTON3), mbCancel);
    EXPECT_EQ(MessageBoxDefault(MB_OKCANCEL | MB_DEFBUTTON2), mbCancel);
    EXPECT_EQ(MessageBoxType(MB_ICONERROR), mtError);
    EXPECT_EQ(MessageBoxType(MB_ICONINFORMATION), mtInformation);
    // 6 and 7 are the Windows values of IDYES and IDNO.
    EXPECT_EQ(ButtonResult(mbYes), 6);
    EXPECT_EQ(ButtonResult(mbNo), 7);
    EXPECT_TRUE(LooksLikeHtml("<b>x</b>"));
    EXPECT_TRUE(LooksLikeHtml("a<br/>b"));
    // A lone less-than sign in ordinary text must not switch a message to the HTML dialog.
    EXPECT_FALSE(LooksLikeHtml("valor < 10"));
}

// Runs in two stages: the scripted service records the request, then a real dialog is built from
// that record and operated through its widgets.
TEST(Dialogs, HtmlDialogAcknowledgementAndCopyLink) {
    ScriptedDialogs dlg;
    const DialogAnswer a = ShowHtmlMessage(
        "<p><b>Fornecedor</b> sem CNPJ.</p><label class=\"zalp-msg__ciencia\"><input "
        "type=\"checkbox\">Estou ciente do aviso</label>",
        ".x{}", true, "Fornecedor sem CNPJ.", mbNo, mbYes | mbNo, mtWarning, "Atenção");
    EXPECT_EQ(a.result, mrNo); // the default button, as nothing was scripted
    EXPECT_EQ(dlg.last().kind, DialogRequest::Html);
    EXPECT_EQ(dlg.last().text, "Fornecedor sem CNPJ.");
    EXPECT_TRUE(dlg.last().acknowledgement);

    HtmlMessageDialog w(dlg.last());
    auto* ack = w.findChild<QCheckBox*>("chkCiencia");
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->text(), "Estou ciente do aviso");
    // The label is taken out of the message and turned into the check box, so its words must not
    // appear twice.
    EXPECT_FALSE(w.findChild<QTextBrowser*>("txtMensagem")->toPlainText().contains("ciente"));
    // Only Yes waits for the acknowledgement; No stays available so that the user can decline
    // without ticking.
    EXPECT_FALSE(w.button(mrYes)->isEnabled());
    EXPECT_TRUE(w.button(mrNo)->isEnabled());
    ack->setChecked(true);
    EXPECT_TRUE(w.button(mrYes)->isEnabled());
    w.button(mrYes)->click();
    EXPECT_EQ(w.Result(), mrYes);
    EXPECT_TRUE(w.Acknowledged());

    // Emptied first, so that the text found afterwards can only come from the link.
    QGuiApplication::clipboard()->clear();
    auto* link = w.findChild<QLabel*>("lnkCopiar");
    emit link->linkActivated("copiar");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Fornecedor sem CNPJ.");
}

} // namespace

#include "platform/data/Abort.h"
#include "platform/ui/Guard.h"

namespace {

// The counter goes up before Abort, which proves that the handler ran and that the missing dialog
// is due to the abort. RunGuarded turns another exception into an error message and returns false;
// it returns true when nothing is thrown.
TEST(Guard, AbortIsSilentAndOtherErrorsAreShown) {
    ScriptedDialogs dlg;
    QPushButton b;
    int runs = 0;
    zalp::OnClick(&b, [&] {
        ++runs;
        zalp::Abort();
    });
    b.click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dlg.shown().empty());
    EXPECT_FALSE(zalp::RunGuarded([] { throw std::runtime_error("Erro ao gravar"); }));
    EXPECT_EQ(dlg.texts(), QStringList{"Erro ao gravar"});
    EXPECT_EQ(dlg.last().type, zalp::mtError);
    EXPECT_TRUE(zalp::RunGuarded([] {}));
}

} // namespace

namespace {

// Tick is called by hand, so the test need not wait for real time. The count goes 2, 1, 0, and
// only the first button shows it, while both stay disabled until 0.
TEST(Dialogs, ButtonLockCountsDownOnTheFirstButtonThenEnablesAll) {
    QWidget box;
    auto* sim = new QPushButton(QStringLiteral("Sim"), &box);
    auto* nao = new QPushButton(QStringLiteral("Não"), &box);
    auto* lock = new ButtonLock({sim, nao}, 2, &box);
    EXPECT_FALSE(sim->isEnabled());
    EXPECT_FALSE(nao->isEnabled());
    EXPECT_EQ(sim->text(), QStringLiteral("Sim (2)"));
    EXPECT_EQ(nao->text(), QStringLiteral("Não"));
    box.show();
    // QWidget::close returns false when the window refuses to close; the same call succeeds at the
    // end, once the lock has run out.
    EXPECT_FALSE(box.close()); // the window stays until the time runs out
    lock->Tick();
    EXPECT_EQ(sim->text(), QStringLiteral("Sim (1)"));
    EXPECT_FALSE(sim->isEnabled());
    lock->Tick();
    EXPECT_EQ(lock->Remaining(), 0);
    EXPECT_EQ(sim->text(), QStringLiteral("Sim"));
    EXPECT_TRUE(sim->isEnabled());
    EXPECT_TRUE(nao->isEnabled());
    lock->Tick(); // past the end: nothing changes
    EXPECT_EQ(sim->text(), QStringLiteral("Sim"));
    EXPECT_TRUE(box.close());
}

} // namespace
