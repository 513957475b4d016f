/*
 * Exercises report generation from bands, groups, memos, sub-reports and images through to export
 * and the preview window. Each test fills a pipeline, builds a report or takes the sample one,
 * calls Generate and inspects the resulting TppDocument, whose pages hold drawn items with
 * positions in millimetres. Handlers and property changes have to be set before Generate, as they
 * act while the pages are laid out. The expected positions start from a 6.35 mm page margin, and
 * page indexes in the document count from 0, while the preview window counts pages from 1.
 */
#include "platform/report/Engine.h"
#include "PdfHelpers.h"
#include "SampleReport.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::report;
using zalp::report::testing::TestDir;

namespace {
// Texts and pages are joined with the same bar, so page breaks don't show. A trailing bar in a
// search string marks the end of a text and keeps "ficha 1|" from matching ficha 10.
QString allText(const TppDocument& doc) {
    QStringList out;
    for (int i = 0; i < doc.PageCount(); ++i)
        out << doc.PageTexts(i);
    return out.join(u'|');
}

// The first (or last) drawn text equal to `text`.
const TppDrawItem* findText(const TppDocument& doc, const QString& text, int* page = nullptr,
                            bool last = false) {
    // The result points into doc's own items, so doc must outlive it and not be assigned anew
    // meanwhile. When nothing matches the result is null and *page keeps its old value, which is
    // why callers preset it to a value the check would reject.
    const TppDrawItem* found = nullptr;
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const auto& it : doc.pages[size_t(p)].items)
            if (it.type == TppDrawItem::Text && it.text == text && (!found || last)) {
                if (page)
                    *page = p;
                found = &it;
            }
    return found;
}

// Rows count from 1, so lines("esq", 70) runs from "esq-1" to "esq-70" and each text tells which
// pipeline and row it came from.
TppMemoryPipeline lines(const QString& name, int n) {
    TppMemoryPipeline p(name, {"N", "TEXTO"});
    for (int i = 1; i <= n; ++i)
        p.AppendRow({i, QStringLiteral("%1-%2").arg(name).arg(i)});
    return p;
}
} // namespace

TEST(ReportEngine, BeforePrintHandlersHideResizeAndRecolour) {
    auto data = sample::MakeExpenses(1, 1, 4);
    auto r = sample::MakeGroupedReport(data.get());
    // Hide negative-looking lines (even fichas), make the total red and wider.
    r->SetBeforePrint(QStringLiteral("ppDetailBand1"), [&](TppObject& band) {
        band.Visible = r->FieldValue(QStringLiteral("FICHA")).toInt() % 2 == 1;
    });
    // The cast holds because the handler is attached to a TppDBCalc, which is a TppComponent. Font
    // and Width changed here must still reach the item being drawn.
    r->Find<TppDBCalc>(QStringLiteral("calcTotalGeral"))->OnPrint = [](TppObject& o) {
        auto& c = static_cast<TppComponent&>(o);
        c.Font.Color = Qt::red;
        c.Width = 60;
    };
    // Get-text: the value column of ficha 3 prints a caption instead of the amount.
    r->SetGetText(QStringLiteral("dbDotac"), [&](TppObject&, QString& text) {
        if (r->FieldValue(QStringLiteral("FICHA")).toInt() == 3)
            text = QStringLiteral("Valor Previsto");
    });
    const TppDocument doc = Generate(*r);
    const QString text = allText(doc);
    EXPECT_TRUE(text.contains("Despesa da ficha 3|Valor Previsto"));
    EXPECT_TRUE(text.contains("Despesa da ficha 1|"));
    EXPECT_FALSE(text.contains("Despesa da ficha 2|"));
    EXPECT_TRUE(text.contains("Despesa da ficha 3|"));
    // Totals still count every row: hiding a band does not change the data.
    const Currency total = Currency::fromScaled(123456 * 10 + 20, 2);
    // With one organ and one unit, the group totals equal the grand total, so the first match
    // could be one of those. The four amounts are n * 1234.56 + 0.05, together 12345.80.
    const TppDrawItem* t = findText(doc, total.toBrazilian(2), nullptr, true); // the summary
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font.Color, QColor(Qt::red));
    EXPECT_DOUBLE_EQ(t->rect.width(), 60.0);
}

