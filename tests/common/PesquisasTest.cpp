// The pickers on a real database (each test its own copy).
#include "common/Pesquisas.h"
#include "common/Conexao.h"
#include "common/Contexto.h"
#include "platform/data/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FreshDatabase.h"

#include "platform/ui/Grid.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Fixture for the picker tests. The forms under test take no connection as an argument; they reach
// the database, the current client and the modal runner through process-wide hooks, so SetUp
// installs the first two over a freshly seeded database and TearDown removes them again.
class Pesquisas : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection must be open before the inserts run. The rows use entity 901 except one
        // in 902, which is there to prove that a search does not leak rows of another entity.
        conn = db.connect();
        // Rows first: every search below reads them.
        for (const char* sql :
             {"INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (-1, 901, "
              "'1.500', 'RECURSOS NAO VINCULADOS')",
              "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (-1, 901, "
              "'1.540', 'TRANSFERENCIAS DO FUNDEB')",
              "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (-1, 901, "
              "'1.600', 'SAUDE D''AGUA')",
              "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (-1, 902, "
              "'9.999', 'DE OUTRA ENTIDADE')",
              "INSERT INTO DESORC (PK_DESORC, DB, FICHA, PODER, ORGAO, UNIDADE) VALUES (990001, "
              "901, 15, '01', '002', '01')",
              "INSERT INTO DESORC (PK_DESORC, DB, FICHA, PODER, ORGAO, UNIDADE) VALUES (990002, "
              "901, 27, '01', '002', '01')"})
            conn->ExecSQL(sql);
        // The lambda captures the fixture and reads conn on each call, so it is valid only while
        // this fixture object lives.
        DefineConexaoPrincipal([this] { return conn.get(); });
        // db = 901 has to match the DB column of the seeded rows, otherwise pickers that filter by
        // the current client would find nothing.
        DefineProvedorContextoCliente([] {
            ContextoCliente c;
            c.exercicio = 2026;
            c.estado = "RS";
            c.db = 901;
            c.existe = true;
            return c;
        });
    }
    // The hooks outlive the fixture, so they are emptied before its members are destroyed. The
    // modal runner is cleared here as well, which covers a test that stops early after installing
    // one.
    void TearDown() override {
        DefineConexaoPrincipal({});
        DefineProvedorContextoCliente({});
        DefineExecutorModal({});
    }
    // Declared before conn on purpose: members are destroyed in reverse order, so the connection
    // goes away before its database.
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn;
    ScriptedDialogs dlg;
};

// Reads the displayed text of column c row by row in model order, so comparing the result with a
// list checks the sort order as well as the set of rows.
QStringList coluna(TDBGrid* g, int c) {
    QStringList r;
    for (int i = 0; i < g->model()->rowCount(); ++i)
        r << g->model()->index(i, c).data().toString();
    return r;
}

} // namespace

// Drives the generic picker from its SQL pieces through opening, searching by name and confirming
// a row.
TEST_F(Pesquisas, GenericaComTextoDigitadoComoParametro) {
    TfrmPesquisaGenerica f;
    f._sqlCampos = " FONTE_STN, NOME ";
    f._sqlTabela = " FONTE_STN ";
    f._sqlFiltro = " WHERE DB = :DB ";
    // Supplies the value for the :DB marker in _sqlFiltro. With 901, the '9.999' row of entity 902
    // stays out of every list below.
    f._parametros = {{"DB", 901}};
    f._FiltroCodigo = "FONTE_STN";
    f._FiltroDescricao = "NOME";
    f._sqlOrdem = "FONTE_STN";
    f.Show(); // the list comes up at once
    EXPECT_EQ(coluna(f.gridpesquisa, 0), QStringList({"1.500", "1.540", "1.600"}));
    EXPECT_EQ(f.stspn1->text(), " Registro 1 de 3");
    // The doubled quote in the seed is SQL literal syntax, so the stored name has one apostrophe.
    // It is typed the same way here because the text travels as a parameter and needs no escaping.
    f.Editnome->setText("SAUDE D'AGUA");
    f.btnprocura->click();
    EXPECT_EQ(coluna(f.gridpesquisa, 0), QStringList({"1.600"}));
    // Spliced into the statement, this text would close the literal and match every row. As a
    // parameter it is just a name nobody has: zero rows, and Procura still returns true because an
    // empty result is not an error.
    f.Editnome->setText("X' OR '1'='1");
    EXPECT_TRUE(f.Procura());
    EXPECT_EQ(f.gridpesquisa->model()->rowCount(), 0);
    // An empty name drops the condition and the three rows return, so the zero-based source row 1
    // below is '1.540'.
    f.Editnome->clear();
    f.Procura();
    f.gridpesquisa->setCurrentSourceRow(1);
    f.BtnOk->click();
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(f.cdsPesq.FieldByName("FONTE_STN").AsString(), "1.540");
    EXPECT_TRUE(dlg.shown().empty());
}

// A statement the database rejects makes Procura return false and shows two messages: a fixed one
// for the user, then one with the error detail.
TEST_F(Pesquisas, GenericaComPecasErradasAvisa) {
    TfrmPesquisaGenerica f;
    f._sqlCampos = " NADA ";
    f._sqlTabela = " TABELA_QUE_NAO_EXISTE ";
    EXPECT_FALSE(f.Procura());
    // Must be an ASSERT: the lines below read the first and last dialog, which do not exist in an
    // empty list.
    ASSERT_EQ(dlg.shown().size(), 2u);
    EXPECT_EQ(dlg.texts().first(),
              "Erro ao montar sql da pesquisa. Entre em contato com o Suporte do sistema!");
    EXPECT_EQ(dlg.shown().front().request.title, "Atenção");
    EXPECT_TRUE(dlg.texts().last().startsWith("O seguinte erro ocorreu:\r"));
}

