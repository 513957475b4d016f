// The permission statements on the demo database: the restricted demo user (ANA, key 2) has
// option rows and is granted entity 1 of the two demo entities.
#include "security/BancoConexao.h"
#include "security/Permissao.h"
#include "security/UserPermission.h"
#include "tests/support/FreshDatabase.h"

#include <gtest/gtest.h>

using namespace zalp::security;

TEST(PermissaoBanco, DemoUsersOnTheYearDatabase) {
    zalp::test::FreshDatabase db;
    auto conn = db.connect();
    BancoConexao banco(conn.get());
    Sessao s;
    s.login = "ANA";
    s.codigo = "2";
    s.pkSenha = "2";
    s.db = 1;
    s.banco = &banco;
    s.cripto = [](const QString&) -> QString { throw std::runtime_error("sem chave"); };
    DefineSessao(s);

    EXPECT_EQ(TPermissaoUsuarioUtils::getPK_SENHA(), "2");
    EXPECT_TRUE(TPermissaoUsuarioUtils::PermissaoAtivada(""));
    EXPECT_TRUE(TPermissaoUsuarioUtils::PermissaoAtivada("TABEMPRESA"));
    EXPECT_TRUE(TPermissaoUser::PodeVisualizar("acTABDespFuncProgFuncao"));
    EXPECT_FALSE(TPermissaoUser::PodeIncluir("acTABDespFuncProgFuncao"));
    EXPECT_TRUE(TPermissaoUser::PodeIncluir("actNaoListada"));

    // The fragment runs inside a caller's statement and keeps only the granted entity.
    const QString f = TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "", "WHERE");
    const auto l = banco.Abre("SELECT A.EMPRESA FROM TABEMPRESA A " + f + " ORDER BY A.EMPRESA");
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first().value("EMPRESA").toInt(), 1);
    QString lista;
    TUserPermission::New()
        ->ClientDataSetEmpresa([&](const QString& sql) { lista = sql; })
        .Execute();
    EXPECT_EQ(banco.Abre(lista).size(), 1);
    EXPECT_FALSE(ExisteUnidadePermitida("99"));

    s.login = "MASTER";
    DefineSessao(s);
    EXPECT_EQ(TPermissaoUsuarioUtils::FiltraEntidades("A.EMPRESA", "", "WHERE"), "");
    TUserPermission::New()
        ->ClientDataSetEmpresa([&](const QString& sql) { lista = sql; })
        .Execute();
    EXPECT_EQ(banco.Abre(lista).size(), 2);
}

// The unit filter of the accounting rights quotes every option it lists: an option holding a
// quote keeps the filter a valid statement piece and matches only itself.
TEST(PermissaoBanco, UnitFilterQuotesEachOption) {
    zalp::test::FreshDatabase db;
    auto conn = db.connect();
    BancoConexao banco(conn.get());
    const auto unidades = banco.Abre("SELECT CODLO FROM TABUNIDADE ORDER BY CODLO");
    ASSERT_GE(unidades.size(), 3);
    const QString codlo = unidades.first().value("CODLO").toString();
    int pk = 100;
    for (const QString& opcao : {codlo, QStringLiteral("01'); DELETE FROM TABUNIDADE; --")})
        banco.Executa("INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, DB) "
                      "VALUES (:PK, 2, 'CONTAS_UNI', :OPCAO, 1)",
                      {{"PK", pk++}, {"OPCAO", opcao}});
    Sessao s;
    s.login = "ANA";
    s.codigo = "2";
    s.pkSenha = "2";
    s.db = 1;
    s.banco = &banco;
    DefineSessao(s);
    QString filtro;
    ASSERT_TRUE(TPermissaoUser::PermissaoUnidadeOrc("T.CODLO", filtro, false));
    const auto l = banco.Abre("SELECT T.CODLO FROM TABUNIDADE T WHERE " + filtro);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first().value("CODLO").toString(), codlo);
    EXPECT_EQ(banco.Abre("SELECT CODLO FROM TABUNIDADE").size(), unidades.size());
}