TEST(ReportEngine, MemoStretchesAndWrapsWords) {
    TppMemoryPipeline p(QStringLiteral("ppObs"), {"OBS"});
    p.AppendRow({QStringLiteral("um dois tres quatro cinco seis sete oito nove dez onze doze")});
    p.AppendRow({QStringLiteral("curto")});
    TppReport r;
    r.SetPipeline(&p);
    r.Detail()->Height = 5;
    auto* m = r.Detail()->Add<TppDBMemo>(QStringLiteral("memo"));
    m->DataField = QStringLiteral("OBS");
    m->Width = 25;
    m->Height = 4;
    const TppDocument doc = Generate(r);
    QStringList texts = doc.PageTexts(0);
    // The memo gives one text item for each wrapped line: at least three for the long record, plus
    // the single "curto".
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.last(), QStringLiteral("curto"));
    texts.removeLast();
    EXPECT_EQ(texts.join(u' '), p.FieldValue(0, "OBS").toString()); // no word lost or split
    const TppDrawItem* shortOne = findText(doc, QStringLiteral("curto"));
    const double lh = LineHeightMm(m->Font);
    // After removeLast, texts.size() is the number of lines in the first record. The second record
    // must start exactly that many line heights below the top margin, so the 1 mm between the
    // designed memo and the band's lower edge is not added to a stretched band.
    EXPECT_NEAR(shortOne->rect.top(), r.PageSetup.MarginTop + lh * texts.size(), 0.01);

    // Justified: full lines spread over the width, the paragraph's last line does not.
    m->Alignment = TppAlignment::Justify;
    const TppDocument just = Generate(r);
    const auto& items = just.pages[0].items;
    EXPECT_TRUE(items.front().flags & Qt::AlignJustify);
    // The last item is "curto" and the one before it is the end of the long paragraph. Both close
    // a paragraph, and stretching them would tear their few words apart.
    EXPECT_FALSE(items[items.size() - 2].flags & Qt::AlignJustify);
    EXPECT_FALSE(items.back().flags & Qt::AlignJustify);
    const QString dir = TestDir(QStringLiteral("justify"));
    ASSERT_TRUE(SaveToPdf(just, dir + "/j.pdf"));
    EXPECT_TRUE(zalp::report::testing::PdfText(dir + "/j.pdf")
                    .simplified()
                    .startsWith(QStringLiteral("um dois tres")));
}

TEST(ReportEngine, ComponentsShiftBelowAStretchedMemo) {
    TppReport r;
    r.Title()->Height = 20;
    auto* m = r.Title()->Add<TppMemo>(QStringLiteral("memo"));
    m->Lines = QStringLiteral("linha 1\nlinha 2\nlinha 3\nlinha 4\nlinha 5\nlinha 6");
    m->Width = 50;
    m->Height = 5;
    auto* below = r.Title()->Add<TppLabel>(QStringLiteral("abaixo"));
    below->Caption = QStringLiteral("abaixo");
    below->Top = 7;
    // The link is by component name, so it has to survive the save and load below and be resolved
    // again in the loaded report.
    below->ShiftRelativeTo = QStringLiteral("memo");
    auto* fixed = r.Title()->Add<TppLabel>(QStringLiteral("fixo"));
    fixed->Caption = QStringLiteral("fixo");
    fixed->Top = 7;
    fixed->Left = 60;
    TppReport loaded;
    ASSERT_TRUE(LoadLayout(SaveLayout(r), loaded).ok());
    const TppDocument doc = Generate(loaded);
    // Growth is the printed height less the designed one. With a line height of 5 mm, for example,
    // six lines need 30 mm, so the memo grows by 25 mm.
    const double grown = 6 * LineHeightMm(m->Font) - 5;
    // The label keeps its designed 2 mm distance below the memo: margin, own Top and growth add
    // up. The second label has the same Top but no link, so the growth leaves it where it was.
    EXPECT_NEAR(findText(doc, QStringLiteral("abaixo"))->rect.top(), 6.35 + 7 + grown, 0.01);
    EXPECT_NEAR(findText(doc, QStringLiteral("fixo"))->rect.top(), 6.35 + 7, 0.01);
}

