#pragma once
// The ordered checks and adjustments of a revenue record's save, over a plain copy of the
// record and of what the revenue form shows.

#include "budget/DespesaConfirmacao.h"

namespace zalp::budget {

struct FichaReceita {
    int FICHA = 0;
    QString CODRE, EMPRESA, ESFERA, TIPO;
    std::optional<Currency> TOTOR;
    std::optional<Currency> PERCE;
    QString FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FONTE_STN, COMPFR_STN, COMP_EP;
    QString VINGRUPO, VINCODIGO, BLOCO_FNAS, CONTR_VARIACAO, CODLOREC;
};

struct TelaReceita {
    bool fnasVisivel = false;
    QString fnasTexto;
    bool fonCodigoVisivel = true;
    bool fonRoVisivel = false;
    bool fonteStnVisivel = false;
    QString fonteStnTexto; // the STN edit's text
    bool compFrStnVisivel = false;
    QString compFrStnSelecionado;
    bool compEpVisivel = false;
    QString compEpSelecionado;
    bool usaPcasp = false, variacaoVisivel = false;
    bool localVisivel = false;
    QString localTexto;
    QString codreTexto; // the code edit's displayed text
    // Trimmed texts of the edits when an alteration began (for the uniqueness rule).
    bool alterando = false;
    QString antes[7]; // CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO
    QString agora[7]; // the same edits now
};

struct ServicosReceita {
    std::function<bool(const QString&)> pergunta;
    std::function<void(const QString&)> informa; // information that lets the save go on
    std::function<bool(const QString& fongrupo, const QString& vingrupo, QString& msg)>
        validaVinGrupoSagresPI;
    std::function<bool(const QString& fongrupo, const QString& fonro, QString& msg,
                       const QString& tipoEntidade)>
        validaComplFonteSagresPI;
    std::function<QString(const QString& empresa)> tipoEntidade;
    std::function<QString(const QString& empresa)> admEntidade; // "D" direct administration
    std::function<bool(FichaReceita&)> composicaoValida;
    std::function<QString(const QString& fonro)> composicaoValidaTexto;
    std::function<bool(const FichaReceita&, QString& msg)> validaFonteOrcam;
    std::function<QString(const FichaReceita&, const QString& fonteStn)> retornaFonteStnTce;
    std::function<QString(const FichaReceita&, const QString& complemento)> retornaComplStnTce;
    // Records of the entity with the same code, entity, source and application parts (the
    // detail counted only when asked).
    std::function<int(const FichaReceita&, bool comFonro)> contaIguais;
};

// Runs the pre-step for codes beginning with 95 and checks 1 to 27 in order.
std::optional<Recusa> VerificaFichaReceita(const ContextoDespesa& ctx, const TelaReceita& tela,
                                           FichaReceita& ficha, const ServicosReceita& s);

// The adjustments of a save after the checks (sign of deductions, percentage, classification).
void AjustaReceitaParaGravar(FichaReceita& ficha, const QString& codreExibido,
                             const QString& tipoCombo, bool inclusao);

} // namespace zalp::budget
