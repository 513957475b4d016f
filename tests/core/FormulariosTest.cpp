/*
 * Exercises what the program adds when a form is shown and what it does with an exception that
 * leaves an event handler. The fixture points the profile folder at a temporary directory,
 * installs the form behaviour and replaces the page-view sender with a recorder. Tests change the
 * INI file between forms and then read the recorded pages and users. The exception test needs no
 * fixture: it hands what it catches to the advice routine and inspects the scripted dialogs.
 */
#include "core/Formularios.h"
#include "core/Aplicacao.h"
#include "core/Config.h"
#include "platform/data/Abort.h"
#include "platform/data/DbError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FreshDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::core;

namespace {

class FormulariosTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefinePastaPerfil(dir_.path());
        InstalaComportamentoFormularios();
        // The recorder captures this, so TearDown has to replace it before the lists it fills are
        // destroyed.
        DefineEnviaPaginaVista([this](const QString& p, const QString&, const QString& u) {
            paginas_ << p;
            usuarios_ << u;
        });
        DefineLoginAnalise("maria");
    }
    // The sender and the profile folder are set outside the fixture and outlive it; without this
    // reset a later test would inherit them.
    void TearDown() override {
        DefineEnviaPaginaVista({});
        DefinePastaPerfil({});
    }
    // Can be called between two forms of one test: the next Show is expected to follow the new
    // values.
    void analise(const char* endpoint, const char* login) {
        TIniFile ini(dir_.file("ZALP.INI"));
        ini.WriteString("analytics", "endpoint", endpoint);
        ini.WriteString("analytics", "enviar_login", login);
    }
    test::TempDir dir_;
    QStringList paginas_, usuarios_;
};

// Three edits, of which one, EDVINCOD, is expected to be limited. EDTNOME comes first among the
// children, and EDTVINCODIGO has a similar name but must keep its length.
class TFrmTeste : public TForm {
public:
    TFrmTeste() {
        // Set by hand because this is the name the page view reports.
        setFormClassName("TFrmTeste");
        auto* outro = new QLineEdit(this);
        outro->setObjectName("EDTNOME");
        auto* e = new QLineEdit(this);
        e->setObjectName("EDVINCOD");
        auto* f = new QLineEdit(this);
        f->setObjectName("EDTVINCODIGO");
    }
};

} // namespace

TEST_F(FormulariosTest, PageViewOnlyWhenAnEndpointIsSetAndTheFirstCodeEditLimited) {
    {
        TFrmTeste f;
        f.Show();
        EXPECT_TRUE(paginas_.isEmpty()); // analytics off without an endpoint
        EXPECT_EQ(f.findChild<QLineEdit*>("EDVINCOD")->maxLength(), 4);
        // 32767 is the QLineEdit default, so this shows that the edit was left untouched.
        EXPECT_EQ(f.findChild<QLineEdit*>("EDTVINCODIGO")->maxLength(), 32767);
        EXPECT_EQ(f.findChild<QLineEdit*>("EDTNOME")->maxLength(), 32767);
    }
    analise("https://coleta.exemplo/", "N");
    {
        TFrmTeste f;
        f.Show();
        EXPECT_EQ(paginas_, QStringList{"TFrmTeste"});
        EXPECT_EQ(usuarios_, QStringList{""}); // the login is not sent by default
    }
    analise("https://coleta.exemplo/", "S");
    {
        TFrmTeste f;
        f.Show();
        EXPECT_EQ(usuarios_.last(), "maria");
        // A plain TForm that borrows the class name. The count stays at 2, one page from the "N"
        // form and one from the "S" form.
        TForm espera;
        espera.setFormClassName("TfrmAguardeVista");
        espera.Show();
        EXPECT_EQ(paginas_.size(), 2); // excluded class
    }
}

TEST(ExcecaoGlobal, TheOperationIsAbandonedAndTheAdviceShown) {
    ScriptedDialogs dlg;
    QPushButton b;
    int depois = 0;
    // The first click throws and later ones just count, so a second click can prove that the
    // button still works.
    QObject::connect(&b, &QPushButton::clicked, [&] {
        if (depois++ == 0)
            throw DbError::fromServer("violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on "
                                      "table \"X\"",
                                      -803);
    });
    auto* app = static_cast<QApplication*>(QCoreApplication::instance());
    // The test program's application object is a plain QApplication: run the handler the
    // program's TAplicacao::notify uses around the event.
    try {
        // The slot runs inside click(), so its exception comes out here and can be caught as the
        // event handler would catch it.
        b.click();
    } catch (const std::exception& e) {
        TfrmAppException::AppException(e);
    }
    ASSERT_EQ(dlg.texts().size(), 1);
    EXPECT_EQ(dlg.last().title, "Registro duplicado");
    b.click(); // still usable
    EXPECT_EQ(depois, 2);
    try {
        // Abort also throws a std::exception, so it takes the same path as the error above and
        // must be told apart by the routine itself.
        Abort();
    } catch (const std::exception& e) {
        TfrmAppException::AppException(e);
    }
    EXPECT_EQ(dlg.texts().size(), 1); // a silent abort shows nothing
    // The interface layer's guarded handlers give the same advice.
    InstalaTratamentoExcecoes();
    // RunGuarded swallows the exception and reports it as false; code -206 leads to the
    // outdated-structure advice instead of the duplicate one.
    EXPECT_FALSE(RunGuarded([] { throw DbError::fromServer("Column unknown", -206); }));
    EXPECT_EQ(dlg.last().title, "Estrutura do banco de dados desatualizada");
    (void)app;
}