TEST(ReportEngine, GroupNewPageAndKeepTogether) {
    auto data = sample::MakeExpenses(3, 1, 3);
    auto r = sample::MakeGroupedReport(data.get());
    r->GroupByName(QStringLiteral("grpOrgao"))->NewPage = true;
    TppDocument doc = Generate(*r);
    // Three organs give three pages, so the page break comes between groups and not before the
    // first one as well.
    EXPECT_EQ(doc.PageCount(), 3);
    int page = -1;
    findText(doc, QStringLiteral("ÓRGÃO 3"), &page);
    EXPECT_EQ(page, 2);

    // Keep-together: a group that does not fit in what is left of page 1 moves whole.
    auto big = sample::MakeExpenses(2, 1, 30);
    auto k = sample::MakeGroupedReport(big.get());
    k->GroupByName(QStringLiteral("grpOrgao"))->KeepTogether = true;
    doc = Generate(*k);
    // page still holds 2 from the search above, so a text that is not found fails the check for
    // page 1 as well. Heading and last row both on page 1 show that the group was moved whole.
    findText(doc, QStringLiteral("ÓRGÃO 2"), &page);
    int lastOfGroup = -1;
    findText(doc, QStringLiteral("Despesa da ficha 60"), &lastOfGroup);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(lastOfGroup, 1);
}

TEST(ReportEngine, GroupLimitAndBreakFieldsSetAtRunTime) {
    TppReport r;
    // Filling up to MaxGroups must work without an exception, and just the next call throws.
    for (int i = 0; i < TppReport::MaxGroups; ++i)
        r.AddGroup(QStringLiteral("g%1").arg(i));
    EXPECT_THROW(r.AddGroup(QStringLiteral("one too many")), std::length_error);

    TppMemoryPipeline p(QStringLiteral("p"), {"A", "B"});
    for (auto [a, b] : {std::pair{1, 1}, {1, 2}, {2, 2}})
        p.AppendRow({a, b});
    TppReport q;
    q.SetPipeline(&p);
    TppGroup* g = q.AddGroup(QStringLiteral("grp"));
    auto* t = g->Header->Add<TppDBText>(QStringLiteral("t"));
    t->DataField = QStringLiteral("B");
    g->Header->Height = 5;
    g->BreakName = QStringLiteral("A");
    // The header prints B of the group's first row. Breaking on A puts rows (1,1) and (1,2)
    // together and (2,2) apart; breaking on B puts (1,1) apart and the two others together. Both
    // ways print 1 and 2.
    EXPECT_EQ(allText(Generate(q)), QStringLiteral("1|2"));
    g->BreakName = QStringLiteral("B");
    EXPECT_EQ(allText(Generate(q)), QStringLiteral("1|2"));
    g->BreakName = QStringLiteral("b"); // field names are case-insensitive
    // Two groups must give two rows in the document; a break field that was not found would not
    // separate them.
    EXPECT_EQ(Generate(q).rows.size(), 2u);
}

