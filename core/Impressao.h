#pragma once
// The program's shared print routines over the report engine.
//
//   ImprimeRelatorio(rel);                       // preview at 100 %
//   ImprimeRelatorio(rel, "/tmp/anexo.pdf");     // silent PDF/A to that file
//
// Publication on the transparency portal goes through an entry point that the portal
// subsystem installs (DefinePublicaRelatorio); until then SALVA_WEB asks nothing.

#include <QString>
#include <functional>

namespace zalp::report {
class TppReport;
struct TppPrintOptions;
} // namespace zalp::report

namespace zalp {
class TFDConnection;
}

namespace zalp::core {

// Preview (continuous, at 100 %) without a file name, else a silent PDF/A; false when the
// output could not be written. With desabilitaControles the controls bound to the report's
// data sets stay still while it prints. The title and form name are kept for the callers'
// signature and not used.
bool ImprimeRelatorio(report::TppReport& relatorio, const QString& arquivoPdf = {},
                      const QString& titulo = {}, bool desabilitaControles = false,
                      const QString& formulario = {});
// The same with the outline on; without a file name it goes to the printer when
// paraImpressora is set.
bool ImprimeRelatorioComIndice(report::TppReport& relatorio, bool paraImpressora,
                               const QString& arquivoPdf = {}, const QString& nome = {},
                               bool desabilitaControles = false, const QString& texto = {});

// Where the print routines send the report (default: the report engine's PrintReport);
// tests install their own to see the options without a preview window.
using PrintReportFn = std::function<bool(report::TppReport&, const report::TppPrintOptions&)>;
void DefineImpressaoRelatorio(PrintReportFn fn);

// The main window's print-highlight switch (default: durared.ini [IMPRESSAO] DESTAQUE).
void DefineDestaqueHabilitado(bool ligado);
bool DestaqueHabilitado();
// Every shape of the report filled light blue with the highlight on, else window white.
void AplicaDestaqueImpressao(report::TppReport& relatorio);

// CADCLI.TRANSP_WEB = 'S' on that connection.
bool TransparenciaWebAtiva(TFDConnection& conexao);
using PublicaRelatorioFn =
    std::function<bool(const QString& grupo, const QString& subgrupo, const QString& sigla,
                       const QString& titulo, report::TppReport& relatorio, const QString& item)>;
void DefinePublicaRelatorio(PublicaRelatorioFn fn);
// Offers to publish the printed report (group "PLANEJAMENTO", subgroup "LOA"); a refusal
// or a failure does not reach the caller.
void SALVA_WEB(const QString& sigla, const QString& titulo, report::TppReport& relatorio,
               const QString& item);

} // namespace zalp::core
