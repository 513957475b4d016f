/*
 * Drives the main window through its start-up and checks what a given user ends up seeing and
 * starting. A test first prepares the rows, the registry entries and the scripted dialogs, then
 * lets abre build the window and run FormCreate and FormShow, and finally inspects menus, buttons
 * and recorded calls. The order matters because the window reads the client row and permissions
 * while it starts. The entry registry and the verification path are shared beyond one window, so
 * the fixture resets them around each test.
 */
#include "shell/FrmPrincipal.h"
#include "platform/ui/ScriptedDialogs.h"
#include "rules/verification/Verificacao.h"
#include "security/Permissao.h"
#include "shell/EntryPoints.h"
#include "tests/security/BancoTabela.h"

#include "common/FormBase.h"
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::shell;

namespace {

// The year base of the window tests: the client row and the permission tables.
struct BaseJanela : zalp::testing::BancoTabela {
    // Tests overwrite single columns of this row before opening a window: EST selects the state
    // rule and MEXER the year that decides which start-up steps run.
    security::Linha cadcli{{"EST", "SP"},        {"MEXER", "2026"}, {"CLNT1", "PREFEITURA DEMO"},
                           {"PCASP", "S"},       {"CID", "DEMO"},   {"ORCAMENTO", ""},
                           {"PLANO_PADRAO", "N"}};
    QList<security::Linha> Abre(const QString& sql, const QVariantMap& p) override {
        if (sql.startsWith("SELECT * FROM CADCLI"))
            return {cadcli};
        if (sql.contains("SUBSTRING(OPCAO FROM 1 FOR 30)")) {
            QList<security::Linha> l;
            for (const auto& r : permissoes)
                if (r.fkSenha == p.value("FK_SENHA").toInt())
                    l.append({{"OPCAO", r.opcao.left(30)}, {"CAD", r.cad}});
            return l;
        }
        // One row with an empty rights string, so that no position in it can hold an "S" and the
        // Permissoes action stays hidden for an ordinary user.
        if (sql.startsWith("SELECT CODIGO, PERMISSAO FROM SENHA"))
            return {{{"CODIGO", ""}, {"PERMISSAO", ""}}};
        return BancoTabela::Abre(sql, p);
    }
};

class Janela : public ::testing::Test {
protected:
    BaseJanela base;
    ScriptedDialogs dialogos;
    QString arquivoErros;
    // Copied into the environment by abre, so a test has to set it before opening the window.
    std::function<bool()> semNivel;
    void SetUp() override {
        EntryPoints::instance().clearAll();
        base.senhas = {{2, "C2"}};
        // The test name is part of the path, so tests do not meet each other's error file.
        arquivoErros = qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()) +
                       QStringLiteral("/janela_%1/ERAUDESP.TXT")
                           .arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        rules::DefineArquivoVerificacao([this] { return arquivoErros; });
    }
    // Hooks and the path function hold references to locals and to this fixture, which are gone
    // after the test; leaving them registered would let a later test call into dead objects.
    void TearDown() override {
        EntryPoints::instance().clearAll();
        rules::DefineArquivoVerificacao({});
    }
    // Installs a session holding just the scrambling function before the window is built. The key
    // "2" is handed over for whatever user is named, and it is the key under which these tests
    // store their permission rows. The returned window has already been through FormCreate and
    // FormShow.
    std::unique_ptr<TFrmPrincipalQtv8> abre(const QString& usuario, const QString& codigo) {
        AmbientePrincipal a;
        a.base = &base;
        a.login = usuario;
        a.usuario = usuario;
        a.codigo = codigo;
        a.pkSenha = "2";
        a.db = 1;
        a.anoIni = 2026;
        a.versao = "8.0.0.1";
        a.existeReceitaSemNivel = semNivel;
        security::Sessao s;
        s.cripto = [](const QString& c) { return QStringLiteral("C") + c; };
        security::DefineSessao(s);
        auto w = std::make_unique<TFrmPrincipalQtv8>(a);
        w->FormCreate();
        w->FormShow();
        return w;
    }
    // Searches by a part of the caption because the window puts outline numbers in front of the
    // designed text. Gives null when nothing matches.
    static QAction* submenu(QMenu* m, const QString& prefixo) {
        for (QAction* a : m->actions())
            if (a->text().contains(prefixo))
                return a;
        return nullptr;
    }
};

} // namespace

