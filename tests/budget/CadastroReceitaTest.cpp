// The revenue code register's data module on a copy of the demo database (SP, 2026, 2018
// classification, nine revenue levels, entity 1).
#include "budget/CadastroReceitaDm.h"
#include "budget/FrmReceitaPcasp.h"
#include "core/CadCli.h"
#include "core/Dm.h"
#include "core/Impressao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FreshDatabase.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

using namespace zalp;
using namespace zalp::budget;
using E = zalp::rules::EstadoPCASP;

namespace {

// A fresh database, connection and data module for each test. The order of the members matters:
// each is built from those above it, and dm is destroyed before the cadcli and conn it refers to.
// Messages shown by the module end up in dlg, and the audit kinds it reports in auditoria.
struct Ambiente {
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn = db.connect();
    core::TCadCli cadcli{*conn, 1};
    ScriptedDialogs dlg;
    std::unique_ptr<TDMCadastro> dm;
    std::vector<int> auditoria;
    Ambiente() {
        cadcli.refreshConnection(1);
        dm = std::make_unique<TDMCadastro>(nullptr, *conn, cadcli);
        dm->Log = [this](TDataSet&, int kind) { auditoria.push_back(kind); };
        dm->Abre();
    }
    // The UPDATE goes past cadcli, so Invalida has to follow for the new count to be seen.
    void niveis(int n) {
        conn->ExecSQL("UPDATE CADCLI SET NIVEL_RECEITA = :N WHERE DB = 1", {{"N", n}});
        cadcli.Invalida();
    }
    // Puts the module into the state in which SALVAR accepts an include: CONDICAO set and a row
    // appended. CODRE is left empty on purpose, since SALVAR composes it from the boxes.
    void inclui(const QString& nome = "NOVA RECEITA") {
        dm->CONDICAO = "Incluindo";
        dm->Tpcodreceita = "O";
        dm->CdsRectab->Append();
        dm->CdsRectab->FieldByName("NOMRE").setAsString(nome);
        dm->CdsRectab->FieldByName("NIVEL").setValue(8);
        dm->CdsRectab->FieldByName("TIPO").setAsString("A");
    }
    // Reads the row with its own query, so the tests see what the database holds and not what the
    // data set has in memory. A missing row gives an empty map.
    QVariantMap linha(const QString& codre, int db = 1) {
        TFDQuery q;
        q.setConnection(conn.get());
        q.setSQL("SELECT * FROM RECTAB WHERE CODRE = :C AND DB = :DB");
        q.ParamByName("C").setValue(codre);
        q.ParamByName("DB").setValue(db);
        q.Open();
        QVariantMap m;
        if (!q.IsEmpty())
            for (TField* f : q.Fields())
                m.insert(f->FieldName(), f->Value());
        return m;
    }
    int conta() { return conn->ExecSQLScalar("SELECT COUNT(*) FROM RECTAB WHERE DB = 1").toInt(); }
    // Writes directly to the table, so an open data set does not show the row until Abre runs
    // again. The text in extra goes into a SET clause and can override the defaults, for instance
    // "TIPO = 'A'".
    void insereLinha(const QString& codre, const QString& extra = {}, int db = 1) {
        conn->ExecSQL("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO) VALUES (:DB, :C, "
                      "'LINHA', 5, 'S')",
                      {{"DB", db}, {"C", codre}});
        if (!extra.isEmpty())
            conn->ExecSQL("UPDATE RECTAB SET " + extra + " WHERE CODRE = :C AND DB = :DB",
                          {{"C", codre}, {"DB", db}});
    }
    // Reopens first so that rows added by insereLinha can be found. A failed ASSERT leaves only
    // this helper and the test goes on, but it is still reported as failed.
    void posiciona(const QString& codre) {
        dm->Abre();
        ASSERT_TRUE(dm->CdsRectab->Locate("CODRE", codre)) << codre.toStdString();
    }
};

// One entry per level. The first four are joined and the rest follow after dots, which gives
// 1112.50.1.1.01.02.
const QStringList kCaixas9 = {"1", "1", "1", "2", "50", "1", "1", "01", "02"};

} // namespace

