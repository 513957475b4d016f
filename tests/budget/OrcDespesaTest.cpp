// The expense budget through its data module and its entry form, on a copy of the demo
// database.
#include "budget/FrmOrcDespesa.h"
#include "budget/OrcDespesaDm.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

using namespace zalp;
using namespace zalp::budget;

namespace {

// A QVariantMap iterates in key order, so the fields are written alphabetically, from ACAO to
// UNIDADE, and not in the order in which the map below lists them.
void preenche(TDataSet& d, const QVariantMap& valores) {
    for (auto it = valores.begin(); it != valores.end(); ++it)
        d.FieldByName(it.key()).setValue(it.value());
}

// Holds no amount, so each test sets DOTAC itself. FONINDUSO, VINGRUPO and VINCODIGO are absent
// too, and the save is still expected to succeed without the test supplying them.
const QVariantMap kFicha = {
    {"EMPRESA", 1},        {"ESFERA", "10"},       {"PODER", "02"},      {"ORGAO", "02"},
    {"UNIDADE", "01"},     {"FUNCAO", "04"},       {"SUBFUNCAO", "122"}, {"PROGRAMA", "0002"},
    {"PROJATIV", "2003"},  {"ACAO", "0001"},       {"CATEGORIA", "3"},   {"GRUPO", "3"},
    {"MODALIDADE", "90"},  {"ELEMENTO", "39"},     {"DESDOBRO", "00"},   {"FONGRUPO", "01"},
    {"FONCODIGO", "0500"}, {"FONTE_STN", "1.500"},
};

// Members are built in this order and destroyed in reverse, so the client object goes before its
// connection and the connection before the database copy.
struct Ambiente {
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn = db.connect();
    core::TCadCli cadcli{*conn, 1};
    Ambiente() {
        cadcli.refreshConnection(1);
        registers::TValidacao::DefineConexao(conn.get(), 1);
    }
    // TValidacao is given a raw pointer to the connection. The destructor body runs before the
    // members are destroyed, so the pointer is withdrawn while the connection still exists.
    ~Ambiente() { registers::TValidacao::DefineConexao(nullptr, -1); }
};

} // namespace

TEST(OrcDespesa, IncludesThroughTheFormControlsAndReadsTheRowBack) {
    Ambiente a;
    // Collects the texts of the dialogs instead of waiting for a user, so an unexpected message
    // shows up in the checks below.
    ScriptedDialogs dlg;
    TFrmOrcDespesa form(nullptr, *a.conn, a.cadcli);
    form.resize(1200, 800);
    form.show();
    QApplication::processEvents();
    // Watches the grid's model during the whole test; in fatal mode an inconsistent model signal
    // aborts the run at the point where it happens.
    QAbstractItemModelTester tester(form.DBGrid1->SourceModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    form.Component<QPushButton>("BtnIncluir")->click();
    QApplication::processEvents();
    ASSERT_EQ(form.Notebook->currentWidget(), form.digita);

    test::escolhe(form, {{"DBENTIDADE", 0}, {"DBESFERA", 0}});
    // Moving to the next edit is what makes the previous one write its field, so the record is
    // filled as the typing advances.
    test::digita(form, {{"edpoder", "02"},
                        {"edorgao", "02"},
                        {"edunidade", "01"},
                        {"edtfuncao", "04"},
                        {"edtsubfuncao", "122"},
                        {"edtprograma", "0002"},
                        {"edtprojativ", "2003"},
                        {"edtacao", "0001"},
                        {"edtcategoria", "3"},
                        {"edtgrupo", "3"},
                        {"edtmodalidade", "90"},
                        {"edtelemento", "39"},
                        {"edtdesdobramento", "00"},
                        {"EDTDOT", "1500,00"},
                        {"editfongrupo", "01"},
                        {"editfoncodigo", "0500"},
                        {"EdFonteSTN", "1500"}});
    // The last edit typed has no successor to take the focus from it. Without this step 1500 would
    // not yet have been turned into 1.500 in the record.
    form.Component<QLineEdit>("edtInduso")->setFocus(); // leaves the STN source edit
    QApplication::processEvents();
    QApplication::processEvents();
    form.Component<QPushButton>("BtnOk")->click();
    QApplication::processEvents();
    // No dialog text means that no check refused the record; if one did, its message is printed
    // with the failure.
    EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.texts().join(" | ").toStdString();
    EXPECT_EQ(form.Notebook->currentWidget(), form.visualiza);

    TFDQuery q;
    q.setConnection(a.conn.get());
    q.setSQL("SELECT FICHA, DOTAC, CODLO, CFPRO, CATEC, FONTE_STN, VINGRUPO, VINCODIGO, "
             "FK_TABUNIDADE, PK_DESORC FROM DESORC WHERE DB = 1");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("FICHA").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("DOTAC").AsCurrency(), Currency(1500));
    // The composed columns are built from the typed parts: 02, 02 and 01 give CODLO 020201, while
    // CFPRO and CATEC join theirs with dots.
    EXPECT_EQ(q.FieldByName("CODLO").AsString(), "020201");
    EXPECT_EQ(q.FieldByName("CFPRO").AsString(), "04.122.0002.2003.0001");
    EXPECT_EQ(q.FieldByName("CATEC").AsString(), "3.3.90.39.00");
    EXPECT_EQ(q.FieldByName("FONTE_STN").AsString(), "1.500");
    // This group was never typed, so 110 shows that a default was supplied on the way to the
    // table.
    EXPECT_EQ(q.FieldByName("VINGRUPO").AsString(), "110");
    // The row must also be linked to its unit, not merely carry the unit's digits.
    EXPECT_FALSE(q.FieldByName("FK_TABUNIDADE").IsNull());
    EXPECT_GT(q.FieldByName("PK_DESORC").AsLargeInt(), 0);
    // the list shows the saved record
    EXPECT_EQ(form.dmOrcDespesa->cdsDesOrc->RecordCount(), 1);
    // The pictures are for people to look at and nothing compares them. They go to the directory
    // in ZALP_SCREENSHOTS or, when it is unset, to the current one.
    const QString dir = qEnvironmentVariable("ZALP_SCREENSHOTS", QDir::currentPath());
    // Switches the page directly, without entering a mode, since the save has already brought the
    // form back to the list.
    form.Notebook->setCurrentWidget(form.digita);
    form.Component<QScrollArea>("digita")->horizontalScrollBar()->setValue(0);
    form.Component<QScrollArea>("digita")->verticalScrollBar()->setValue(0);
    form.grab().save(dir + "/orcdespesa-digita.png");
    form.Notebook->setCurrentWidget(form.visualiza);
    form.grab().save(dir + "/orcdespesa-visualiza.png");
}

