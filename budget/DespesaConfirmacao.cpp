/*
 * Decides whether an expense record may be saved, and builds the text key of its appropriation.
 * The checks run in a fixed order on the entity's state and exercise, on which controls are shown
 * or enabled, and on the record itself; the first refusal ends them. Along the way the record is
 * also changed: defaults and suggestions are filled in, and values that do not apply are cleared.
 * Rules that need outside data come in as optional services, and an unset one skips its rule,
 * except the question service, whose absence counts as a "no".
 */
#include "budget/DespesaConfirmacao.h"

#include "budget/RegrasFonteRS.h"
#include "common/Documentos.h"
#include "core/Estados.h"
#include "rules/AplicacaoRules.h"
#include "rules/CodeRules.h"
#include "rules/FonteStnRules.h"

#include <QStringList>

namespace zalp::budget {

using core::AvaliaEstado;
using core::PredicadoEstado;

int ContextoDespesa::exercicio() const {
    return rules::Exercicio(regras.mexer);
}

namespace {

// The focus is the name of the control the refusal points at; it stays empty when the refusal
// points at none.
Recusa recusa(const QString& texto, const QString& foco = {}) {
    return Recusa{texto, foco, {}};
}

// The exercise goes in with the state, because a state predicate may hold in some years only.
bool estado(const ContextoDespesa& ctx, PredicadoEstado p) {
    return AvaliaEstado(p, ctx.regras.uf, ctx.exercicio());
}

// With camaraIsenta set, an MG entity loses the MG treatment and falls to the general texts and
// codes below.
bool isMG(const ContextoDespesa& ctx) {
    return estado(ctx, PredicadoEstado::MG_SICOM) && !ctx.regras.camaraIsenta;
}

QString formata(const QString& codigo, int exercicio) {
    return FormataCodigoAplicacao(codigo, exercicio);
}

// V1: empty application group; the warning and the suggested codes are chosen apart.
Recusa grupoVazio(const ContextoDespesa& ctx, FichaDespesa& f) {
    const int y = ctx.exercicio();
    const bool sp = estado(ctx, PredicadoEstado::SP_AUDESP) || ctx.planoPadraoSIAFI;
    const bool go = estado(ctx, PredicadoEstado::GO_SICOM);
    const bool mg = isMG(ctx);
    QString texto;
    if (go)
        texto = QStringLiteral("Vinculo deve ser preenchido! Caso não seja vinculado especifique o "
                               "vinculo \"999\" e prefixo \"000\" - A definir na execução");
    else if (mg && y > 2022)
        texto = QStringLiteral("Vinculo deve ser preenchido");
    else if (mg)
        texto = QStringLiteral(
            "Vinculo deve ser preenchido! Caso não seja vinculado especifique o vinculo \"000\"");
    else
        texto = QStringLiteral("Vinculo deve ser preenchido! Caso não seja vinculado especifique o "
                               "vinculo \"001\" e prefixo \"001\" - Recurso próprio do municipio");
    QString foco;
    // The suggestion is written into the record although the save is refused, so a second attempt
    // with the same record gets past this step. The branch order matters: planoPadraoSIAFI counts
    // as SP and is tested first, so such an entity gets group 110 in any state.
    if (sp) {
        f.VINGRUPO = QStringLiteral("110");
        f.VINCODIGO = formata(QStringLiteral("000"), y);
    } else if (go) {
        f.VINGRUPO = QStringLiteral("999");
        f.VINCODIGO = formata(QStringLiteral("000"), y);
    } else if (mg && y > 2022) {
        f.VINGRUPO = QStringLiteral("000");
        f.VINCODIGO = formata(QStringLiteral("000"), y);
        foco = QStringLiteral("editvincpre");
    } else if (mg) {
        f.VINGRUPO = QStringLiteral("999");
        f.VINCODIGO = formata(QStringLiteral("999"), y);
        foco = QStringLiteral("editvincpre");
    } else {
        f.VINGRUPO = QStringLiteral("001");
        f.VINCODIGO = formata(QStringLiteral("001"), y);
    }
    return recusa(texto, foco);
}

// V2: empty application detail code.
Recusa codigoVazio(const ContextoDespesa& ctx, FichaDespesa& f) {
    // Only the detail code is filled in. The group is known to be present, because step 6 has
    // already returned when it was empty, and what was typed there stays.
    const int y = ctx.exercicio();
    if (estado(ctx, PredicadoEstado::SP_AUDESP) || ctx.planoPadraoSIAFI) {
        f.VINCODIGO = formata(QStringLiteral("000"), y);
        return recusa(QStringLiteral("Vinculo deve ser preenchido! Caso não seja vinculado "
                                     "especifique o vinculo \"110\" e prefixo \"000\" - Recurso "
                                     "do Tesouro!"));
    }
    if (estado(ctx, PredicadoEstado::GO_SICOM)) {
        f.VINCODIGO = formata(QStringLiteral("000"), y);
        return recusa(QStringLiteral("Vinculo deve ser preenchido! Caso não seja vinculado "
                                     "especifique o vinculo \"999\" e prefixo \"000\" - A definir "
                                     "na execução!"));
    }
    f.VINCODIGO = formata(QStringLiteral("001"), y);
    return recusa(QStringLiteral("Vinculo deve ser preenchido! Caso não seja vinculado especifique "
                                 "o vinculo \"001\" e prefixo \"001\" - Recurso próprio do "
                                 "municipio!"));
}

// T1: Mato Grosso MSC classification (exercises up to 2021).
std::optional<Recusa> regrasMT(const ContextoDespesa& ctx, const FichaDespesa& f) {
    // Outside MT no rule applies. The rules then run in order and the first one broken gives the
    // message, so a record that breaks several shows them one save at a time.
    if (!estado(ctx, PredicadoEstado::MT_APLIC))
        return std::nullopt;
    const QString msc = f.TIPO_MSC.trimmed();
    const QString cod = f.FONCODIGO;
    const QString foco = QStringLiteral("CbTipoMSC");
    if (msc == QLatin1String("ED") && cod != QLatin1String("00") && cod != QLatin1String("01") &&
        f.FUNCAO == QLatin1String("12"))
        return recusa(QStringLiteral("Para validação do APLIC (DES36-10), Quando classificação MSC "
                                     "\"Compõe o % da Educação\",\rna Fonte de Recurso o Código "
                                     "deve ser 00 ou 01, e função 12 !"),
                      foco);
    if (msc == QLatin1String("SD") && cod != QLatin1String("00") && cod != QLatin1String("02") &&
        (f.FUNCAO == QLatin1String("10") || f.FUNCAO == QLatin1String("17")))
        return recusa(QStringLiteral("Para validação do APLIC (DES36-11), Quando classificação MSC "
                                     "\"Compõe o % da Saúde\",\rna Fonte de Recurso o Código deve "
                                     "ser 00 ou 02, e função 10 ou 17 !"),
                      foco);
    // These two rules go the other way, from the source code to the classification, and do not
    // look at the function: code 01 needs ED and code 02 needs SD. Code 02 with ED is therefore
    // refused here even when the function is not 12 and the first rule let it pass.
    if (cod == QLatin1String("01") && msc != QLatin1String("ED"))
        return recusa(QStringLiteral("Para validação do APLIC (DES36-12), Quando na Fonte de "
                                     "Recurso o Código for 01 \r a classificação MSC deve ser "
                                     "\"Compõe o % da Educação\" !"),
                      foco);
    if (cod == QLatin1String("02") && msc != QLatin1String("SD"))
        return recusa(QStringLiteral("Para validação do APLIC (DES36-13), Quando na Fonte de "
                                     "Recurso o Código for 02 \r a classificação MSC deve ser "
                                     "\"Compõe o % da Saúde\" !"),
                      foco);
    return std::nullopt;
}

// Nothing to ask and a confirmed question both let the save go on. A declined question gives a
// refusal with empty text, so the caller must test whether a refusal is present, not whether it
// has a message.
std::optional<Recusa> pergunta(const ServicosDespesa& s, const QString& texto) {
    if (texto.isEmpty())
        return std::nullopt;
    if (s.pergunta && s.pergunta(texto))
        return std::nullopt;
    return Recusa{}; // declined: the save ends without a further message
}

// STN source complements that, from exercise 2027 on, are accepted only with the amendment
// complement "0" (step 21).
const QStringList kComplExigeSemEmenda = {
    QStringLiteral("3110"), QStringLiteral("3111"), QStringLiteral("3210"), QStringLiteral("3211"),
    QStringLiteral("3120"), QStringLiteral("3121"), QStringLiteral("3220"), QStringLiteral("3221"),
    QStringLiteral("3130"), QStringLiteral("3230"), QStringLiteral("3140"), QStringLiteral("3240")};

} // namespace

// Returns the first refusal, or nothing when the record may be saved. Changes made to f before a
// refusal stay in it, so f can differ from what was passed in even when the save is refused. Later
// steps rely on earlier ones having filled or cleared fields, so moving a step can change its
// result.
std::optional<Recusa> VerificaFichaDespesa(const ContextoDespesa& ctx, const TelaDespesa& tela,
                                           FichaDespesa& f, const ServicosDespesa& s) {
    const int y = ctx.exercicio();

    // 1. FNAS block
    if (tela.fnasVisivel) {
        // Up to exercise 2018 the block may stay empty even when its control is shown.
        if (y > 2018 && tela.fnasSelecionado.isEmpty())
            return recusa(QStringLiteral("Bloco FNAS deverá ser informado"),
                          QStringLiteral("cbBlocoFNAS"));
    } else {
        // With the control hidden, a block left over in the record must not be saved.
        f.BLOCO_FNAS.clear();
    }
    // 2. detail default
    if (!f.ELEMENTO.isEmpty() && f.DESDOBRO.isEmpty() && s.existeNatureza &&
        s.existeNatureza(f, QStringLiteral("00")))
        f.DESDOBRO = f.DESDOBRO.rightJustified(2, QLatin1Char('0'));
    // 3. amount
    const Currency dotac = f.DOTAC.value_or(Currency());
    // A record without an amount counts as zero here and gets the same refusal.
    if (dotac.isZero())
        return recusa(QStringLiteral("Valor da dotação não pode ser 0"), QStringLiteral("EDTDOT"));
    if (dotac < Currency())
        return recusa(QStringLiteral("Valor da dotação não pode ser negativo."),
                      QStringLiteral("EDTDOT"));
    // 4. entity, 5. budget sphere
    if (f.EMPRESA.isEmpty())
        return recusa(QStringLiteral("Entidade deve ser informada"), QStringLiteral("DBENTIDADE"));
    if (f.ESFERA.isEmpty())
        return recusa(QStringLiteral("Tipo de Zideduzod deve ser informado"),
                      QStringLiteral("DBESFERA"));
    // 6. application group
    if (f.VINGRUPO.isEmpty())
        return grupoVazio(ctx, f);
    // 8. child and adolescent budget
    if (tela.ocaVisivel && tela.ocaGrupoHabilitado) {
        const QString g = f.OCA_GRUPO.trimmed();
        if (g.isEmpty())
            return recusa(QStringLiteral("Campo \"Grupo\" do Zideduzod Criança (OCA) deve ser "
                                         "informado!"),
                          QStringLiteral("ComboOCAGrupo"));
        // Only the groups EXC and NEX call for an area and a subarea, and each of them only while
        // its control is enabled; other groups pass with the group alone.
        if (g == QLatin1String("EXC") || g == QLatin1String("NEX")) {
            if (tela.ocaAreaHabilitada && f.OCA_AREA.trimmed().isEmpty())
                return recusa(QStringLiteral("Campo \"Área\" do Zideduzod Criança (OCA) deve ser "
                                             "informado!"),
                              QStringLiteral("ComboOCAArea"));
            if (tela.ocaSubAreaHabilitada && f.OCA_SUBAREA.trimmed().isEmpty())
                return recusa(QStringLiteral("Campo \"Subárea\" do Zideduzod Criança (OCA) deve "
                                             "ser informado!"),
                              QStringLiteral("ComboOCASubArea"));
        }
    }
    // 9. source group (with a suggestion), 10. use identifier, 11. source code, 12. detail
    if (f.FONGRUPO.isEmpty()) {
        // The first group is put into the record as a suggestion, but the save is still refused,
        // so it is not stored without another attempt. Without the service the group stays empty
        // and the next save stops here again.
        if (s.primeiroFonGrupo)
            f.FONGRUPO = s.primeiroFonGrupo();
        return recusa(QStringLiteral("Grupo da Fonte de recurso deve ser preenchido! "));
    }
    if (f.FONINDUSO.isEmpty())
        return recusa(
            QStringLiteral("Digite o \"Identificador de Uso (IDUSO)\" da Fonte de Recurso."),
            QStringLiteral("edtInduso"));
    // The source code and its detail are demanded only while their controls are shown; a hidden
    // one may be empty.
    if (tela.fonCodigoVisivel && f.FONCODIGO.isEmpty())
        return recusa(QStringLiteral("Digite o Código da Fonte de Recurso."),
                      QStringLiteral("editfoncodigo"));
    if (tela.fonRoVisivel && f.FONRO.isEmpty())
        return recusa(estado(ctx, PredicadoEstado::PA_ECONTAS)
                          ? QStringLiteral("Digite a Fonte do TCM.")
                          : QStringLiteral("Digite Código do Detalhamento da Fonte de Recurso."),
                      QStringLiteral("DBFONRO"));
    // 13. RS source-detail pairs
    if (estado(ctx, PredicadoEstado::RS_SIAPC) && (y == 2023 || y == 2024)) {
        // The check answers with a message when the detail does not fit the use identifier and
        // source code, and with an empty text when it does. The refused detail is cleared, so the
        // next save cannot repeat the same pair.
        const QString m = detalheFonteRSInvalido(f.FONRO, f.FONINDUSO, f.FONCODIGO);
        if (!m.isEmpty()) {
            f.FONRO.clear();
            return recusa(m, QStringLiteral("DBFONRO"));
        }
    }
    // 14. SP application code
    const bool sp = estado(ctx, PredicadoEstado::SP_AUDESP);
    // An empty detail code is left alone here, so that step 17 can refuse it with a suggestion
    // instead of calling it invalid.
    if (sp && !f.VINGRUPO.isEmpty() && !f.VINCODIGO.isEmpty() &&
        !rules::ValidaAplicacao(ctx.regras, f.VINGRUPO, f.VINCODIGO, true, false))
        return recusa(QStringLiteral("Código de Aplicação Inválido para o AUDESP!!!"),
                      QStringLiteral("editvincpre"));
    // 15. PI application group and source complement
    if (estado(ctx, PredicadoEstado::PI_SAGRES) && y >= 2015) {
        // Handed to the service to take its explanation, which is appended to the refusal.
        QString msg;
        if (s.validaVinGrupoSagresPI && !s.validaVinGrupoSagresPI(f.FONGRUPO, f.VINGRUPO, msg))
            return recusa(QStringLiteral("Grupo de Aplicação Inválido para o Sagres!!!") + msg,
                          QStringLiteral("editvincpre"));
        if (y >= 2020 && !f.FONRO.isEmpty()) {
            // Step 4 stops only an empty entity; one made of blanks gets this far and is caught
            // here, before its type is looked up.
            if (f.EMPRESA.trimmed().isEmpty())
                return recusa(QStringLiteral("Antes de informar o Complemento da Fonte é "
                                             "necessário informar a Entidade!!!") +
                              msg);
            // The complement is judged by the type of entity. Without the lookup service the type
            // stays empty, the refusal for a missing type is skipped, and the complement check
            // receives the empty type.
            const QString tipo = s.tipoEntidade ? s.tipoEntidade(f.EMPRESA.trimmed()) : QString();
            if (s.tipoEntidade && tipo.trimmed().isEmpty())
                return recusa(
                    QStringLiteral("Entidade sem tipo definido no Cadastro de Entidades!!!") + msg);
            QString msg2;
            if (s.validaComplFonteSagresPI &&
                !s.validaComplFonteSagresPI(f.FONGRUPO, f.FONRO, msg2, tipo))
                return recusa(QStringLiteral("Complemento da Fonte Inválido para o Sagres!!!") +
                                  msg2,
                              QStringLiteral("DBFONRO"));
        }
    }
    // 16. SP mandatory application code
    if (sp && y >= 2008 && f.VINGRUPO == QLatin1String("000"))
        return recusa(QStringLiteral("Código de Aplicação deve ser informado!\r<Obrigatoriedade "
                                     "AUDESP>"),
                      QStringLiteral("editvincpre"));
    // 17. application code
    if (f.VINCODIGO.isEmpty())
        return codigoVazio(ctx, f);
    // 18. nature in Annex III by appropriation level
    if (s.regraNaturezaAnexo)
        if (auto r = s.regraNaturezaAnexo(f))
            return r;
    // 19. STN source
    if (tela.fonteStnVisivel) {
        if (f.FONTE_STN.isEmpty() && y > 2018)
            return recusa(QStringLiteral("Fonte STN deve ser preenchido!!"),
                          QStringLiteral("EdFonteSTN"));
        // An empty source passes the test above up to exercise 2018, but it still goes through
        // this validation, which then decides.
        if (!rules::ValidaFonteStn(ctx.regras, f.FONTE_STN))
            return recusa(QStringLiteral("Fonte STN inválida!!"), QStringLiteral("EdFonteSTN"));
    }
    // 20. STN-source complement
    if (y < 2020 || !tela.compFrStnVisivel) {
        // Clearing also affects step 21: an empty complement is not in its list, so no amendment
        // complement is demanded because of a value that is no longer shown.
        f.COMPFR_STN.clear();
    } else if (tela.compFrStnSelecionado.isEmpty()) {
        return recusa(QStringLiteral("Complemento da Fonte STN deve ser informado!!"),
                      QStringLiteral("EdtCompFR_STN"));
    }
    // 21. amendment complement
    if (!tela.compEpSelecionado.isEmpty())
        f.COMP_EP = tela.compEpSelecionado;
    if (y >= 2027) {
        // With COMPFR_STN "3110", a COMP_EP of "0" passes, while "1" or an empty value is refused.
        // The comparison is with the stored "0", not with the "0000" of the message.
        if (tela.compEpVisivel) {
            if (kComplExigeSemEmenda.contains(f.COMPFR_STN) && f.COMP_EP != QLatin1String("0"))
                return recusa(QStringLiteral("ATENÇÃO: O Complemento da Fonte STN \"") +
                                  f.COMPFR_STN +
                                  QStringLiteral("\", exige que o Complememento de Emenda "
                                                 "Parlamentar seja preenchido com \"0000 - Não se "
                                                 "Aplica\""),
                              QStringLiteral("cbCompEP"));
        } else {
            // The amendment link goes together with its complement, and before step 22, so the
            // amendment rules do not see leftovers of a hidden control.
            f.COMP_EP.clear();
            f.FK_EP_EMENDA.clear();
        }
    }
    // 22. parliamentary amendment
    if (s.regrasEmenda)
        if (auto r = s.regrasEmenda(f))
            return r;
    // 23. surplus year, ZALP and MSC classification, STN nature
    if (y > 2018) {
        if (tela.anoSuperavitVisivel && f.ANO_SUPERAVIT.isEmpty())
            return recusa(QStringLiteral("Ano do Superávit deve ser preenchido!!"),
                          QStringLiteral("EdAnoSuperavit"));
        if (tela.tipoApos2018Visivel) {
            if (tela.clasZalpHabilitado && f.TIPO_ZALP.trimmed().isEmpty())
                return recusa(QStringLiteral("Classificação ZALP deve ser preenchido!!"),
                              QStringLiteral("cbtipozalp"));
            // The MSC classification is kept only for exercises 2019 to 2021 and only while its
            // control is enabled; otherwise it is cleared. The MT rules therefore run just in
            // those years, and with a classification filled in.
            if (y > 2021) {
                f.TIPO_MSC.clear();
            } else if (tela.clasMscHabilitado) {
                if (f.TIPO_MSC.trimmed().isEmpty())
                    return recusa(QStringLiteral("Classificação MSC deve ser preenchido!!"),
                                  QStringLiteral("CbTipoMSC"));
                if (auto r = regrasMT(ctx, f))
                    return r;
            } else {
                f.TIPO_MSC.clear();
            }
        }
        // This rule does not depend on the classification controls: it runs for each exercise
        // after 2018, even when they are hidden.
        if (s.regraNaturezaStn)
            if (auto r = s.regraNaturezaStn(f))
                return r;
    }
    // 24. records with the same definitions, 25. element against the appropriation level
    if (s.regraMesmasDefinicoes)
        if (auto r = s.regraMesmasDefinicoes(f))
            return r;
    if (s.regraElementoNivel)
        if (auto r = s.regraElementoNivel(f))
            return r;
    // 26. functional-programmatic codes
    const struct {
        const QString* valor;
        const char* texto;
        const char* foco;
    } funcionais[] = {
        {&f.FUNCAO, "É necessário informar a Funcao!", "edtfuncao"},
        {&f.SUBFUNCAO, "É necessário informar a Sub Funcao!", "edtsubfuncao"},
        {&f.PROGRAMA, "É necessário informar o Programa!", "edtprograma"},
        {&f.PROJATIV, "É necessário informar o Projeto/Atividade!", "edtprojativ"},
        {&f.ACAO, "É necessário informar a Ação!", "edtacao"},
    };
    // The table order decides which missing code is reported first, and blanks count as missing.
    // The texts carry accents and must be read as UTF-8; the control names are plain ASCII.
    for (const auto& c : funcionais)
        if (c.valor->trimmed().isEmpty())
            return recusa(QString::fromUtf8(c.texto), QString::fromLatin1(c.foco));
    // 27. extra-budgetary source parts
    if (s.validaFonteOrcam) {
        QString msg;
        if (!s.validaFonteOrcam(f, msg))
            return recusa(msg);
    }
    // 28. STN confirmations, outside SP, GO and RJ
    const QString uf = ctx.regras.uf;
    // The questions come last, so the user is asked only about a record that has passed the rules
    // above. An empty text from a service means there is nothing to confirm, and declining the
    // first question ends the save before the second is asked.
    if (uf != QLatin1String("SP") && uf != QLatin1String("GO") && uf != QLatin1String("RJ")) {
        if (s.retornaFonteStnTce)
            if (auto r = pergunta(s, s.retornaFonteStnTce(f)))
                return r;
        if (s.retornaComplStnTce)
            if (auto r = pergunta(s, s.retornaComplStnTce(f)))
                return r;
    }
    return std::nullopt;
}

// Records with the same classification give the same key, even if the nature parts were typed with
// or without leading zeros. Entity, amount and STN complement are not part of it, so records that
// differ only in those share a key.
QString ChaveDotacao(const FichaDespesa& f) {
    // Brings a nature part to its fixed width: "7" at width 2 becomes "07" and an empty part "00".
    // Longer numbers are not cut.
    auto num = [](const QString& part, int width) {
        const QString t = part.trimmed();
        bool ok = false;
        const int v = t.isEmpty() ? 0 : t.toInt(&ok);
        if (!t.isEmpty() && !ok)
            return t; // not a number: kept as typed
        return QString::number(v).rightJustified(width, QLatin1Char('0'));
    };
    // Category 3, group 1, modality 90, element 11 and no detail give "3.1.90.11.00", the same as
    // with detail "0".
    const QString catec = num(f.CATEGORIA, 1) + u'.' + num(f.GRUPO, 1) + u'.' +
                          num(f.MODALIDADE, 2) + u'.' + num(f.ELEMENTO, 2) + u'.' +
                          num(f.DESDOBRO, 2);
    // Apart from the nature, the fields enter just as they are, so "4" and "04" in FUNCAO make
    // different keys. A field added, removed or moved here changes which records count as equal.
    const QStringList parts = {f.PODER + f.ORGAO + f.UNIDADE,
                               f.FUNCAO,
                               f.SUBFUNCAO,
                               f.PROGRAMA,
                               f.PROJATIV,
                               f.ACAO,
                               catec,
                               f.FONINDUSO,
                               f.FONGRUPO,
                               f.FONCODIGO,
                               f.FONRO,
                               f.FONTE_STN,
                               f.TIPO_ZALP,
                               f.TIPO_MSC,
                               f.VINGRUPO,
                               f.VINCODIGO};
    // A control character separates the parts, so that neighbouring fields cannot run together:
    // "1" and "23" stay different from "12" and "3".
    return parts.join(QChar(0x1F));
}

} // namespace zalp::budget
