// The shared routines against a real database: each test on its own copy of the template.
#include "common/Aguarde.h"
#include "common/Chaves.h"
#include "common/Conexao.h"
#include "common/Consultas.h"
#include "common/Contexto.h"
#include "common/Erros.h"
#include "common/Gravacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FreshDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace zalp;

namespace {

// Gives each test its own database and registers the connection and client context that the
// shorter overloads of the routines use. Members are destroyed in reverse order, so conn closes
// before db goes away. The dlg member stands in for message boxes and records what would have been
// shown.
class Banco : public ::testing::Test {
protected:
    void SetUp() override {
        conn = db.connect();
        // Looks conn up at the time of each call instead of storing the pointer.
        DefineConexaoPrincipal([this] { return conn.get(); });
        // The expected values below come from this context: base 901 where a call names none, user
        // MARIA in the log, and 2026 as the year.
        DefineProvedorContextoCliente([] {
            ContextoCliente c;
            c.exercicio = 2026;
            c.estado = "SP";
            c.db = 901;
            c.usuario = "MARIA";
            c.existe = true;
            return c;
        });
    }
    void TearDown() override {
        // Both providers are global and the first one captures this fixture, so they must not
        // outlive it.
        DefineConexaoPrincipal({});
        DefineProvedorContextoCliente({});
    }
    // Reads through the main connection, which would also see its own uncommitted rows. Tests that
    // need proof of a commit open a second connection.
    qint64 conta(const QString& sql) { return conn->ExecSQLScalar(sql).toLongLong(); }
    // Goes straight to the table, past the cached updates, to set up rows that already exist
    // before the code under test runs.
    void insereEmpresa(int pk, int dbNum, int empresa, const QString& nome) {
        conn->ExecSQL("INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) "
                      "VALUES (:PK, :DB, :E, :N)",
                      {{"PK", pk}, {"DB", dbNum}, {"E", empresa}, {"N", nome}});
    }
    // A cached-updates query over the entity register of one database number.
    std::unique_ptr<TFDQuery> empresas(int dbNum) {
        auto q = std::make_unique<TFDQuery>();
        q->setConnection(conn.get());
        q->setSQL("SELECT PK_TABEMPRESA, DB, EMPRESA, NOME FROM TABEMPRESA WHERE DB = :DB "
                  "ORDER BY EMPRESA");
        q->ParamByName("DB").setValue(dbNum);
        // Posted rows stay in the query's change log until they are applied, which lets the tests
        // watch what a failed save leaves behind.
        q->setCachedUpdates(true);
        // Tells the query which column identifies a row when the cached changes are written.
        q->KeyFields = "PK_TABEMPRESA";
        q->Open();
        return q;
    }
    // Only adds to the change log; nothing reaches the database until one of the saving helpers
    // runs.
    void novaEmpresa(TFDQuery& q, int pk, int dbNum, int empresa, const QString& nome) {
        q.Append();
        q.FieldByName("PK_TABEMPRESA").setValue(pk);
        q.FieldByName("DB").setValue(dbNum);
        q.FieldByName("EMPRESA").setValue(empresa);
        q.FieldByName("NOME").setValue(nome);
        q.Post();
    }

    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn;
    ScriptedDialogs dlg;
};

} // namespace

TEST_F(Banco, GeraPKNoBancoReal) {
    const qint64 a = GeraPK("PREREC");
    // Larger than the key from the other overload, so both draw on the same sequence.
    const qint64 b = GeraPK(*conn, "PREREC");
    const qint64 c = GeraPK("DESORC");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_GT(c, 0);
    // A name the generator refuses comes back with the routine's own message.
    try {
        // The quote in the name would end a quoted SQL string, so this also checks that the rest
        // of the text is not run as a statement; the LOG table is counted afterwards.
        GeraPK("O'NOME; DROP TABLE LOG");
        FAIL() << "GeraPK should refuse the name";
    } catch (const ERotinaErro& e) {
        EXPECT_TRUE(e.mensagem().startsWith("Erro ao retornar o Sequence!\rErro: "))
            << e.mensagem().toStdString();
        // Longer than the fixed prefix, so the underlying reason is passed on too.
        EXPECT_GT(e.mensagem().size(), QString("Erro ao retornar o Sequence!\rErro: ").size());
    }
    EXPECT_GT(conta("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LOG'"), 0);
}

