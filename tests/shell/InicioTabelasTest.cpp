// The main window's start-up upkeep on a fresh year base: the revenue table of the INI year,
// the 2019 SP code repair, the budget-message template, the client's logo.
#include "core/Config.h"
#include "platform/data/Query.h"
#include "platform/ui/ScriptedDialogs.h"
#include "security/BancoConexao.h"
#include "security/Permissao.h"
#include "shell/EntryPoints.h"
#include "shell/FrmPrincipal.h"
#include "tests/support/FreshDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::shell;

namespace {

// Runs the upkeep steps against a fresh database and reads the tables back. Members are built in
// this order because the connection comes from db and base wraps the connection; destruction then
// runs the other way round.
class InicioTabelas : public ::testing::Test {
protected:
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn = db.connect();
    security::BancoConexao base{conn.get()};
    ScriptedDialogs dialogos;

    void SetUp() override {
        EntryPoints::instance().clearAll();
        security::Sessao s;
        s.db = 1;
        s.banco = &base;
        security::DefineSessao(s);
    }
    // Undoes the profile folder that the template test sets, which would otherwise point later
    // tests at a deleted temporary directory.
    void TearDown() override {
        EntryPoints::instance().clearAll();
        core::DefinePastaPerfil({});
    }
    // base and conexao lead to the same connection, so statements sent through either one take
    // part in the same transaction.
    AmbientePrincipal ambiente(int ano) {
        AmbientePrincipal a;
        a.base = &base;
        a.conexao = conn.get();
        a.db = 1;
        a.anoIni = ano;
        a.versao = "8.0.0.1";
        return a;
    }
    // Adds one revenue code for an entity. The level is fixed at 5 and the name only matters where
    // a test checks that it survives.
    void rectab(int db, const QString& codre, const QString& nome = "RECEITA") {
        conn->ExecSQL("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL) VALUES (:DB, :C, :N, 5)",
                      {{"DB", db}, {"C", codre}, {"N", nome}});
    }
    // Marks a code as used by the execution. The counter is static and raised before use, so keys
    // start at 101 and do not repeat when several tests or calls insert rows.
    void recdis(int db, const QString& codre) {
        static int pk = 100;
        conn->ExecSQL("INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE) VALUES (:PK, :DB, 1, :C)",
                      {{"PK", ++pk}, {"DB", db}, {"C", codre}});
    }
    // Sorted by code, so a result can be compared with a literal list directly; the entity filter
    // keeps the other entity's rows out.
    QStringList codigos(int db, const QString& prefixo) {
        QStringList l;
        for (const auto& r : base.Abre("SELECT CODRE FROM RECTAB WHERE DB = :DB AND CODRE LIKE "
                                       ":P ORDER BY CODRE",
                                       {{"DB", db}, {"P", prefixo + "%"}}))
            l << r.value("CODRE").toString();
        return l;
    }
};

} // namespace

