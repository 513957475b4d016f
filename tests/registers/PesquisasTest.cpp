// Entity pickers and the entity access check on the demo database: the restricted demo user
// ANA (key 2) is granted entity 1 of the two demo entities and may not include entities.
#include "registers/entities/Pesquisas.h"
#include "platform/data/Query.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registers/entities/ValidacaoEntidade.h"
#include "security/BancoConexao.h"
#include "security/Permissao.h"
#include "tests/support/FreshDatabase.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::registers;

namespace {

// Members are declared in dependency order: conn comes from db, and banco wraps the raw
// connection. Destruction runs backwards, so banco goes first and the database last.
class Pesquisas : public ::testing::Test {
protected:
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn = db.connect();
    security::BancoConexao banco{conn.get()};
    ScriptedDialogs dialogos;
    // Replaces the current session, so one test can switch users midway. Every login gets the same
    // codigo and pkSenha, which leaves the login text as the only difference between ANA and
    // MASTER here. cripto throws when called, so no check can quietly receive text from it.
    void entra(const QString& login) {
        security::Sessao s;
        s.login = login;
        s.codigo = "2";
        s.pkSenha = "2";
        s.db = 1;
        s.banco = &banco;
        s.cripto = [](const QString&) -> QString { throw std::runtime_error("sem chave"); };
        security::DefineSessao(s);
    }
};

} // namespace

TEST_F(Pesquisas, EntityPickerListsOnlyTheGrantedEntities) {
    entra("ANA");
    TFrmPesquisaEmpresa ana(conn.get());
    // Watches the model for broken index or row rules while the grid uses it; in Warning mode a
    // violation is logged and does not fail the test.
    QAbstractItemModelTester tester(ana.gridpesquisa->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(ana.Linhas(), 1);
    EXPECT_EQ(ana.Codigo(), "1");
    EXPECT_TRUE(ana.BtnIncluir->isHidden()); // include right "N" for actEntidadesContabeis

    // The session has to change before the next picker is built: over the same connection, MASTER
    // then gets two entities and the include button.
    entra("MASTER");
    TFrmPesquisaEmpresa master(conn.get());
    EXPECT_EQ(master.Linhas(), 2);
    EXPECT_FALSE(master.BtnIncluir->isHidden());
    TFLocalizaEmpGrupo grupos(conn.get());
    EXPECT_EQ(grupos.Linhas(), 1);
    EXPECT_EQ(grupos.Nome(), "CONSOLIDADO DO MUNICÍPIO");
}

TEST_F(Pesquisas, AccessCheckRefusesOtherEntitiesAndAnEmptyBox) {
    entra("ANA");
    QLineEdit edit;
    QLabel nome, aviso;
    QPushButton botao;
    int buscasDoForm = 0;
    QObject::connect(&botao, &QPushButton::clicked, [&] { ++buscasDoForm; });
    auto v = TValidationEntity::New(conn.get());
    int pesquisas = 0;
    QStringList listados;
    // Takes the place of the search window: it records the offered codes and chooses nothing.
    // Clearing listados first means it holds the rows of the latest search only.
    v->ExibePesquisa = [&](TFrmListaPesquisa& p) {
        ++pesquisas;
        listados.clear();
        for (p.Lista().First(); !p.Lista().Eof(); p.Lista().Next())
            listados << p.Codigo();
        return false; // cancelled
    };
    // The controls are handed over before Validar acts on them. A label without a parent starts
    // hidden, so a visible aviso proves that Validar showed it.
    v->EditEntidade(&edit).LabelEntidade(&nome).ButtonEntidade(&botao).LabelAviso(&aviso).Validar();
    EXPECT_FALSE(aviso.isHidden());
    EXPECT_EQ(aviso.text(), "Usuário com restrições de  \"Acesso as Entidades\" ");

    edit.setText("1");
    v->VerificaEntidade();
    EXPECT_EQ(nome.text(), "PREFEITURA MUNICIPAL DE VILA NOVA DO TIETÊ");
    EXPECT_EQ(pesquisas, 0);

    // A refused code takes three steps: the message, one search, and, as that is cancelled, an
    // empty box and name.
    edit.setText("2");
    v->VerificaEntidade();
    EXPECT_EQ(dialogos.last().text.toStdString(),
              ">> ATENÇÃO <<\r\rUsuário não tem acesso à Entidade informada!");
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(listados, QStringList{"1"});
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(nome.text(), "");

    botao.click(); // the form's own search is replaced
    EXPECT_EQ(buscasDoForm, 0);
    EXPECT_EQ(pesquisas, 2);

    // An empty box never prints every entity for a restricted user.
    edit.clear();
    EXPECT_FALSE(v->ConfirmaImpressao());
    edit.setText("1");
    EXPECT_TRUE(v->ConfirmaImpressao());

    // All-rights users keep the form's handlers and print freely.
    entra("MASTER");
    // livre stays empty, the state in which ANA was refused, and MASTER may still print.
    QLineEdit livre;
    QLabel avisoLivre;
    auto m = TValidationEntity::New(conn.get());
    m->EditEntidade(&livre).LabelAviso(&avisoLivre).Validar();
    EXPECT_TRUE(avisoLivre.isHidden());
    EXPECT_TRUE(m->ConfirmaImpressao());
}