TEST_F(Banco, ExecutaSQLDevolveOErro) {
    TFDQuery q;
    q.setConnection(conn.get());
    // Leading blanks and lower case must not hide that this is a SELECT, which leaves the query
    // open with its rows. The UPDATE below leaves it closed.
    EXPECT_TRUE(ExecutaSQL(q, "  select count(*) as N from RDB$DATABASE  "));
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
    insereEmpresa(9001, 901, 5, "A");
    EXPECT_TRUE(ExecutaSQL(q, "UPDATE TABEMPRESA SET NOME = 'B' WHERE PK_TABEMPRESA = 9001"));
    EXPECT_FALSE(q.Active());
    QString erro;
    // The error text comes back through the optional pointer and is shown in a dialog as well.
    EXPECT_FALSE(ExecutaSQL(q, "UPDATE TABELA_QUE_NAO_EXISTE SET X = 1", &erro));
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(erro.isEmpty());
    // Exactly one dialog in the whole test, so the two successful calls stayed silent.
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_TRUE(dlg.texts().first().startsWith("Erro: \r\r"));
    EXPECT_EQ(dlg.last().type, mtInformation);
}

TEST_F(Banco, GravaComTransacaoConfirma) {
    auto q = empresas(901);
    novaEmpresa(*q, 9001, 901, 1, "PREFEITURA");
    novaEmpresa(*q, 9002, 901, 2, "CAMARA");
    EXPECT_TRUE(GravaComTransacao(*conn, *q));
    // The helper opens and ends its own transaction; the caller must not be left inside one,
    // whatever the outcome.
    EXPECT_FALSE(conn->InTransaction());
    // After a successful save the change log is empty, so saving again would not send the rows
    // twice.
    EXPECT_EQ(q->ChangeCount(), 0);
    auto outra = db.connect(); // another connection sees the committed rows
    EXPECT_EQ(outra->ExecSQLScalar("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 901").toInt(), 2);
}

TEST_F(Banco, GravaComTransacaoDesfazQuandoUmaLinhaERecusada) {
    insereEmpresa(9001, 901, 1, "PREFEITURA");
    auto q = empresas(901);
    // Valid by itself, yet it must disappear with the refused row: only the entity inserted
    // beforehand is counted.
    novaEmpresa(*q, 9002, 901, 2, "CAMARA");
    novaEmpresa(*q, 9003, 901, 1, "DUPLICADA"); // same DB and EMPRESA: refused
    EXPECT_FALSE(GravaComTransacao(*conn, *q));
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 901"), 1);
    // Both rows stay pending, so the user can correct the bad one and save again.
    EXPECT_EQ(q->ChangeCount(), 2); // nothing was lost from the change log
}

TEST_F(Banco, GravaComTransacaoErroMostraERepassa) {
    auto q = empresas(901);
    // The row is left unposted below, so the helper has to post it and runs into this exception.
    q->BeforePost = [](TDataSet&) { throw std::runtime_error("campo obrigatório"); };
    q->Append();
    q->FieldByName("PK_TABEMPRESA").setValue(9001);
    // Unlike a refused row, which returns false, an exception is shown to the user and then thrown
    // on to the caller, after the transaction has been ended.
    EXPECT_THROW(GravaComTransacao(*conn, *q), std::runtime_error);
    EXPECT_FALSE(conn->InTransaction());
    ASSERT_FALSE(dlg.shown().empty());
    EXPECT_EQ(dlg.texts().last(), "O seguinte erro ocorreu:\rcampo obrigatório");
}

TEST_F(Banco, AplicaAlteracoesPendentes) {
    auto q = empresas(901);
    EXPECT_TRUE(AplicaAlteracoesPendentes(*conn, *q)); // nothing pending: commits, true
    EXPECT_FALSE(conn->InTransaction());
    novaEmpresa(*q, 9001, 901, 1, "PREFEITURA");
    // This row has no Post of its own; it is counted among the two below only because the helper
    // posts it.
    q->Append(); // a pending insert is posted first
    q->FieldByName("PK_TABEMPRESA").setValue(9002);
    q->FieldByName("DB").setValue(901);
    q->FieldByName("EMPRESA").setValue(2);
    EXPECT_TRUE(AplicaAlteracoesPendentes(*conn, *q));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 901"), 2);

    novaEmpresa(*q, 9003, 901, 3, "FUNDO");
    novaEmpresa(*q, 9004, 901, 1, "DUPLICADA");
    // Entity 3 is valid and entity 1 repeats an existing one. Neither is kept, so the table still
    // holds 2 rows and the log still holds 2 changes.
    EXPECT_FALSE(AplicaAlteracoesPendentes(*conn, *q));
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 901"), 2);
    EXPECT_EQ(q->ChangeCount(), 2);
    // The same pending rows are refused again through the other helper, which must not leave a
    // transaction open either.
    EXPECT_FALSE(AplicaAtualizacoes(*conn, *q));
    EXPECT_FALSE(conn->InTransaction());
}