// Calls the yearly update on its own, without the rest of the start-up, and seeds one code for
// each reason to keep or drop it.
TEST_F(InicioTabelas, Year2012DropsUnusedCodesOfTheEntityAndAddsTheAssignmentCodes) {
    rectab(1, "1990.22.00.01");                  // unused: goes
    rectab(1, "1990.22.00.02");                  // a revenue record uses it
    rectab(1, "1990.23.00.00");                  // an execution record uses it
    rectab(2, "1990.22.00.01");                  // another entity's
    rectab(1, "1360.00.00.00", "JÁ CADASTRADA"); // present: not inserted again
    conn->ExecSQL("INSERT INTO RECORC (DB, FICHA, CODRE) VALUES (1, 901, '1990.22.00.02')");
    recdis(1, "1990.23.00.00");
    QStringList chamadas;
    for (const char* h : {"ATUALIZA_TABELA_RECEITA_PORTARIA_CONJUNTA_2", "INCLUI_MODALIDADE_71_91"})
        EntryPoints::instance().setHook(h, [&chamadas, h](const EntryContext&) {
            chamadas << h;
            return QVariant();
        });
    TFrmPrincipalQtv8 w(ambiente(2012));
    w.AtualizaTabelaReceita(2012);

    EXPECT_EQ(codigos(1, "1990"), (QStringList{"1990.22.00.02", "1990.23.00.00"}));
    EXPECT_EQ(codigos(2, "1990"), QStringList{"1990.22.00.01"});
    // One code was there before and four are inserted, all for entity 1; the next checks show that
    // entity 2 gets none and that the existing name is not overwritten.
    EXPECT_EQ(codigos(1, "136"), (QStringList{"1360.00.00.00", "1361.00.00.00", "1361.01.00.00",
                                              "1361.02.00.00", "1361.03.00.00"}));
    EXPECT_TRUE(codigos(2, "136").isEmpty());
    EXPECT_EQ(base.Valor("SELECT NOMRE FROM RECTAB WHERE DB = 1 AND CODRE = '1360.00.00.00'"),
              "JÁ CADASTRADA");
    const auto l = base.Abre(
        "SELECT NOMRE, NOMREC, NIVEL FROM RECTAB WHERE DB = 1 AND CODRE = '1361.02.00.00'");
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first().value("NOMREC").toString(),
              "Receita de Cessão do Direto de Operacionalização da Folha de Pagamento de "
              "Benefícios");
    // The full name in NOMREC has 84 characters, while NOMRE holds 60 of them, so the short column
    // gets a cut text.
    EXPECT_EQ(l.first().value("NOMRE").toString().size(), 60);
    EXPECT_EQ(l.first().value("NIVEL").toInt(), 5);
    // The entity has no '9500.00.00.00': the table of the joint ordinance is announced and
    // rebuilt, with the application modalities.
    EXPECT_EQ(chamadas, (QStringList{"ATUALIZA_TABELA_RECEITA_PORTARIA_CONJUNTA_2",
                                     "INCLUI_MODALIDADE_71_91"}));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.last().text, "A tabela da receita será atualizada de acordo com a "
                                    "PORTARIA CONJUNTA STN/SOF Nº 2, DE 08 DE AGOSTO DE 2007!");
    // Once the code is there, nothing more is announced.
    rectab(1, "9500.00.00.00");
    dialogos.clear();
    chamadas.clear();
    w.AtualizaTabelaReceita(2012);
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_TRUE(dialogos.shown().empty());
}

// Both entities get the same four codes, so any difference afterwards comes from the entity filter
// and from the single execution record of entity 1.
TEST_F(InicioTabelas, SpRevenueCodesOf2019AreRepairedForTheEntityOnly) {
    for (int e : {1, 2}) {
        rectab(e, "9999.11.22.333");    // 14 characters
        rectab(e, "9999.11.22.333.44"); // 17, its unfolding
        rectab(e, "9999.11");           // shorter, unused
        rectab(e, "9999.12.34.56");     // shorter, an execution record uses it
    }
    recdis(1, "9999.12.34.56");
    TFrmPrincipalQtv8 w(ambiente(2019));
    w.CorrigeCodigosReceitaSP2019();
    // Codes end up 17 characters long. 9999.11.22.333 has 14 and gains ".00", while its old
    // unfolding .44 goes. The used 9999.12.34.56 has its 34 split into 3.4 and gains ".00". The
    // unused 9999.11 is dropped.
    EXPECT_EQ(codigos(1, "9999"), (QStringList{"9999.11.22.333.00", "9999.12.3.4.56.00"}));
    EXPECT_EQ(codigos(2, "9999"),
              (QStringList{"9999.11", "9999.11.22.333", "9999.11.22.333.44", "9999.12.34.56"}));
    // The repair has to close its own transaction, otherwise later work on the shared connection
    // would run inside it.
    EXPECT_FALSE(conn->InTransaction());
    // Nothing left to repair (the other entity keeps its shorter code): a second run changes
    // nothing.
    w.CorrigeCodigosReceitaSP2019();
    EXPECT_EQ(codigos(1, "9999"), (QStringList{"9999.11.22.333.00", "9999.12.3.4.56.00"}));
}

