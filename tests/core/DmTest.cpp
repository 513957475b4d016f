// The main data module on a copy of the template database, in a profile of its own.
#include "core/Dm.h"
#include "core/Commit.h"
#include "core/Conexoes.h"
#include "core/Config.h"
#include "core/ErroBanco.h"
#include "core/Estados.h"
#include "core/Interceptores.h"
#include "core/LogDB.h"
#include "core/Scripts.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FreshDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <thread>

using namespace zalp;
using namespace zalp::core;

namespace {

// Each test runs in a temporary folder with its own ZALP.INI and a private copy of the template
// database, so tables created and rows changed in one test are not seen by another.
class PerfilComBanco : public ::testing::Test {
protected:
    // The year in the INI and the year given to copia must agree, because the data module finds
    // its database from the INI values. base_ ends in a slash since later paths are made by plain
    // concatenation, as in base_ + "ARQ2026".
    void SetUp() override {
        base_ = dir_.path() + "/";
        zalp::TIniFile ini(dir_.file("ZALP.INI"));
        ini.WriteString("ZALP", "Ano", "2026");
        ini.WriteString("ZALP", "Caminho_Base_Dados", base_);
        ini.WriteString("ZALP", "SO_Servidor", "LINUX");
        ini.WriteString("LOGIN", "DB", "1");
        DefinePastaPerfil(dir_.path());
        copia(2026);
    }
    // The profile folder is set through a free function and outlives the fixture object, so it is
    // cleared here before the temporary folder goes away.
    void TearDown() override { DefinePastaPerfil({}); }
    // Puts a database where the program looks for that year: 2025 gives ARQ2025/ZALP2025.FDB under
    // base_. QFile::copy does not overwrite, so a second call for the same year in one test would
    // fail.
    QString copia(int ano) {
        const QString pasta = base_ + "ARQ" + QString::number(ano);
        QDir().mkpath(pasta);
        const QString f = pasta + "/ZALP" + QString::number(ano) + ".FDB";
        // An ASSERT macro can't be used here, because it returns without a value and this function
        // returns a QString.
        EXPECT_TRUE(QFile::copy(test::FreshDatabase::templatePath(), f));
        // QFile::copy carries the source's permissions over, so a read-only template would
        // otherwise give a copy the tests could not write to.
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return f;
    }
    test::TempDir dir_;
    QString base_;
};

} // namespace

// Entity 1 and year 2026 come from the INI of the fixture; the other expected values, such as
// state "SP", come from the demo rows of the template.
TEST_F(PerfilComBanco, StartsOnTheDemoEntityAndReadsItsValues) {
    TDM dm;
    dm.DataModuleCreate();
    TCadCli& c = dm.Cadcli();
    EXPECT_EQ(c.DB(), 1);
    EXPECT_TRUE(c.EstruturaDB());
    EXPECT_EQ(c.Estado(), "SP");
    EXPECT_EQ(c.Exercicio(), "2026");
    EXPECT_EQ(c.Empresa(), "1");
    // The demo budget is being prepared; an empty ORCAMENTO counts as set up.
    EXPECT_EQ(c.Implantado(), c.Valor("ORCAMENTO").toString().isEmpty() ||
                                  c.Valor("ORCAMENTO").toString() == "IMPLANTADO");
    // The update goes straight to the table, so the values held by Cadcli are stale until
    // refreshConnection reads the row again.
    dm.Conexao->ExecSQL("UPDATE CADCLI SET ORCAMENTO = '' WHERE DB = 1");
    c.refreshConnection(1); // reloads the row
    EXPECT_TRUE(c.Implantado());
    // The alias and the joining word are placed by the method, with spaces on both sides, so the
    // result can be appended to a WHERE clause as it stands.
    EXPECT_EQ(c.FiltraDB("D", "AND"), "  AND D.DB = 1 ");
    EXPECT_EQ(dm.ZALP_ANO, 2026);
    EXPECT_TRUE(EstadoSP_AUDESP());
    EXPECT_EQ(SistemaTCE(), "AUDESP");
    EXPECT_EQ(ProjetoTCE(), "AUDESP");
    EXPECT_FALSE(EstadoMG_SICOM());
    EXPECT_TRUE(EntidadePrefeitura());
    EXPECT_FALSE(ClienteCamara());
    EXPECT_TRUE(dm.QrCliente().Active());
    EXPECT_TRUE(dm.QrCliente().FieldByName("ANO").AsString().endsWith("Exercício de  2026"));
    EXPECT_TRUE(dm.QrCliente().FieldByName("END_CGC").AsString().contains("     -     CNPJ:"));
    EXPECT_EQ(dm.Retorna_Entidade("NOME", "1"), c.CLNT1());
    // The same entity asked for "OUTRO" gives an empty string, not an exception.
    EXPECT_EQ(dm.Retorna_Entidade("OUTRO", "1"), "");

    QString motivo;
    // Passing at the minimum and failing one above it ties the template to exactly script
    // NroScriptMinimo. Raising the constant without bringing the template to the same number makes
    // this test fail. The reason for the refusal names the number that was required.
    EXPECT_TRUE(dm.VerificaVersaoBanco(NroScriptMinimo, &motivo));
    EXPECT_FALSE(dm.VerificaVersaoBanco(NroScriptMinimo + 1, &motivo));
    EXPECT_TRUE(motivo.contains(QString::number(NroScriptMinimo + 1)));
    // The session knows the entity.
    EXPECT_EQ(
        dm.Conexao->ExecSQLScalar("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE")
            .toString(),
        "1");
}

