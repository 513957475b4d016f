#pragma once
// Named entry points through which the main window reaches screens and services that other
// subsystems own. The owner fills its entry at start-up (before the main window is created,
// e.g. from a static registration in its library or from the program entry); until then the
// main window's action exists, runs its own steps up to that call and is disabled with the
// reason of pendingReason() in its tooltip.
//
//   // budget/: the expense budget screen, opened by the main window as a maximised MDI child
//   zalp::shell::EntryPoints::instance().set("OrcDespesa",
//       [](const zalp::shell::EntryContext& c) -> zalp::TForm* {
//           return new TFrmOrcDespesa(c.parent);   // the main window owns and shows it
//       });
//
// Two kinds of entries:
//   - form openers (set/form): return a new, not yet shown form. The main window applies
//     the permission step (the include, alter and delete panels) and shows it: register
//     forms modally (and frees them), budget and report forms as maximised MDI children
//     (one at a time; opening one closes the previous). Return nullptr to open nothing.
//   - hooks (setHook/hook): a service call; arguments and answer in QVariantMap/QVariant.
//
// Names of the form openers (the action whose handler uses them in brackets):
//   "OrcDespesa"             expense budget records [actyOrcamento_Despesa]          MDI
//   "OrcReceita"             revenue budget records [actOrcamentoReceita]            MDI
//   "TabelaReceita"          revenue code table [actTabelaReceita]                   modal
//   "TfrmDespesa_Poder", "TfrmDespesa_Orgao", "TfrmDespesa_Unidade",
//   "TfrmDespesa_Funcao", "TfrmDespesa_SubFuncao", "TfrmDespesa_Programa",
//   "TfrmDespesa_SubPrograma", "TfrmDespesa_Acao", "TfrmDespesa_Categoria",
//   "TfrmDespesa_Grupo", "TfrmDespesa_Modalidade", "TfrmDespesa_Elemento",
//   "TfrmDespesa_Catec"      expense classification registers [acTABDesp...]          modal
//   "TfrmFonRecIduso", "TfrmFonRecGrupos", "TfrmFonRecCod", "TfrmFonRecTCE"
//                            funding-source registers [FonteRecIduso ... FonteRecursoRO] modal
//   "TFrmUsuarios"           users register [Permissoes]                              modal
//   "TfrmIndice"             seasonality index [ndicedeEstacionalidade1]              modal
//   "TFrmEmpresa"            entity register [actEntidadesContabeis; entity picker]   modal
//   "TFRMTIPO"               budget control type (start-up, no control type yet)      modal
//   "TfrmRelacionamento"     revenue correlation with the audit court [RzBitBtn1]    modal
//   "TFrmAtualizaCadastro"   built-in register update from the chart tables (start-up, when
//                            revenue codes lack levels under the 2018 classification) modal
//                            args: "titulo" (the title panel text), "tipo" ("R" revenue)
//   context.args of every opener: "acao" (the action's component name).
//
// Names of the hooks (arguments -> answer):
//   "DesativaTriggersBloqConversao", "AtivaTriggersBloqConversao"
//                            data-conversion lock triggers (table updates)  () -> none
//   "AtualizaPlanoPelaApi", "AtualizaTabCatecPelaApi", "AtualizaTabReceitaPelaApi"
//                            background reference-table updates, run on a worker thread:
//                            {base, basePcasp, uf, forca(bool), ano} -> ignored
//   "FluxoZALP"              workflow integration object, run on a worker thread:
//                            {conexao, login, senha, entidade "-1"} -> ignored
//   "ValidaFonte", "AtualizaFonte"
//                            year set-up funding-source check and update  () -> none
//   "VerificaTabelasPCASP"   start-up revenue adjustments and standard-table check () -> none
//   "Implantar", "Reimplantar"
//                            year set-up [actImplantar, actReimplantar]   () -> none
//                            (its unlock of the year must touch only the current entity:
//                            every statement restricted by the entity's DB number)
//   "ATUALIZA_TABELA_RECEITA_P340", "ATUALIZA_TABELA_RECEITA_PORTARIA_CONJUNTA_2"
//                            rebuild of the entity's revenue code table with the built-in
//                            codes of the ordinance (keeping codes in use)  () -> none
//   "INCLUI_MODALIDADE_71_91" application modalities 71 and 91 into TABMODALIDADE () -> none
//   "AbrirCdsDeparaFonte", "CarregarDeParaFonteRecurso"
//                            funding-source correlation data sets of the previous and the
//                            current year: reopened at start-up; filled in 2022  () -> none
//   "AnalyticsStartSession", "AnalyticsEndSession"
//                            usage analytics {pagina, titulo} -> none

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>

class QWidget;

namespace zalp {
class TForm;
}

namespace zalp::shell {

struct EntryContext {
    QWidget* parent = nullptr; // the main window
    QString acao;              // component name of the action being executed, if any
    QVariantMap args;
};

using FormOpener = std::function<TForm*(const EntryContext&)>;
using Hook = std::function<QVariant(const EntryContext&)>;

class EntryPoints {
public:
    static EntryPoints& instance();

    void set(const QString& name, FormOpener opener);
    void setHook(const QString& name, Hook hook);
    void clear(const QString& name);
    void clearAll();

    bool has(const QString& name) const;
    FormOpener form(const QString& name) const;
    Hook hook(const QString& name) const;
    // Calls the hook when it is filled; false when nobody filled it.
    bool call(const QString& name, const EntryContext& context, QVariant* answer = nullptr) const;

    // Why an action that needs this entry is disabled ("" once it is filled).
    QString pendingReason(const QString& name) const;
    // Every documented name that is still empty.
    QStringList pending() const;
    static QStringList documentedNames();

private:
    std::map<QString, FormOpener> forms_;
    std::map<QString, Hook> hooks_;
};

} // namespace zalp::shell
