// The plan look-ups (programmes, goals and actions of the PPA) against a fresh database.
#include "common/Conexao.h"
#include "common/Consultas.h"
#include "common/Contexto.h"
#include "common/Erros.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "tests/support/FreshDatabase.h"

#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Fixture for the plan look-ups. They are free functions that receive only filters and a dataset
// to fill, so the connection and the current entity come from the process-wide providers set here.
class Plano : public ::testing::Test {
protected:
    void SetUp() override {
        conn = db.connect();
        // Resolved at call time through the fixture, which is why TearDown must remove the
        // provider before conn is destroyed.
        DefineConexaoPrincipal([this] { return conn.get(); });
        DefineProvedorContextoCliente([] {
            ContextoCliente c;
            c.exercicio = 2024;
            // Selects entity 901. Programme 0099 and its children sit in 902 and must never show
            // up in a result.
            c.db = 901;
            c.existe = true;
            return c;
        });
        // Programme 0010 is in the PPA and the LDO, 0020 in the PPA only, 0030 was included by
        // an alteration law; 0099 belongs to another entity database.
        const char* programas[] = {
            "(1, 901, '0010', 'L1', '0010', 'NV', 'S', 'S')",
            "(2, 901, '0020', 'L1', '0020', 'NV', 'S', 'N')",
            "(3, 901, '0030', 'L2', '0030', 'AL', 'S', 'S')",
            "(4, 902, '0099', 'L1', '0099', 'NV', 'S', 'S')",
        };
        // The rows are constant literals of this test, so joining them to the statement is enough;
        // values that vary go through parameters in acao.
        for (const char* l : programas)
            conn->ExecSQL(QString("INSERT INTO PPA_PROGRAMA (PK_PPA_PROGRAMA, DB, CODPROG, "
                                  "CODLEI, PROGRAMA, TIPO_LANC, PPA, LDO) VALUES ") +
                          l);
    }
    void TearDown() override {
        DefineConexaoPrincipal({});
        DefineProvedorContextoCliente({});
    }
    // Inserts one action whose budget codes are fixed, so the tests can expect constants: PODER
    // '01', ORGAO '02' and UNIDADE '03' give CODLO '010203', ANO2 is 250.5 and META1 is 12. Only
    // ANO1 varies, as a QVariant so that it can also be null.
    void acao(int pk, int db, int codacao, const QString& codprog, const QString& tipoLanc,
              const QVariant& ano1) {
        conn->ExecSQL("INSERT INTO PPA_ACOES (PK_PPA_ACOES, DB, CODACAO, CODPROG, EMPRESA, "
                      "PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV, CATEGORIA, FONGRUPO, "
                      "FONCODIGO, CODCADUNIMEDIDA, ANO1, ANO2, META1, TIPO_LANC) VALUES (:PK, "
                      ":DB, :A, :P, 1, '01', '02', '03', '10', '301', '2001', '3', '1', '110', 7, "
                      ":ANO1, 250.5, 12, :T)",
                      {{"PK", pk},
                       {"DB", db},
                       {"A", codacao},
                       {"P", codprog},
                       {"ANO1", ano1},
                       {"T", tipoLanc}});
    }
    // Collects one field over the whole dataset in its current order. It moves the cursor, and
    // then rewinds it, so callers can read the first record straight after the call.
    QStringList codigos(TClientDataSet& cds, const char* campo) {
        QStringList r;
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName(campo).AsString();
        cds.First();
        return r;
    }

    // Must precede conn, so that the connection is destroyed before the database it uses.
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn;
};

} // namespace