// A parameter marked POR_EMPRESA 'S' takes the entity's own value from CONFIG_ZALP_EMPRESA ahead
// of the general one: DESFORBLOQ holds "geral" in one table and "da entidade" in the other, and
// the second is returned. HABIL_FONRO, marked 'N', is read from CONFIG_ZALP alone.
TEST_F(PerfilComBanco, ParametersAndGroupFiltersAreBound) {
    TDM dm;
    dm.DataModuleCreate();
    TFDConnection& c = *dm.Conexao;
    c.ExecSQL("INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR, POR_EMPRESA) VALUES "
              "('CONTAS', 'HABIL_FONRO', 'S', 'N')");
    c.ExecSQL("INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR, POR_EMPRESA) VALUES "
              "('CONTAS/COMPRAS', 'DESFORBLOQ', 'geral', 'S')");
    c.ExecSQL("INSERT INTO CONFIG_ZALP_EMPRESA (MODULO, PARAMETRO, EMPRESA, VALOR) VALUES "
              "('CONTAS/COMPRAS', 'DESFORBLOQ', 1, 'da entidade')");
    EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS", "HABIL_FONRO"), "S");
    EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS/COMPRAS", "DESFORBLOQ"), "da entidade");
    // The quote stays part of the name being looked up. No parameter has that name, so the answer
    // is empty; spliced into the SQL text, the condition would have changed the query instead.
    EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS", "' OR 1=1 --"), "");

    // The rows go in as 3, 1, 7 and the filter must list 1, 3, 7, so its text does not depend on
    // the order of insertion.
    for (int e : {3, 1, 7})
        c.ExecSQL("INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (:PK, 1, 5, :E)",
                  {{"PK", e}, {"E", e}});
    // The prefix is given with its dot and is repeated before each EMPRESA. The parentheses keep
    // the OR terms together when the filter is joined to other conditions with AND.
    EXPECT_EQ(dm.FiltroEmpresasGrupo("D.", "5"), "(D.EMPRESA=1 OR D.EMPRESA=3 OR D.EMPRESA=7)");
    // A group without rows gives empty text, not an empty pair of parentheses, so a caller has to
    // allow for having no condition to add.
    EXPECT_EQ(dm.FiltroEmpresasGrupo("", "9"), "");
    EXPECT_EQ(dm.FiltroEmpresasGrupo("", "5 OR 1=1"), "");
}