TEST(ReportEngine, SubReportsSequentialAndSideBySide) {
    TppMemoryPipeline left = lines(QStringLiteral("esq"), 70);
    TppMemoryPipeline right = lines(QStringLiteral("dir"), 3);
    TppMemoryPipeline after = lines(QStringLiteral("seq"), 2);
    TppReport r;
    r.AddPipeline(&left);
    r.AddPipeline(&right);
    r.AddPipeline(&after);
    TppBand* s = r.Summary();
    // Adds a sub-report with a detail band of its own to the summary. It names its pipeline, and
    // the data comes from the ones added to the outer report above.
    auto sub = [&](const QString& name, const QString& pipe, double x, double y) {
        auto* sr = s->Add<TppSubReport>(name);
        sr->Left = x;
        sr->Top = y;
        sr->Width = 90;
        sr->Report->PipelineName = pipe;
        sr->Report->Detail()->Height = 5;
        auto* t = sr->Report->Detail()->Add<TppDBText>(name + "Texto");
        t->DataField = QStringLiteral("TEXTO");
        return sr;
    };
    // Both start at Top 0 but 100 mm apart. The left one needs 70 * 5 = 350 mm, more than an A4
    // page is high, while the right one ends after 15 mm.
    sub(QStringLiteral("subEsq"), QStringLiteral("esq"), 0, 0);
    sub(QStringLiteral("subDir"), QStringLiteral("dir"), 100, 0);
    r.Title()->Height = 5;
    auto* after_ = r.Title()->Add<TppSubReport>(QStringLiteral("subSeq"));
    after_->Width = 90;
    after_->Report->PipelineName = QStringLiteral("seq");
    after_->Report->Detail()->Height = 5;
    after_->Report->Detail()->Add<TppDBText>(QStringLiteral("seqTexto"))->DataField =
        QStringLiteral("TEXTO");
    r.Footer()->Height = 5;
    r.Footer()->Add<TppSystemVariable>(QStringLiteral("pg"))->VarType = TppVarType::PageNo;

    const TppDocument doc = Generate(r);
    ASSERT_EQ(doc.PageCount(), 2);
    int page = -1;
    const TppDrawItem* d1 = findText(doc, QStringLiteral("dir-1"), &page);
    const TppDrawItem* e1 = findText(doc, QStringLiteral("esq-1"));
    ASSERT_TRUE(d1 && e1);
    EXPECT_EQ(page, 0);
    EXPECT_DOUBLE_EQ(d1->rect.top(), e1->rect.top()); // side by side
    EXPECT_DOUBLE_EQ(d1->rect.left() - e1->rect.left(), 100.0);
    const TppDrawItem* seq2 = findText(doc, QStringLiteral("seq-2"));
    // The title band is printed before the summary, so its sub-report must be finished above the
    // point where the two columns begin.
    EXPECT_LT(seq2->rect.bottom(), e1->rect.top() + 0.01); // sequential sub-report came first
    findText(doc, QStringLiteral("esq-70"), &page);
    EXPECT_EQ(page, 1); // the long column went on to the next page
    // The page number sits in the footer, so it must be the last text even on the page that holds
    // just the rest of the left column.
    EXPECT_EQ(doc.PageTexts(1).last(), QStringLiteral("2"));
}

TEST(ReportEngine, NoDataGivesABlankReportAndPageFormats) {
    TppMemoryPipeline empty(QStringLiteral("vazio"), {"X"});
    TppReport r;
    r.SetPipeline(&empty);
    r.Detail()->Add<TppDBText>(QStringLiteral("x"))->DataField = QStringLiteral("X");
    auto* pg = r.Header()->Add<TppSystemVariable>(QStringLiteral("pg"));
    pg->VarType = TppVarType::PageSetDesc;
    // The zeros are places for digits: page 1 of 1 prints as "Pag. 01 de 01", with the words
    // around them kept.
    pg->DisplayFormat = QStringLiteral("Pag. 00 de 00");
    auto* n = r.Header()->Add<TppSystemVariable>(QStringLiteral("n"));
    n->VarType = TppVarType::PageNo;
    n->DisplayFormat = QStringLiteral("Pag 00");
    n->Top = 5;
    auto* d = r.Header()->Add<TppSystemVariable>(QStringLiteral("d"));
    d->VarType = TppVarType::PrintDateTime;
    // In this format nn stands for minutes, as mm is taken by the month.
    d->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    d->Top = 10;
    r.Summary()->Add<TppLabel>(QStringLiteral("fim"))->Caption = QStringLiteral("F I M");
    // Passing the time in makes the printed date predictable. An empty pipeline still gives the
    // header and the summary, but no detail row.
    const TppDocument doc = Generate(r, QDateTime(QDate(2025, 1, 31), QTime(8, 5)));
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.PageTexts(0),
              QStringList({"Pag. 01 de 01", "Pag 01", "31/01/2025 08:05", "F I M"}));

    r.NoDataBehavior = TppNoDataBehavior::BlankPage; // only header and footer
    // The three header variables are left and the summary's "F I M" is gone.
    EXPECT_EQ(Generate(r).PageTexts(0).size(), 3);

    const QString dir = TestDir(QStringLiteral("blank"));
    ASSERT_TRUE(SaveToPdf(doc, dir + "/vazio.pdf"));
    EXPECT_TRUE(zalp::report::testing::PdfText(dir + "/vazio.pdf").contains("Pag. 01 de 01"));
}

