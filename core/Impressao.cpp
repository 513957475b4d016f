/*
 * Prints reports to screen, printer or PDF, and offers to publish them on the web. The two
 * ImprimeRelatorio functions choose the device and share imprime(), which can freeze bound
 * controls and lets an installed function replace the standard printing. SALVA_WEB publishes
 * through a function installed beforehand. These hooks and the highlight choice live in
 * function-local statics, so they last for the whole program.
 */
#include "core/Impressao.h"

#include "core/Avisos.h"
#include "core/Config.h"
#include "core/Dm.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/Components.h"
#include "platform/report/DataSetPipeline.h"
#include "platform/report/Print.h"
#include "platform/report/Report.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zalp::core {
namespace {

// Empty means that no choice was made and the configuration decides; a stored false is a real
// choice and overrides it.
std::optional<bool>& destaque() {
    static std::optional<bool> d;
    return d;
}
PublicaRelatorioFn& publicaFn() {
    static PublicaRelatorioFn f;
    return f;
}

// The data sets the report's pipelines read, its sub-reports' too, each once.
void colheDataSets(const report::TppReport& r, std::vector<TDataSet*>& ds) {
    for (report::TppDataPipeline* p : r.Pipelines())
        if (auto* db = dynamic_cast<report::TppDBPipeline*>(p))
            if (db->DataSet() && std::find(ds.begin(), ds.end(), db->DataSet()) == ds.end())
                ds.push_back(db->DataSet());
    // Descends into each sub-report with the same vector, so a data set shared by parent and child
    // is still listed once.
    r.ForEachObject([&ds](report::TppObject& o) {
        if (auto* s = dynamic_cast<report::TppSubReport*>(&o))
            if (s->Report)
                colheDataSets(*s->Report, ds);
    });
}

// Keeps the grids bound to the report's data sets still while the report walks them; the
// controls come back however the printing ends.
class ControlesDesabilitados {
public:
    // When ligado is false the list stays empty, and the destructor then has nothing to enable.
    ControlesDesabilitados(const report::TppReport& r, bool ligado) {
        if (!ligado)
            return;
        colheDataSets(r, ds_);
        for (TDataSet* d : ds_)
            d->DisableControls();
    }
    ~ControlesDesabilitados() {
        for (TDataSet* d : ds_)
            d->EnableControls();
    }
    // A copy would enable the same controls a second time.
    ControlesDesabilitados(const ControlesDesabilitados&) = delete;
    ControlesDesabilitados& operator=(const ControlesDesabilitados&) = delete;

private:
    std::vector<TDataSet*> ds_;
};

PrintReportFn& impressaoFn() {
    static PrintReportFn f;
    return f;
}

bool imprime(report::TppReport& r, report::TppDevice dispositivo, const QString& arquivo,
             bool desabilitaControles) {
    // Must be a named local: it lives until the function returns, which covers the whole printing,
    // including an exception.
    const ControlesDesabilitados guarda(r, desabilitaControles);
    report::TppPrintOptions o;
    o.Device = dispositivo;
    o.FileName = arquivo;
    o.Zoom = report::TppZoom::Percent100;
    o.Pdf.PdfA = true;
    return impressaoFn() ? impressaoFn()(r, o) : report::PrintReport(r, o);
}

} // namespace

void DefineImpressaoRelatorio(PrintReportFn fn) {
    impressaoFn() = std::move(fn);
}

bool ImprimeRelatorio(report::TppReport& relatorio, const QString& arquivoPdf, const QString&,
                      bool desabilitaControles, const QString&) {
    // An empty path means preview on screen; otherwise the path is the PDF to write.
    return imprime(relatorio,
                   arquivoPdf.isEmpty() ? report::TppDevice::Screen : report::TppDevice::PdfFile,
                   arquivoPdf, desabilitaControles);
}

bool ImprimeRelatorioComIndice(report::TppReport& relatorio, bool paraImpressora,
                               const QString& arquivoPdf, const QString&, bool desabilitaControles,
                               const QString&) {
    // Stays set on the caller's report after the printing.
    relatorio.ShowOutline = true;
    // A PDF path wins over paraImpressora, which only chooses between printer and screen when the
    // path is empty.
    if (!arquivoPdf.isEmpty())
        return imprime(relatorio, report::TppDevice::PdfFile, arquivoPdf, desabilitaControles);
    return imprime(relatorio,
                   paraImpressora ? report::TppDevice::Printer : report::TppDevice::Screen, {},
                   desabilitaControles);
}

void DefineDestaqueHabilitado(bool ligado) {
    destaque() = ligado;
}
bool DestaqueHabilitado() {
    return destaque() ? *destaque() : Destaquenaimpresso1();
}

// Overwrites the brush of every shape visited, in white when the highlight is off, so colours set
// in the design are lost. It has to run before the report is printed.
void AplicaDestaqueImpressao(report::TppReport& relatorio) {
    const bool ligado = DestaqueHabilitado();
    relatorio.ForEachObject([ligado](report::TppObject& o) {
        if (auto* s = dynamic_cast<report::TppShape*>(&o))
            s->BrushColor = ligado ? QColor(135, 206, 235) : QColor(Qt::white);
    });
}

bool TransparenciaWebAtiva(TFDConnection& conexao) {
    try {
        // Trimmed and upper-cased, so "s " counts as yes. A failed query, for example on a
        // database without the column, counts as no.
        return conexao.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 TRANSP_WEB FROM CADCLI"))
                   .toString()
                   .trimmed()
                   .toUpper() == QLatin1String("S");
    } catch (...) {
        return false;
    }
}

void DefinePublicaRelatorio(PublicaRelatorioFn fn) {
    publicaFn() = std::move(fn);
}

void SALVA_WEB(const QString& sigla, const QString& titulo, report::TppReport& relatorio,
               const QString& item) {
    // The order matters: DM is tested before it is dereferenced, and the database is queried only
    // when a publisher is installed. The user is not asked when one of these fails.
    if (!publicaFn() || !DM || !TransparenciaWebAtiva(*DM->Conexao))
        return;
    if (!Pergunta(QStringLiteral("PUBLICAR WEB ?"),
                  QStringLiteral(
                      "Deseja publicar ou republicar esse relatório no Portal da Transparência?")))
        return;
    try {
        QString t = titulo;
        // Removes the accelerator mark of menu captions, so "&Receita" is published as "Receita".
        t.remove(QLatin1Char('&'));
        publicaFn()(QStringLiteral("PLANEJAMENTO"), QStringLiteral("LOA"), sigla, t, relatorio,
                    item);
    } catch (const std::exception& e) {
        // A failed publication ends in a notice and is not passed on to the caller.
        MostraAviso(QStringLiteral("Atenção"),
                    QStringLiteral("O seguinte erro ocorreu:\n") + QString::fromUtf8(e.what()),
                    TipoAviso::Erro);
    }
}

} // namespace zalp::core