TEST_F(Banco, InsereRegistrosEmLoteUmaTransacao) {
    for (int i = 1; i <= 3; ++i)
        insereEmpresa(9000 + i, 901, i, QString("ENTIDADE %1").arg(i));
    TFDQuery origem;
    origem.setConnection(conn.get());
    // Copies base 901 to base 902 with shifted keys: 9001 becomes 9101, 9002 becomes 9102, and so
    // on. The empty CNPJ column checks that a null arrives as null, not as an empty text.
    origem.setSQL(
        "SELECT PK_TABEMPRESA + 100 AS PK_TABEMPRESA, 902 AS DB, EMPRESA, NOME, "
        "CAST(NULL AS VARCHAR(20)) AS CNPJ FROM TABEMPRESA WHERE DB = 901 ORDER BY EMPRESA");
    origem.Open();
    // Zero means success and -1 means failure, so the result must not be read as a row count or as
    // a boolean.
    EXPECT_EQ(InsereRegistrosEmLote(*conn, origem, 3, "TABEMPRESA"), 0);
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 902 AND CNPJ IS NULL"), 3);
    EXPECT_TRUE(dlg.shown().empty());

    // The first row is new, the second repeats a key: nothing of the batch is kept.
    TFDQuery falha;
    falha.setConnection(conn.get());
    // Entity 1 gets the free key 9501, but entity 2 gets 9102, which the first batch already used.
    // The first insert works and the second fails, so an empty base 903 shows that the whole batch
    // was undone.
    falha.setSQL(
        "SELECT CASE WHEN EMPRESA = 1 THEN PK_TABEMPRESA + 500 ELSE PK_TABEMPRESA + "
        "100 END AS PK_TABEMPRESA, 903 AS DB, EMPRESA, NOME FROM TABEMPRESA WHERE DB = 901 "
        "ORDER BY EMPRESA");
    falha.Open();
    EXPECT_EQ(InsereRegistrosEmLote(*conn, falha, 3, "TABEMPRESA"), -1);
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 903"), 0);
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_TRUE(dlg.texts().first().startsWith("Erro ao tentar salvar o registro!!!\r"));
    // The table name becomes part of the statement, so anything beyond a plain name is turned away
    // with the same -1.
    EXPECT_EQ(InsereRegistrosEmLote(*conn, origem, 3, "TABEMPRESA (X) VALUES (1); --"), -1);
}

TEST_F(Banco, CopiaRegistrosEOrdena) {
    insereEmpresa(9001, 901, 1, "PREFEITURA");
    insereEmpresa(9002, 901, 2, "CAMARA");
    TFDQuery origem;
    // The source is handed over without being opened here, so the copy must work from a closed
    // query.
    origem.setConnection(conn.get());
    origem.setSQL("SELECT PK_TABEMPRESA + 10 AS PK_TABEMPRESA, 904 AS DB, EMPRESA, NOME FROM "
                  "TABEMPRESA WHERE DB = 901");
    auto destino = empresas(904);
    // Only the listed fields are copied, and "db" in lower case must still find the DB column.
    CopiaRegistros(origem, *destino, {"PK_TABEMPRESA", "EMPRESA", "db"});
    ASSERT_EQ(destino->RecordCount(), 2);
    destino->First();
    EXPECT_TRUE(destino->FieldByName("NOME").IsNull()); // not in the list
    // 9001 + 10 gives 9011, whose last two digits are 11.
    EXPECT_EQ(destino->FieldByName("PK_TABEMPRESA").AsInteger() % 100, 11);
    // Sorting again by the same field flips the direction: ascending, then descending, then
    // ascending. The first row is therefore entity 1, 2 and 1 in turn.
    OrdenaDataSetPorCampo(*destino, "EMPRESA");
    destino->First();
    EXPECT_EQ(destino->FieldByName("EMPRESA").AsInteger(), 1);
    OrdenaDataSetPorCampo(*destino, "EMPRESA");
    destino->First();
    EXPECT_EQ(destino->FieldByName("EMPRESA").AsInteger(), 2);
    OrdenaDataSetPorCampo(*destino, "EMPRESA");
    destino->First();
    EXPECT_EQ(destino->FieldByName("EMPRESA").AsInteger(), 1);
}