TEST(CadastroReceita, IncludeComposesTheCodeWritesTheLevelColumnsAndTheAudit) {
    Ambiente a;
    a.niveis(9);
    a.inclui();
    ASSERT_TRUE(a.dm->SALVAR(kCaixas9, "")) << a.dlg.texts().join(" | ").toStdString();
    EXPECT_EQ(a.dlg.texts(), QStringList{"Registro salvo com sucesso!"});
    const QVariantMap r = a.linha("1112.50.1.1.01.02");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GT(r["PK_RECTAB"].toLongLong(), 0);
    // Each level column holds the code cut after its level and filled with zeros: N1 keeps only
    // the first 1, N5 keeps 1112.50, and N9 is the whole code. With nine levels, N10 and N11 stay
    // empty.
    EXPECT_EQ(r["N1"].toString(), "1000.00.0.0.00.00");
    EXPECT_EQ(r["N4"].toString(), "1112.00.0.0.00.00");
    EXPECT_EQ(r["N5"].toString(), "1112.50.0.0.00.00");
    EXPECT_EQ(r["N8"].toString(), "1112.50.1.1.01.00");
    EXPECT_EQ(r["N9"].toString(), "1112.50.1.1.01.02");
    EXPECT_TRUE(r["N10"].toString().isEmpty());
    EXPECT_TRUE(r["N11"].toString().isEmpty());
    // One successful save reports exactly one audit entry.
    EXPECT_EQ(a.auditoria, std::vector<int>{ukInsert});
    // the data set is reopened on the new row
    EXPECT_EQ(a.dm->CdsRectab->State(), dsBrowse);
    EXPECT_EQ(a.dm->CdsRectab->FieldByName("CODRE").AsString(), "1112.50.1.1.01.02");
    EXPECT_EQ(a.dm->CdsRectab->ChangeCount(), 0);
}

// The rules object's answer for the state stands over the entity's column; an answer out of
// range, or no rules object, leaves the column and then the classification's usual count.
TEST(CadastroReceita, LevelCountComesFromTheChartRulesFirst) {
    // The rules are global to the process. The destructor resets them even when an ASSERT leaves
    // the test early, so that later tests do not inherit them.
    struct Regras {
        ~Regras() { core::DefineRegrasPlanoContas({}); }
    } limpa;
    struct Caso {
        std::optional<int> regras;
        QVariant coluna;
        int esperado;
    };
    // 9 and 11 are taken from the rules, while 0 and 12 are out of range and fall back to the
    // column. With neither rules nor column the answer is 8.
    const Caso casos[] = {
        {std::nullopt, 10, 10},        {9, 10, 9}, {11, QVariant(), 11}, {0, 10, 10}, {12, 8, 8},
        {std::nullopt, QVariant(), 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.regras.value_or(-1) << " " << c.coluna.toInt());
        // Clears the answer of the previous case, since a case without rules sets none of its own.
        core::DefineRegrasPlanoContas({});
        if (c.regras)
            core::DefineRegrasPlanoContas({{}, [n = *c.regras] { return n; }});
        Ambiente a;
        a.conn->ExecSQL("UPDATE CADCLI SET NIVEL_RECEITA = :N WHERE DB = 1", {{"N", c.coluna}});
        a.cadcli.Invalida();
        EXPECT_EQ(a.dm->QtdeNiveisReceita(), c.esperado);
    }
    // the count reaches the code composed from the boxes and the level columns written on
    // save, also when the entity's column still holds another count
    core::DefineRegrasPlanoContas({{}, [] { return 9; }});
    Ambiente a;
    // The column says 8 and the rules say 9, so a filled N9 can only come from the rules.
    a.niveis(8);
    a.inclui();
    ASSERT_TRUE(a.dm->SALVAR(kCaixas9, "")) << a.dlg.texts().join(" | ").toStdString();
    const QVariantMap r = a.linha("1112.50.1.1.01.02");
    EXPECT_EQ(r["N9"].toString(), "1112.50.1.1.01.02");
    EXPECT_TRUE(r["N10"].toString().isEmpty());
}