// Only 2025 gets a copy, so 2024 and 2023 are the missing years. ScriptedDialogs is created first
// so that the messages are recorded instead of waiting for a user.
TEST_F(PerfilComBanco, PreviousYearFoundAndMissing) {
    ScriptedDialogs dlg;
    TDM dm;
    dm.DataModuleCreate();
    // The copy is made after the data module has started: the older file is looked for when
    // AbreConexaoAnoAnterior is called, not at start-up.
    copia(2025);
    EXPECT_TRUE(dm.AbreConexaoAnoAnterior("2025", "", true));
    EXPECT_TRUE(dm.ConexaoAnt->Connected());
    EXPECT_TRUE(dm.ConexaoAnt->Database().endsWith("ARQ2025/ZALP2025.FDB"));
    EXPECT_TRUE(dlg.texts().isEmpty());

    EXPECT_FALSE(dm.AbreConexaoAnoAnterior("2024", "", true));
    // This one is an ASSERT because texts()[0] below must not be read from an empty list.
    ASSERT_EQ(dlg.texts().size(), 1);
    EXPECT_EQ(dlg.last().title, "Atençao");
    EXPECT_TRUE(dlg.texts()[0].startsWith("Não foi encontrada a Base de Dados do ano Anterior !"));

    // The second argument selects another message: with "2" the title says the year can't be
    // calculated and the text asks for the values to be typed in by hand.
    EXPECT_FALSE(dm.AbreConexaoAnoAnterior("2024", "2", true));
    EXPECT_EQ(dlg.last().title, "Ano não pode ser calculado!");
    EXPECT_TRUE(dlg.texts().last().contains("referente ao Ano 2024"));
    EXPECT_TRUE(dlg.texts().last().contains("DIGITE MANUALMENTE!"));

    EXPECT_FALSE(dm.AbreConexaoAnoAnterior("2023", "", false));
    EXPECT_EQ(dlg.texts().size(), 2); // no message without the flag
}

// Errors raised by the engine itself are used here, so the test also covers the way codes and text
// travel from the connection to ConselhoPara.
TEST_F(PerfilComBanco, AdviceOnRealFirebirdErrors) {
    TDM dm;
    dm.DataModuleCreate();
    TFDConnection& c = *dm.Conexao;
    // Returns the kind of error a statement raises. A statement that succeeds ends in
    // Desconhecido, which matches none of the kinds expected below, so a missing error fails the
    // test too.
    auto tipoDe = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return ConselhoPara(e).tipo;
        }
        return TipoErroBanco::Desconhecido;
    };
    EXPECT_EQ(tipoDe([&] { c.ExecSQL("INSERT INTO CADCLI (DB, EMPRESA) VALUES (1, 1)"); }),
              TipoErroBanco::ChaveDuplicada);
    EXPECT_EQ(tipoDe([&] { c.ExecSQL("SELECT NAO_EXISTE FROM CADCLI"); }),
              TipoErroBanco::ColunaInexistente);
    // One foreign key is broken from both sides: deleting parent 1 while child 1 points to it
    // gives RegistrosDependentes, and adding a child for parent 99, which does not exist, gives
    // ReferenciaInexistente.
    c.ExecSQL("CREATE TABLE T_PAI (ID INTEGER NOT NULL PRIMARY KEY)");
    c.ExecSQL("CREATE TABLE T_FILHO (ID INTEGER NOT NULL PRIMARY KEY, "
              "FK_PAI INTEGER REFERENCES T_PAI (ID))");
    c.ExecSQL("INSERT INTO T_PAI (ID) VALUES (1)");
    c.ExecSQL("INSERT INTO T_FILHO (ID, FK_PAI) VALUES (1, 1)");
    EXPECT_EQ(tipoDe([&] { c.ExecSQL("DELETE FROM T_PAI WHERE ID = 1"); }),
              TipoErroBanco::RegistrosDependentes);
    EXPECT_EQ(tipoDe([&] { c.ExecSQL("INSERT INTO T_FILHO (ID, FK_PAI) VALUES (2, 99)"); }),
              TipoErroBanco::ReferenciaInexistente);

    // A trigger's or procedure's own exception shows its message.
    c.ExecSQL("CREATE EXCEPTION E_TESTE 'erro'");
    try {
        // The text given when the exception is raised replaces the 'erro' stored with E_TESTE, and
        // it is this text that has to reach the advice.
        c.ExecSQL("EXECUTE BLOCK AS BEGIN EXCEPTION E_TESTE 'Saldo da dotação insuficiente'; END");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        const ConselhoBanco cb = ConselhoPara(e);
        EXPECT_EQ(cb.tipo, TipoErroBanco::ExcecaoBanco);
        EXPECT_TRUE(cb.texto.contains("Saldo da dotação insuficiente")) << cb.texto.toStdString();
    }

    // Two connections on one row: the second one's update meets the first one's lock.
    c.StartTransaction();
    // The open transaction keeps this row locked until the Commit below, which is what the second
    // connection has to run into.
    c.ExecSQL("UPDATE CADCLI SET RODAPE = 'A' WHERE DB = 1");
    TipoErroBanco outro = TipoErroBanco::Desconhecido;
    const QString caminho = c.Database();
    std::thread t([&] {
        TFDConnection c2;
        c2.setDatabase(caminho);
        c2.Open();
        // The inner lambda is called at once, so each way out of the try block becomes one value
        // for outro. The failed transaction is rolled back before returning, so that c2 is not
        // left with it open.
        outro = [&] {
            try {
                c2.StartTransaction();
                c2.ExecSQL("UPDATE CADCLI SET RODAPE = 'B' WHERE DB = 1");
                c2.Commit();
            } catch (const std::exception& e) {
                if (c2.InTransaction())
                    c2.Rollback();
                return ConselhoPara(e).tipo;
            }
            return TipoErroBanco::Desconhecido;
        }();
    });
    // Gives the thread time to reach its update while the row is still locked. If the commit came
    // before c2 had started its transaction, the second update would simply succeed and outro
    // would stay Desconhecido.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    c.Commit();
    // outro is written by the thread without a lock, so it may only be read after the join.
    t.join();
    EXPECT_EQ(outro, TipoErroBanco::ConflitoTransacao);

    // If the insert did not fail, no dialog would be recorded and the size check below would catch
    // it.
    ScriptedDialogs dlg;
    try {
        c.ExecSQL("INSERT INTO CADCLI (DB, EMPRESA) VALUES (1, 1)");
    } catch (const std::exception& e) {
        EXPECT_TRUE(TrataErroBanco(e));
    }
    ASSERT_EQ(dlg.texts().size(), 1);
    EXPECT_EQ(dlg.last().title, "Registro duplicado");
}