// Of five actions only two qualify: the action and its programme must both belong to the initial
// plan and to entity 901. Actions 3, 4 and 5 each break one of these conditions.
TEST_F(Plano, AcoesDoPlanoInicialComValoresIniAltFim) {
    // PROJATIV '2001' is the code acao writes, so this row is the source of the TIPO_PROJATIV
    // value '2' checked below.
    conn->ExecSQL("INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME, TIPO) VALUES "
                  "(990001, 901, '2001', 'MANUTENCAO', '2')");
    acao(1, 901, 2, "0020", "NV", 1000.0);
    acao(2, 901, 1, "0010", "NV", QVariant()); // a null plan value reads as 0
    acao(3, 901, 3, "0010", "AL", 5.0);        // included by an alteration law
    acao(4, 901, 4, "0030", "NV", 5.0);        // programme included by an alteration law
    acao(5, 902, 5, "0099", "NV", 5.0);        // another entity database
    TClientDataSet cds;
    RetornaAcoesPPA("", "PPA", "S", cds);
    // Action 2 was inserted first, so the expected order shows that the result is sorted and not
    // left in insertion order.
    EXPECT_EQ(codigos(cds, "CODACAO"), QStringList({"1", "2"}));
    // The look-up fills the dataset without leaving its rows as pending changes, so a caller sees
    // a change count that starts at zero.
    EXPECT_EQ(cds.ChangeCount(), 0);
    // An ASSERT because every read below depends on the cursor standing on action 2.
    ASSERT_TRUE(cds.Locate("CODACAO", 2, {}));
    EXPECT_EQ(cds.FieldByName("CODPROG").AsString(), "0020");
    EXPECT_EQ(cds.FieldByName("CODLO").AsString(), "010203");
    EXPECT_EQ(cds.FieldByName("TIPO_PROJATIV").AsString(), "2");
    EXPECT_EQ(cds.FieldByName("CODCADUNIMEDIDA").AsInteger(), 7);
    EXPECT_EQ(cds.FieldByName("FONCODIGO").AsString(), "110");
    // Each plan value appears three times: _INI as enacted, _ALT for alterations and _FIM as the
    // outcome. Without alterations _ALT is 0 and _FIM repeats _INI, here 1000.
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO1_INI").AsFloat(), 1000.0);
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO1_ALT").AsFloat(), 0.0);
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO1_FIM").AsFloat(), 1000.0);
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO2_FIM").AsFloat(), 250.5);
    EXPECT_DOUBLE_EQ(cds.FieldByName("META1_FIM").AsFloat(), 12.0);
    // acao never writes META4, yet the final value reads as 0, so callers can do sums without null
    // checks.
    EXPECT_DOUBLE_EQ(cds.FieldByName("META4_FIM").AsFloat(), 0.0);
    ASSERT_TRUE(cds.Locate("CODACAO", 1, {}));
    // The null ANO1 of this action is turned into a real 0 in the dataset; AsFloat alone could not
    // tell the two apart, hence the IsNull check.
    EXPECT_FALSE(cds.FieldByName("ANO1_INI").IsNull());
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO1_FIM").AsFloat(), 0.0);
}

// The module name picks which programme column is tested and the flag gives the value it must
// hold. With LDO, flag 'n' finds only action 2, whose programme 0020 has LDO = 'N'; with PPA it
// finds nothing, as both programmes have PPA = 'S'. Case does not matter in either argument.
TEST_F(Plano, AcoesFiltradasPeloModuloEPelaMarca) {
    acao(1, 901, 1, "0010", "NV", 1.0); // programme in the PPA and the LDO
    acao(2, 901, 2, "0020", "NV", 1.0); // programme in the PPA only
    struct Caso {
        const char* modulo;
        const char* marca;
        QStringList acoes;
    } casos[] = {
        {"PPA", "S", {"1", "2"}}, {"ldo", "S", {"1"}},
        {"LDO", "", {"1"}}, // an empty flag means "S"
        {"LDO", "n", {"2"}},      {"PPA", "N", {}},
    };
    // One dataset serves all the cases, which also shows that each call replaces the previous rows
    // instead of adding to them.
    TClientDataSet cds;
    for (const Caso& c : casos)
        EXPECT_EQ(codigos(RetornaAcoesPPA("", c.modulo, c.marca, cds), "CODACAO"), c.acoes)
            << c.modulo << "/" << c.marca;
    // Module and flag are checked before use and anything unexpected raises ERotinaErro. The count
    // afterwards confirms that both actions are still in the table.
    EXPECT_THROW(RetornaAcoesPPA("", "PPA; DELETE FROM PPA_ACOES", "S", cds), ERotinaErro);
    EXPECT_THROW(RetornaAcoesPPA("", "PPA", "S' OR '1'='1", cds), ERotinaErro);
    EXPECT_EQ(conn->ExecSQLScalar("SELECT COUNT(*) FROM PPA_ACOES").toInt(), 2);
}