// Each level adds two digits to its parent's number, so the first entry under "01 - Receita"
// becomes 01.01.
TEST_F(Janela, MenuCaptionsAreNumberedByOutline) {
    auto w = abre("MASTER", "1");
    EXPECT_EQ(w->windowTitle(), "Zideduzod (8.0.0.1)");
    QMenuBar* mb = w->MainMenu1();
    const auto topo = mb->actions();
    EXPECT_EQ(topo.at(0)->text(), "01 - Receita   ");
    EXPECT_EQ(topo.at(0)->menu()->actions().at(0)->text(), "01.01 - Tabela da Receita");
    EXPECT_EQ(w->ItemMenu("ndicedeEstacionalidade1")->text(), "01.05 - Índice de Estacionalidade");
    EXPECT_EQ(w->findChild<QAction*>("mi_acTABDespCodLocalPoderOrgao")->text(),
              "02.01.01.01 - Poder ou Orgão");
    EXPECT_EQ(w->findChild<QAction*>("mi_acTABDespFuncProgSubprograma")->text(),
              "02.01.02.04 - Projeto/Atividade");
    // The submenu has no name to look up here, so it is reached as the parent of one of its
    // actions.
    QMenu* natureza = w->findChild<QAction*>("mi_acTABDespNatDespElementoDesp")->parent()
                          ? qobject_cast<QMenu*>(
                                w->findChild<QAction*>("mi_acTABDespNatDespElementoDesp")->parent())
                          : nullptr;
    ASSERT_TRUE(natureza);
    // Separators are not counted: an item after zero-based position 4 would be at least 06 if this
    // one took a number, yet the Anexo III item is 05.
    EXPECT_TRUE(natureza->actions().at(4)->isSeparator());
    EXPECT_EQ(w->findChild<QAction*>("mi_acTABDespNatDespDiscrimAnexo")->text(),
              "02.01.03.05 - Discriminação - Anexo III");
    // The number goes in front of the mnemonic mark and the designed trailing blanks stay; the "?"
    // entry gets no number.
    EXPECT_EQ(w->ItemMenu("Sair1")->text(), "08 - &Sair     ");
    EXPECT_EQ(w->ItemMenu("N13")->text(), "?");
    EXPECT_EQ(w->findChild<QAction*>("mi_actGraficoDespesaFuncao")->text(),
              "05.06.01.01 - Despesa por Função");
    // MASTER keeps the designed visibility, Sair and "?" included.
    EXPECT_TRUE(w->ItemMenu("Sair1")->isVisible());
    EXPECT_TRUE(w->ItemMenu("N13")->isVisible());
    EXPECT_EQ(w->UsuarioRun(), "MASTER");
}

// A single granted command has to make its whole chain of parents visible, while sibling commands,
// submenus, groups and buttons without a granted command disappear.
TEST_F(Janela, UserWithOneGrantedCommandSeesOnlyItsPath) {
    base.permissoes = {{2, "ORCAMENTO", "acTABDespFuncProgFuncao", "S", "S", "S", "S"}};
    auto w = abre("ANA", "2");
    QMenuBar* mb = w->MainMenu1();
    QStringList visiveis;
    for (QAction* a : mb->actions())
        if (a->isVisible())
            visiveis << a->text();
    EXPECT_EQ(visiveis, QStringList{"02 - Despesa   "});
    QAction* funcao = w->findChild<QAction*>("mi_acTABDespFuncProgFuncao");
    EXPECT_TRUE(funcao->isVisible());
    EXPECT_FALSE(w->findChild<QAction*>("mi_acTABDespFuncProgSubfuncao")->isVisible());
    QMenu* despesa = mb->actions().at(1)->menu();
    QAction* tabela = despesa->actions().at(0);
    EXPECT_TRUE(tabela->isVisible());
    EXPECT_FALSE(submenu(tabela->menu(), "Código Local")->isVisible());
    EXPECT_TRUE(submenu(tabela->menu(), "Funcional")->isVisible());
    // isHidden is asked instead of the negated isVisible, because a widget also counts as not
    // visible while a parent window is not shown.
    for (const char* g : {"Rz3", "Rz4", "Rz2", "Rz5", "Rz6"})
        EXPECT_TRUE(w->Grupo(g)->isHidden()) << g;
    EXPECT_FALSE(w->Grupo("Rz1")->isHidden());
    EXPECT_FALSE(w->Botao("RzToolButton4")->isHidden());
    EXPECT_TRUE(w->Botao("RzToolButton5")->isHidden());
    // The popup has its own one-digit numbering, so the branch that is 02.01.02 in the main menu
    // appears as 2 here.
    QStringList pop;
    for (QAction* a : w->PopUpMenuDespesa()->actions())
        if (a->menu() && a->isVisible())
            pop << a->text();
    EXPECT_EQ(pop, QStringList{"2 - Funcional Programático"});
    EXPECT_TRUE(w->Botao("btnFechar")->isHidden()); // act_TabelaDespesa has no row
}

