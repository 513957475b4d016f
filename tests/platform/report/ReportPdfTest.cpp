/*
 * Prints the grouped sample report and some small ones to PDF and checks the files with pdftotext
 * and pdfinfo. Data runs from the sample pipeline through Generate into a TppDocument, which is
 * then saved or sent to a printer; PrintReport takes the report itself and its options instead.
 * Other tests replace a report's layout from stored bytes and check what is kept, what is refused
 * and which handlers still run. Files go to a folder emptied for each test, so an expected PDF
 * can't be a leftover.
 */
#include "PdfHelpers.h"
#include "SampleReport.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/Print.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::report;
using zalp::report::testing::PdfInfo;
using zalp::report::testing::PdfText;
using zalp::report::testing::TestDir;

namespace {
QString simplified(const QString& s) {
    return s.simplified();
}
} // namespace

// Two groups (organ, unit), look-ahead organ total in the organ header, totals in footers and
// summary, "Página X de Y" in the page header; read back from the PDF.
TEST(ReportPdf, TwoLevelGroupsPrintTotalsAndPageCount) {
    // Two organs with two units of 14 rows each make 56 fichas. Ficha n is worth n * 1234.56 +
    // 0.05, which gives the totals expected below.
    auto data = sample::MakeExpenses(2, 2, 14);
    auto report = sample::MakeGroupedReport(data.get());
    EXPECT_TRUE(
        report->SetCaption(QStringLiteral("TitEnt"), QStringLiteral("Entidade: Prefeitura")));

    const QString dir = TestDir(QStringLiteral("groups"));
    const TppDocument doc = Generate(*report);
    ASSERT_EQ(doc.PageCount(), 2);
    ASSERT_TRUE(SaveToPdf(doc, dir + "/grupos.pdf"));

    const QString p1 = simplified(PdfText(dir + "/grupos.pdf", 1));
    // Reading each page by itself shows that a text is on the right page, not just somewhere in
    // the file.
    const QString p2 = simplified(PdfText(dir + "/grupos.pdf", 2));
    EXPECT_TRUE(p1.contains("Página 1 de 2")) << p1.toStdString();
    EXPECT_TRUE(p2.contains("Página 2 de 2"));
    EXPECT_TRUE(p1.contains("Entidade: Prefeitura"));
    // Organ 1 = fichas 1..28; its total shows in the header (look-ahead) and the footer.
    EXPECT_TRUE(p1.contains("ÓRGÃO 1 501.232,76")) << p1.toStdString();
    // Unit 1 holds fichas 1 to 14: 105 * 1234.56 + 14 * 0.05 = 129629.50.
    EXPECT_TRUE(p1.contains("Total da unidade 129.629,50"));
    EXPECT_TRUE(p1.contains("Total do órgão 501.232,76"));
    EXPECT_TRUE(p1.contains("0001 Despesa da ficha 1 1.234,61"));
    // The sum runs over 56 fichas: 1596 * 1234.56 + 56 * 0.05 = 1970360.56. The pages are joined
    // because the check does not care which of them holds it.
    EXPECT_TRUE((p1 + p2).contains("Total Geral 1.970.360,56"));
    EXPECT_TRUE(p2.contains("Zideduzod Programa"));
    EXPECT_TRUE(PdfInfo(dir + "/grupos.pdf").contains("(A4)")); // A4 portrait
}

TEST(ReportPdf, LayoutSavedAndLoadedPrintsTheSame) {
    auto data = sample::MakeExpenses(2, 2, 14);
    auto built = sample::MakeGroupedReport(data.get());
    const QByteArray bytes = SaveLayout(*built);
    EXPECT_EQ(DetectLayoutFormat(bytes), LayoutFormat::Native);

    TppReport loaded(QStringLiteral("ppRelatorio"));
    loaded.SetPipeline(data.get());
    ASSERT_TRUE(LoadLayout(bytes, loaded).ok());
    // Saving the loaded report must give the same bytes, so a property that is written but not
    // read back shows up here even when it does not change the print.
    EXPECT_EQ(SaveLayout(loaded), bytes);

    const QString dir = TestDir(QStringLiteral("layout"));
    ASSERT_TRUE(SaveToPdf(Generate(*built), dir + "/a.pdf"));
    ASSERT_TRUE(SaveToPdf(Generate(loaded), dir + "/b.pdf"));
    const QString a = PdfText(dir + "/a.pdf");
    // Without this check two empty results, for example when pdftotext is not installed, would
    // count as equal.
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a, PdfText(dir + "/b.pdf"));
}

// A stored layout without a component the code sets: the code finds nothing and the report
// prints; handlers bound by name survive the load.
TEST(ReportPdf, LoadedLayoutWithoutAComponentIsSkipped) {
    auto data = sample::MakeExpenses(1, 1, 3);
    auto report = sample::MakeGroupedReport(data.get());
    int printed = 0;
    // Bound by component name before the layout is replaced, so the count at the end shows whether
    // the binding still works on the newly loaded component.
    report->SetBeforePrint(QStringLiteral("dbDotac"), [&](TppObject&) { ++printed; });

    TppReport stored(*report);
    auto& comps = stored.HeaderBand()->Components;
    // The component is taken out of a copy, and the report under test loses it when that copy's
    // layout is applied.
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [](const auto& c) { return c->Name == QLatin1String("TitEnt"); }),
                comps.end());
    ASSERT_TRUE(ApplyLayout(*report, SaveLayout(stored)).ok());

    // A name without a component gives false and changes nothing, so code that sets captions can
    // run against a layout that lacks them.
    EXPECT_FALSE(report->SetCaption(QStringLiteral("TitEnt"), QStringLiteral("x")));
    EXPECT_FALSE(report->SetVisible(QStringLiteral("ppRegionESQ"), true));
    const TppDocument doc = Generate(*report);
    EXPECT_EQ(doc.PageCount(), 1);
    // One call for each of the three rows.
    EXPECT_EQ(printed, 3);
}