TEST(OrcDespesa, DuplicateAppropriationAndNoModeAreRefused) {
    Ambiente a;
    ScriptedDialogs dlg;
    TdmOrcDespesa dm(nullptr, *a.conn, a.cadcli);
    dm.FormShow();
    // no include or alteration under way: nothing is written and the user is told
    EXPECT_FALSE(dm.Confirmar());
    ASSERT_EQ(dlg.texts().size(), 1);
    EXPECT_TRUE(dlg.texts()[0].contains("nada foi gravado"));
    for (int i = 0; i < 2; ++i) {
        dlg.clear();
        dm.Incluir();
        preenche(*dm.cdsDesOrc, kFicha);
        // The amounts are 100 and then 101, and the second record is still refused: the amount
        // does not make an appropriation different.
        dm.cdsDesOrc->FieldByName("DOTAC").setValue(QVariant::fromValue(Currency(100 + i)));
        const bool ok = dm.Confirmar();
        if (i == 0) {
            EXPECT_TRUE(ok) << dlg.texts().join(" | ").toStdString();
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(dlg.texts(), QStringList{"Já existe outra ficha com essa dotação!"});
            // a different source detail is another appropriation
            dm.cdsDesOrc->FieldByName("FONCODIGO").setValue("0899");
            // The refused record is still open for editing, so changing one field and confirming
            // again is enough, with no new Incluir.
            EXPECT_TRUE(dm.Confirmar()) << dlg.texts().join(" | ").toStdString();
        }
    }
    // Numbers 1 and 2 without a gap: the refused attempt did not use one up.
    EXPECT_EQ(a.conn
                  ->ExecSQLScalar("SELECT LIST(FICHA) FROM (SELECT FICHA FROM DESORC WHERE DB "
                                  "= 1 ORDER BY FICHA)")
                  .toString(),
              "1,2");
}

TEST(OrcDespesa, ImplantedBudgetAndMissingRightsRefuseTheSave) {
    Ambiente a;
    ScriptedDialogs dlg;
    TdmOrcDespesa dm(nullptr, *a.conn, a.cadcli);
    dm.FormShow();
    dm.Incluir();
    preenche(*dm.cdsDesOrc, kFicha);
    dm.cdsDesOrc->FieldByName("DOTAC").setValue(QVariant::fromValue(Currency(10)));
    // With the right to include denied, the save must fail although the record itself is complete.
    // The hook is emptied afterwards.
    dm.PodeIncluir = [] { return false; };
    EXPECT_FALSE(dm.Confirmar());
    dm.PodeIncluir = nullptr;
    // The client object in use has already read its state, hence the second connection and client
    // object below, which read the changed row.
    a.conn->ExecSQL("UPDATE CADCLI SET ORCAMENTO = 'IMPLANTADO'");
    {
        // a fresh client object reads the implanted budget
        auto c2 = a.db.connect();
        core::TCadCli implantado(*c2, 1);
        implantado.refreshConnection(1);
        ASSERT_TRUE(implantado.Implantado());
        TdmOrcDespesa dm2(nullptr, *c2, implantado);
        dm2.FormShow();
        // The mode and the new row are set by hand instead of through Incluir, so that the refusal
        // being tested is the one made by Confirmar.
        dm2.ModoEdicao = "Incluindo";
        dm2.cdsDesOrc->Append();
        preenche(*dm2.cdsDesOrc, kFicha);
        dm2.cdsDesOrc->FieldByName("DOTAC").setValue(QVariant::fromValue(Currency(10)));
        EXPECT_FALSE(dm2.Confirmar());
    }
    EXPECT_EQ(dlg.texts().last(), "Zideduzod já foi implantado! Operação Cancelada");
    // Neither refused save may leave a row behind.
    EXPECT_EQ(a.conn->ExecSQLScalar("SELECT COUNT(*) FROM DESORC").toInt(), 0);
}