// Goals follow the same rule as actions: the 'AL' row and the one from entity 902 are left out,
// and two of the four remain.
TEST_F(Plano, MetasDoPlanoInicialComUnidadeDeMedida) {
    // Goals store the unit's abbreviation, not its code. Registering only '%' lets one goal
    // resolve to code 3 while the other, in 'UN', has no match.
    conn->ExecSQL("INSERT INTO PPA_CADUNIMEDIDA (PK_PPA_CADUNIMEDIDA, DB, SIGLA, DESCRICAO, "
                  "CODIGO) VALUES (1, 901, '%', 'PERCENTUAL', 3)");
    const char* metas[] = {
        "(1, 901, 2, '0010', 'TAXA DE ALFABETIZACAO', '%', 'NV', 80, 95, 85, 90, NULL, 95)",
        "(2, 901, 1, '0020', 'LEITOS', 'UN', 'NV', 10, 20, 12, 14, 16, 20)",
        "(3, 901, 3, '0010', 'INCLUIDA POR LEI', 'UN', 'AL', 1, 1, 1, 1, 1, 1)",
        "(4, 902, 4, '0099', 'OUTRA ENTIDADE', 'UN', 'NV', 1, 1, 1, 1, 1, 1)",
    };
    for (const char* l : metas)
        conn->ExecSQL(QString("INSERT INTO PPA_METAS (PK_PPA_METAS, DB, CODMETA, CODPROG, "
                              "DESCRICAO, UNIDADE, TIPO_LANC, INDICER, INDICEF, ANO1, ANO2, "
                              "ANO3, ANO4) VALUES ") +
                      l);
    TClientDataSet cds;
    RetornaMetasPPA("", cds);
    EXPECT_EQ(codigos(cds, "CODMETA"), QStringList({"2", "1"})); // by programme, then goal
    EXPECT_EQ(cds.ChangeCount(), 0);
    // codigos rewound the dataset, so this and the following checks read goal 2 of programme 0010.
    EXPECT_EQ(cds.FieldByName("CODCADUNIMEDIDA").AsInteger(), 3);
    EXPECT_EQ(cds.FieldByName("DESCRICAO").AsString(), "TAXA DE ALFABETIZACAO");
    EXPECT_DOUBLE_EQ(cds.FieldByName("INDICER_INI").AsFloat(), 80.0);
    EXPECT_DOUBLE_EQ(cds.FieldByName("INDICEF_FIM").AsFloat(), 95.0);
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO3_INI").AsFloat(), 0.0); // null enacted value
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO4_ALT").AsFloat(), 0.0);
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO4_FIM").AsFloat(), 95.0);
    // Moves to goal 1. A unit without a match stays null and does not become 0 as plan values do,
    // so it cannot be mistaken for a code.
    cds.Next();
    EXPECT_TRUE(cds.FieldByName("CODCADUNIMEDIDA").IsNull()); // "UN" is not registered
}

// Applying the alteration laws up to a date is not available: every plan look-up refuses a
// date in Portuguese instead of answering with the enacted plan, and the empty mask counts as
// no date.
TEST_F(Plano, DataDeAlteracaoRecusada) {
    // An alteration that would change action 1 from 100 if it were applied; the last check relies
    // on it being present.
    conn->ExecSQL("INSERT INTO PPA_ACAOALT (PK_PPA_ACAOALT, DB, CODACAO, CODPROG, CODLEI, "
                  "SITUACAO, ANO1) VALUES (1, 901, 1, '0010', 'L2', 'AL', 50)");
    acao(1, 901, 1, "0010", "NV", 100.0);
    TClientDataSet cds;
    // Caught by hand instead of with EXPECT_THROW because the message itself is compared.
    // ADD_FAILURE reports the case where nothing is thrown.
    try {
        RetornaAcoesPPA("31/12/2024", "PPA", "S", cds);
        ADD_FAILURE() << "a date was accepted";
    } catch (const ERotinaErro& e) {
        EXPECT_EQ(e.mensagem(),
                  "A aplicação das leis de alteração do PPA por data não está disponível.");
    }
    EXPECT_THROW(RetornaMetasPPA("01/01/2025", cds), ERotinaErro);
    EXPECT_THROW(RetornaProgramasPPA("01/01/2025", "PPA", "", cds), ERotinaErro);
    // What an untouched date field holds. It must behave like the empty string and return the
    // enacted plan.
    RetornaAcoesPPA("/  /", "PPA", "S", cds);
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(cds.FieldByName("ANO1_FIM").AsFloat(), 100.0); // the alteration not applied
}
