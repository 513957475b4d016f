#pragma once
// The checks of an expense record's save, in their fixed order, over a plain copy of the
// record and of what the entry form shows. The first check that refuses ends the save; a few
// steps write defaults or clear fields into the record before refusing or going on.

#include "platform/data/Currency.h"
#include "rules/RuleTable.h"

#include <QString>
#include <functional>
#include <optional>

namespace zalp::budget {

// The fields of the record that the save reads or writes (texts as the fields show them; a
// null field is the empty text).
struct FichaDespesa {
    int FICHA = 0;
    QString EMPRESA, ESFERA;
    QString PODER, ORGAO, UNIDADE;
    QString FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO;
    QString CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO;
    std::optional<Currency> DOTAC;
    QString FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FONTE_STN, COMPFR_STN, COMP_EP;
    QString VINGRUPO, VINCODIGO, BLOCO_FNAS;
    QString OCA_GRUPO, OCA_AREA, OCA_SUBAREA;
    QString ANO_SUPERAVIT, TIPO_ZALP, TIPO_MSC, CATEC_STN, FK_EP_EMENDA;
    QString NF, NS, NM, NE, VINGRUPONOME;
};

// What the entry form shows at the moment of the save (visibility and enabled state of the
// controls the checks consult, and the selections of the combos that are not data-bound).
struct TelaDespesa {
    bool fnasVisivel = false;
    QString fnasSelecionado; // empty: no item chosen
    bool dotacaoHabilitada = true, empresaHabilitada = true, esferaHabilitada = true;
    bool ocaVisivel = false, ocaGrupoHabilitado = false, ocaAreaHabilitada = false,
         ocaSubAreaHabilitada = false;
    bool fonIndusoHabilitado = true;
    bool fonCodigoVisivel = true;
    bool fonRoVisivel = false;
    bool fonteStnVisivel = false;
    bool compFrStnVisivel = false;
    QString compFrStnSelecionado; // empty: nothing chosen
    bool compEpVisivel = false;
    QString compEpSelecionado; // the value of the chosen amendment complement, empty: none
    bool emendaVisivel = false;
    bool anoSuperavitVisivel = false;
    bool tipoApos2018Visivel = false, clasZalpHabilitado = false, clasMscHabilitado = false;
    bool elementoVisivel = true;
};

// The entity and its exercise, fixed for the save.
struct ContextoDespesa {
    rules::RuleContext regras; // state, exercise, standard chart, exempted chamber
    bool planoPadraoSIAFI = false;
    int exercicio() const;
};

// A refusal: the message (empty for a declined confirmation, which ends the save without a
// further message) and the component name of the control that receives the focus (empty for
// none).
struct Recusa {
    QString mensagem;
    QString foco;
    QString botaoPesquisa; // a search button to click after the warning (empty: none)
};

// What the checks ask of the rest of the program. Every member may be left empty: a check whose
// service is absent is passed over (the owners of those checks fill them in).
struct ServicosDespesa {
    // The nature (category, group, modality, element, detail) exists in the entity's TABCATEC.
    std::function<bool(const FichaDespesa&, const QString& desdobro)> existeNatureza;
    // The first source group of the FONGRUPO table (suggested when the group is empty).
    std::function<QString()> primeiroFonGrupo;
    // Yes/No question; true for Yes.
    std::function<bool(const QString&)> pergunta;
    // Application group allowed for the source group in PI (text: the allowed groups).
    std::function<bool(const QString& fongrupo, const QString& vingrupo, QString& msg)>
        validaVinGrupoSagresPI;
    // Source complement allowed in PI, with the entity type.
    std::function<bool(const QString& fongrupo, const QString& fonro, QString& msg,
                       const QString& tipoEntidade)>
        validaComplFonteSagresPI;
    std::function<QString(const QString& empresa)> tipoEntidade;
    // Extra-budgetary rule: budget records must not use the extra-budgetary source.
    std::function<bool(const FichaDespesa&, QString& msg)> validaFonteOrcam;
    // The STN source and complement implied by the state's parts; a text is asked as a question.
    std::function<QString(const FichaDespesa&)> retornaFonteStnTce;
    std::function<QString(const FichaDespesa&)> retornaComplStnTce;
    // Nature and uniqueness rules of the save (annex III level, STN nature, same definitions,
    // element against the appropriation level) and the amendment rules: each answers a refusal.
    std::function<std::optional<Recusa>(FichaDespesa&)> regraNaturezaAnexo;
    std::function<std::optional<Recusa>(FichaDespesa&)> regraNaturezaStn;
    std::function<std::optional<Recusa>(FichaDespesa&)> regraMesmasDefinicoes;
    std::function<std::optional<Recusa>(FichaDespesa&)> regraElementoNivel;
    std::function<std::optional<Recusa>(FichaDespesa&)> regrasEmenda;
};

// Runs the checks in order on the record. Returns the refusal, or nothing when the record may be
// written. The record receives the defaults and clearings of the steps that ran.
std::optional<Recusa> VerificaFichaDespesa(const ContextoDespesa& ctx, const TelaDespesa& tela,
                                           FichaDespesa& ficha, const ServicosDespesa& servicos);

// Key of the appropriation uniqueness rule: sixteen texts joined, the nature parts as numbers
// written with their widths. Two records clash when their keys, COMP_EP and FK_EP_EMENDA agree.
QString ChaveDotacao(const FichaDespesa& ficha);

} // namespace zalp::budget
