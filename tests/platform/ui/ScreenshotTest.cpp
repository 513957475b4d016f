// Pictures of a sample register form and of the HTML message dialog, written to
// <build>/screenshots so the look can be checked by eye.
#include "SampleRegisterForm.h"
#include "platform/ui/HtmlMessageDialog.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

// The folder is made on demand, and mkpath also succeeds when it already exists.
// ZALP_SCREENSHOT_DIR has to be a string literal, since it is joined to the slash at compile time.
QString shotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(ZALP_SCREENSHOT_DIR));
    return QStringLiteral(ZALP_SCREENSHOT_DIR "/") + name;
}

TEST(Screenshot, RegisterForm) {
    zalp::test::SampleRegisterForm form;
    form.funcao.Load("04");
    form.nome.Load("Administração");
    form.codtce.Load("3.3.90.39.00");
    // Source row 2 is code 04, the same record as the one loaded into the fields above. The grid
    // does not follow the fields, so it is set separately.
    form.gridCadastro->setCurrentSourceRow(2);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.DBEdit2->setFocus();
    // Lets the focus change and pending repaints happen before the picture is taken.
    QCoreApplication::processEvents();
    const QPixmap shot = form.grab();
    ASSERT_FALSE(shot.isNull());
    const QString path = shotPath("register-form.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    // Only guards against an empty or truncated file; the look itself is not compared with
    // anything.
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

TEST(Screenshot, GridsWithRulesAndGroups) {
    // Declared before the window, so it is destroyed after the two views that read from it.
    QStandardItemModel m;
    // On an empty model this also creates the five columns.
    m.setHorizontalHeaderLabels({"FICHA", "CODRE", "NOMRE", "TOTOR", "NIVEL"});
    const char* rows[][5] = {{"1", "1000.00.00.00", "RECEITAS CORRENTES", "1.250.000,00", "1"},
                             {"2", "1100.00.00.00", "IMPOSTOS E TAXAS", "830.000,00", "2"},
                             {"3", "1112.01.00.00", "IPTU", "420.000,00", "3"},
                             {"4", "1112.04.00.00", "IRRF", "180.000,00", "3"},
                             {"5", "1113.05.00.00", "ISS", "230.000,00", "3"},
                             {"6", "1700.00.00.00", "TRANSFERÊNCIAS", "420.000,00", "2"},
                             {"7", "1721.01.02.00", "FPM", "420.000,00", "3"}};
    for (auto& r : rows) {
        QList<QStandardItem*> items;
        // Every cell is text here, the amounts included, unlike a model that stores currency
        // values.
        for (const char* v : r)
            items << new QStandardItem(QString::fromUtf8(v));
        m.appendRow(items);
    }
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* g = new TDBGrid(&w, "gridpesquisa");
    g->setSourceModel(&m);
    g->setColumns({{"FICHA", "Ficha", 40},
                   {"CODRE", "Cód.Receita", 110},
                   {"NOMRE", "Descrição da Receita", 200},
                   {"TOTOR", "Valor Previsto", 100}});
    g->setReadOnly(true);
    g->setRowSelect(true);
    g->setAlternatingColors(ColorFromBGR(0xE6EFEF), ColorFromBGR(0xEFF7F7));
    g->setSelectedColor(ColorFromBGR(0x9CDEF7));
    const int nivel = FindFieldColumn(&m, "NIVEL");
    g->setColorRule([nivel](const QModelIndex& src, int) {
        CellColors c;
        // toInt converts the text level. FICHA 1, 2 and 6, with levels 1, 2 and 2, get the heading
        // colours; the rest keep the alternating ones.
        if (src.sibling(src.row(), nivel).data().toInt() <= 2) {
            c.background = ColorFromBGR(clBtnFace);
            c.foreground = ColorFromBGR(clNavy);
        }
        return c;
    });
    // The codes already rise from row to row, so the order stays the same and the picture gains
    // the sort arrow.
    g->SortByColumn(1);
    auto* tree = new TGroupedGrid(&w, "gridAgrupado");
    // Both views share one model. Grouping by level gives three groups, with one, two and four
    // rows.
    tree->setSource(&m, "NIVEL", "Nível");
    tree->setColumns({{"FICHA", "Ficha", 60},
                      {"CODRE", "Cód.Receita", 120},
                      {"NOMRE", "Descrição da Receita", 200},
                      {"TOTOR", "Valor Previsto", 100}});
    lay->addWidget(g);
    lay->addWidget(tree);
    w.resize(560, 520);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.grab().save(shotPath("grids.png")));
}

TEST(Screenshot, HtmlMessageDialog) {
    // Filled by hand and passed straight to the dialog, so no call waits for an answer: show
    // returns at once, where a modal call would block the test.
    DialogRequest r;
    r.kind = DialogRequest::Html;
    r.title = "Atenção";
    r.type = mtWarning;
    r.buttons = mbYes | mbNo;
    // One of the two buttons offered above; keep it among them when changing the set.
    r.defaultButton = mbNo;
    r.acknowledgement = true;
    r.css = ".zalp-msg__titulo{font-weight:bold;color:#a4262c;font-size:14px}";
    r.html = "<div class=\"zalp-msg__titulo\">Fornecedor sem CNPJ</div><p>O fornecedor "
             "<b>ACME LTDA</b> não tem CNPJ informado.</p><ul><li>Informe o CNPJ</li>"
             "<li>ou marque como pessoa física</li></ul><label class=\"zalp-msg__ciencia\">"
             "<input type=\"checkbox\">Estou ciente de que o empenho ficará pendente</label>";
    r.text = "Fornecedor sem CNPJ";
    HtmlMessageDialog dlg(r);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(dlg.grab().save(shotPath("html-message-dialog.png")));
}

} // namespace