TEST_F(Janela, UserWithoutRowsKeepsTheDesignAndNoCodeGetsNothing) {
    auto w = abre("BIA", "7");
    EXPECT_TRUE(w->ItemMenu("RECEITA1")->isVisible());
    EXPECT_FALSE(w->Acao("Permissoes")->isVisible()); // rights string without "S" at 9
    // An empty user code is stricter than a code without rows: the latter keeps the designed menu,
    // the former loses every top entry.
    auto semCodigo = abre("BIA", "");
    for (QAction* a : semCodigo->MainMenu1()->actions())
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
}

TEST_F(Janela, RegisterOpensModalWithThePermissionPanelsAndTheStateRule) {
    base.permissoes = {{2, "ORCAMENTO", "acTABDespCodLocalPoderOrgao", "S", "N", "S", "N"}};
    QString acaoVista;
    // Both start with the opposite of the expected value, so the checks fail if the form is never
    // shown.
    bool incluirVisivel = true, alterarVisivel = false;
    EntryPoints::instance().set("TfrmDespesa_Poder", [&](const EntryContext& c) -> TForm* {
        acaoVista = c.args.value("acao").toString();
        auto* f = new TFormBase(nullptr, "frmDespesa_Poder");
        // The panels are read while the form is on show, since the window sets them before that.
        // The zero timer then closes the form from inside its modal loop; without it trigger would
        // wait for a user. The stored S, N, S, N hide the insert panel and keep the change panel.
        f->OnShow = [f, &incluirVisivel, &alterarVisivel] {
            incluirVisivel = !f->pnlBtnIncluir->isHidden();
            alterarVisivel = !f->pnlBtnAlterar->isHidden();
            QTimer::singleShot(0, f, [f] { f->setModalResult(mrCancel); });
        };
        return f;
    });
    int abertasFuncao = 0;
    // Returns no form because it should not be reached; the counter shows whether the state rule
    // stopped the action first.
    EntryPoints::instance().set("TfrmDespesa_Funcao", [&](const EntryContext&) -> TForm* {
        ++abertasFuncao;
        return nullptr;
    });
    auto w = abre("ANA", "2");
    QAction* poder = w->Acao("acTABDespCodLocalPoderOrgao");
    EXPECT_TRUE(poder->isEnabled());
    poder->trigger();
    EXPECT_EQ(acaoVista, "acTABDespCodLocalPoderOrgao");
    EXPECT_FALSE(incluirVisivel);
    EXPECT_TRUE(alterarVisivel);
    // An entry nobody filled leaves its action disabled with the reason.
    EXPECT_FALSE(w->Acao("acTABDespFuncProgAcao")->isEnabled());
    EXPECT_FALSE(w->Acao("acTABDespFuncProgAcao")->toolTip().isEmpty());

    base.cadcli["EST"] = "RS";
    // MASTER has all rights, so the refusal can only come from the state RS and not from a missing
    // permission row.
    auto rs = abre("MASTER", "1");
    rs->Acao("acTABDespFuncProgFuncao")->trigger();
    EXPECT_EQ(abertasFuncao, 0);
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.last().text,
              "Função não pode ser cadastrada manualmente conforme portaria 42.");
}

// Counts the calls that switch the lock triggers off and on in three endings: a normal start, an
// exception and a refusal. Every ending has to add one switch-on, or the triggers would stay off
// in the database.
TEST_F(Janela, LockTriggersAreSwitchedOnAgainWhateverEndsTheStartUp) {
    int desligou = 0, religou = 0;
    EntryPoints::instance().setHook("DesativaTriggersBloqConversao", [&](const EntryContext&) {
        ++desligou;
        return QVariant();
    });
    EntryPoints::instance().setHook("AtivaTriggersBloqConversao", [&](const EntryContext&) {
        ++religou;
        return QVariant();
    });
    auto w = abre("MASTER", "1");
    EXPECT_EQ(desligou, 1);
    EXPECT_EQ(religou, 1);

    // A failure in the middle of FormCreate.
    struct Falha : BaseJanela {
        QList<security::Linha> Abre(const QString& sql, const QVariantMap& p) override {
            // Fails on a statement issued after the triggers were switched off, so the exception
            // has to pass through the code that switches them on again.
            if (sql.contains("tabempresa a"))
                throw std::runtime_error("falha");
            return BaseJanela::Abre(sql, p);
        }
    } falha;
    AmbientePrincipal a;
    a.base = &falha;
    a.anoIni = 2026;
    // Built by hand instead of through abre, because FormCreate itself has to run inside the throw
    // check.
    TFrmPrincipalQtv8 j(a);
    EXPECT_THROW(j.FormCreate(), std::runtime_error);
    EXPECT_EQ(desligou, 2);
    EXPECT_EQ(religou, 2);

    // A refusal that ends the program (exercise before 2003).
    a.base = &base;
    a.anoIni = 2002;
    // Scripted beforehand, since a dialog raised inside FormCreate needs its answer while that
    // call is still running.
    dialogos.answer(mrOk);
    TFrmPrincipalQtv8 antigo(a);
    antigo.FormCreate();
    EXPECT_TRUE(antigo.Terminado());
    EXPECT_EQ(religou, 3);
}

