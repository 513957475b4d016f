// The main window on the demo database, as the restricted demo user (ANA) meets it; the
// screenshot goes to build/screenshots/ for a look.
#include "platform/ui/ScriptedDialogs.h"
#include "registers/entities/Pesquisas.h"
#include "rules/verification/Verificacao.h"
#include "security/BancoConexao.h"
#include "security/Permissao.h"
#include "shell/FrmPrincipal.h"
#include "tests/support/FreshDatabase.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::shell;

// Starts the main window for one restricted user and checks that the menus, the status bar and an
// entity picker show what that user's rows in the database allow. The session and the verification
// file path are global settings, so they are put in place before the window is built. The window
// is then created, shown and given its events before anything is read from it. The last step
// renders it to an image file.
TEST(TelaPrincipal, RestrictedDemoUserOnTheDemoDatabase) {
    test::FreshDatabase db;
    auto conn = db.connect();
    security::BancoConexao banco(conn.get());
    ScriptedDialogs dialogos;
    test::TempDir tmp;
    rules::DefineArquivoVerificacao([&] { return tmp.file("ERAUDESP.TXT"); });
    security::Sessao s;
    // Throws when called, so no step here can get a result from cripto.
    s.cripto = [](const QString&) -> QString { throw std::runtime_error("sem chave"); };
    security::DefineSessao(s);

    AmbientePrincipal a;
    a.base = &banco;
    a.login = a.usuario = "ANA";
    a.codigo = "2";
    a.pkSenha = "2";
    a.db = 1;
    a.anoIni = 2026;
    a.versao = "8.0.0.1";
    TFrmPrincipalQtv8 w(a);
    w.resize(1280, 800);
    w.FormCreate();
    w.show();
    // No event loop is running, so pending show and layout events are handled here before the
    // checks and the grab.
    QApplication::processEvents();

    EXPECT_EQ(w.windowTitle(), "Zideduzod (8.0.0.1)");
    QStringList topo;
    // Collects only visible top-level entries, in menu order; the trailing spaces are part of the
    // captions compared below.
    for (QAction* m : w.MainMenu1()->actions())
        if (m->isVisible())
            topo << m->text();
    // ANA's rows: the two budgets, the function register, the entity register.
    EXPECT_EQ(topo,
              (QStringList{"01 - Receita   ", "02 - Despesa   ", "04 - Cadastros Auxiliares   "}));
    EXPECT_TRUE(w.findChild<QAction*>("mi_actOrcamentoReceita")->isVisible());
    EXPECT_FALSE(w.findChild<QAction*>("mi_actTabelaReceita")->isVisible());
    EXPECT_TRUE(w.findChild<QAction*>("mi_acTABDespFuncProgFuncao")->isVisible());
    EXPECT_FALSE(w.Acao("Permissoes")->isVisible());
    EXPECT_EQ(w.statusBar()->findChild<QLabel*>("RzExerc")->text(), "Exerc.: 2026");

    registers::TFrmPesquisaEmpresa picker(conn.get());
    EXPECT_EQ(picker.Linhas(), 1);
    EXPECT_EQ(picker.Nome(), "PREFEITURA MUNICIPAL DE VILA NOVA DO TIETÊ");

    const QString pasta = QStringLiteral(ZALP_SCREENSHOT_DIR);
    // QPixmap::save() does not create missing folders.
    QDir().mkpath(pasta);
    const QPixmap foto = w.grab();
    EXPECT_FALSE(foto.isNull());
    EXPECT_TRUE(foto.save(pasta + "/principal-ANA.png"));
    // The stored lambda refers to tmp, so it is dropped before tmp is destroyed. The checks above
    // are EXPECTs, which do not return early, so a failed one still leads here.
    rules::DefineArquivoVerificacao({});
}