// Two stations save a new record of the same entity at the same moment: the second one's
// number is taken by the first between its choice and its insert; the unique key on entity and
// number refuses it and the save chooses again. Through the Firebird server when the tests have
// one, else on two embedded attachments of the same database.
TEST(OrcDespesa, TwoStationsSavingAtOnceGetDifferentNumbers) {
    test::FreshDatabase db;
    // An empty skip reason means that the server is available; the same choice is made for all
    // three connections of this test.
    const bool servidor = test::FreshDatabase::serverSkipReason().isEmpty();
    auto c1 = servidor ? db.connectServer() : db.connect();
    auto c2 = servidor ? db.connectServer() : db.connect();
    core::TCadCli k1(*c1, 1), k2(*c2, 1);
    k1.refreshConnection(1);
    k2.refreshConnection(1);
    ScriptedDialogs dlg;
    TdmOrcDespesa d1(nullptr, *c1, k1), d2(nullptr, *c2, k2);
    d1.FormShow();
    d2.FormShow();
    // Both records are opened before either is saved, as on two stations working side by side.
    for (TdmOrcDespesa* d : {&d1, &d2}) {
        d->Incluir();
        preenche(*d->cdsDesOrc, kFicha);
        d->cdsDesOrc->FieldByName("DOTAC").setValue(QVariant::fromValue(Currency(5)));
    }
    // With a different source detail the two records are not duplicates, so the only conflict left
    // is the number.
    d2.cdsDesOrc->FieldByName("FONCODIGO").setValue("0899");
    QList<int> escolhidos;
    bool primeira = true;
    // Runs after the number is chosen and before the insert. On the first call d1 saves and takes
    // number 1, so the insert by d2 fails and it chooses again; the second call receives 2.
    d2.AntesDeInserir = [&](int ficha) {
        escolhidos << ficha;
        if (primeira) {
            // Cleared before the nested save, so that the retry doesn't save d1 a second time.
            primeira = false;
            EXPECT_TRUE(d1.Confirmar()) << dlg.texts().join(" | ").toStdString();
        }
    };
    EXPECT_TRUE(d2.Confirmar()) << dlg.texts().join(" | ").toStdString();
    EXPECT_EQ(escolhidos, (QList<int>{1, 2}));
    auto c = servidor ? db.connectServer() : db.connect(); // one engine per file
    EXPECT_EQ(c->ExecSQLScalar("SELECT LIST(FICHA) FROM (SELECT FICHA FROM DESORC WHERE DB = 1 "
                               "ORDER BY FICHA)")
                  .toString(),
              "1,2");
    // The number kept by each module must match its stored row, so d2 has to replace the 1 it
    // first chose.
    EXPECT_EQ(d2.NovaFicha, "2");
    EXPECT_EQ(d1.NovaFicha, "1");
}

TEST(OrcDespesa, AlteringARecordKeepsItsNumberAndIsNotItsOwnDuplicate) {
    Ambiente a;
    ScriptedDialogs dlg;
    TdmOrcDespesa dm(nullptr, *a.conn, a.cadcli);
    dm.FormShow();
    dm.Incluir();
    preenche(*dm.cdsDesOrc, kFicha);
    dm.cdsDesOrc->FieldByName("DOTAC").setValue(QVariant::fromValue(Currency(100)));
    ASSERT_TRUE(dm.Confirmar()) << dlg.texts().join(" | ").toStdString();
    // No record is selected again: after the save the current record is still the one just
    // included.
    dm.Alterar();
    dm.cdsDesOrc->FieldByName("DOTAC").setValue(QVariant::fromValue(Currency(250)));
    // The appropriation is unchanged, so the duplicate search would find this very row unless it
    // leaves out the record being altered.
    ASSERT_TRUE(dm.Confirmar()) << dlg.texts().join(" | ").toStdString();
    EXPECT_TRUE(dm.Mudou);
    EXPECT_EQ(dm.cdsDesOrc->FieldByName("FICHA").AsInteger(), 1);
    TFDQuery q;
    q.setConnection(a.conn.get());
    q.setSQL("SELECT FICHA, DOTAC FROM DESORC WHERE DB = 1");
    q.Open();
    // A single row shows that the alteration updated the record instead of inserting another.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("DOTAC").AsCurrency(), Currency(250));
    EXPECT_TRUE(dlg.texts().isEmpty());
}
