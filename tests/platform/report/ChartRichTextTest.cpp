/*
 * Builds small reports in code, generates them and checks both the drawn items and the text read
 * back from the saved PDF. The chart tests share one pipeline and one report builder that differ
 * just in chart type. The rich text tests run an RTF string through ReadRtf into a QTextDocument,
 * write it out again with WriteRtf, and print a stretching rich memo. Generate has to come first
 * in the printing tests, since SaveToPdf and the item checks both work on the TppDocument it
 * returns.
 */
#include "PdfHelpers.h"
#include "platform/data/Currency.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/RichText.h"

#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::report;
using zalp::report::testing::PdfText;
using zalp::report::testing::TestDir;

namespace {
// The amounts add up to 1000, so the two rows stand for exactly 75 % and 25 % and the chart tests
// can compare without rounding.
TppMemoryPipeline functions() {
    TppMemoryPipeline p(QStringLiteral("ppD"), {"CODIGO", "NOME", "DOTAC"});
    p.AppendRow({"04", "ADMINISTRAÇÃO", QVariant::fromValue(Currency(750))});
    p.AppendRow({"10", "SAÚDE", QVariant::fromValue(Currency(250))});
    return p;
}

// The report is handed a bare pointer to the pipeline, so the caller keeps the pipeline alive. The
// tests do this by declaring it before the report, which makes it the last to be destroyed.
std::unique_ptr<TppReport> chartReport(TppMemoryPipeline* p, TppChartType type) {
    auto r = std::make_unique<TppReport>(QStringLiteral("RELATORIO"));
    r->AddPipeline(p);
    r->Title()->Height = 100;
    auto* ch = r->Title()->Add<TppChart>(QStringLiteral("grafico"));
    ch->ChartType = type;
    ch->DataPipeline = QStringLiteral("ppD");
    ch->LabelField = QStringLiteral("CODIGO");
    ch->ValueField = QStringLiteral("DOTAC");
    ch->SeriesTitle = QStringLiteral("DESPESA");
    ch->LeftAxisTitle = QStringLiteral("Valor em R$");
    ch->Width = 190;
    ch->Height = 100;
    return r;
}
} // namespace

TEST(ReportChart, BarChartShowsLabelsSharesAndLegend) {
    TppMemoryPipeline p = functions();
    auto r = chartReport(&p, TppChartType::Bar);
    TppReport loaded;
    // Going through SaveLayout and LoadLayout first makes the chart checks cover its stored
    // properties too. The data is not taken from the layout: the pipeline is added to the loaded
    // report by hand.
    ASSERT_TRUE(LoadLayout(SaveLayout(*r), loaded).ok());
    loaded.AddPipeline(&p);
    const TppDocument doc = Generate(loaded);
    ASSERT_EQ(doc.PageCount(), 1);
    const QString dir = TestDir(QStringLiteral("chart"));
    ASSERT_TRUE(SaveToPdf(doc, dir + "/barras.pdf"));
    // simplified() folds the runs of spaces and line breaks that pdftotext leaves between columns
    // into single spaces, so a label and its share can be matched as one string.
    const QString text = PdfText(dir + "/barras.pdf").simplified();
    EXPECT_TRUE(text.contains("04 75,00 %")) << text.toStdString();
    EXPECT_TRUE(text.contains("10 25,00 %"));
    EXPECT_TRUE(text.contains("Valor em R$"));
    EXPECT_TRUE(text.contains("04 750,00 75,00 %")); // legend: label, value, share
    // Just the rectangles with a visible outline are counted, which must give one bar for each of
    // the two rows.
    int bars = 0;
    for (const auto& it : doc.pages[0].items)
        bars += it.type == TppDrawItem::Rect && it.pen.alpha() > 0;
    EXPECT_EQ(bars, 2);
}

TEST(ReportChart, PieSlicesFollowTheShares) {
    TppMemoryPipeline p = functions();
    auto r = chartReport(&p, TppChartType::Pie);
    r->Find<TppChart>(QStringLiteral("grafico"))->ShowLegend = false;
    const TppDocument doc = Generate(*r);
    std::vector<double> spans;
    for (const auto& it : doc.pages[0].items)
        if (it.type == TppDrawItem::Pie)
            spans.push_back(it.spanAngle);
    ASSERT_EQ(spans.size(), 2u);
    // Spans are in degrees, and negative ones run clockwise: 750 of 1000 gives -360 * 0.75 = -270,
    // and the other 250 gives -90.
    EXPECT_DOUBLE_EQ(spans[0], -270.0);
    EXPECT_DOUBLE_EQ(spans[1], -90.0);
    const QImage img = RenderPageImage(doc.pages[0], 50);
    EXPECT_FALSE(img.isNull());
}