TEST(CadastroReceita, EarlierClassificationLeavesTheLevelColumnsAlone) {
    Ambiente a;
    // The hook stands in for the entity's setting, so the same demo database serves both
    // classifications.
    a.dm->UsaClassificacao2018 = [] { return false; };
    a.niveis(7);
    a.inclui();
    // Seven boxes under the earlier classification compose 1113.10.01.02, with two digits in each
    // of the last three levels.
    ASSERT_TRUE(a.dm->SALVAR({"1", "1", "1", "3", "10", "01", "02"}, ""));
    const QVariantMap r = a.linha("1113.10.01.02");
    ASSERT_FALSE(r.isEmpty());
    for (int k = 1; k <= 11; ++k)
        EXPECT_TRUE(r[QString("N%1").arg(k)].isNull()) << k;
}

TEST(CadastroReceita, IncludeRefusals) {
    Ambiente a;
    a.niveis(8); // codes of an entity with eight levels
    const int antes = a.conta();
    // no code: refused, the row stays in insert
    a.inclui();
    // false leaves the row open so that the user can still supply the code; CANCELAR then has to
    // end the insert before the next part.
    EXPECT_FALSE(a.dm->SALVAR({}, ""));
    EXPECT_EQ(a.dlg.texts(), QStringList{"Digite o código da receita !"});
    EXPECT_EQ(a.dm->CdsRectab->State(), dsInsert);
    a.dm->CANCELAR();
    // a code the entity already has: the new row is dropped, the existing one is current
    a.dlg.clear();
    a.insereLinha("1112.50.1.1.01");
    a.dm->Abre();
    a.inclui("DUPLICADA");
    // SALVAR returns true although nothing was saved: the result says that the editing is over, so
    // the message and the state have to be checked as well.
    EXPECT_TRUE(a.dm->SALVAR({"1", "1", "1", "2", "50", "1", "1", "01"}, ""));
    EXPECT_EQ(a.dlg.texts(), QStringList{"Código da Receita já existe !"});
    EXPECT_EQ(a.dm->CdsRectab->State(), dsBrowse);
    EXPECT_EQ(a.dm->CdsRectab->FieldByName("CODRE").AsString(), "1112.50.1.1.01");
    EXPECT_EQ(a.dm->CdsRectab->FieldByName("NOMRE").AsString(), "LINHA");
    // The one extra row is the one insereLinha wrote, not the refused include.
    EXPECT_EQ(a.conta(), antes + 1);
    // the same code in another entity does not count
    a.dlg.clear();
    // The row belongs to entity 2, so the look-up for entity 1 must not find it.
    a.insereLinha("1113.10.1.1.01", {}, 2);
    a.inclui();
    EXPECT_TRUE(a.dm->SALVAR({"1", "1", "1", "3", "10", "1", "1", "01"}, ""));
    EXPECT_EQ(a.dlg.texts(), QStringList{"Registro salvo com sucesso!"});
    EXPECT_FALSE(a.linha("1113.10.1.1.01", 1).isEmpty());
    // no include or alteration under way: nothing written, and said so
    a.dlg.clear();
    // The successful save above ended the include, so this call has nothing to write and must not
    // report success.
    EXPECT_FALSE(a.dm->SALVAR({}, ""));
    ASSERT_EQ(a.dlg.texts().size(), 1);
    EXPECT_TRUE(a.dlg.texts().first().contains("nada foi gravado"));
}

TEST(CadastroReceita, ListsOnlyTheEntitysRows) {
    Ambiente a;
    a.insereLinha("1999.99.1.1.01", {}, 2);
    a.dm->Abre();
    EXPECT_EQ(a.dm->CdsRectab->RecordCount(), a.conta());
    EXPECT_FALSE(a.dm->CdsRectab->Locate("CODRE", "1999.99.1.1.01"));
    // Here the level count is that of the demo entity: the four leading digits are four levels and
    // the five dotted groups make nine.
    EXPECT_EQ(a.dm->CdsRectab->FieldByName("CODRE").EditMask, "0000\\.00\\.0\\.0\\.00\\.00;1;_");
}

