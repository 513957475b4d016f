// Grids: sorting through the proxy with the header arrow, colours by rule from the
// platform's BGR integers, alternating rows, read-only and pick-list columns, posting on
// row change, and the grouped grid.
#include "platform/ui/Grid.h"
#include "platform/data/Currency.h"
#include "tests/platform/ui/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

// A table model that counts posts (submit) as a data set model would post its record.
class RecordModel : public QStandardItemModel {
public:
    // Tests compare this count before and after a move of the current row, so they do not depend
    // on how many times a single move submits.
    int posts = 0;
    // Reports success without calling the base, so a row change is never held back by a refused
    // post.
    bool submit() override {
        ++posts;
        return true;
    }
};

// The header labels double as the field names that setColumns and FindFieldColumn look up. FICHA
// runs 3, 1, 2, 4, so a sorted view can be told from the source order. Rows are appended: filling
// a model twice without clearing it first doubles them.
void fill(RecordModel& m) {
    m.setColumnCount(4);
    m.setHorizontalHeaderLabels({"FICHA", "CODRE", "TOTOR", "NIVEL"});
    struct R {
        int ficha;
        const char* codre;
        const char* total;
        int nivel;
    } rows[] = {{3, "1112.01", "150.00", 3},
                {1, "1000.00", "1200.50", 1},
                {2, "1100.00", "980.25", 2},
                {4, "1112.02", "70.10", 3}};
    for (const R& r : rows) {
        auto* total = new QStandardItem;
        // Stored as a Currency value, not as text, so that sorting can go by amount. Compared as
        // text, "1.200,50" would come before "150,00".
        total->setData(QVariant::fromValue(Currency::fromString(r.total)), Qt::EditRole);
        auto* ficha = new QStandardItem;
        ficha->setData(r.ficha, Qt::EditRole);
        auto* nivel = new QStandardItem;
        nivel->setData(r.nivel, Qt::EditRole);
        // The model takes ownership of the four items.
        m.appendRow({ficha, new QStandardItem(r.codre), total, nivel});
    }
}

// Reads the display text in the row order of the model passed in: the grid's model gives the order
// on screen, the record model gives the source order.
QStringList column(const QAbstractItemModel* m, int c) {
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->index(r, c).data().toString();
    return l;
}