TEST_F(Banco, GravaLogMovimento) {
    GravaLogMovimento(*conn, "I", "FORNECEDOR", "123");
    TFDQuery q;
    q.setConnection(conn.get());
    // This overload only borrows the query's connection; the same query is given its own SQL right
    // after. The lower-case "e" must be understood as well.
    GravaLogMovimento(q, "e", "LOGO", "7");
    q.setSQL("SELECT USUARIO, ACAO, TIPO, CODIGO, DATA, HORA FROM LOG ORDER BY PK_LOG");
    q.Open();
    // Two rows, one from each overload; ordering by PK_LOG returns them in the order they were
    // written.
    ASSERT_EQ(q.RecordCount(), 2);
    // The user is not an argument of either call; it is taken from the client context.
    EXPECT_EQ(q.FieldByName("USUARIO").AsString(), "MARIA");
    // The stored action ends in a blank, which any comparison with this column has to take into
    // account.
    EXPECT_EQ(q.FieldByName("ACAO").AsString(), "INCLUIU ");
    EXPECT_EQ(q.FieldByName("TIPO").AsString(), "FORNECEDOR");
    EXPECT_EQ(q.FieldByName("CODIGO").AsString(), "123");
    EXPECT_FALSE(q.FieldByName("DATA").IsNull());
    q.Next();
    EXPECT_EQ(q.FieldByName("ACAO").AsString(), "EXCLUIU ");
}

// The look-ups read rows written before them (each test writes first, then reads).
TEST_F(Banco, ProximoCodigoDaEntidade) {
    // The next code is the highest of the base plus one: 7 + 1 = 8 for base 901, with 40 from base
    // 902 ignored, and 41 for base 902.
    insereEmpresa(9001, 901, 5, "A");
    insereEmpresa(9002, 901, 7, "B");
    insereEmpresa(9003, 902, 40, "OUTRA BASE");
    EXPECT_EQ(ProximoCodigo("EMPRESA", "TABEMPRESA"), 8);
    EXPECT_EQ(ProximoCodigo(*conn, "EMPRESA", "TABEMPRESA", 902), 41);
    // A base without rows gives 0, not 1, so the caller has to handle the first code itself.
    EXPECT_EQ(ProximoCodigo(*conn, "EMPRESA", "TABEMPRESA", 903), 0);
    EXPECT_THROW(ProximoCodigo("EMPRESA", "TABEMPRESA; DROP TABLE LOG"), ERotinaErro);
    // A trailing newline is easy to miss, because a pattern ending in "$" would accept it. Table
    // and column names cannot be bound as parameters, so this check is what guards the statement.
    EXPECT_THROW(ProximoCodigo("EMPRESA", "TABEMPRESA\n"), ERotinaErro);
    EXPECT_FALSE(IdentificadorValido("EMPRESA\n"));
    EXPECT_TRUE(IdentificadorValido("PK_RB$1"));
}

TEST_F(Banco, ConsultasDeParametros) {
    conn->ExecSQL("INSERT INTO PARAMORC (PK_PARAMORC, DB, OCA) VALUES (990001, 901, 'S')");
    conn->ExecSQL("INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR) VALUES "
                  "('ANEXOS', 'USA_FILESERVER', 'S')");
    conn->ExecSQL("INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR) VALUES "
                  "('CONTAS', 'APROVA_SOLICWEB', 'S')");
    // Answers for base 901 from the context; base 902 has no parameter row and counts as not using
    // it.
    EXPECT_TRUE(UsaOCA());
    EXPECT_FALSE(UsaOCA(*conn, 902));
    EXPECT_TRUE(UsaFileServer());
    EXPECT_FALSE(AprovaSolicitacaoWeb()); // web requests are not in use
}

TEST_F(Banco, AprovaSolicitacaoWebComAsDuasChaves) {
    // Approval needs both keys: the previous test has only this one and gets false. The second
    // value is a lower-case "s", which counts as yes too.
    conn->ExecSQL("INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR) VALUES "
                  "('CONTAS', 'APROVA_SOLICWEB', 'S')");
    conn->ExecSQL("INSERT INTO CONFIG_ZALP (MODULO, PARAMETRO, VALOR) VALUES "
                  "('CONTAS', 'USA_SOLICWEB', 's')");
    EXPECT_TRUE(AprovaSolicitacaoWeb());
    // Each test has its own database, so the ANEXOS row of the previous test is gone; a missing
    // parameter reads as no.
    EXPECT_FALSE(UsaFileServer());
}

