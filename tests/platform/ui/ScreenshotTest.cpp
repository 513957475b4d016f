// Pictures of a sample register form and of the HTML message dialog, written to
// <build>/screenshots so the look can be checked by eye.
#include "SampleRegisterForm.h"
#include "platform/ui/HtmlMessageDialog.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

QString shotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(ZALP_SCREENSHOT_DIR));
    return QStringLiteral(ZALP_SCREENSHOT_DIR "/") + name;
}

TEST(Screenshot, RegisterForm) {
    zalp::test::SampleRegisterForm form;
    form.funcao.Load("04");
    form.nome.Load("Administração");
    form.codtce.Load("3.3.90.39.00");
    form.gridCadastro->setCurrentSourceRow(2);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.DBEdit2->setFocus();
    QCoreApplication::processEvents();
    const QPixmap shot = form.grab();
    ASSERT_FALSE(shot.isNull());
    const QString path = shotPath("register-form.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

TEST(Screenshot, HtmlMessageDialog) {
    DialogRequest r;
    r.kind = DialogRequest::Html;
    r.title = "Atenção";
    r.type = mtWarning;
    r.buttons = mbYes | mbNo;
    r.defaultButton = mbNo;
    r.acknowledgement = true;
    r.css = ".zalp-msg__titulo{font-weight:bold;color:#a4262c;font-size:14px}";
    r.html = "<div class=\"zalp-msg__titulo\">Fornecedor sem CNPJ</div><p>O fornecedor "
             "<b>ACME LTDA</b> não tem CNPJ informado.</p><ul><li>Informe o CNPJ</li>"
             "<li>ou marque como pessoa física</li></ul><label class=\"zalp-msg__ciencia\">"
             "<input type=\"checkbox\">Estou ciente de que o empenho ficará pendente</label>";
    r.text = "Fornecedor sem CNPJ";
    HtmlMessageDialog dlg(r);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(dlg.grab().save(shotPath("html-message-dialog.png")));
}

} // namespace
