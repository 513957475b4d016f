/*
 * Exercises the permission checks against users and grants held in plain lists instead of a real
 * database. Each test opens a session through entra, which ties a user to those lists, and then
 * compares the yes/no answers or the exact SQL text the checks produce. The session is shared
 * state: the checks take no user argument and work on whatever DefineSessao installed last.
 * Whether a user is restricted depends on rows against totals, so one granted entity of three
 * restricts, while three of three or none at all does not.
 */
#include "security/Permissao.h"
#include "security/UserPermission.h"
#include "tests/security/BancoTabela.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace zalp::security;
using zalp::testing::BancoTabela;

namespace {

// Users 2 (ANA, restricted by option rows and to entity 1 of 3) and 3 (BIA, no rows).
class Permissoes : public ::testing::Test {
protected:
    BancoTabela banco;
    // Three entities and four units against one grant of each keep ANA restricted in both kinds.
    // Raising her grants to the totals, or lowering the totals, would lift the restriction and
    // change the expected filters.
    void SetUp() override {
        banco.senhas = {{2, "C2"}, {3, "C3"}};
        banco.empresas = 3;
        banco.unidades = 4;
        // After user, module and option come the stored flags in the order CAD, INC, ALT, EXC. The
        // ORCA_ENT and ORCA_UNI rows carry no flags, because there the row itself is the grant.
        banco.permissoes = {
            {2, "ORCAMENTO", "actOrcamentoReceita", "S", "S", "N", QVariant()},
            {2, "ORCAMENTO", " acTABDespFuncProgFuncao ", "N", "S", "X", "S"},
            {2, "ORCA_ENT", "1", {}, {}, {}, {}},
            {2, "ORCA_UNI", "0102001", {}, {}, {}, {}},
        };
    }
    // Leaves pkSenha unset, so the user's key has to be found through the scrambled code: "2"
    // becomes "C2", which matches the row of key 2 in banco.senhas.
    void entra(const QString& login, const QString& codigo, bool design = false,
               bool modo = false) {
        Sessao s;
        s.login = login;
        s.codigo = codigo;
        s.design = design;
        s.modoDesenvolvedor = modo;
        s.db = 1;
        s.banco = &banco;
        s.cripto = [](const QString& c) { return QStringLiteral("C") + c; };
        DefineSessao(s);
    }
};

} // namespace

// The code is "2" in each case, so a key could be found even for MASTER; an empty key there shows
// that full rights come first. The name is compared with its case, and design needs
// modoDesenvolvedor as well before it gives full rights.
TEST_F(Permissoes, AllRightsUsersPassEveryCheckWithoutReadingTheDatabase) {
    struct Caso {
        QString login;
        bool design, modo, todos;
    } casos[] = {
        {"MASTER", false, false, true},   {"master", false, false, false},
        {"@suporte", false, false, true}, {"ANA", true, false, false},
        {"ANA", true, true, true},        {"ANA", false, true, false},
    };
    for (const Caso& c : casos) {
        entra(c.login, "2", c.design, c.modo);
        // Cleared after the login, so the check for an empty list below covers just the permission
        // calls.
        banco.executadas.clear();
        SCOPED_TRACE(c.login.toStdString() + (c.design ? " design" : "") + (c.modo ? " modo" : ""));
        EXPECT_EQ(UsuarioTodosDireitos(), c.todos);
        EXPECT_EQ(TPermissaoUser::PodeVisualizar("acTABDespFuncProgFuncao"), c.todos);
        EXPECT_EQ(TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "", "AND").isEmpty(),
                  c.todos);
        EXPECT_EQ(TPermissaoUsuarioUtils::getPK_SENHA().isEmpty(), c.todos);
        if (c.todos) {
            EXPECT_TRUE(ExisteUnidadePermitida("99"));
            EXPECT_TRUE(banco.executadas.isEmpty());
        }
    }
}

