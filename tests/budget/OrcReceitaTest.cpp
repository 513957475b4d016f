// The revenue budget through its data module and its form, on a copy of the demo database.
#include "budget/FrmOrcReceita.h"
#include "budget/OrcReceitaDm.h"
#include "core/CadCli.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registers/Validacao.h"
#include "tests/budget/Digitacao.h"
#include "tests/support/FreshDatabase.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::budget;

namespace {

// The destructor withdraws the connection from TValidacao before the members go, so no pointer to
// a closed connection is left for the next test.
struct Ambiente {
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn = db.connect();
    core::TCadCli cadcli{*conn, 1};
    Ambiente() {
        cadcli.refreshConnection(1);
        registers::TValidacao::DefineConexao(conn.get(), 1);
    }
    ~Ambiente() { registers::TValidacao::DefineConexao(nullptr, -1); }
};

// The amount is a whole number of currency units and is written last, after the code and the
// source. VINGRUPO is left out and has to come from elsewhere.
void preenche(TDataSet& d, const QString& codre, int valor, const QString& foncodigo = "0500") {
    const QVariantMap v = {{"CODRE", codre},      {"EMPRESA", 1},     {"ESFERA", "10"},
                           {"FONINDUSO", 1},      {"FONGRUPO", "01"}, {"FONCODIGO", foncodigo},
                           {"FONTE_STN", "1.500"}};
    for (auto it = v.begin(); it != v.end(); ++it)
        d.FieldByName(it.key()).setValue(it.value());
    d.FieldByName("TOTOR").setValue(QVariant::fromValue(Currency(valor)));
}

// The form shown on screen, as the user sees it.
struct Janela {
    // Keeps using the connection and client object of the Ambiente it was built from, so that
    // object must be declared first and outlive the window.
    TFrmOrcReceita form;
    explicit Janela(Ambiente& a) : form(nullptr, *a.conn, a.cadcli) {
        form.resize(1200, 800);
        form.show();
        QApplication::processEvents();
    }
};

// An initializer_list doesn't own its items. At namespace scope the array behind it lives as long
// as the program, which makes it usable from several tests.
const test::Escolhas kEscolhas = {{"dbentidade", 0}, {"DBESFERA", 0}, {"DbVariacao", 1}};

} // namespace

TEST(OrcReceita, IncludesThroughTheFormControlsAndReadsTheRowBack) {
    Ambiente a;
    ScriptedDialogs dlg;
    Janela j(a);
    TFrmOrcReceita& form = j.form;
    QAbstractItemModelTester tester(form.gridpesquisa->SourceModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    form.Component<QPushButton>("BtnIncluir")->click();
    QApplication::processEvents();
    test::escolhe(form, kEscolhas);
    // The code is typed as twelve bare digits and split 4-2-1-1-2-2, so 111250010000 is stored as
    // 1112.50.0.1.00.00.
    test::digita(form, {{"DBEditCodre", "111250010000"},
                        {"DBedttotorc", "2500,00"},
                        {"Edinduso", "1"},
                        {"dbfongrupo", "01"},
                        {"dbfoncodigo", "0500"},
                        {"EdFonteSTN", "1500"}});
    // Takes the focus from the STN source edit so that its text is written, with 1500 becoming
    // 1.500, before the confirmation.
    form.Component<QLineEdit>("EdLegislacao")->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    form.Component<QPushButton>("BtnOk")->click();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.texts().join(" | ").toStdString();

    TFDQuery q;
    q.setConnection(a.conn.get());
    q.setSQL("SELECT FICHA, CODRE, TOTOR, VINGRUPO, VINCODIGO, FONTE_STN, FK_RECTAB, PK_RECORC "
             "FROM RECORC WHERE DB = 1");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("FICHA").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("CODRE").AsString(), "1112.50.0.1.00.00");
    EXPECT_EQ(q.FieldByName("TOTOR").AsCurrency(), Currency(2500));
    // Not typed in this test, so the value must have been filled in by the program.
    EXPECT_EQ(q.FieldByName("VINGRUPO").AsString(), "110");
    EXPECT_EQ(q.FieldByName("FONTE_STN").AsString(), "1.500");
    // The typed code must have been found in the revenue table, since the row keeps a link to it.
    EXPECT_FALSE(q.FieldByName("FK_RECTAB").IsNull());
    EXPECT_GT(q.FieldByName("PK_RECORC").AsLargeInt(), 0);
    EXPECT_EQ(form.dmOrcReceita->cdsrecorc->RecordCount(), 1);
    const QString dir = qEnvironmentVariable("ZALP_SCREENSHOTS", QDir::currentPath());
    form.grab().save(dir + "/orcreceita.png");
}