TEST_F(Banco, RetornaPermissao) {
    conn->ExecSQL("INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, CAD, INC, ALT, "
                  "EXC) VALUES (990001, 77, 'ORCAMENTO', 'BtnDespesa', 'S', 'N', 'S', NULL)");
    QString cad, inc, alt, exc;
    RetornaPermissao(77, "ORCAMENTO", "BtnDespesa", cad, inc, alt, exc);
    // The null in EXC reads as "N".
    EXPECT_EQ(cad + inc + alt + exc, "SNSN");
    const Permissoes outra = RetornaPermissao(*conn, 77, "ORCAMENTO", "BtnReceita");
    // The user has permission rows, but none for this option, so everything is refused.
    EXPECT_EQ(outra.cad + outra.inc + outra.alt + outra.exc, "NNNN");
    const Permissoes semLinhas = RetornaPermissao(*conn, 78, "ORCAMENTO", "BtnDespesa");
    // A user without a single permission row is granted everything. Refusal by default starts only
    // with the first row, which matters to any code that inserts or deletes rows here.
    EXPECT_EQ(semLinhas.cad + semLinhas.inc + semLinhas.alt + semLinhas.exc, "SSSS");
}

namespace {
// Creates the table only if this schema lacks it, so the tests run on either kind of template.
void criaPpaCadastro(TFDConnection& c) {
    if (c.ExecSQLScalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                        "'PPA_CADASTRO'")
            .toInt() == 0)
        c.ExecSQL("CREATE TABLE PPA_CADASTRO (PK_PPA_CADASTRO INTEGER, TIPO_LANC VARCHAR(2), "
                  "MODULO VARCHAR(10), ANOINI INTEGER, CODLEI VARCHAR(20))");
}
} // namespace

TEST_F(Banco, DadosPPALDO) {
    criaPpaCadastro(*conn);
    conn->ExecSQL("INSERT INTO PPA_CADASTRO (TIPO_LANC, MODULO, ANOINI, CODLEI) VALUES "
                  "('NV', 'PPA', 2026, 'L1')");
    conn->ExecSQL("INSERT INTO PPA_CADASTRO (TIPO_LANC, MODULO, ANOINI, CODLEI) VALUES "
                  "('NV', 'LDO', 2028, 'L9')");
    // The plan starts in 2026 and the guideline row is for 2028, so the column suffix is 2028 -
    // 2026 + 1 = 3. The year and the law come from the LDO row, not from the PPA row.
    EXPECT_EQ(RetornaDadosPPALDO("CAMPO"), "ANO3");
    EXPECT_EQ(RetornaDadosPPALDO("meta"), "META3");
    EXPECT_EQ(RetornaDadosPPALDO("EXERC"), "2028");
    EXPECT_EQ(RetornaDadosPPALDO("LEI"), "L9");
}

TEST_F(Banco, DadosPPALDOSemPlanoOuForaDosQuatroAnos) {
    criaPpaCadastro(*conn);
    auto outra = db.connect(); // sees the rows written below by the first connection
    // Without a plan the routine answers with the fixed values "0000" and "1900" instead of
    // failing, so callers must not take them for a real column or year.
    EXPECT_EQ(RetornaDadosPPALDO("CAMPO"), "0000"); // no plan row
    EXPECT_EQ(RetornaDadosPPALDO("EXERC"), "1900");
    conn->ExecSQL(
        "INSERT INTO PPA_CADASTRO (TIPO_LANC, MODULO, ANOINI) VALUES ('NV', 'PPA', 2026)");
    conn->ExecSQL(
        "INSERT INTO PPA_CADASTRO (TIPO_LANC, MODULO, ANOINI) VALUES ('NV', 'LDO', 2031)");
    // 2031 would be year 6 of a plan that starts in 2026. Plans have four year columns, so the
    // answer is empty, which differs from the "0000" given when there is no plan.
    EXPECT_EQ(RetornaDadosPPALDO(*outra, "CAMPO"), "");
}

