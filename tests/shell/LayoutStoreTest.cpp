// The report-layout store and the layout manager on a fresh copy of the demo database.
#include "shell/LayoutStore.h"
#include "platform/report/Components.h"
#include "platform/report/Layout.h"
#include "platform/ui/ScriptedDialogs.h"
#include "security/BancoConexao.h"
#include "shell/GerenciadorLayout.h"
#include "tests/support/FreshDatabase.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::shell;

namespace {

// Checks how stored report layouts take the place of a built-in design, first through the
// TdmRelatorios singleton and then through the TFRelatorio manager that works on it. The caption
// of lblTitulo is the probe: SetUp gives it the system text, layoutCom() stores a layout with
// another text, and titulo() tells which design is in effect. The singleton outlives each test, so
// SetUp lends it the fixture's banco and TearDown takes it back. Member order matters, because
// conn is opened from db and banco holds conn, and destruction runs in reverse.
class Layouts : public ::testing::Test {
protected:
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> conn = db.connect();
    security::BancoConexao banco{conn.get()};
    ScriptedDialogs dialogos;
    report::TppReport relatorio{QStringLiteral("ppAnexo1")};
    void SetUp() override {
        TdmRelatorios::instance().DefineBanco(&banco, 1);
        relatorio.Title()->Add<report::TppLabel>(QStringLiteral("lblTitulo"))->Caption =
            QStringLiteral("Anexo 1 - padrão do sistema");
    }
    void TearDown() override {
        TdmRelatorios::instance().DefineBanco(nullptr, -1);
        // The chooser set by a test captures that test's locals by reference, and they are gone
        // once the test body ends.
        TdmRelatorios::instance().EscolheLayout = {};
    }
    QString titulo() const {
        return relatorio.Find<report::TppLabel>(QStringLiteral("lblTitulo"))->Caption;
    }
    QByteArray layoutCom(const QString& legenda) const {
        // The caption is changed on a copy, so a later titulo() reflects a load and not the making
        // of the test data.
        report::TppReport r(relatorio);
        r.Find<report::TppLabel>(QStringLiteral("lblTitulo"))->Caption = legenda;
        return report::SaveLayout(r);
    }
};

} // namespace

TEST_F(Layouts, StoredDefaultReplacesTheBuiltInDesignAndForeignRowsAreRefused) {
    TdmRelatorios& s = TdmRelatorios::instance();
    // With no stored default the load returns an empty name and leaves the design as built.
    EXPECT_EQ(s.CarregarLayoutPadrao(nullptr, "FrmAnexo1", relatorio), "");
    EXPECT_EQ(titulo(), "Anexo 1 - padrão do sistema");

    // Stored under "frmanexo1" and loaded below as "FrmAnexo1", so the match must not depend on
    // letter case.
    const qint64 meu = s.Inclui("frmanexo1", "ppAnexo1", "Meu anexo", layoutCom("Anexo 1 - meu"));
    EXPECT_GT(meu, 0); // the database gave the final key
    EXPECT_EQ(s.CarregarLayoutPadrao(nullptr, "FrmAnexo1", relatorio), ""); // not default yet
    s.MarcaPadrao(meu);
    EXPECT_EQ(s.CarregarLayoutPadrao(nullptr, "FrmAnexo1", relatorio), "Meu anexo");
    EXPECT_EQ(titulo(), "Anexo 1 - meu");
    // Keys are compared upper-cased; a lower-case key stored directly is never found.
    EXPECT_EQ(s.Layouts("FRMANEXO1", "PPANEXO1", true).size(), 1);

    // A default row saved by the Windows report designer is listed, never loaded.
    report::TppReport outro(QStringLiteral("ppAnexo1"));
    // A second report is needed because relatorio already carries "Anexo 1 - meu"; the new caption
    // shows whether a refused load changed anything.
    outro.Title()->Add<report::TppLabel>(QStringLiteral("lblTitulo"))->Caption = "embutido";
    // Takes the default mark off "Meu anexo", leaving the Windows row as the only default for the
    // next load.
    s.LimpaPadroes("FrmAnexo1", "ppAnexo1");
    const qint64 windows = s.Inclui("FrmAnexo1", "ppAnexo1", "Do Windows",
                                    QByteArray("TPF0\x0bTppReport\x09ppReport1"));
    s.MarcaPadrao(windows);
    EXPECT_EQ(s.CarregarLayoutPadrao(nullptr, "FrmAnexo1", outro), "");
    EXPECT_EQ(outro.Find<report::TppLabel>("lblTitulo")->Caption, "embutido");
    const auto todos = s.Layouts("FrmAnexo1", "ppAnexo1", false);
    ASSERT_EQ(todos.size(), 2);
    EXPECT_FALSE(todos.at(0).suportado); // "Do Windows" sorts first
    EXPECT_TRUE(todos.at(1).suportado);

    // Several defaults: the pick list chooses.
    s.MarcaPadrao(meu);
    // Counts the rows handed to the chooser. Marking a row leaves other defaults in place, so both
    // arrive, including the unsupported one.
    int oferecidos = 0;
    s.EscolheLayout = [&](const QList<LayoutArmazenado>& l) {
        oferecidos = int(l.size());
        return 1; // "Meu anexo"
    };
    EXPECT_EQ(s.CarregarLayoutPadrao(nullptr, "FrmAnexo1", outro), "Meu anexo");
    EXPECT_EQ(oferecidos, 2);
}