TEST(ReportPdf, ForeignLayoutsAreRefused) {
    TppReport r;
    auto* l = r.Title()->Add<TppLabel>(QStringLiteral("keep"));
    l->Caption = QStringLiteral("original");
    // Covers a binary form that starts with TPF0, a form in text notation, JSON that is not a
    // layout, and empty input. The first two are recognised but not supported, the others are
    // invalid.
    const struct {
        QByteArray bytes;
        LayoutFormat format;
        LayoutStatus status;
    } cases[] = {
        {QByteArray("TPF0\x0bTppReport\x08ppReport1"), LayoutFormat::ForeignBinary,
         LayoutStatus::NotSupported},
        {QByteArray("object ppReport1: TppReport\r\n  Units = utMillimeters\r\nend"),
         LayoutFormat::ForeignText, LayoutStatus::NotSupported},
        {QByteArray("{\"something\": 1}"), LayoutFormat::Unknown, LayoutStatus::Invalid},
        {QByteArray(), LayoutFormat::Unknown, LayoutStatus::Invalid},
    };
    // The same report takes all four attempts in turn, so a refused layout that cleared or half
    // replaced it would be noticed after the loop. Each refusal also has to carry a message.
    for (const auto& c : cases) {
        EXPECT_EQ(DetectLayoutFormat(c.bytes), c.format);
        const LayoutResult res = ApplyLayout(r, c.bytes);
        EXPECT_EQ(res.status, c.status);
        EXPECT_FALSE(res.message.isEmpty());
    }
    // The label is found under a name in different case and still has its caption.
    EXPECT_EQ(r.Find<TppLabel>(QStringLiteral("KEEP"))->Caption, QStringLiteral("original"));
}

TEST(ReportPdf, PaperOrientationAndSilentFile) {
    TppReport r;
    r.PageSetup.Paper = TppPaper::Letter;
    r.PageSetup.Orientation = TppOrientation::Landscape;
    r.PageSetup.MarginLeft = 20;
    auto* l = r.Title()->Add<TppLabel>(QStringLiteral("lbl"));
    l->Caption = QStringLiteral("Carta paisagem");
    const TppDocument doc = Generate(r);
    ASSERT_EQ(doc.PageCount(), 1);
    // The label has no Left of its own, so it starts right at the margin.
    EXPECT_DOUBLE_EQ(doc.pages[0].items[0].rect.left(), 20.0);
    const QString dir = TestDir(QStringLiteral("paper"));
    ASSERT_TRUE(SaveToPdf(doc, dir + "/carta.pdf"));
    // Letter is 8.5 by 11 inches. At 72 points per inch, landscape gives 792 by 612.
    EXPECT_TRUE(PdfInfo(dir + "/carta.pdf").contains("792 x 612"))
        << PdfInfo(dir + "/carta.pdf").toStdString();
    EXPECT_FALSE(SaveToPdf(doc, dir + "/missing-folder/x.pdf"));
}

TEST(ReportPdf, SilentPdfAFileAndPlainPdf) {
    auto data = sample::MakeExpenses(1, 1, 2);
    auto r = sample::MakeGroupedReport(data.get());
    r->DocumentName = QStringLiteral("Quadro 04");
    const QString dir = TestDir(QStringLiteral("silent"));
    TppPrintOptions opt;
    opt.Device = TppDevice::PdfFile;
    // The lower-case file name does not match "Quadro 04", so that text in the pdfinfo output has
    // to come from DocumentName.
    opt.FileName = dir + "/quadro.pdf";
    ASSERT_TRUE(PrintReport(*r, opt));
    QProcess meta;
    meta.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), opt.FileName});
    meta.waitForFinished(30000);
    const QString xmp = QString::fromUtf8(meta.readAllStandardOutput());
    // A PDF/A file states its part number in the XMP metadata, which pdfinfo prints with -meta.
    // PDF/A is the default here, as no option asks for it.
    EXPECT_TRUE(xmp.contains("pdfaid:part")) << xmp.toStdString();
    EXPECT_TRUE(PdfInfo(opt.FileName).contains("Quadro 04"));

    opt.Pdf.PdfA = false;
    opt.FileName = dir + "/simples.pdf";
    ASSERT_TRUE(PrintReport(*r, opt));
    // The process object can be started again because the first run was waited for.
    meta.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), opt.FileName});
    meta.waitForFinished(30000);
    EXPECT_FALSE(QString::fromUtf8(meta.readAllStandardOutput()).contains("pdfaid:part"));
    EXPECT_TRUE(PdfText(opt.FileName).contains("Total Geral"));
}

TEST(ReportPdf, PrinterGetsThePagesOfItsRange) {
    auto data = sample::MakeExpenses(2, 2, 14);
    auto r = sample::MakeGroupedReport(data.get());
    const TppDocument doc = Generate(*r);
    const QString dir = TestDir(QStringLiteral("printer"));
    // Printing to a PDF file needs no real printer and makes the pages that were sent countable.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + "/impressora.pdf");
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    ASSERT_TRUE(PrintDocument(doc, printer));
    // The line break in the pattern keeps a count such as 10 from matching.
    EXPECT_TRUE(PdfInfo(dir + "/impressora.pdf").contains(QRegularExpression("Pages:\\s+1\\n")));
    // The page keeps its number and total from the whole document, although it is the one page
    // printed.
    EXPECT_TRUE(PdfText(dir + "/impressora.pdf").contains("Página 2 de 2"));
}