namespace {
// Looks for a table or, when a column is given, for that column in it. Firebird keeps unquoted
// names in upper case, so callers must pass them that way.
bool existe(TFDConnection& c, const QString& tabela, const QString& coluna = {}) {
    if (coluna.isEmpty())
        return c.ExecSQLScalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T",
                               {{"T", tabela}})
                   .toInt() > 0;
    return c.ExecSQLScalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                           ":T AND RDB$FIELD_NAME = :C",
                           {{"T", tabela}, {"C", coluna}})
               .toInt() > 0;
}
// The law columns and plan tables the look-ups read, where this copy of the schema lacks them.
void criaTabelasDeLei(TFDConnection& c) {
    for (const char* col : {"LEI VARCHAR(20)", "DTLEI DATE", "IMPRIME_LEIDATA CHAR(1)"}) {
        // Each entry holds a name and its type, and the name is the part before the first blank:
        // "LEI VARCHAR(20)" gives "LEI".
        const QString nome = QString(col).section(' ', 0, 0);
        if (!existe(c, "PARAMORC", nome))
            c.ExecSQL(QString("ALTER TABLE PARAMORC ADD ") + col);
    }
    if (!existe(c, "CONFIG_PPA"))
        c.ExecSQL("CREATE TABLE CONFIG_PPA (MOSTRAR_LEIDATA_REL CHAR(1))");
    if (!existe(c, "AUTORCAM"))
        c.ExecSQL("CREATE TABLE AUTORCAM (DB INTEGER, TIPOLEI VARCHAR(10), LEI VARCHAR(20), "
                  "DTLEI DATE)");
    if (!existe(c, "PLA_CICLOPPA"))
        c.ExecSQL("CREATE TABLE PLA_CICLOPPA (ANO1 INTEGER, ANO4 INTEGER)");
}
} // namespace

TEST_F(Banco, RetornaLeiDataELeiCicloPPA) {
    criaTabelasDeLei(*conn);
    conn->ExecSQL("INSERT INTO PARAMORC (PK_PARAMORC, DB, OCA, LEI, DTLEI, IMPRIME_LEIDATA) "
                  "VALUES (990001, 901, 'N', '1.234/2025', '2025-12-10', 'S')");
    // Has a law and a date just like base 901; only the print flag differs, so the empty result
    // below is due to the flag.
    conn->ExecSQL("INSERT INTO PARAMORC (PK_PARAMORC, DB, OCA, LEI, DTLEI, IMPRIME_LEIDATA) "
                  "VALUES (990002, 902, 'N', '9/2025', '2025-12-10', 'N')");
    conn->ExecSQL("INSERT INTO CADCLI (DB, MEXER) VALUES (901, '2026')");
    conn->ExecSQL("INSERT INTO CONFIG_PPA (MOSTRAR_LEIDATA_REL) VALUES ('S')");
    conn->ExecSQL("INSERT INTO AUTORCAM (DB, TIPOLEI, LEI, DTLEI) VALUES (901, 'LDO', '77/2025', "
                  "'2025-06-30')");
    conn->ExecSQL("INSERT INTO PLA_CICLOPPA (ANO1, ANO4) VALUES (2026, 2029)");
    // The stored 2025-12-10 is printed day first, as 10/12/2025.
    EXPECT_EQ(RetornaLeiData(), "Lei: 1.234/2025, Data: 10/12/2025");
    EXPECT_EQ(RetornaLeiData(*conn, 902), ""); // IMPRIME_LEIDATA not "S"
    EXPECT_EQ(RetornaLeiCicloPPA("LDO", "S"),
              "Lei LDO: 77/2025, Data da Lei: 30/06/2025 - Ano LDO: 2026");
    // The second argument decides whether the law and its date are included; without them only the
    // year remains.
    EXPECT_EQ(RetornaLeiCicloPPA("LDO", "N"), "Ano LDO: 2026");
    // The law is asked for, but AUTORCAM has only an LDO row, so the text falls back to the cycle
    // from ANO1 to ANO4.
    EXPECT_EQ(RetornaLeiCicloPPA("PPA", "S"), "PPA Ciclo: 2026 á 2029"); // no PPA law
}

