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