TEST(CadastroReceita, AFailedApplyRollsBackAndKeepsTheRow) {
    Ambiente a;
    // The constraint makes the database itself refuse the name, so the failure arises while the
    // row is being written, after the module's own checks have passed.
    a.conn->ExecSQL("ALTER TABLE RECTAB ADD CONSTRAINT CK_RECTAB_TESTE CHECK (NOMRE <> 'FALHA')");
    a.dm->Abre();
    const int antes = a.conta();
    a.inclui("FALHA");
    EXPECT_FALSE(a.dm->SALVAR({"1", "1", "1", "2", "50", "1", "1", "07"}, ""));
    ASSERT_FALSE(a.dlg.texts().isEmpty());
    EXPECT_EQ(a.dlg.texts().last(), "Erro ao tentar salvar o registro!");
    EXPECT_FALSE(a.dlg.texts().contains("Registro salvo com sucesso!"));
    EXPECT_EQ(a.conta(), antes);
    // The typed row survives as a pending change so that the user can correct it and try again,
    // while the transaction must already be closed. CANCELAR is what discards it.
    EXPECT_GT(a.dm->CdsRectab->ChangeCount(), 0);
    EXPECT_FALSE(a.conn->InTransaction());
    a.dm->CANCELAR();
    EXPECT_EQ(a.dm->CdsRectab->ChangeCount(), 0);
}

TEST(CadastroReceita, AlterationSavesAndRefusesASyntheticWithAnalyticChildren) {
    Ambiente a;
    a.niveis(8); // codes of an entity with eight levels
    a.insereLinha("1112.50.1.1.00", "TIPO = 'S'");
    // CODRE_ORIGEM makes this analytic row a child of the synthetic one above, and that is what
    // blocks the change of type below.
    a.insereLinha("1112.50.1.1.01", "TIPO = 'A', CODRE_ORIGEM = '1112.50.1.1.00'");
    a.posiciona("1112.50.1.1.00");
    a.dm->ALTERAR();
    ASSERT_EQ(a.dm->CdsRectab->State(), dsEdit) << a.dlg.texts().join(" | ").toStdString();
    EXPECT_EQ(a.dm->CONDICAO, "Alterando");
    // Codre holds the code the row had when the alteration began, before the boxes can change it.
    EXPECT_EQ(a.dm->Codre, "1112.50.1.1.00");
    a.dm->CdsRectab->FieldByName("TIPO").setAsString("A");
    const QStringList caixas = {"1", "1", "1", "2", "50", "1", "1", "00"};
    // As with a duplicate code, the refusal returns true, ends the editing and leaves the stored
    // TIPO at S.
    EXPECT_TRUE(a.dm->SALVAR(caixas, ""));
    EXPECT_EQ(a.dlg.texts(), QStringList{"Código de receita sintética: 1112.50.1.1.00, não pode "
                                         "ser alterada para analítica porque já existe receita "
                                         "analítica filha!"});
    EXPECT_EQ(a.linha("1112.50.1.1.00")["TIPO"].toString(), "S");
    EXPECT_EQ(a.dm->CdsRectab->State(), dsBrowse);
    // a change of name is saved
    a.dlg.clear();
    a.dm->ALTERAR();
    a.dm->CdsRectab->FieldByName("NOMRE").setAsString("RENOMEADA");
    EXPECT_TRUE(a.dm->SALVAR(caixas, ""));
    EXPECT_EQ(a.dlg.texts(), QStringList{"Registro salvo com sucesso!"});
    EXPECT_EQ(a.linha("1112.50.1.1.00")["NOMRE"].toString(), "RENOMEADA");
    // Only the change of name is audited; the refused change of type before it left no entry.
    EXPECT_EQ(a.auditoria, std::vector<int>{ukModify});
    // a new code that another row already has
    a.dlg.clear();
    a.dm->ALTERAR();
    // The boxes now spell the child's code, so the alteration would produce a duplicate. It is
    // refused and the row keeps its old code.
    EXPECT_TRUE(a.dm->SALVAR({"1", "1", "1", "2", "50", "1", "1", "01"}, ""));
    EXPECT_EQ(a.dlg.texts(), QStringList{"Código da Receita já existe !"});
    EXPECT_FALSE(a.linha("1112.50.1.1.00").isEmpty());
}