TEST_F(Banco, ProgramasDoPPA) {
    if (!existe(*conn, "PPA_PROGRAMA"))
        conn->ExecSQL(
            "CREATE TABLE PPA_PROGRAMA (PK_PPA_PROGRAMA INTEGER, DB INTEGER, CODPROG "
            "VARCHAR(10), CODLEI VARCHAR(20), PROGRAMA VARCHAR(250), JUSTIF BLOB SUB_TYPE "
            "TEXT, TIPO_LANC VARCHAR(2), PPA CHAR(1), LDO CHAR(1), CODLEI_LDO VARCHAR(20))");
    // Rows 1 and 2 belong to the plan and only row 2 also to the LDO. Row 3 (type AL, law L2) and
    // row 4 (base 902) must never appear.
    const char* linhas[] = {
        "(1, 901, '0020', 'L1', '0020', 'NV', 'S', 'N')",
        "(2, 901, '0010', 'L1', '0010', 'NV', 'S', 'S')",
        "(3, 901, '0030', 'L2', '0030', 'AL', 'S', 'S')",
        "(4, 902, '0040', 'L1', '0040', 'NV', 'S', 'S')",
    };
    for (const char* l : linhas)
        conn->ExecSQL(QString("INSERT INTO PPA_PROGRAMA (PK_PPA_PROGRAMA, DB, CODPROG, CODLEI, "
                              "PROGRAMA, TIPO_LANC, PPA, LDO) VALUES ") +
                      l);
    TClientDataSet cds;
    RetornaProgramasPPA("", "PPA", "", cds);
    ASSERT_EQ(cds.RecordCount(), 2);
    // Row 2 was inserted second but comes first, so the result is sorted by program code.
    EXPECT_EQ(cds.FieldByName("CODPROG").AsString(), "0010");
    // The filled rows must not count as user edits, or a later save would try to insert them.
    EXPECT_EQ(cds.ChangeCount(), 0);
    RetornaProgramasPPA("", "ldo", "", cds); // emptied and filled again
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("PROGRAMA").AsString(), "0010");
    // The extra condition narrows the usual selection, leaving only 0020 of the two plan programs.
    RetornaProgramasPPA("", "PPA", "CODPROG <> '0010'", cds);
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("CODPROG").AsString(), "0020");
    // The second argument names a column of the statement, so it is checked as an identifier. The
    // first is refused as well when it holds a date written with slashes.
    EXPECT_THROW(RetornaProgramasPPA("", "PPA; DROP TABLE LOG", "", cds), ERotinaErro);
    EXPECT_THROW(RetornaProgramasPPA("31/12/2026", "PPA", "", cds), ERotinaErro);
}