TEST(Grid, BgrConversion) {
    // Red is the lowest byte and blue the highest, so 0x800000 has only blue set, and 0xE6EFEF
    // splits into blue E6, green EF, red EF.
    EXPECT_EQ(ColorFromBGR(0x800000), QColor(0, 0, 0x80)); // navy
    EXPECT_EQ(ColorFromBGR(0xE6EFEF), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(ColorFromBGR(0x9CDEF7), QColor(0xF7, 0xDE, 0x9C));
    EXPECT_EQ(ColorToBGR(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(ColorFromBGR(clRed), QColor(Qt::red));
    // A system colour has no fixed RGB value, so the expected one is read from the application
    // palette.
    EXPECT_EQ(ColorFromBGR(clBtnFace), QApplication::palette().color(QPalette::Button));
}

TEST(Grid, TitleClickSortsThroughTheProxyWithTheArrow) {
    RecordModel m;
    fill(m);
    TDBGrid g(nullptr, "gridpesquisa");
    // Attached before the source is set, so the tester also watches the proxy while it takes on
    // its rows. Fatal mode stops at the first inconsistent signal or index.
    QAbstractItemModelTester tester(g.Proxy(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setSourceModel(&m);
    // TOTOR is logical column 2 of the model but second in this list. Reordering moves only the
    // visual position; calls that take a column go on using the model's number.
    g.setColumns({{"FICHA", "Ficha"}, {"TOTOR", "Valor Previsto"}, {"CODRE", "Cód.Receita"}});
    g.resize(500, 300);
    g.show();
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal).toString(), "Valor Previsto");
    EXPECT_EQ(g.horizontalHeader()->visualIndex(2), 1); // shown second, as listed
    EXPECT_TRUE(g.isColumnHidden(3));                   // NIVEL is not a column of the grid

    // The click lands 5 pixels inside the section. Its position is asked from the header because
    // the sections have been moved and their widths are not fixed here.
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(column(g.model(), 2), (QStringList{"70,10", "150,00", "980,25", "1.200,50"}));
    EXPECT_TRUE(g.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(g.horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(g.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    g.SortByColumn(2); // the same title again reverses
    // By falling amount the rows are 1200.50, 980.25, 150.00 and 70.10, which belong to FICHA 1,
    // 2, 3 and 4.
    EXPECT_EQ(column(g.model(), 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(g.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The source keeps its order.
    EXPECT_EQ(column(&m, 0), (QStringList{"3", "1", "2", "4"}));
    // FICHA 1 heads the descending view but is row 1 of the source, so the result shows that the
    // view row is mapped back.
    EXPECT_EQ(g.CurrentSourceRow(), 1);

    int clicked = -1;
    g.OnTitleClick = [&](int c) { clicked = c; };
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(clicked, 0);
}

TEST(Grid, RowColoursByRuleAndAlternation) {
    RecordModel m;
    fill(m);
    TDBGrid g;
    g.setSourceModel(&m);
    g.setAlternatingColors(ColorFromBGR(0xE6EFEF), ColorFromBGR(0xEFF7F7));
    // Looked up in the source model, because the rule is handed source indexes and not those of
    // the sorted view.
    const int nivel = FindFieldColumn(&m, "NIVEL");
    g.setColorRule([nivel](const QModelIndex& src, int) -> CellColors {
        CellColors c;
        // Going through the sibling makes the rule read NIVEL whichever column is being painted,
        // so the whole row gets one colour. Above level 2 both colours stay unset and the
        // alternating ones show through.
        if (src.sibling(src.row(), nivel).data(Qt::EditRole).toInt() <= 2) {
            c.background = QColor(0xF0, 0xF0, 0xF0);
            c.foreground = ColorFromBGR(0x800000);
        }
        return c;
    });
    g.SortByColumn(0); // rows by FICHA: 1 (nivel 1), 2 (nivel 2), 3, 4
    auto bg = [&](int row) {
        return g.model()->index(row, 1).data(Qt::BackgroundRole).value<QColor>();
    };
    auto fg = [&](int row) { return g.model()->index(row, 1).data(Qt::ForegroundRole); };
    EXPECT_EQ(bg(0), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(fg(0).value<QColor>(), QColor(0, 0, 0x80));
    EXPECT_EQ(bg(1), QColor(0xF0, 0xF0, 0xF0));
    // FICHA 3 has NIVEL 3, so the rule gives no background and the first alternating colour is
    // used: BGR E6EFEF, which is red EF, green EF, blue E6.
    EXPECT_EQ(bg(2), QColor(0xEF, 0xEF, 0xE6)); // odd record number
    EXPECT_EQ(bg(3), QColor(0xF7, 0xF7, 0xEF)); // even
    // Neither the rule nor the alternation sets a text colour here, so the role stays empty
    // instead of returning a default colour.
    EXPECT_FALSE(fg(3).isValid());
    g.setSelectedColor(ColorFromBGR(0x9CDEF7));
    EXPECT_EQ(g.palette().color(QPalette::Highlight), QColor(0xF7, 0xDE, 0x9C));
}

TEST(Grid, EditingRespectsColumnsAndPostsOnRowChange) {
    RecordModel m;
    fill(m);
    TDBGrid g;
    g.setSourceModel(&m);
    // The fourth value makes FICHA read-only; the fifth gives CODRE its pick list.
    g.setColumns(
        {{"FICHA", "Ficha", 0, true}, {"CODRE", "Código", 0, false, {"1000.00", "2000.00"}}});
    const QModelIndex ficha = g.model()->index(0, 0), codre = g.model()->index(0, 1);
    EXPECT_FALSE(g.model()->flags(ficha) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.model()->flags(codre) & Qt::ItemIsEditable);
    g.resize(400, 300);
    g.show();
    g.setCurrentIndex(codre);
    g.edit(codre);
    // The editor is created by the delegate somewhere below the grid, and findChild searches all
    // levels.
    auto* editor = g.findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr); // the pick list
    EXPECT_EQ(editor->count(), 2);
    editor->setCurrentIndex(1);
    // Calling the delegate directly commits the choice without relying on focus events to close
    // the editor. The value has to pass through the proxy to reach row 0 of the source.
    g.itemDelegate()->setModelData(editor, g.model(), codre);
    EXPECT_EQ(m.item(0, 1)->text(), "2000.00");
    // Taken after the edit, so a post made by the commit itself cannot satisfy the check on the
    // row change.
    const int before = m.posts;
    g.setCurrentIndex(g.model()->index(2, 1));
    EXPECT_GT(m.posts, before); // leaving the row posted it
    const int posts = m.posts;
    g.setCurrentIndex(g.model()->index(2, 0)); // same row: no post
    EXPECT_EQ(m.posts, posts);
    g.setReadOnly(true);
    EXPECT_FALSE(g.model()->flags(codre) & Qt::ItemIsEditable);
}

TEST(Grid, GroupedGridExpandsEveryGroup) {
    RecordModel m;
    fill(m);
    TGroupedGrid g(nullptr, "gridAgrupado");
    QAbstractItemModelTester tester(g.Groups(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setSource(&m, "NIVEL", "Nível");
    // The levels are 3, 1, 2, 3, which makes three groups, in order of first appearance: level 3
    // leads with source rows 0 and 3.
    ASSERT_EQ(g.Groups()->GroupCount(), 3);
    const QModelIndex first = g.Groups()->index(0, 0);
    EXPECT_EQ(first.data().toString(), "Nível: 3 (2)");
    EXPECT_EQ(g.Groups()->rowCount(first), 2);
    EXPECT_EQ(g.Groups()->index(1, 1, first).data().toString(), "1112.02");
    EXPECT_EQ(g.Groups()->SourceRow(g.Groups()->index(1, 0, first)), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g.isExpanded(g.Groups()->index(i, 0)));
    g.setColumns({{"CODRE", "Código"}, {"TOTOR", "Valor"}});
    // FICHA is not in the list, so it is hidden and CODRE and TOTOR take the first two visual
    // places.
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(g.header()->visualIndex(2), 1);
    // A change of the source regroups and stays expanded.
    m.item(0, 3)->setData(1, Qt::EditRole);
    // The levels are now 1, 1, 2, 3: still three groups, but level 1 comes first and holds two
    // rows.
    EXPECT_EQ(g.Groups()->GroupCount(), 3);
    EXPECT_EQ(g.Groups()->index(0, 0).data().toString(), "Nível: 1 (2)");
    // This was the last row with level 3, so its group goes too.
    m.removeRow(3);
    EXPECT_EQ(g.Groups()->GroupCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(g.isExpanded(g.Groups()->index(i, 0)));
}

} // namespace

namespace {

TEST(Grid, ColumnsSurviveAReset) {
    RecordModel m;
    fill(m);
    TDBGrid g;
    g.setSourceModel(&m);
    g.setColumns({{"CODRE", "Código"}, {"FICHA", "Ficha"}});
    // Clearing drops the columns and their labels as well as the rows, so the grid has to apply
    // its list again by field name once the columns are back.
    m.clear(); // the data set closed and reopened with its columns
    fill(m);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_TRUE(g.isColumnHidden(3));
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.horizontalHeader()->visualIndex(1), 0);
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Código");
}

} // namespace