TEST(CadastroReceita, AlterationRefusalsByState) {
    struct Caso {
        const char* nome;
        const char* extra;
        std::function<bool(E)> estado;
        QString altnomre;
        QString mensagem; // empty: the alteration begins
    };
    const QString importado = "Este código de receita foi importado pelo sistema, portanto não é "
                              "permitido efetuar a alteração!!!";
    // Builds a predicate that is true for a single state, because the module asks its Estado hook
    // whether a given state applies.
    const auto so = [](E x) { return std::function<bool(E)>([x](E e) { return e == x; }); };
    // An imported row is locked in SP. BA and RR open it only with ALTNOMRE at S, as the two BA
    // cases show, and RS opens it even with N. An invalid row is refused for its own reason.
    const Caso casos[] = {
        {"importado", "IMPORTADO = 'S'", so(E::SP_AUDESP), "N", importado},
        {"BA renomeia", "IMPORTADO = 'S'", so(E::BA_SIGA), "S", ""},
        {"RR renomeia", "IMPORTADO = 'S'", so(E::RR_SAGRES), "S", ""},
        {"BA sem licença", "IMPORTADO = 'S'", so(E::BA_SIGA), "N", importado},
        {"RS importado", "IMPORTADO = 'S'", so(E::RS_SIAPC), "N", ""},
        {"inválido", "VALIDO = 'N'", so(E::SP_AUDESP), "N",
         "Não é permitido alterar um Código de Receita Inválido!!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        a.dm->Estado = c.estado;
        a.dm->ALTNOMRE = c.altnomre;
        a.insereLinha("1112.50.1.1.05", c.extra);
        a.posiciona("1112.50.1.1.05");
        a.dm->ALTERAR();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(a.dlg.texts().isEmpty()) << a.dlg.texts().join(" | ").toStdString();
            EXPECT_EQ(a.dm->CdsRectab->State(), dsEdit);
        } else {
            EXPECT_EQ(a.dlg.texts(), QStringList{c.mensagem});
            EXPECT_EQ(a.dm->CdsRectab->State(), dsBrowse);
            // CONDICAO must stay empty after a refusal, otherwise a later SALVAR would take an
            // alteration to be under way.
            EXPECT_TRUE(a.dm->CONDICAO.isEmpty());
        }
    }
}

TEST(CadastroReceita, StateRSRefusesACodeInUseAndMarksAnAlteredRow) {
    Ambiente a;
    a.niveis(8); // codes of an entity with eight levels
    a.dm->Estado = [](E e) { return e == E::RS_SIAPC; };
    a.insereLinha("1112.50.1.1.05");
    a.insereLinha("1112.50.1.1.06");
    // The RECDIS row uses the first code only, so the second one stays free to be altered in the
    // same state.
    a.conn->ExecSQL("INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE) VALUES (1, 1, 1, "
                    "'1112.50.1.1.05')");
    a.posiciona("1112.50.1.1.05");
    a.dm->ALTERAR();
    EXPECT_EQ(a.dlg.texts(), QStringList{"Este código de receita está relacionado a uma ficha da "
                                         "receita, portanto não é permitido efetuar a "
                                         "alteração!!!"});
    EXPECT_EQ(a.dm->CdsRectab->State(), dsBrowse);
    a.dlg.clear();
    a.posiciona("1112.50.1.1.06");
    a.dm->ALTERAR();
    ASSERT_EQ(a.dm->CdsRectab->State(), dsEdit);
    a.dm->CdsRectab->FieldByName("NOMRE").setAsString("OUTRO NOME");
    EXPECT_TRUE(a.dm->SALVAR({"1", "1", "1", "2", "50", "1", "1", "06"}, ""));
    const QVariantMap r = a.linha("1112.50.1.1.06");
    // The save itself sets this mark; the test changes nothing but the name.
    EXPECT_EQ(r["ALTERADO_TCE"].toString(), "S");
    EXPECT_EQ(r["NOMRE"].toString(), "OUTRO NOME");
}