TEST(ReportEngine, ImagesFromDataFieldsAndShapes) {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    TppMemoryPipeline p(QStringLiteral("ppLogo"), {"LOGO"});
    // The field holds the encoded PNG bytes, so the image component has to decode them itself.
    p.AppendRow({png});
    TppReport r;
    r.AddPipeline(&p);
    auto* im = r.Title()->Add<TppDBImage>(QStringLiteral("imgLogo"));
    im->DataPipeline = QStringLiteral("ppLogo");
    im->DataField = QStringLiteral("LOGO");
    im->Width = im->Height = 20;
    auto* sh = r.Title()->Add<TppShape>(QStringLiteral("caixa"));
    sh->Left = 30;
    sh->BrushColor = Qt::yellow;
    const TppDocument doc = Generate(r);
    ASSERT_EQ(doc.pages[0].items.size(), 2u);
    EXPECT_EQ(doc.pages[0].items[0].type, TppDrawItem::Image);
    EXPECT_EQ(doc.pages[0].items[0].image.pixelColor(0, 0), QColor(Qt::blue));
    const QImage page = RenderPageImage(doc.pages[0], 72);
    // At 72 dots per inch and 25.4 mm per inch, k is about 2.83 pixels per mm. The first sample
    // point lies at 8.35 mm, pixel 23, which is 2 mm inside the image; the second is 10 mm inside
    // the shape that starts at 30 mm.
    const double k = 72 / 25.4;
    EXPECT_EQ(page.pixelColor(int((6.35 + 2) * k), int((6.35 + 2) * k)), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(int((6.35 + 40) * k), int((6.35 + 2) * k)), QColor(Qt::yellow));
}