TEST_F(Permissoes, OptionIsRefusedOnlyByAStoredValueOtherThanS) {
    entra("ANA", "2");
    EXPECT_EQ(TPermissaoUsuarioUtils::getPK_SENHA(), "2");
    struct Caso {
        const char* opcao;
        bool cad, inc, alt, exc;
    } casos[] = {
        {"actOrcamentoReceita", true, true, false, true},      // EXC Null: allowed
        {"acTABDespFuncProgFuncao", false, true, false, true}, // stored with blanks, "X" refuses
        {"actNaoListada", true, true, true, true},             // no row: allowed
        {"", true, true, true, true},
    };
    // Traced for actOrcamentoReceita: the stored S, S, N and Null answer true, true, false and
    // true for view, insert, change and delete.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcao);
        EXPECT_EQ(TPermissaoUser::PodeVisualizar(c.opcao), c.cad);
        EXPECT_EQ(TPermissaoUser::PodeIncluir(c.opcao), c.inc);
        EXPECT_EQ(TPermissaoUser::PodeAlterar(c.opcao), c.alt);
        EXPECT_EQ(TPermissaoUser::PodeExcluir(c.opcao), c.exc);
    }
    // The option name is bound, never spliced into the statement.
    for (const QString& s : banco.executadas)
        EXPECT_FALSE(s.contains("actOrcamentoReceita"));

    // Nobody of the entity has an option row: every option is allowed, for everybody.
    std::erase_if(banco.permissoes, [](auto& r) { return r.modulo == "ORCAMENTO"; });
    // The same option was refused above for its "N". No new session is installed in between, so
    // the answer has to come from the rows as they are now.
    EXPECT_TRUE(TPermissaoUser::PodeVisualizar("acTABDespFuncProgFuncao"));
}

TEST_F(Permissoes, FiltersHaveTheExactTextsAndOnlyDigitsOfTypedCodes) {
    entra("ANA", "2");
    EXPECT_EQ(TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "", "AND"),
              " AND A.EMPRESA IN (  SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = 'ORCA_ENT' "
              "AND P.FK_SENHA = 2 ) ");
    // The typed code goes in unquoted with its leading zeros kept; with an empty code the whole
    // OPCAO condition is left out, as in the text before.
    EXPECT_EQ(TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "0012", "AND"),
              " AND A.EMPRESA IN (  SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = 'ORCA_ENT' "
              "AND P.FK_SENHA = 2 AND P.OPCAO = 0012) ");
    // A typed code cannot carry SQL into the fragment.
    EXPECT_EQ(TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "1 OR 1=1", "AND"),
              " AND A.EMPRESA IN (  SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = 'ORCA_ENT' "
              "AND P.FK_SENHA = 2 AND P.OPCAO = 111) ");
    // A unit code loses its dots and becomes a prefix: "01.02" turns into LIKE '0102%', which
    // covers the granted unit 0102001.
    EXPECT_EQ(TPermissaoUsuarioUtils::FiltraUnidades("D.CODLO", "01.02", "WHERE"),
              " WHERE D.CODLO IN (  SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = 'ORCA_UNI' "
              "AND P.FK_SENHA = 2 AND P.OPCAO LIKE '0102%') ");
    EXPECT_EQ(FiltraUnidadesOrgao("D.CODLO", "01", "AND"),
              " AND  (    SELECT LIST(P.OPCAO,',') FROM PERMISSAO P    WHERE P.OPCAO LIKE '01%'"
              "   AND P.MODULO = 'ORCA_UNI' AND P.FK_SENHA = 2 ) LIKE '%'  || D.CODLO ||  '%'  ");
    // "01.02" is reduced to 0102, the start of the granted 0102001, while no grant starts with 03.
    // A text without digits leaves nothing to narrow by and is accepted.
    EXPECT_TRUE(ExisteUnidadePermitida("01.02"));
    EXPECT_FALSE(ExisteUnidadePermitida("03"));
    EXPECT_TRUE(ExisteUnidadePermitida("sem dígito"));

    // Granted every entity (as many rows as entities): no restriction, as with no rows.
    banco.permissoes.push_back({2, "ORCA_ENT", "2", {}, {}, {}, {}});
    banco.permissoes.push_back({2, "ORCA_ENT", "3", {}, {}, {}, {}});
    EXPECT_EQ(TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "", "AND"), "");

    // BIA has no grant rows at all: no kind is restricted.
    entra("BIA", "3");
    EXPECT_FALSE(TPermissaoUsuarioUtils::PermissaoAtivada("TABUNIDADE"));
    // Without a restriction the typed code still narrows the list, now directly on the column;
    // with no code either, the fragment is empty.
    EXPECT_EQ(FiltraUnidadesOrgao("D.CODLO", "01", "AND"), " AND D.CODLO LIKE '01%' ");
    EXPECT_EQ(FiltraUnidadesOrgao("D.CODLO", "", "AND"), "");
    EXPECT_FALSE(TPermissaoUsuarioUtils::PermissaoAtivada("OUTRA"));
}