TEST(CadastroReceita, Delete) {
    Ambiente a;
    a.insereLinha("1112.50.1.1.07", "IMPORTADO = 'S'");
    a.insereLinha("1112.50.1.1.08");
    a.posiciona("1112.50.1.1.07");
    // The imported row is refused before any question is asked, and the result is false.
    EXPECT_FALSE(a.dm->EXCLUIR());
    EXPECT_EQ(a.dlg.texts(), QStringList{"Este código de receita foi importado pelo sistema, "
                                         "portanto não é permitido efetuar a exclusão!!!"});
    a.posiciona("1112.50.1.1.08");
    a.dlg.clear();
    a.dlg.answer(mrNo);
    // Answering No also returns true, so only the table tells whether the row was deleted.
    EXPECT_TRUE(a.dm->EXCLUIR());
    EXPECT_EQ(a.dlg.texts(), QStringList{"Deseja excluir o Registro ?"});
    EXPECT_FALSE(a.linha("1112.50.1.1.08").isEmpty());
    a.dlg.clear();
    a.dlg.answer(mrYes);
    EXPECT_TRUE(a.dm->EXCLUIR());
    EXPECT_EQ(a.dlg.texts(),
              (QStringList{"Deseja excluir o Registro ?", "Registro excluído com sucesso!"}));
    EXPECT_TRUE(a.linha("1112.50.1.1.08").isEmpty());
    EXPECT_EQ(a.auditoria, std::vector<int>{ukDelete});
    // The data set has to lose the row as well, without being reopened by the test.
    EXPECT_EQ(a.dm->CdsRectab->RecordCount(), a.conta());
}

TEST(CadastroReceita, AFailedDeleteKeepsTheRow) {
    Ambiente a;
    a.insereLinha("1112.50.1.1.09");
    // a row the user cannot delete: a receipt record refers to it through a foreign key
    a.conn->ExecSQL("CREATE TABLE RECTAB_FILHA (CODRE VARCHAR(25), DB INTEGER, "
                    "CONSTRAINT FK_FILHA FOREIGN KEY (DB, CODRE) REFERENCES RECTAB (DB, CODRE))");
    a.conn->ExecSQL("INSERT INTO RECTAB_FILHA VALUES ('1112.50.1.1.09', 1)");
    a.posiciona("1112.50.1.1.09");
    a.dlg.answer(mrYes);
    // true again does not mean deleted. The row must be back in the data set with no pending
    // change, or a later save would try the deletion again.
    EXPECT_TRUE(a.dm->EXCLUIR());
    ASSERT_FALSE(a.dlg.texts().isEmpty());
    EXPECT_EQ(a.dlg.texts().last(), "Erro ao tentar excluir o registro!");
    EXPECT_FALSE(a.linha("1112.50.1.1.09").isEmpty());
    EXPECT_TRUE(a.dm->CdsRectab->Locate("CODRE", "1112.50.1.1.09"));
    EXPECT_EQ(a.dm->CdsRectab->ChangeCount(), 0);
}

TEST(CadastroReceita, LevelDetectionFromTheBoxesOrTheTypedCode) {
    Ambiente a;
    a.dm->UsaClassificacao2018 = [] { return false; };
    a.dm->QtdeNiveisReceita = [] { return 7; };
    // Verifica_nivel writes into the current row, so one include stays open for all the cases.
    a.inclui();
    struct Caso {
        QString extra, codigo;
        QStringList caixas;
        int nivel;
    };
    // The level is the position of the last box that is not zero: 1,1,1,2,50,00,00 gives 5. The
    // all-zero case expects 1 because the case before it left 1 there, so the order of the cases
    // matters. With "S" the typed code is used in place of the boxes: 1112.50.01.00 gives 6.
    const Caso casos[] = {
        {"", "", {"1", "1", "1", "2", "50", "00", "00"}, 5},
        {"", "", {"1", "0", "0", "0", "00", "00", "00"}, 1},
        {"", "", {"0", "0", "0", "0", "00", "00", "00"}, 1}, // all zero: kept
        {"S", "1112.50.01.02", {}, 7},
        {"S", "1112.50.01.00", {}, 6},
    };
    for (const Caso& c : casos) {
        a.dm->Verifica_nivel(c.extra, c.codigo, c.caixas);
        EXPECT_EQ(a.dm->CdsRectab->FieldByName("NIVEL").AsInteger(), c.nivel)
            << c.codigo.toStdString() << c.caixas.join(",").toStdString();
    }
    a.dm->CANCELAR();
}

