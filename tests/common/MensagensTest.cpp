/*
 * Checks the message helpers without opening real dialogs. ScriptedDialogs records each request
 * and hands back queued answers, so a test can compare both which dialog was chosen and what the
 * helper made of the reply. The other tests cover the notice for a window already open, the check
 * of a date against the fiscal year, and opening help topics through a URL handler that collects
 * the addresses.
 */
#include "common/Mensagens.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zalp;

TEST(Mensagens, ExibeMensagemEscolheODialogo) {
    ScriptedDialogs dlg;
    // The HTML dialog needs both real mark-up in the text and OK as the only button. Loose angle
    // brackets do not count as mark-up, and a Yes/No question goes to the standard dialog even
    // with a tag in it.
    ExibeMensagem("Registro gravado.", mtInformation, mbOK);
    ExibeMensagem("Valor <b>inválido</b>.", mtWarning, mbOK);
    ExibeMensagem("Linha<br/>quebrada", mtError, mbOK);
    ExibeMensagem("a < b e c > d", mtWarning, mbOK);           // no mark-up
    ExibeMensagem("Valor <b>x</b>?", mtConfirmation, mbYesNo); // not OK alone
    ASSERT_EQ(dlg.shown().size(), 5u);
    EXPECT_EQ(dlg.shown()[0].request.kind, DialogRequest::MessageDlg);
    EXPECT_EQ(dlg.shown()[1].request.kind, DialogRequest::Html);
    EXPECT_EQ(dlg.shown()[1].request.html, "Valor <b>inválido</b>.");
    EXPECT_EQ(dlg.shown()[1].request.type, mtWarning);
    EXPECT_EQ(dlg.shown()[2].request.kind, DialogRequest::Html);
    EXPECT_EQ(dlg.shown()[3].request.kind, DialogRequest::MessageDlg);
    EXPECT_EQ(dlg.shown()[4].request.kind, DialogRequest::MessageDlg);
    EXPECT_EQ(dlg.shown()[4].request.buttons, mbYesNo);
}

TEST(Mensagens, RespostaEOK) {
    ScriptedDialogs dlg;
    // Answers are used up in the order they are queued; the caller gets them as plain numbers, 6
    // for yes and 7 for no.
    dlg.answer(mrYes).answer(mrNo);
    EXPECT_EQ(MensagemResposta("Deseja excluir?", mtConfirmation, mbYesNo), 6);
    EXPECT_EQ(MensagemResposta("Deseja excluir?", mtConfirmation, mbYesNo), 7);
    MensagemOK("<b>texto</b>", mtError); // always the standard dialog
    EXPECT_EQ(dlg.last().kind, DialogRequest::MessageDlg);
    EXPECT_EQ(dlg.last().type, mtError);
    EXPECT_EQ(dlg.last().buttons, mbOK);
    EXPECT_EQ(QuebraLinha(), "\r");
}

TEST(Mensagens, HtmlFormatado) {
    ScriptedDialogs dlg;
    dlg.answer(mrOk, true);
    const int r = TZALPMsgDlgHTMLUtil::ShowFormatado("<p>Corpo</p>", "p{color:red}", true, "Corpo",
                                                     mbOK, mbOK | mbCancel, mtWarning, "Atenção");
    EXPECT_EQ(r, mrOk);
    const DialogRequest& q = dlg.last();
    EXPECT_EQ(q.kind, DialogRequest::Html);
    EXPECT_EQ(q.css, "p{color:red}");
    EXPECT_TRUE(q.acknowledgement);
    EXPECT_EQ(q.text, "Corpo");
    EXPECT_EQ(q.title, "Atenção");
    EXPECT_EQ(q.defaultButton, mbOK);
}

TEST(Mensagens, JanelaAberta) {
    ScriptedDialogs dlg;
    EXPECT_FALSE(JanelaAberta(static_cast<TForm*>(nullptr)));
    EXPECT_TRUE(dlg.shown().empty());
    // The form is never shown: existing under this name is enough to count as open. Each of the
    // two calls raises the notice, hence two equal texts.
    TForm f(nullptr, "frmContratoTeste");
    EXPECT_TRUE(JanelaAberta(&f));
    EXPECT_TRUE(JanelaAberta(QStringLiteral("frmContratoTeste")));
    EXPECT_EQ(dlg.texts(), QStringList(2, "Janela aberta e/ou em uso na barra de tarefas!"));
}

TEST(Mensagens, ValidaDataExercicio) {
    ScriptedDialogs dlg;
    // A null date passes, as does one within the year, and neither raises a dialog.
    EXPECT_TRUE(ValidaDataExercicio(QDate(), false, 2026));
    EXPECT_TRUE(ValidaDataExercicio(QDate(2026, 5, 1), false, 2026));
    EXPECT_TRUE(dlg.shown().empty());
    EXPECT_FALSE(ValidaDataExercicio(QDate(2025, 5, 1), false, 2026));
    EXPECT_EQ(dlg.texts().last(), "Data inválida para o exercício atual !");
    // With true as second argument a date outside the year becomes a question, and the reply
    // decides the result; with false it is refused outright.
    dlg.answer(mrYes).answer(mrNo);
    EXPECT_TRUE(ValidaDataExercicio(QDate(2025, 5, 1), true, 2026));
    EXPECT_FALSE(ValidaDataExercicio(QDate(2025, 5, 1), true, 2026));
    EXPECT_EQ(dlg.last().type, mtConfirmation);
}

namespace {
// Stands in for the program that would open the page. Qt calls the slot by its name, which needs
// Q_OBJECT, and a class declared in a .cpp file needs the .moc include at the end.
class Abridor : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void abre(const QUrl& u) { urls << u; }
};
} // namespace

TEST(Mensagens, AbreAjuda) {
    QTemporaryDir dir(qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()) + "/ajudaXXXXXX");
    ASSERT_TRUE(dir.isValid());
    ScriptedDialogs dlg;
    Abridor a;
    QDesktopServices::setUrlHandler("file", &a, "abre");
    DefinePastaAjuda(dir.filePath("ajuda"));
    // The folder does not exist yet, so the topic is reported as not found. Once the page is
    // there, "::/PORTARIA.htm" resolves to PORTARIA.htm inside the help folder.
    EXPECT_FALSE(AbreAjuda("::/PORTARIA.htm"));
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_TRUE(dlg.texts().first().startsWith("Arquivo de ajuda não encontrado!"));
    QDir().mkpath(dir.filePath("ajuda"));
    QFile f(dir.filePath("ajuda/PORTARIA.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.close();
    EXPECT_TRUE(AbreAjuda("::/PORTARIA.htm"));
    ASSERT_EQ(a.urls.size(), 1);
    EXPECT_EQ(a.urls.first().toLocalFile(), dir.filePath("ajuda/PORTARIA.htm"));
    // A topic cannot reach outside the help folder.
    EXPECT_FALSE(AbreAjuda("::/../../etc/passwd"));
    // The handler and the help folder are process-wide, so both are reset for the tests that
    // follow.
    QDesktopServices::unsetUrlHandler("file");
    DefinePastaAjuda({});
}

#include "MensagensTest.moc"