TEST_F(Layouts, ManagerCreatesCopiesMarksAndImportsLayouts) {
    TdmRelatorios& s = TdmRelatorios::instance();
    report::TppReport original(relatorio);
    TFRelatorio g("FRMANEXO1", "", relatorio, original);
    QStringList nomes{"", "Versão da câmara"}; // a blank name is refused and asked again
    // Stands in for the name prompt: each call takes the next queued name. An empty queue gives
    // nullopt, since takeFirst() must not run on an empty list.
    g.PerguntaNome = [&](const QString&, const QString&) -> std::optional<QString> {
        if (nomes.isEmpty())
            return std::nullopt;
        return nomes.takeFirst();
    };
    g.Incluir();
    EXPECT_TRUE(dialogos.texts().contains("Nome de Relatório Inválido"));
    ASSERT_EQ(g.Itens().size(), 1);
    EXPECT_EQ(g.Itens().at(0).nome, "Versão da câmara");
    EXPECT_EQ(g.Itens().at(0).padrao, "N");

    g.Seleciona(0);
    EXPECT_EQ(g.Carregado(), 0);
    nomes = QStringList{"Cópia"};
    g.Copiar();
    ASSERT_EQ(g.Itens().size(), 2);
    // Rows are in name order, so the new "Cópia" is at 0 and "Versão da câmara" has moved to 1.
    g.Seleciona(1);
    g.Padrao();
    g.Seleciona(0);
    g.Padrao();
    EXPECT_EQ(s.Layouts("FrmAnexo1", "ppAnexo1", true).size(), 2); // both default
    // The answers are queued before Original() runs, one for each dialog it opens. It clears both
    // default marks but keeps the rows, which are still used below.
    dialogos.answer(mrYes).answer(mrOk);
    g.Original();
    EXPECT_EQ(s.Layouts("FrmAnexo1", "ppAnexo1", true).size(), 0);

    // Export writes the stored bytes; import refuses a Windows designer file.
    EXPECT_EQ(TFRelatorio::NomeArquivoSugerido("Anexo 2 (Receita)"), "Anexo 2 Receita.RTM");
    test::TempDir dir;
    g.Seleciona(0);
    // The suggested name comes from the selected layout, so row 0 is written as "Cópia.RTM".
    g.ArquivoSalvar = [&](const QString& sugestao) { return dir.file(sugestao); };
    g.SalvarEmArquivo();
    QFile exportado(dir.file("Cópia.RTM"));
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    EXPECT_EQ(report::DetectLayoutFormat(exportado.readAll()), report::LayoutFormat::Native);

    QFile windows(dir.file("velho.RTM"));
    ASSERT_TRUE(windows.open(QIODevice::WriteOnly));
    windows.write("object ppReport1: TppReport\r\nend\r\n");
    // Closing flushes the text to disk before the import reads it.
    windows.close();
    g.ArquivoAbrir = [&] { return dir.file("velho.RTM"); };
    // A valid name is ready, so the unchanged count comes from the refused format and not from a
    // missing name.
    nomes = QStringList{"Importado"};
    g.CarregarDeArquivo();
    EXPECT_EQ(g.Itens().size(), 2); // nothing stored
    g.ArquivoAbrir = [&] { return dir.file("Cópia.RTM"); };
    // Filled again, so this import has its name whether or not the refused one used it up.
    nomes = QStringList{"Importado"};
    g.CarregarDeArquivo();
    EXPECT_EQ(g.Itens().size(), 3);
}