TEST_F(Banco, CabecalhoELogo) {
    // A picture made in memory, so the test needs no image file. PNG is lossless, which lets the
    // pixel be compared exactly after the round trip through the database.
    QImage vermelho(8, 8, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    vermelho.save(&buf, "PNG");
    insereEmpresa(9001, 901, 3, "FUNDO MUNICIPAL DE SAUDE");
    conn->ExecSQL("UPDATE TABEMPRESA SET ENDERECO = 'RUA A, 1', CNPJ = '11.222.333/0001-81' "
                  "WHERE PK_TABEMPRESA = 9001");
    conn->ExecSQL("INSERT INTO LOGO (PK_LOGO, DB, EMPRESA, LOGO) VALUES (990001, 901, 3, :L)",
                  {{"L", png}});
    QLabel nome, endereco, cnpj;
    // Writes the texts straight into the labels it is given and returns the logo in the result.
    const CabecalhoRelatorio c = CarregaCabecalhoRelatorio(*conn, 3, &nome, &endereco, &cnpj);
    EXPECT_EQ(nome.text(), "FUNDO MUNICIPAL DE SAUDE");
    EXPECT_EQ(endereco.text(), "RUA A, 1");
    EXPECT_EQ(cnpj.text(), "11.222.333/0001-81");
    EXPECT_EQ(c.logo.size(), QSize(8, 8));
    EXPECT_EQ(c.logo.pixelColor(1, 1), QColor(Qt::red));
    // No logo: a blank white 25 x 25 picture.
    const QImage branco = CarregaLogoBitmap(QByteArray());
    EXPECT_EQ(branco.size(), QSize(25, 25));
    EXPECT_EQ(branco.pixelColor(3, 3), QColor(Qt::white));
}

TEST_F(Banco, ConjuntoClienteConfirmaOuDesfaz) {
    insereEmpresa(9001, 901, 1, "PREFEITURA");
    TFDQuery q;
    q.setConnection(conn.get());
    q.setSQL("SELECT PK_TABEMPRESA, DB, EMPRESA, NOME FROM TABEMPRESA WHERE DB = 901");
    q.KeyFields = "PK_TABEMPRESA";
    TDataSetProvider p;
    // The chain runs from query to provider to client set and must be complete before Open.
    // Declared in this order, the client set is destroyed first and the query last.
    p.setDataSet(&q);
    TClientDataSet cds;
    cds.setProvider(&p);
    cds.Open();
    // Posts into the client set only; the rows wait in its change log until a helper applies them.
    auto nova = [&](int pk, int empresa) {
        cds.Append();
        cds.FieldByName("PK_TABEMPRESA").setValue(pk);
        cds.FieldByName("DB").setValue(901);
        cds.FieldByName("EMPRESA").setValue(empresa);
        cds.Post();
    };
    nova(9002, 2);
    EXPECT_TRUE(AplicaAlteracoesPendentes(*conn, cds));
    EXPECT_EQ(cds.ChangeCount(), 0);
    nova(9003, 3);
    nova(9004, 1); // repeats entity 1: refused
    EXPECT_FALSE(AplicaAlteracoesPendentes(*conn, cds));
    EXPECT_FALSE(conn->InTransaction());
    // Row 9003 was fine, but it is rolled back with 9004 and both stay pending.
    EXPECT_EQ(cds.ChangeCount(), 2);
    EXPECT_FALSE(GravaComTransacao(*conn, cds));
    EXPECT_FALSE(conn->InTransaction());
    auto outra = db.connect();
    // Only 9001 and 9002 are stored: neither of the two failed saves left anything behind.
    EXPECT_EQ(outra->ExecSQLScalar("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 901").toInt(), 2);
    // The last row is 9004, the one that repeated entity 1. Its edit is left unposted on purpose.
    cds.Last();
    cds.Edit();
    cds.FieldByName("EMPRESA").setValue(4); // fixed by the user, posted by the helper
    EXPECT_TRUE(GravaComTransacao(*conn, cds));
    // The two stored rows plus the two that were pending make 4, so 9003 survived the earlier
    // failures in the log.
    EXPECT_EQ(outra->ExecSQLScalar("SELECT COUNT(*) FROM TABEMPRESA WHERE DB = 901").toInt(), 4);

    OrdenaDataSetPorCampo(cds, "EMPRESA");
    // On a client set the sort is an index named after the field and its direction, and asking
    // again switches to the other direction.
    EXPECT_EQ(cds.IndexName(), "EMPRESA_index_asc");
    cds.First();
    EXPECT_EQ(cds.FieldByName("EMPRESA").AsInteger(), 1);
    OrdenaDataSetPorCampo(cds, "EMPRESA");
    EXPECT_EQ(cds.IndexName(), "EMPRESA_index_desc");
    cds.First();
    EXPECT_EQ(cds.FieldByName("EMPRESA").AsInteger(), 4);
}

TEST_F(Banco, TWaitComConexaoPropriaNaTarefa) {
    QThread* linha = nullptr;
    // A task that takes a connection gets one of its own, opened for the worker thread, so it
    // never shares the main connection with the window.
    TWait("Gravando...").Start([&linha](TFDConnection& propria) {
        linha = QThread::currentThread();
        propria.StartTransaction();
        propria.ExecSQL("INSERT INTO LOG (USUARIO, ACAO) VALUES ('TAREFA', 'EXECUTOU')");
        propria.Commit();
        // Left open on purpose: what the task does not commit must be dropped when its connection
        // ends.
        propria.StartTransaction();
        propria.ExecSQL("INSERT INTO LOG (USUARIO, ACAO) VALUES ('ESQUECIDA', 'EXECUTOU')");
    }); // the main connection is the model
    EXPECT_NE(linha, QThread::currentThread());
    // A separate connection sees only committed rows, so the count does not depend on the task's
    // own view.
    auto outra = db.connect();
    EXPECT_EQ(outra->ExecSQLScalar("SELECT COUNT(*) FROM LOG WHERE USUARIO = 'TAREFA'").toInt(), 1);
    EXPECT_EQ(outra->ExecSQLScalar("SELECT COUNT(*) FROM LOG WHERE USUARIO = 'ESQUECIDA'").toInt(),
              0); // left uncommitted: rolled back
    // A database error inside the task reaches the caller as DbError, so it can be handled as if
    // the statement had run on the main thread.
    EXPECT_THROW(TWait("x").Start([](TFDConnection& c) { c.ExecSQL("SELECT * FROM NADA"); }),
                 DbError);
}