// The cases share one database file and depend on their order: the first one leaves P1, P2 and P5
// stored, and the later cases insert P1 and P2 again to provoke the duplicate key.
TEST_F(PerfilComBanco, SalvarQueryCommitsOrRollsEverythingBack) {
    // Each case on a connection of its own.
    auto caso = [&](const std::function<void(TDM&, TFDQuery&, TFDQuery&, int)>& corpo) {
        // Builds a fresh data module and two queries on the same table, then hands the case the
        // row count before its own changes, so that expectations can be written as antes plus a
        // number.
        TDM dm;
        dm.DataModuleCreate();
        TFDQuery a, b;
        int i = 0;
        for (TFDQuery* q : {&a, &b}) {
            // The names matter: the error message starts with the name of the query that failed,
            // which the cases below check as "qrB".
            q->setObjectName(i++ == 0 ? "qrA" : "qrB");
            q->setConnection(dm.Conexao);
            q->setSQL("SELECT MODULO, PARAMETRO, VALOR FROM CONFIG_ZALP");
            q->UpdateTableName = "CONFIG_ZALP";
            q->KeyFields = "MODULO;PARAMETRO";
            // With cached updates a Post stays in memory, so nothing reaches the table until
            // SalvarQuery applies it.
            q->setCachedUpdates(true);
            q->Open();
        }
        corpo(dm, a, b, dm.Conexao->ExecSQLScalar("SELECT COUNT(*) FROM CONFIG_ZALP").toInt());
    };
    auto insere = [](TFDQuery& q, const char* m, const char* p) {
        q.Append();
        q.FieldByName("MODULO").setAsString(m);
        q.FieldByName("PARAMETRO").setAsString(p);
        q.FieldByName("VALOR").setAsString("v");
        q.Post();
    };
    auto conta = [](TDM& dm) {
        return dm.Conexao->ExecSQLScalar("SELECT COUNT(*) FROM CONFIG_ZALP").toInt();
    };
    caso([&](TDM& dm, TFDQuery& a, TFDQuery& b, int antes) {
        insere(a, "M", "P1");
        insere(b, "M", "P2");
        EXPECT_TRUE(TZALPCommit::New()->SalvarQuery({&a, &b}, false));
        EXPECT_EQ(conta(dm), antes + 2);
        EXPECT_FALSE(a.UpdatesPending());
        EXPECT_FALSE(b.UpdatesPending());
        EXPECT_FALSE(dm.Conexao->InTransaction());
        insere(a, "M", "P5"); // a second save on the same queries
        EXPECT_TRUE(TZALPCommit::New()->SalvarQuery({&a, &b}, false));
        // Only P5 is added. Had P1 still been pending after the first save, it would have been
        // sent again and met its own key.
        EXPECT_EQ(conta(dm), antes + 3);
    });
    caso([&](TDM& dm, TFDQuery& a, TFDQuery& b, int antes) {
        insere(a, "M", "P4");
        insere(b, "M", "P1"); // duplicate key: the whole save fails
        try {
            TZALPCommit::New()->SalvarQuery({&a, &b}, false);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            // The first failed row's own database message follows.
            EXPECT_TRUE(e.message().startsWith("qrB(1) - ApplyUpdates: Erro: "))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("UNIQUE", Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        EXPECT_EQ(conta(dm), antes);      // P4 of the first query was rolled back too
        EXPECT_FALSE(a.UpdatesPending()); // cancelled in memory
        EXPECT_FALSE(dm.Conexao->InTransaction());
    });
    caso([&](TDM& dm, TFDQuery& a, TFDQuery& b, int antes) {
        insere(a, "M", "P3");
        insere(b, "M", "P2");
        // With true as the second argument a failed save answers false where the cases above and
        // below get a DbError. P2 exists since the first case.
        EXPECT_FALSE(TZALPCommit::New()->SalvarQuery({&a, &b}, true)); // silent
        EXPECT_EQ(conta(dm), antes);
        EXPECT_FALSE(b.UpdatesPending());
    });
    // Every row of the failing query is tried; the first failed row is told and the rows
    // written before and after it are undone with the rest.
    caso([&](TDM& dm, TFDQuery& a, TFDQuery& b, int antes) {
        // P6, P7 and P8 are good rows, P1 and P2 are duplicates. The message must quote P1 and not
        // P2, and the count must return to antes although three rows could have been written.
        insere(a, "M", "P6");
        insere(b, "M", "P7");
        insere(b, "M", "P1"); // duplicate key
        insere(b, "M", "P8");
        insere(b, "M", "P2"); // a later duplicate
        try {
            TZALPCommit::New()->SalvarQuery({&a, &b}, false);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("qrB(1) - ApplyUpdates: Erro: "));
            EXPECT_TRUE(e.message().contains("'P1'")) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("'P2'")) << e.message().toStdString();
        }
        EXPECT_EQ(conta(dm), antes);
        EXPECT_FALSE(b.UpdatesPending());
    });
    // Inside the caller's transaction a failed save leaves nothing of its own behind, and the
    // caller's own work stands.
    caso([&](TDM& dm, TFDQuery& a, TFDQuery& b, int antes) {
        dm.Conexao->StartTransaction();
        dm.Conexao->ExecSQL(
            "INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR) VALUES ('M', 'CHAMADOR', 'v')");
        insere(a, "M", "P9");
        insere(b, "M", "P10");
        insere(b, "M", "P1"); // duplicate key
        // P9 and P10 are undone while CHAMADOR, inserted before the save, survives: after the
        // caller's commit the count is antes + 1.
        EXPECT_FALSE(TZALPCommit::New()->SalvarQuery({&a, &b}, true));
        // The save must neither commit nor roll back a transaction it did not start; without one
        // still open the Commit below would have nothing to end.
        ASSERT_TRUE(dm.Conexao->InTransaction());
        dm.Conexao->Commit();
        EXPECT_EQ(conta(dm), antes + 1);
        // A good save inside it is kept by the caller's commit.
        dm.Conexao->StartTransaction();
        insere(a, "M", "P11");
        // The second query has nothing pending, because the failed save dropped its cached rows.
        // Only P11 is written, which makes antes + 2.
        EXPECT_TRUE(TZALPCommit::New()->SalvarQuery({&a, &b}, false));
        dm.Conexao->Commit();
        EXPECT_EQ(conta(dm), antes + 2);
    });
}