TEST(ReportRichText, ReadsTheFormattingItWrites) {
    // Covers a font and a colour table, nested groups, cp1252 escapes such as \'ed for í, a
    // Unicode escape with a fallback character, and two bulleted paragraphs written in different
    // orders of \pard and \pn.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
        "{\\f1\\fswiss Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1"
        "\\pard\\qc\\f0\\fs28\\b T\\'edtulo\\b0\\par"
        "\\pard\\li720\\fi-360\\qj Texto {\\i it\\'e1lico} e {\\ul sublinhado} em "
        "{\\f1\\fs16 Courier} {\\cf1 vermelho}\\par"
        "{\\pntext\\f0\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
        "\\pard\\li360 item um\\par"
        "{\\pntext\\f0\\'b7\\tab}\\pard\\li360{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item "
        "dois\\u8364?\\par}");
    QTextDocument doc;
    ReadRtf(rtf, doc);
    // Four paragraphs and no empty fifth one, although the text ends with a \par.
    ASSERT_EQ(doc.blockCount(), 4);
    QTextBlock b = doc.begin();
    EXPECT_EQ(b.text(), QStringLiteral("Título"));
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(b.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // RTF gives font sizes in half points, so \fs28 is 14 pt and \fs16 further down is 8 pt.
    EXPECT_DOUBLE_EQ(b.begin().fragment().charFormat().fontPointSize(), 14.0);
    b = b.next();
    EXPECT_EQ(b.text(), QStringLiteral("Texto itálico e sublinhado em Courier vermelho"));
    // Indents come in twips, 20 to the point: \li720 is 36 pt and \fi-360 is -18 pt, a hanging
    // first line.
    EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), 36.0);
    EXPECT_DOUBLE_EQ(b.blockFormat().textIndent(), -18.0);
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignJustify);
    // Each flag is raised by a fragment that has both the format and, for italic and underline,
    // the expected text, so a format that spills over its group's start or end is noticed.
    bool italic = false, underline = false, courier = false, red = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        italic |= f.fontItalic() && it.fragment().text() == QStringLiteral("itálico");
        underline |= f.fontUnderline() && it.fragment().text().startsWith("sublinhado");
        courier |= f.fontFamilies().toStringList().value(0) == QStringLiteral("Courier New") &&
                   f.fontPointSize() == 8.0;
        red |= f.foreground().color() == QColor(Qt::red);
    }
    EXPECT_TRUE(italic);
    EXPECT_TRUE(underline);
    EXPECT_TRUE(courier);
    EXPECT_TRUE(red);
    b = b.next();
    // The \pntext group holds a bullet for readers without list support, so its character must not
    // turn up in the paragraph's text.
    EXPECT_EQ(b.text(), QStringLiteral("item um"));
    ASSERT_NE(b.textList(), nullptr);
    EXPECT_EQ(b.next().text(), QStringLiteral("item dois€"));
    EXPECT_EQ(b.next().textList(), b.textList());

    // What we write reads back the same.
    QTextDocument again;
    ReadRtf(WriteRtf(doc), again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    // Equal plain text would not reveal lost formatting. Comparing the RTF of both documents does,
    // as far as WriteRtf writes it.
    EXPECT_EQ(WriteRtf(again), WriteRtf(doc));
    ASSERT_NE(again.begin().next().next().textList(), nullptr);

    QTextDocument plain;
    // A string without an RTF header is taken as plain text.
    ReadRtf(QStringLiteral("sem formatação"), plain);
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("sem formatação"));
}

TEST(ReportRichText, RichMemoStretchesAndPrints) {
    TppReport r;
    r.Title()->Height = 5;
    auto* rt = r.Title()->Add<TppRichText>(QStringLiteral("rtObs"));
    rt->Width = 40;
    rt->Height = 5;
    rt->RichText =
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 \\b Nota:\\b0  "
                       "um texto longo que precisa de varias linhas para caber\\par}");
    auto* after = r.Summary()->Add<TppLabel>(QStringLiteral("depois"));
    after->Caption = QStringLiteral("FIM");
    const TppDocument doc = Generate(r);
    ASSERT_EQ(doc.pages[0].items.size(), 2u);
    // The memo was designed 5 mm high, so more than 8 mm shows that the band stretched to hold the
    // wrapped lines. The next check then places the summary's label below the grown memo, not at
    // its designed position.
    EXPECT_GT(doc.pages[0].items[0].rect.height(), 8.0);
    EXPECT_GE(doc.pages[0].items[1].rect.top(), doc.pages[0].items[0].rect.bottom() - 0.01);
    const QString dir = TestDir(QStringLiteral("rich"));
    ASSERT_TRUE(SaveToPdf(doc, dir + "/rico.pdf"));
    EXPECT_TRUE(PdfText(dir + "/rico.pdf").simplified().contains("Nota: um texto longo"));
}