// A value typed but not yet written (the focus still in its edit) survives other controls
// writing their fields into the same record, and the confirmation saves it with them.
TEST(OrcReceita, TypingNotYetWrittenSurvivesOtherControlsWriting) {
    Ambiente a;
    ScriptedDialogs dlg;
    Janela j(a);
    TFrmOrcReceita& form = j.form;
    form.Component<QPushButton>("BtnIncluir")->click();
    QApplication::processEvents();
    // The value is typed last on purpose: with no later edit to take the focus, its text stays
    // pending.
    test::digita(form, {{"DBEditCodre", "111250010000"},
                        {"Edinduso", "1"},
                        {"dbfongrupo", "01"},
                        {"dbfoncodigo", "0500"},
                        {"EdFonteSTN", "1500"},
                        {"DBedttotorc", "2500,00"}});
    // the value edit keeps the focus: its text is not in the record yet
    auto* valor = form.Component<QLineEdit>("DBedttotorc");
    // Confirms the starting point. If the amount were already in the record, the rest of the test
    // would prove nothing.
    ASSERT_TRUE(form.dmOrcReceita->cdsrecorc->FieldByName("TOTOR").IsNull());
    // Each pick writes a field of the same record. An edit that reloaded itself at that moment
    // would lose its text, because the field behind it is still null.
    test::escolhe(form, kEscolhas, [&](const char* nome) {
        QApplication::processEvents();
        EXPECT_EQ(valor->text(), "2500,00") << nome;
    });
    // A click made from code doesn't move the focus, so the confirmation itself has to bring the
    // pending text into the record.
    form.Component<QPushButton>("BtnOk")->click();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.texts().join(" | ").toStdString();

    TFDQuery q;
    q.setConnection(a.conn.get());
    q.setSQL("SELECT CODRE, TOTOR, EMPRESA, ESFERA FROM RECORC WHERE DB = 1");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CODRE").AsString(), "1112.50.0.1.00.00");
    EXPECT_EQ(q.FieldByName("TOTOR").AsCurrency(), Currency(2500));
    EXPECT_EQ(q.FieldByName("EMPRESA").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("ESFERA").AsString(), "10");
}

TEST(OrcReceita, DuplicateCodeNoModeAndDeductionSign) {
    Ambiente a;
    ScriptedDialogs dlg;
    TdmOrcReceita dm(nullptr, *a.conn, a.cadcli);
    dm.FrmOrcReceita_FormShow();
    // Nothing is being included or altered yet, so there is nothing to save and the user is told
    // so.
    EXPECT_FALSE(dm.Confirmar());
    EXPECT_TRUE(dlg.texts().last().contains("nada foi gravado"));
    dm.Incluir();
    preenche(*dm.cdsrecorc, "1112.50.0.1.00.00", 100);
    ASSERT_TRUE(dm.Confirmar()) << dlg.texts().join(" | ").toStdString();
    dlg.clear();
    dm.Incluir();
    // Same code and same source with another amount, 200 instead of 100: the amount doesn't keep
    // it from being a duplicate.
    preenche(*dm.cdsrecorc, "1112.50.0.1.00.00", 200);
    EXPECT_FALSE(dm.Confirmar());
    ASSERT_FALSE(dlg.texts().isEmpty());
    // Only the start is compared, because the message goes on with the data of the record.
    EXPECT_TRUE(
        dlg.texts().last().startsWith("Já existe o código de receita para os dados abaixo!"));
    // Drops the refused record, so that the next inclusion starts clean.
    dm.Cancelar();
    // a deduction code is stored with a negative forecast
    a.conn->ExecSQL("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO) VALUES (1, "
                    "'9111.50.01.00', 'DEDUÇÃO IPTU', 6, 'A')");
    dm.Incluir();
    // The amount is entered as a positive 300 and must be read back as -300; the sign is changed
    // by the program, not by the user.
    preenche(*dm.cdsrecorc, "9111.50.01.00", 300);
    ASSERT_TRUE(dm.Confirmar()) << dlg.texts().join(" | ").toStdString();
    TFDQuery q;
    q.setConnection(a.conn.get());
    // Selects by code, since the first record of this test is in the table as well.
    q.setSQL("SELECT TOTOR FROM RECORC WHERE CODRE = '9111.50.01.00'");
    q.Open();
    EXPECT_EQ(q.FieldByName("TOTOR").AsCurrency(), Currency(-300));
}