TEST_F(Permissoes, UserWithoutScrambledCodeFallsBackToTheHandedOverKeyOnlyWhenItsRowExists) {
    entra("ANA", "9"); // no SENHA row with this code
    EXPECT_EQ(TPermissaoUsuarioUtils::getPK_SENHA(), "");
    // This is a local copy, so each new pkSenha counts only once DefineSessao is called again. Key
    // 2 has a SENHA row and is taken; 77 has none and gives an empty key.
    Sessao s = SessaoAtual();
    s.pkSenha = "2";
    DefineSessao(s);
    EXPECT_EQ(TPermissaoUsuarioUtils::getPK_SENHA(), "2");
    s.pkSenha = "77";
    DefineSessao(s);
    EXPECT_EQ(TPermissaoUsuarioUtils::getPK_SENHA(), "");
    // Without a key the statements still hold an integer and match no row.
    EXPECT_EQ(TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "", "AND"), "");
}

// The flags are read more strictly here than in TPermissaoUser: a Null EXC hides the button,
// although PodeExcluir allows the same option.
TEST_F(Permissoes, UserPermissionRestrictsListsAndSetsButtonsByTheStoredFlags) {
    entra("ANA", "2");
    QPushButton inc, alt, exc;
    // Hidden beforehand, so the check below passes only if Execute shows the button again.
    inc.setVisible(false);
    QString sqlEmpresas;
    TUserPermission::New()
        ->ActionName("actOrcamentoReceita")
        .Insert(&inc)
        .Update(&alt)
        .Delete(&exc)
        .ClientDataSetEmpresa([&](const QString& s) { sqlEmpresas = s; })
        .Execute();
    EXPECT_EQ(sqlEmpresas,
              "SELECT EMPRESA, NOME FROM TABEMPRESA T WHERE EXISTS(SELECT OPCAO FROM PERMISSAO P "
              "             WHERE P.FK_SENHA    = 2                   AND P.MODULO  = 'ORCA_ENT'"
              "                   AND T.EMPRESA = P.OPCAO) ");
    EXPECT_FALSE(inc.isHidden());
    EXPECT_TRUE(alt.isHidden());
    EXPECT_TRUE(exc.isHidden()); // a Null flag hides the control here

    entra("MASTER", "");
    // The first run left the button shown, so it is hidden again to prove that full rights show it
    // even without an ActionName.
    inc.setVisible(false);
    TUserPermission::New()
        ->Insert(&inc)
        .ClientDataSetEmpresa([&](const QString& s) { sqlEmpresas = s; })
        .Execute();
    EXPECT_EQ(sqlEmpresas, "SELECT EMPRESA, NOME FROM TABEMPRESA T");
    EXPECT_FALSE(inc.isHidden());
}

TEST_F(Permissoes, AccountingUnitRightsGiveAnInFilterAndTheNotice) {
    entra("ANA", "2");
    Sessao s = SessaoAtual();
    s.pkSenha = "2";
    DefineSessao(s);
    // Answers the accounting-unit statement with fixed totals, 2 permitted of 4, and a ready
    // quoted list in UND. Having fewer permitted than existing units is what produces both the
    // filter and the notice.
    struct B : BancoTabela {
        QList<Linha> Abre(const QString& sql, const QVariantMap& p) override {
            if (sql.contains("CONTAS_UNI"))
                return {{{"TOT", 4}, {"TOT_PER", 2}, {"UND", "'01', '02'"}}};
            return BancoTabela::Abre(sql, p);
        }
    } b;
    s.banco = &b;
    DefineSessao(s);
    QString aviso, filtro;
    DefineAvisoUnidades([&](const QString& m) { aviso = m; });
    EXPECT_TRUE(TPermissaoUser::PermissaoUnidadeOrc("D.CODLO", filtro, true));
    EXPECT_EQ(filtro, "D.CODLO IN ('01', '02')");
    EXPECT_TRUE(aviso.startsWith("Usuário não possui permissão"));
    // The receiver holds a reference to the local aviso, so it has to be removed before this test
    // returns.
    DefineAvisoUnidades({});
}