TEST_F(Janela, OtherProgramsGetAnArgumentVectorNeverACommandLine) {
    auto w = abre("MASTER", "1");
    QTemporaryDir dir;
    // An empty file is enough: the module only has to exist in the program folder, and the
    // replaced IniciaProcesso records the start instead of running anything.
    QFile f(dir.filePath("Orvane.exe"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString programa;
    QStringList args;
    w->IniciaProcesso = [&](const QString& p, const QStringList& a) {
        programa = p;
        args = a;
        return true;
    };
    AmbientePrincipal a;
    a.base = &base;
    // Quote, ampersand and blanks mean something to a command shell; here they have to arrive
    // unchanged inside one list element.
    a.login = "ana\" & calc.exe";
    a.pastaPrograma = dir.path();
    a.anoIni = 2026;
    TFrmPrincipalQtv8 j(a);
    j.IniciaProcesso = w->IniciaProcesso;
    j.ABRE_MODULO("Orvane.exe", "TFrm", " ZALP_ORCAMENTO ", false);
    EXPECT_EQ(programa, dir.filePath("Orvane.exe"));
    // The third parameter loses its surrounding blanks before it becomes the last argument.
    EXPECT_EQ(args, (QStringList{TFrmPrincipalQtv8::TokenLancamento(), "ana\" & calc.exe",
                                 "ZALP_ORCAMENTO"}));
    // Emptied so that the value left by the first start cannot hide a start of the missing module.
    programa.clear();
    j.ABRE_MODULO("Falta.exe", "TFrm", "", false);
    EXPECT_TRUE(programa.isEmpty());
    EXPECT_TRUE(dialogos.last().text.startsWith("O arquivo \""));
}

TEST_F(Janela, StartUpReachesTheRegisterUpdateAndTheSourceCorrelationThroughTheirEntries) {
    QVariantMap argsCadastro;
    int cadastros = 0;
    EntryPoints::instance().set("TFrmAtualizaCadastro", [&](const EntryContext& c) -> TForm* {
        ++cadastros;
        argsCadastro = c.args;
        return nullptr;
    });
    QStringList chamadas;
    // The name is captured by value because the loop variable changes, while the list is shared so
    // that the order of the calls is kept.
    for (const char* h : {"AbrirCdsDeparaFonte", "CarregarDeParaFonteRecurso"})
        EntryPoints::instance().setHook(h, [&chamadas, h](const EntryContext&) {
            chamadas << h;
            return QVariant();
        });
    struct Caso {
        const char* mexer;
        bool semNivel;
        int cadastros;
        QStringList chamadas;
    };
    // The register update needs both a revenue without level and a year from 2018 on, so 2017
    // gives 0 despite true. The correlation is opened in all four cases but loaded only for 2022.
    const Caso casos[] = {
        {"2022", true, 1, {"AbrirCdsDeparaFonte", "CarregarDeParaFonteRecurso"}},
        {"2022", false, 0, {"AbrirCdsDeparaFonte", "CarregarDeParaFonteRecurso"}},
        {"2026", true, 1, {"AbrirCdsDeparaFonte"}},
        {"2017", true, 0, {"AbrirCdsDeparaFonte"}}, // before the 2018 classification
    };
    for (const Caso& c : casos) {
        // The anoIni given by abre stays 2026 throughout, so the differences between the cases
        // come from MEXER and semNivel.
        base.cadcli["MEXER"] = c.mexer;
        semNivel = [&c] { return c.semNivel; };
        cadastros = 0;
        argsCadastro.clear();
        chamadas.clear();
        auto w = abre("MASTER", "1");
        EXPECT_EQ(cadastros, c.cadastros) << c.mexer << c.semNivel;
        EXPECT_EQ(chamadas, c.chamadas) << c.mexer;
        if (c.cadastros) {
            EXPECT_EQ(argsCadastro.value("titulo").toString().toStdString(),
                      "   ATUALIZAÇÃO DA RECEITA COM A TABELA DO PCASP");
            EXPECT_EQ(argsCadastro.value("tipo").toString(), "R");
        }
    }
}