TEST_F(Pesquisas, FonteSTNDaEntidadeComValidacao) {
    // The validator is static, shared by all forms of the class, so the test starts by clearing
    // it. A form created without one shows the check box disabled and explains why in its tooltip.
    TFrmFonteSTN::DefineValidacao({});
    {
        TFrmFonteSTN f;
        EXPECT_FALSE(f.chkValidas->isEnabled());
        EXPECT_FALSE(f.chkValidas->toolTip().isEmpty());
        f.Show();
        EXPECT_EQ(coluna(f.gridpesquisa, 0), QStringList({"1.500", "1.540", "1.600"}));
        // The code search matches anywhere in the text: '54' is found inside '1.540' but in
        // neither '1.500' nor '1.600'.
        f.editcodigo->setText("54");
        f.btnprocura->click();
        EXPECT_EQ(coluna(f.gridpesquisa, 0), QStringList({"1.540"}));
        f.BtnOk->click();
        EXPECT_EQ(f.CDSFonteSTN.FieldByName("NOME").AsString(), "TRANSFERENCIAS DO FUNDEB");
    }
    // Rejects only '1.540'. It is set before g is constructed, and g comes up with the check box
    // enabled.
    TFrmFonteSTN::DefineValidacao([](const QString& c) { return c != "1.540"; });
    TFrmFonteSTN g;
    EXPECT_TRUE(g.chkValidas->isEnabled());
    g.Show();
    // Ticking the box is enough to refresh the grid; no search click follows.
    g.chkValidas->setChecked(true);
    EXPECT_EQ(coluna(g.gridpesquisa, 0), QStringList({"1.500", "1.600"}));
    // The index counts the visible rows. With '1.540' hidden, row 1 is '1.600'; in the unfiltered
    // list it would have been '1.540'.
    g.SelecionaLinha(1);
    EXPECT_EQ(g.CDSFonteSTN.FieldByName("FONTE_STN").AsString(), "1.600");
    // TearDown does not touch the validator, so it is removed here to keep it from reaching later
    // tests.
    TFrmFonteSTN::DefineValidacao({});
}

TEST_F(Pesquisas, LocalizaFichaDeDespesa) {
    Tfrmlocalizafichades f;
    f.Show();
    EXPECT_EQ(coluna(f.gridpesquisa, 0), QStringList({"15", "27"}));
    f.editcodigo->setText("27");
    // Both seeded rows share the same PODER, ORGAO and UNIDADE, so the typed number alone narrows
    // the list to one.
    f.btnprocura->click();
    ASSERT_EQ(f.gridpesquisa->model()->rowCount(), 1);
    f.BtnOk->click();
    EXPECT_EQ(f.Query1.FieldByName("ficha").AsInteger(), 27);
}

TEST_F(Pesquisas, PesquisaFonteSTNEscreveNoEdit) {
    QLineEdit edit;
    QLabel nome;
    // Stands in for the user: the call below passes its form to this runner, which shows it, picks
    // the third row and returns the modal result.
    DefineExecutorModal([](TForm& f) {
        // The cast is unchecked, so the form this call opens must remain a TfrmPesquisaGenerica.
        auto& p = static_cast<TfrmPesquisaGenerica&>(f);
        p.Show();
        p.gridpesquisa->setCurrentSourceRow(2);
        p.BtnOk->click();
        return p.ModalResult();
    });
    EXPECT_TRUE(TPesquisa::PESQUISA_FONTE_STN(&edit, &nome));
    EXPECT_EQ(edit.text(), "1.600");
    EXPECT_EQ(nome.text(), "SAUDE D'AGUA");
    // This runner cancels without showing the form. The known text set next makes an unwanted
    // write to the edit visible.
    DefineExecutorModal([](TForm&) { return int(mrCancel); });
    edit.setText("antes");
    EXPECT_FALSE(TPesquisa::PESQUISA_FONTE_STN(&edit, &nome));
    EXPECT_EQ(edit.text(), "antes"); // a cancelled picker changes nothing
}

// The second argument, the caller's name, decides whether any pieces are built. Either known
// caller gets a statement on CONSORCIO, while any other name gets an empty _sqlTabela.
TEST_F(Pesquisas, ConsorcioSoParaOsDoisChamadores) {
    const auto p =
        PecasPesquisaConsorcio(" CONSORCIO.CODIGO NOT IN (SELECT CODIGO FROM X) ",
                               "frmRelacionaConsFichaDesp", "DESORC_CONSORCIO", "CODIGO");
    EXPECT_EQ(p._sqlOrdem, "CONSORCIO.CODIGO");
    EXPECT_TRUE(p._sqlLeftJoin.contains("DESFOR.PK_DESFOR = CONSORCIO.FK_DESFOR"));
    EXPECT_TRUE(p.Monta().sql.contains("CONSORCIO.CONS_SLDCONTRATO AS VALOR"));
    EXPECT_TRUE(PecasPesquisaConsorcio("", "frmRelacionaConsFichaRec", "RECORC_CONSORCIO", "CODIGO")
                    ._sqlTabela.contains("CONSORCIO"));
    EXPECT_TRUE(
        PecasPesquisaConsorcio("", "frmOutro", "DESORC_CONSORCIO", "CODIGO")._sqlTabela.isEmpty());
}