TEST(CadastroReceita, PrintRefusesAnEmptyTable) {
    Ambiente a;
    QString titulo;
    // The hook takes the place of the real listing, so a title that stays empty proves that no
    // listing was requested.
    a.dm->ImprimeListagem = [&](TClientDataSet&, const QString& t) { titulo = t; };
    a.dm->IMPRIMIR();
    EXPECT_EQ(titulo, "Tabela da Receita");
    EXPECT_TRUE(a.dlg.texts().isEmpty());
    a.conn->ExecSQL("DELETE FROM RECORC");
    a.conn->ExecSQL("DELETE FROM RECTAB WHERE DB = 1");
    // Without this the data set would still hold the deleted rows and the listing would go ahead.
    a.dm->Abre();
    titulo.clear();
    a.dm->IMPRIMIR();
    EXPECT_TRUE(titulo.isEmpty());
    EXPECT_EQ(a.dlg.texts(),
              QStringList{"Não foram retornados registros para geração do Relatório!"});
    EXPECT_EQ(a.dlg.last().type, mtWarning);
}

TEST(CadastroReceita, AlterationOpensTheFormsLevelBoxes) {
    struct Caso {
        const char* nome;
        bool c2018;
        int niveis;
        const char* codre;
        const char* origem;
        // The boxes expected to be both shown and enabled, by number.
        std::vector<int> abertas;
    };
    // In the first three cases the open boxes are those after the origin's last level that is not
    // zero: 1112.50.1.1.00 fills seven, so only 8 opens. The last case opens 8 as well as 9,
    // although its origin already has 03 at level 8.
    const Caso casos[] = {
        {"2018, 8 níveis", true, 8, "1112.50.1.1.03", "1112.50.1.1.00", {8}},
        {"2018, 10 níveis", true, 10, "1112.50.1.1.01.02.03", "1112.50.1.1.01.00.00", {9, 10}},
        {"anterior, 8 níveis", false, 8, "1112.50.01.02.03", "1112.00.00.00.00", {5, 6, 7, 8}},
        {"anterior, 9 níveis", false, 9, "1112.50.01.02.03.04", "1112.50.01.02.03.00", {8, 9}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        QWidget form;
        // Plain widgets are enough here, because the module finds its controls by object name.
        for (const char* n : {"PNINCLUIR", "EdtNivel", "cksintetica", "ckanalitica"})
            (new QWidget(&form))->setObjectName(n);
        for (const char* n : {"Edtcodreceita", "Edtreceita"})
            (new QLineEdit(&form))->setObjectName(n);
        for (int k = 1; k <= 11; ++k)
            (new QLineEdit(&form))->setObjectName(QString("N%1").arg(k));
        form.show();
        a.dm->DefineFormulario(&form);
        const bool c2018 = c.c2018;
        const int niveis = c.niveis;
        a.dm->UsaClassificacao2018 = [c2018] { return c2018; };
        a.dm->QtdeNiveisReceita = [niveis] { return niveis; };
        a.insereLinha(c.codre, QString("CODRE_ORIGEM = '%1'").arg(c.origem));
        a.posiciona(c.codre);
        a.dm->ALTERAR();
        ASSERT_EQ(a.dm->CdsRectab->State(), dsEdit);
        std::vector<int> abertas;
        for (int k = 1; k <= 11; ++k) {
            auto* e = form.findChild<QLineEdit*>(QString("N%1").arg(k));
            // The first seven boxes are shown whatever the level count; from the eighth on, a box
            // is shown only if the entity has that level.
            EXPECT_EQ(!e->isHidden(), k <= 7 || k <= c.niveis) << k;
            if (e->isEnabled() && !e->isHidden())
                abertas.push_back(k);
        }
        EXPECT_EQ(abertas, c.abertas);
        // The fifth box gets 50 under both classifications, which shows that the code was split at
        // the right place.
        EXPECT_EQ(form.findChild<QLineEdit*>("N5")->text(), "50");
        EXPECT_TRUE(form.findChild<QWidget*>("Edtcodreceita")->isHidden());
        EXPECT_FALSE(form.findChild<QWidget*>("cksintetica")->isEnabled());
        EXPECT_EQ(a.dm->Tpcodreceita, "O");
        a.dm->CANCELAR();
    }
}

TEST(CadastroReceita, FormAltersANameThroughItsControls) {
    Ambiente a;
    // Has to be inserted before the form is built, since the form has its own data module and
    // loads its rows from the table.
    a.insereLinha("1112.50.1.1.03.00", "TIPO = 'A', NIVEL = 8");
    TFrmReceitaPcasp form(nullptr, *a.conn, a.cadcli);
    form.show();
    QApplication::processEvents();
    // Checks the grid's model during the whole test and aborts at the first inconsistency, for
    // example while the rows are reloaded after the save.
    QAbstractItemModelTester tester(form.GridReceita->SourceModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(form.BtnIncluir->isEnabled());
    ASSERT_TRUE(form.DMCadastro->CdsRectab->Locate("CODRE", "1112.50.1.1.03.00"));
    form.BtnAlterar->click();
    QApplication::processEvents();
    ASSERT_EQ(form.DMCadastro->CdsRectab->State(), dsEdit)
        << a.dlg.texts().join(" | ").toStdString();
    EXPECT_TRUE(form.PNINCLUIR->isVisible());
    EXPECT_EQ(form.Caixas().mid(0, 9),
              (QStringList{"1", "1", "1", "2", "50", "1", "1", "03", "00"}));
    auto* nome = form.findChild<QLineEdit*>("Edtreceita");
    nome->setFocus();
    QApplication::processEvents();
    // Selecting the old name makes the typed text replace it.
    nome->selectAll();
    QTest::keyClicks(nome, "IPTU NOVO");
    // click() does not move the focus, so the name box has to lose it explicitly for the typed
    // text to reach the field before the save.
    form.findChild<QLineEdit*>("EdtNomrec")->setFocus();
    QApplication::processEvents();
    form.BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(a.dlg.texts(), QStringList{"Registro salvo com sucesso!"});
    EXPECT_EQ(a.linha("1112.50.1.1.03.00")["NOMRE"].toString(), "IPTU NOVO");
    EXPECT_FALSE(form.PNINCLUIR->isVisible());
    // The picture is for viewing only; whether it could be saved is not checked.
    const QString dir = qEnvironmentVariable("ZALP_SCREENSHOTS", QDir::currentPath());
    form.grab().save(dir + "/receitapcasp.png");
}

TEST(CadastroReceita, ListingShowsTheEntityAndEveryCode) {
    Ambiente a;
    report::TppDocument doc;
    // Generates the pages in memory where the program would print, and returns true so that the
    // caller takes the report as handled.
    core::DefineImpressaoRelatorio([&](report::TppReport& r, const report::TppPrintOptions&) {
        doc = report::Generate(r);
        return true;
    });
    a.dm->IMPRIMIR();
    // The handler is global and refers to the local doc, so it has to be removed before an ASSERT
    // can leave the test.
    core::DefineImpressaoRelatorio({});
    ASSERT_FALSE(doc.pages.empty());
    const QStringList t = doc.PageTexts(0);
    for (const QString& esperado :
         {QString("LISTAGEM DOS CÓDIGOS DA RECEITA"),
          QString("PREFEITURA MUNICIPAL DE VILA NOVA DO TIETÊ"), QString("Exercício: 2026"),
          QString("Codigo Rec"), QString("Discriminacao"), QString("Nível"),
          QString("1112.50.0.1.00.00"), QString("IPTU - PRINCIPAL")})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString();
    EXPECT_TRUE(a.dlg.texts().isEmpty());
}

TEST(CadastroReceita, ACodeTakenByAnotherStationAfterTheCheckIsRefusedByTheDatabase) {
    Ambiente a;
    a.niveis(8); // codes of an entity with eight levels
    // the other station's row arrives between the look-up and the write
    a.dm->DspCdsRecTab->BeforeApplyUpdates = [&](TDataSetProvider&, TClientDataSet&) {
        a.insereLinha("1112.50.1.1.04");
    };
    a.inclui();
    EXPECT_FALSE(a.dm->SALVAR({"1", "1", "1", "2", "50", "1", "1", "04"}, ""));
    ASSERT_GE(a.dlg.texts().size(), 2);
    EXPECT_EQ(a.dlg.texts().last(), "Erro ao tentar salvar o registro!");
    EXPECT_FALSE(a.dlg.texts().contains("Registro salvo com sucesso!"));
    // No audit entry may remain for a row that was never stored.
    EXPECT_TRUE(a.auditoria.empty());
    EXPECT_FALSE(a.conn->InTransaction());
}