TEST(ReportEngine, SpreadsheetExport) {
    auto data = sample::MakeExpenses(1, 1, 2);
    auto r = sample::MakeGroupedReport(data.get());
    const TppDocument doc = Generate(*r);
    const QString dir = TestDir(QStringLiteral("export"));
    ASSERT_TRUE(ExportToCsv(doc, dir + "/r.csv"));
    QFile f(dir + "/r.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(f.readAll());
    // Fields are split by semicolons, since the amounts use the comma for decimals, and rows end
    // in CR LF. The values are the printed texts, with leading zeros and thousands points.
    EXPECT_TRUE(csv.contains("0001;Despesa da ficha 1;1.234,61\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Total Geral;3.703,78\r\n"));
    ASSERT_TRUE(ExportToXlsx(doc, dir + "/r.xlsx"));
    QFile x(dir + "/r.xlsx");
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(x.read(2) == "PK"); // a zip container
    // The export does not create missing folders but reports failure.
    EXPECT_FALSE(ExportToXlsx(doc, dir + "/no/such/dir/r.xlsx"));
}

TEST(ReportPreview, ScreenshotAndZoom) {
    auto data = sample::MakeExpenses(2, 2, 14);
    auto r = sample::MakeGroupedReport(data.get());
    r->SetCaption(QStringLiteral("TitEnt"), QStringLiteral("Entidade: Prefeitura Municipal"));
    r->ShowOutline = true;
    TppPreviewWindow w(Generate(*r));
    w.resize(1100, 800);
    w.show();
    // Showing the window just queues events. Handling them here gives the view its real size,
    // which the page width zoom depends on.
    QApplication::processEvents();
    EXPECT_EQ(w.Zoom(), TppZoom::Percent100);
    w.SetZoom(TppZoom::Percent80);
    EXPECT_DOUBLE_EQ(w.ZoomFactor(), 0.8);
    w.SetZoom(TppZoom::PageWidth);
    EXPECT_GT(w.ZoomFactor(), 0.1);
    w.GotoPage(2);
    EXPECT_EQ(w.CurrentPage(), 2);
    w.GotoPage(1);
    w.SetZoom(TppZoom::Percent100);
    QApplication::processEvents();
    bool printed = false;
    // Setting OnPrint lets the test see what the print button hands over. trigger() runs the
    // handler before it returns, so the flag can be checked right after.
    w.OnPrint = [&](const TppDocument& d) { printed = d.PageCount() == 2; };
    auto* print = w.findChild<QAction*>(QStringLiteral("PrintButton"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    EXPECT_TRUE(printed);
    ASSERT_NE(w.findChild<QComboBox*>(QStringLiteral("ZoomPercentageEdit")), nullptr);

    w.SetZoomPercent(105);
    EXPECT_DOUBLE_EQ(w.ZoomFactor(), 1.05);
    // The search ignores case, returns the page counted from 1 and also moves the view there. 0
    // means not found.
    EXPECT_EQ(w.FindText(QStringLiteral("despesa da ficha 50")), 2);
    EXPECT_EQ(w.CurrentPage(), 2);
    EXPECT_EQ(w.FindText(QStringLiteral("não existe")), 0);
    w.SetZoom(TppZoom::Percent100);
    w.GotoPage(1);
    QApplication::processEvents();

    // The folder comes from a macro that the build has to define. Zoom and page were set back
    // above so that the picture shows the first page at 100 %.
    const QString dir = QString::fromUtf8(ZALP_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + "/report-preview.png"));
}

// A stretching memo longer than a page goes on over the next pages, cut between lines.
TEST(ReportEngine, LongMemoSplitsAcrossPages) {
    // At 8 pt, close to 3 mm a line, 250 lines need over 700 mm, while a Letter page is 279.4 mm
    // high, so at least three pages are needed.
    QStringList lines;
    for (int i = 1; i <= 250; ++i)
        lines << QStringLiteral("Inconsistência número %1").arg(i);
    TppReport r;
    r.PageSetup.Paper = TppPaper::Letter;
    r.Header()->Height = 10;
    r.Header()->Add<TppSystemVariable>(QStringLiteral("pag"))->VarType = TppVarType::PageSetDesc;
    r.Detail()->Height = 5;
    auto* m = r.Detail()->Add<TppMemo>(QStringLiteral("memo"));
    m->Lines = lines.join(u'\n');
    m->Width = 150;
    m->Font.Size = 8;
    r.Summary()->Add<TppLabel>(QStringLiteral("fim"))->Caption = QStringLiteral("F I M");
    const TppDocument doc = Generate(r);
    ASSERT_GE(doc.PageCount(), 3);
    QStringList printed;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const QStringList t = doc.PageTexts(p);
        // The header is repeated on each page the memo runs over, and the page total must be right
        // even on the first one.
        EXPECT_EQ(t.first(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(doc.PageCount()));
        for (const auto& it : doc.pages[size_t(p)].items) {
            // No item may reach into the bottom margin, which a line cut at the wrong place would
            // do.
            EXPECT_LE(it.rect.bottom(), r.PageSetup.PageSize().height() - 6.35 + 0.01);
            if (it.text.startsWith(QStringLiteral("Inconsist")))
                printed << it.text;
        }
    }
    EXPECT_EQ(printed, lines); // every line once, in order
    EXPECT_EQ(doc.PageTexts(doc.PageCount() - 1).last(), QStringLiteral("F I M"));
}

TEST(ReportPreview, OutlineListsGroupInstancesWithTheirPages) {
    auto data = sample::MakeExpenses(2, 2, 14);
    auto r = sample::MakeGroupedReport(data.get());
    r->ShowOutline = true;
    const TppDocument doc = Generate(*r);
    // Entries come in print order with each unit after its organ: organ 1, units 1.1 and 1.2,
    // organ 2, units 2.1 and 2.2. The level gives the depth, and the page counts from 0.
    ASSERT_EQ(doc.outline.size(), 6u); // 2 organs + 4 units
    EXPECT_EQ(doc.outline[0].text, QStringLiteral("ÓRGÃO 1"));
    EXPECT_EQ(doc.outline[0].level, 0);
    EXPECT_EQ(doc.outline[1].text, QStringLiteral("Unidade 1.1"));
    EXPECT_EQ(doc.outline[1].level, 1);
    EXPECT_EQ(doc.outline[5].text, QStringLiteral("Unidade 2.2"));
    EXPECT_EQ(doc.outline[5].page, 1);
    TppPreviewWindow w(doc);
    auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("OutlineViewer"));
    ASSERT_NE(tree, nullptr);
    // The window is not shown in this test, so isVisible() would be false in any case. isHidden()
    // tells whether the tree itself was switched off.
    EXPECT_FALSE(tree->isHidden());
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), QStringLiteral("Unidade 2.2"));
}