TEST_F(PerfilComBanco, LogSwitchedOffForAScopeOnly) {
    TDM dm;
    dm.DataModuleCreate();
    TFDConnection& c = *dm.Conexao;
    // Session context variables belong to one connection, so the switch must be read through the
    // same connection that set it.
    auto log = [&] {
        return c
            .ExecSQLScalar("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM "
                           "RDB$DATABASE")
            .toString();
    };
    NovoLogDB(&c)->iniciaLog()->logNomeUsuarioZALP(" MARIA ")->logLigado();
    EXPECT_EQ(log(), "S");
    EXPECT_EQ(c.ExecSQLScalar("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_USER') FROM "
                              "RDB$DATABASE")
                  .toString(),
              "MARIA");
    // The exception leaves the scope early on purpose: the destructor of LogDesligado has to bring
    // "S" back during unwinding, not just at a normal end of the block.
    try {
        LogDesligado semLog(c);
        EXPECT_EQ(log(), "N");
        throw std::runtime_error("falha no meio da cópia");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(log(), "S");
    EXPECT_THROW(NovoLogDB(nullptr), std::invalid_argument);
    // ADDLOG hands the audit log's own procedure the text, the action and the entity.
    c.ExecSQL("CREATE TABLE T_LOG (TEXTO VARCHAR(100), ACAO VARCHAR(20), EMPRESA INTEGER)");
    c.ExecSQL("CREATE PROCEDURE LOG_DB_ADD (T BLOB SUB_TYPE TEXT, A VARCHAR(20), TB "
              "VARCHAR(63), E INTEGER) AS BEGIN INSERT INTO T_LOG VALUES (:T, :A, :E); END");
    // The first text is only blanks and writes no row, hence the count of 1. The second is
    // trimmed, and its quote and semicolon arrive as plain text.
    NovoLogDB(&c)
        ->addTextoLog("   ", TAcaoLogDB::MSG, -1)
        ->addTextoLog(" texto ' ; ", TAcaoLogDB::MSG, 7);
    EXPECT_EQ(c.ExecSQLScalar("SELECT COUNT(*) FROM T_LOG").toInt(), 1);
    EXPECT_EQ(
        c.ExecSQLScalar("SELECT TEXTO || '|' || ACAO || '|' || EMPRESA FROM T_LOG").toString(),
        "texto ' ;|MSG|7");
    EXPECT_EQ(NomeAcaoLogDB(TAcaoLogDB::MORVEX), "MORVEX");
    EXPECT_EQ(NomeAcaoLogDB(TAcaoLogDB::INCLUIU), "INCLUIU");
}

// TFDScripts works on a connection of its own. The database path has to be set before
// setParamsConfig, which hands it on.
TEST_F(PerfilComBanco, ScriptsWithSetTermAndTheirErrors) {
    TFDScripts s;
    s.paramsConfig.Server_Port_Database = base_ + "ARQ2026/ZALP2026.FDB";
    s.setParamsConfig();
    EXPECT_TRUE(s.testCnx());
    // SET TERM makes ^ the end mark, so the semicolon inside the procedure body does not cut the
    // statement short; the second SET TERM brings the semicolon back. The COMMIT makes the new
    // table and procedure available to the call that follows.
    s.execScripts("CREATE TABLE T_S (ID INTEGER);\nSET TERM ^ ;\nCREATE PROCEDURE P_S AS BEGIN "
                  "INSERT INTO T_S (ID) VALUES (1); END^\nSET TERM ; ^\nCOMMIT;\n"
                  "EXECUTE PROCEDURE P_S;",
                  7);
    EXPECT_EQ(s.Connection().ExecSQLScalar("SELECT COUNT(*) FROM T_S").toInt(), 1);
    try {
        // The first insert is valid and the second names a missing table. The count staying at 1
        // shows that the valid one is undone as well, and the script number passed in, 8, appears
        // in the message.
        s.execScripts("INSERT INTO T_S (ID) VALUES (2);\nINSERT INTO NAO_HA (X) VALUES (1);", 8);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Erro script 8"));
    }
    EXPECT_EQ(s.Connection().ExecSQLScalar("SELECT COUNT(*) FROM T_S").toInt(), 1);
    const QStringList args = s.ArgumentosBackup("/tmp/x.fbk");
    // Arguments of a running program can be seen in process listings, so the password must not be
    // among them.
    EXPECT_FALSE(args.join(' ').contains(s.paramsConfig.Password));
}

// With :DB unset the query finds the row of the current entity. The value 77 set by the caller is
// kept, and no entity has that number, so no row comes back.
TEST_F(PerfilComBanco, QueryDbParameterFilledOnlyWhenLeftEmpty) {
    TDM dm;
    dm.DataModuleCreate();
    InstalaInterceptores();
    TFDQuery q;
    q.setConnection(dm.Conexao);
    q.setSQL("SELECT CLNT1 FROM CADCLI WHERE DB = :DB");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    q.Close();
    q.ParamByName("DB").setValue(77);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(PerfilComBanco, ConnectionTestsBackupAndEntitySwitch) {
    EXPECT_TRUE(TestaConexaoBase(base_ + "ARQ2026/ZALP2026.FDB"));
    EXPECT_FALSE(TestaConexaoBase(base_ + "ARQ2026/NAO_HA.FDB"));
    // The bare file name is found with type "D" in this profile but not with "DA".
    EXPECT_TRUE(TestaConexaoBaseTipo("ZALP2026.FDB", "D"));
    EXPECT_FALSE(TestaConexaoBaseTipo("ZALP2026.FDB", "DA"));

    TDM dm;
    dm.DataModuleCreate();
    EXPECT_EQ(dm.VERSAO_FIREBIRD(), "FireBird 3.0");
    EXPECT_EQ(MascaraPlanoTCE(), "!9.9.9.9.9.99.99;0;_");
    // Another entity number: the session and the values follow.
    dm.Cadcli().refreshConnection(2);
    EXPECT_EQ(dm.Cadcli().DB(), 2);
    EXPECT_EQ(
        dm.Conexao->ExecSQLScalar("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE")
            .toString(),
        "2");
    dm.Cadcli().refreshConnection(-1); // back to the default
    EXPECT_EQ(dm.Cadcli().DB(), 1);

    dm.Conexao->Close(); // the embedded engine lets one process hold the file
    // The skip comes after the checks above have run; it ends the test here, so only the backup
    // part depends on gbak being installed.
    if (QStandardPaths::findExecutable("gbak").isEmpty())
        GTEST_SKIP() << "no gbak";
    TFDScripts s;
    s.paramsConfig.Server_Port_Database = base_ + "ARQ2026/ZALP2026.FDB";
    s.setParamsConfig();
    QStringList linhas;
    // The callback receives the output line by line, and the check below makes sure the user name
    // is not shown in it.
    EXPECT_TRUE(s.execBackup(base_ + "copia.fbk", false, [&](const QString& l) { linhas << l; }));
    EXPECT_TRUE(QFileInfo(base_ + "copia.fbk").size() > 0);
    EXPECT_FALSE(linhas.isEmpty());
    EXPECT_FALSE(linhas.join("\n").contains(s.paramsConfig.User_Name, Qt::CaseInsensitive));
    // A target folder that does not exist is answered with false, not with an exception.
    EXPECT_FALSE(s.execBackup(base_ + "nao/existe/copia.fbk", false));
}

TEST_F(PerfilComBanco, RevenueCodesWithoutLevelsOfTheCurrentEntityOnly) {
    TDM dm;
    dm.DataModuleCreate();
    TFDConnection& c = *dm.Conexao;
    const int db = dm.Cadcli().DB();
    ASSERT_GE(db, 0);
    EXPECT_FALSE(ExisteReceitaSemNivel()); // the demo codes carry their levels
    // One missing level in one code is enough for the answer to become true.
    c.ExecSQL("UPDATE RECTAB SET N3 = NULL WHERE CODRE = '1112.50.0.1.00.00'");
    EXPECT_TRUE(ExisteReceitaSemNivel());
    // Fills the eight levels of every row. A level of '0' counts as present, only a missing one is
    // reported.
    c.ExecSQL("UPDATE RECTAB SET N1 = '1', N2 = '1', N3 = '0', N4 = '0', N5 = '0', N6 = '0', "
              "N7 = '0', N8 = '0'");
    EXPECT_FALSE(ExisteReceitaSemNivel());
    // Another entity's code without levels does not count.
    const char* insere = "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, NIVEL, TIPO) VALUES "
                         "(-1, :DB, '9999.99.99.99', 'SEM NIVEIS', 1, 'A')";
    // The insert leaves N1 to N8 out. For entity db + 1 the answer stays false, and the same row
    // for db turns it true.
    c.ExecSQL(insere, {{"DB", db + 1}});
    EXPECT_FALSE(ExisteReceitaSemNivel());
    c.ExecSQL(insere, {{"DB", db}});
    EXPECT_TRUE(ExisteReceitaSemNivel());
}
