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
}

namespace zalp {
class TFDConnection;
}

namespace zalp::core {

// Preview (no file name) or a silent PDF; false when the output could not be written. The
// title and form name are kept for the callers' signature and not used.
bool ImprimeRelatorio(report::TppReport& relatorio, const QString& arquivoPdf = {},
                      const QString& titulo = {}, bool desabilitaControles = false,
                      const QString& formulario = {});
// The same; without a file name it goes to the printer when paraImpressora is set.
bool ImprimeRelatorioComIndice(report::TppReport& relatorio, bool paraImpressora,
                               const QString& arquivoPdf = {}, const QString& nome = {},
                               bool desabilitaControles = false, const QString& texto = {});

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