TEST_F(InicioTabelas, BudgetMessageTemplateIsCopiedFromTheReferenceFolderOrReportedMissing) {
    test::TempDir dir;
    QFile ini(dir.file("ZALP.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The INI text sends the data path to the temporary folder, with the trailing slash the
    // setting carries, and the year 2026 leads to the ARQ2026 subfolder.
    ini.write(
        ("[ZALP]\r\nAno=2026\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + dir.path() + "/\r\n")
            .toUtf8());
    ini.close();
    // Set before the window is built, so that the settings are looked up in the temporary folder
    // and not in the real profile.
    core::DefinePastaPerfil(dir.path());
    const QString dados = dir.file("ARQ2026/MENPRO.rvf");
    TFrmPrincipalQtv8 w(ambiente(2026));

    // With neither a template nor a reference file, the result is one message and no file left
    // behind.
    w.VerificaModeloMensagem();
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.last().text,
              "O Arquivo \"MENPRO.RVF\" referente a \"Mensagem e Projeto\" de Zideduzod,\rnão "
              "foi Encontrado!\r\rFaça uma Atualização do Modulo \"Definição das Tabelas\"!");
    EXPECT_EQ(dialogos.last().title, "Atenção");
    EXPECT_FALSE(QFile::exists(dados));

    // The test creates the reference folder but not ARQ2026, so the copy can only succeed if the
    // target folder is made on the way. The names also differ in case, .RVF at the source and .rvf
    // at the target, which counts on case-sensitive file systems.
    QDir().mkpath(dir.file("MORVEX"));
    QFile ref(dir.file("MORVEX/MENPRO.RVF"));
    ASSERT_TRUE(ref.open(QIODevice::WriteOnly));
    ref.write("{\\rtf1 modelo}");
    ref.close();
    dialogos.clear();
    w.VerificaModeloMensagem();
    EXPECT_TRUE(dialogos.shown().empty());
    QFile copia(dados);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), "{\\rtf1 modelo}");
}

TEST_F(InicioTabelas, StartUpOnTheDemoBaseOpensTheClientAndTheEntitysLogo) {
    // A second logo row, for entity 2, gives the filter something to exclude; without it a count
    // of 1 would prove nothing.
    conn->ExecSQL("INSERT INTO LOGO (PK_LOGO, DB, EMPRESA, MOSTRA) VALUES (2, 1, 2, 'N')");
    // Both queries get a connection and a statement but are left closed, since opening them is the
    // start-up's task.
    TFDQuery cliente, logo;
    cliente.setConnection(conn.get());
    cliente.setSQL("SELECT * FROM CADCLI");
    logo.setConnection(conn.get());
    logo.setSQL("select * from LOGO");
    int abriuDePara = 0, carregou = 0;
    EntryPoints::instance().setHook("AbrirCdsDeparaFonte", [&](const EntryContext&) {
        ++abriuDePara;
        return QVariant();
    });
    EntryPoints::instance().setHook("CarregarDeParaFonteRecurso", [&](const EntryContext&) {
        ++carregou;
        return QVariant();
    });
    AmbientePrincipal a = ambiente(2026);
    a.login = a.usuario = "MASTER";
    a.codigo = "1";
    a.qrCliente = &cliente;
    a.cdsLogo = &logo;
    // Answers that no revenue lacks its level, which keeps the register update out of this start.
    a.existeReceitaSemNivel = [] { return false; };
    dialogos.answer(mrOk);
    TFrmPrincipalQtv8 w(a);
    w.FormCreate();
    w.FormShow();
    EXPECT_TRUE(cliente.Active());
    ASSERT_TRUE(logo.Active());
    EXPECT_TRUE(logo.Filtered());
    EXPECT_EQ(logo.RecordCount(), 1);
    EXPECT_EQ(logo.FieldByName("EMPRESA").AsInteger(), 1);
    EXPECT_EQ(abriuDePara, 1);
    EXPECT_EQ(carregou, 0); // filled only in 2022
    // The budget parameters carry the execution control.
    EXPECT_EQ(base.Valor("SELECT EXECUCAO FROM PARAMORC WHERE DB = 1"), "E");
}

TEST_F(InicioTabelas, SpRevenueRepairThatFailsHalfwayLeavesTheTableAsItWas) {
    // Works on the same connection as the fixture but throws at the statement for codes shorter
    // than 17 characters, so whatever the repair changed before that point has to be taken back.
    struct Falha : security::BancoConexao {
        using BancoConexao::BancoConexao;
        int Executa(const QString& sql, const QVariantMap& p) override {
            if (sql.contains("CHAR_LENGTH(A.CODRE) < 17"))
                throw std::runtime_error("falha");
            return BancoConexao::Executa(sql, p);
        }
    } falha{conn.get()};
    rectab(1, "9999.11.22.333");
    rectab(1, "9999.11.22.333.44");
    AmbientePrincipal a = ambiente(2019);
    // Only base is replaced; conexao still names the real connection, on which the transaction
    // runs.
    a.base = &falha;
    TFrmPrincipalQtv8 w(a);
    EXPECT_THROW(w.CorrigeCodigosReceitaSP2019(), std::runtime_error);
    // Both checks are needed: reading on the same connection would also see changes not yet
    // committed, so the old codes together with no open transaction show a completed rollback.
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(codigos(1, "9999"), (QStringList{"9999.11.22.333", "9999.11.22.333.44"}));
}