TEST(OrcReceita, TwoStationsSavingAtOnceGetDifferentNumbers) {
    test::FreshDatabase db;
    const bool servidor = test::FreshDatabase::serverSkipReason().isEmpty();
    auto c1 = servidor ? db.connectServer() : db.connect();
    auto c2 = servidor ? db.connectServer() : db.connect();
    core::TCadCli k1(*c1, 1), k2(*c2, 1);
    k1.refreshConnection(1);
    k2.refreshConnection(1);
    ScriptedDialogs dlg;
    TdmOrcReceita d1(nullptr, *c1, k1), d2(nullptr, *c2, k2);
    d1.FrmOrcReceita_FormShow();
    d2.FrmOrcReceita_FormShow();
    // both records take their number when they are created: the same one
    d1.Incluir();
    preenche(*d1.cdsrecorc, "1112.50.0.1.00.00", 10);
    d2.Incluir();
    // A different code keeps the duplicate check out of the way, leaving the shared number as the
    // only conflict.
    preenche(*d2.cdsrecorc, "1114.51.1.1.00.00", 20);
    // The collision is checked first. Without it the test could pass with no renumbering at all.
    EXPECT_EQ(d1.cdsrecorc->FieldByName("FICHA").AsInteger(),
              d2.cdsrecorc->FieldByName("FICHA").AsInteger());
    ASSERT_TRUE(d1.Confirmar()) << dlg.texts().join(" | ").toStdString();
    // The number held by d2 was taken by the save just above, so this save must replace it with 2
    // and succeed without telling the user.
    ASSERT_TRUE(d2.Confirmar()) << dlg.texts().join(" | ").toStdString();
    auto c = servidor ? db.connectServer() : db.connect(); // one engine per file
    EXPECT_EQ(c->ExecSQLScalar("SELECT LIST(FICHA) FROM (SELECT FICHA FROM RECORC ORDER BY FICHA)")
                  .toString(),
              "1,2");
}

TEST(OrcReceita, DeleteAsksAndIsRefusedOnceTheBudgetIsImplanted) {
    Ambiente a;
    ScriptedDialogs dlg;
    TdmOrcReceita dm(nullptr, *a.conn, a.cadcli);
    dm.FrmOrcReceita_FormShow();
    dm.Incluir();
    preenche(*dm.cdsrecorc, "1112.50.0.1.00.00", 100);
    ASSERT_TRUE(dm.Confirmar()) << dlg.texts().join(" | ").toStdString();
    // Sets the answer before the call, because the question is asked inside Excluir.
    dlg.answer(mrNo);
    // True here means only that nothing was refused, not that a record is gone, so the row count
    // is checked separately.
    EXPECT_TRUE(dm.Excluir()); // declined: nothing done
    EXPECT_EQ(a.conn->ExecSQLScalar("SELECT COUNT(*) FROM RECORC").toInt(), 1);
    {
        auto c2 = a.db.connect();
        // Must come before refreshConnection, which is where the new client object reads the state
        // of the budget.
        c2->ExecSQL("UPDATE CADCLI SET ORCAMENTO = 'IMPLANTADO'");
        core::TCadCli implantado(*c2, 1);
        implantado.refreshConnection(1);
        TdmOrcReceita dm2(nullptr, *c2, implantado);
        dm2.FrmOrcReceita_FormShow();
        EXPECT_FALSE(dm2.Excluir());
        EXPECT_EQ(dlg.texts().last(), "Zideduzod já foi implantado! Operação Cancelada");
        // Puts the budget back to being drafted, so that the last part can show the deletion
        // succeeding.
        c2->ExecSQL("UPDATE CADCLI SET ORCAMENTO = 'EM ELABORACAO'");
    }
    // Again a new connection, client object and module, so that the state is read afresh after the
    // change.
    auto c3 = a.db.connect();
    core::TCadCli k3(*c3, 1);
    k3.refreshConnection(1);
    TdmOrcReceita dm3(nullptr, *c3, k3);
    // Showing the form also loads the records; the only one becomes current and is what Excluir
    // removes.
    dm3.FrmOrcReceita_FormShow();
    dlg.answer(mrYes);
    EXPECT_TRUE(dm3.Excluir());
    EXPECT_EQ(c3->ExecSQLScalar("SELECT COUNT(*) FROM RECORC").toInt(), 0);
}
