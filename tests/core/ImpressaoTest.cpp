// The shared print routines and the family message box, without windows.
#include "core/Impressao.h"
#include "core/Avisos.h"
#include "platform/data/DataSet.h"
#include "platform/report/DataSetPipeline.h"
#include "platform/report/Print.h"
#include "platform/report/Report.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace zalp;
using namespace zalp::core;

namespace {

// Stands in for the print backend and notes the options of a print call at the moment it arrives.
// Create it before printing. It must outlive the calls, because the installed function points back
// to it.
struct Impressoes {
    struct Vista {
        report::TppDevice device;
        QString arquivo;
        report::TppZoom zoom;
        bool pdfA;
        bool indice;
        // Sampled inside the print call: afterwards the controls are released and the difference
        // could no longer be seen.
        bool controlesParados;
    };
    std::vector<Vista> vistas;
    // When set, the call is still recorded and then throws, to test the clean-up after a failed
    // report.
    bool falha = false;
    // Not owned. While it is null, controlesParados is recorded as false.
    TDataSet* ds = nullptr;
    Impressoes() {
        DefineImpressaoRelatorio([this](report::TppReport& r, const report::TppPrintOptions& o) {
            vistas.push_back({o.Device, o.FileName, o.Zoom, o.Pdf.PdfA, r.ShowOutline,
                              ds && ds->ControlsDisabled()});
            if (falha)
                throw std::runtime_error("falha do relatório");
            return true;
        });
    }
    // Removes the function that captured this, so later prints do not reach a destroyed object.
    ~Impressoes() { DefineImpressaoRelatorio({}); }
};

// Gives the data set one integer field and two rows. The field has to be defined before the rows
// are loaded.
void dados(TDataSet& ds) {
    TFieldDef codigo;
    codigo.Name = QStringLiteral("CODIGO");
    codigo.DataType = ftInteger;
    ds.FieldDefs().push_back(codigo);
    ds.loadRows({{1}, {2}});
    ds.Open();
}

} // namespace

TEST(Impressao, DevicesOutlineAndControlsHeldWhilePrinting) {
    TDataSet ds;
    dados(ds);
    report::TppDBPipeline p(QStringLiteral("ppDados"), &ds);
    report::TppReport r;
    r.SetPipeline(&p);
    // A sub-report on the same data set: its controls are held once, released once.
    auto* sub = r.Detail()->Add<report::TppSubReport>(QStringLiteral("sub"));
    sub->Report = std::make_unique<report::TppReport>(QStringLiteral("ppSub"));
    // The same pipeline hangs on both reports, so the data set can be reached twice. Unbalanced
    // holding would leave ControlsDisabled true after printing.
    sub->Report->SetPipeline(&p);

    Impressoes imp;
    imp.ds = &ds;
    // With no file name the report goes to the screen at 100% and the controls stay live. The
    // second call, with a file name and the flag set, goes to a PDF/A file with the controls held.
    EXPECT_TRUE(ImprimeRelatorio(r));
    EXPECT_TRUE(ImprimeRelatorio(r, "/tmp/x.pdf", "Título", true));
    ASSERT_EQ(imp.vistas.size(), 2u);
    EXPECT_EQ(imp.vistas[0].device, report::TppDevice::Screen);
    EXPECT_EQ(imp.vistas[0].zoom, report::TppZoom::Percent100);
    EXPECT_FALSE(imp.vistas[0].indice);
    EXPECT_FALSE(imp.vistas[0].controlesParados);
    EXPECT_EQ(imp.vistas[1].device, report::TppDevice::PdfFile);
    EXPECT_EQ(imp.vistas[1].arquivo, "/tmp/x.pdf");
    EXPECT_TRUE(imp.vistas[1].pdfA);
    EXPECT_TRUE(imp.vistas[1].controlesParados);
    // Read after both calls returned: the hold seen during the second one has ended.
    EXPECT_FALSE(ds.ControlsDisabled());

    imp.vistas.clear();
    // The first flag picks paper or screen: true without a file gives the printer, false gives the
    // screen. A file name along with true gives a PDF instead. The outline is on in all three
    // cases.
    EXPECT_TRUE(ImprimeRelatorioComIndice(r, true, {}, {}, true));
    EXPECT_TRUE(ImprimeRelatorioComIndice(r, false));
    EXPECT_TRUE(ImprimeRelatorioComIndice(r, true, "/tmp/y.pdf"));
    ASSERT_EQ(imp.vistas.size(), 3u);
    EXPECT_EQ(imp.vistas[0].device, report::TppDevice::Printer);
    EXPECT_TRUE(imp.vistas[0].controlesParados);
    EXPECT_EQ(imp.vistas[1].device, report::TppDevice::Screen);
    EXPECT_EQ(imp.vistas[2].device, report::TppDevice::PdfFile);
    for (const auto& v : imp.vistas)
        EXPECT_TRUE(v.indice);

    // A report that fails gives the controls back.
    imp.falha = true;
    // The exception must reach the caller, and the controls must still be released on the way out.
    EXPECT_THROW(ImprimeRelatorio(r, {}, {}, true), std::runtime_error);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(Avisos, CaixaMensagemButtonsAnswersAndCountdown) {
    struct Caso {
        // icone 0 is a warning, 1 an error, 2 and 3 information. botoes 0 shows OK, 1 OK and
        // Cancel, 2 Yes and No. The result is 1 for OK or Yes and 2 for Cancel or No, so callers
        // need not know which pair was shown.
        int icone, segundos, botoes, resposta;
        TMsgDlgType tipo;
        TMsgDlgButtons esperados;
        int resultado;
    };
    const Caso casos[] = {
        {0, 0, 0, mrOk, mtWarning, mbOK, 1},
        {1, 5, 1, mrCancel, mtError, mbOK | mbCancel, 2},
        {2, 3, 2, mrYes, mtInformation, mbYes | mbNo, 1},
        {3, 0, 2, mrNo, mtInformation, mbYes | mbNo, 2},
    };
    for (const Caso& c : casos) {
        // A new script per row keeps the shown count at one and stops an unused answer from
        // reaching the next row.
        ScriptedDialogs dlg;
        dlg.answer(c.resposta);
        EXPECT_EQ(ExibeCaixaMensagem("Título", "Texto", c.icone, c.segundos, c.botoes),
                  c.resultado);
        ASSERT_EQ(dlg.shown().size(), 1u);
        EXPECT_EQ(dlg.last().type, c.tipo);
        EXPECT_EQ(dlg.last().buttons, c.esperados);
        EXPECT_EQ(dlg.last().lockSeconds, c.segundos); // buttons held, not a wait before
        EXPECT_EQ(dlg.last().timeoutSeconds, 0);
        EXPECT_EQ(dlg.last().title, "Título");
    }
}
