/*
 * Decides whether a revenue record may be saved and then puts its amounts and type into the form
 * that is stored. VerificaFichaReceita works down a fixed sequence and stops at the first refusal,
 * returning the text to show and the control to focus; an empty result means the save may go on.
 * It corrects the record on the way, so later checks see values that earlier ones filled or
 * cleared. AjustaReceitaParaGravar expects that corrected record. Screen state arrives in
 * TelaReceita, and outside lookups and dialogs come through ServicosReceita, where a function left
 * unset skips its check unless noted below.
 */
#include "budget/ReceitaConfirmacao.h"

#include "budget/RegrasFonteRS.h"
#include "common/Documentos.h"
#include "core/Estados.h"
#include "rules/AplicacaoRules.h"
#include "rules/FonteStnRules.h"

#include <QStringList>

namespace zalp::budget {

using core::AvaliaEstado;
using core::PredicadoEstado;

namespace {

// Without a second argument the refusal names no control to focus.
Recusa recusa(const QString& texto, const QString& foco = {}) {
    return Recusa{texto, foco, {}};
}

// Compared as exact text with COMPFR_STN in step 21; a match there accepts only "0" as COMP_EP.
const QStringList kComplExigeSemEmenda = {
    QStringLiteral("3110"), QStringLiteral("3111"), QStringLiteral("3210"), QStringLiteral("3211"),
    QStringLiteral("3120"), QStringLiteral("3121"), QStringLiteral("3220"), QStringLiteral("3221"),
    QStringLiteral("3130"), QStringLiteral("3230"), QStringLiteral("3140"), QStringLiteral("3240")};

} // namespace

// The record is changed even when the result is a refusal: defaults set and fields cleared before
// the return stay in f. The order matters, because the step for 95 codes settles PERCE and TIPO
// before step 3 reads them, and step 20 settles COMPFR_STN before step 21 compares it.
std::optional<Recusa> VerificaFichaReceita(const ContextoDespesa& ctx, const TelaReceita& tela,
                                           FichaReceita& f, const ServicosReceita& s) {
    const int y = ctx.exercicio();
    const QString uf = ctx.regras.uf;
    auto est = [&](PredicadoEstado p) { return AvaliaEstado(p, uf, y); };
    // Notices never stop the save; with no informa service they are dropped and the correction
    // still happens.
    auto informa = [&](const QString& t) {
        if (s.informa)
            s.informa(t);
    };
    const QString foco_codre = QStringLiteral("DBEditCodre");
    const QString foco_vingrupo = QStringLiteral("editVinGrupo");

    // Codes beginning with 95
    if (f.CODRE.startsWith(QLatin1String("95"))) {
        // The year decides how strict the rule for 95 codes is. After 2018 a percentage of 20 is
        // kept and only a null becomes 0; up to 2018 the same 20 is reset to 0 with a notice, and
        // any TIPO is blanked too.
        if (y > 2018) {
            if (!f.PERCE)
                f.PERCE = Currency();
        } else {
            if (f.PERCE && !f.PERCE->isZero()) {
                informa(QStringLiteral("Não é permitido informar porcentagem para receitas "
                                       "iniciadas com código 95. O campo será gravado com valor "
                                       "0."));
                f.PERCE = Currency();
            }
            if (!f.TIPO.trimmed().isEmpty()) {
                informa(QStringLiteral("Não é permitido selecionar Tipo para receitas iniciadas "
                                       "com código 95. O campo será gravado em branco."));
                // Blanking TIPO here also keeps step 3 from seeing "QE" and raising the percentage
                // just zeroed back to 100.
                f.TIPO.clear();
            }
        }
    }
    // 1. FNAS block
    if (tela.fnasVisivel) {
        // Up to 2018 a visible but blank block is accepted. The text is only tested here, not
        // copied into the record.
        if (y > 2018 && tela.fnasTexto.trimmed().isEmpty())
            return recusa(QStringLiteral("Bloco FNAS deverá ser informado!"),
                          QStringLiteral("cbBlocoFNAS"));
    } else {
        // A hidden block must not leave an old value in the record.
        f.BLOCO_FNAS.clear();
    }
    // 2. code present, 3. QE, 4. code complete
    if (f.CODRE.trimmed().isEmpty())
        return recusa(QStringLiteral("Campo codigo da receita deve ser preenchido! Verifique"),
                      foco_codre);
    // A null and a zero percentage count alike, so a QE record without one becomes 100 and then
    // passes the range test of step 10, which refuses values above 0 and below 15.
    if (f.TIPO.left(2) == QLatin1String("QE") && f.PERCE.value_or(Currency()).isZero())
        f.PERCE = Currency(100);
    // The length is taken untrimmed: nine characters are refused, ten pass.
    if (f.CODRE.size() < 10)
        return recusa(QStringLiteral("Campo codigo da receita invalido! Verifique"), foco_codre);
    // 5. application code present
    if (f.VINGRUPO.trimmed().isEmpty() || f.VINCODIGO.trimmed().isEmpty()) {
        // The default pair is put into the record and the save is still refused, so the user gets
        // to see and confirm it. SP and the SIAFI standard plan get 110 with 000; the others get
        // 001 with 001. FormataCodigoAplicacao shapes the code for the budget year.
        if (uf == QLatin1String("SP") || ctx.planoPadraoSIAFI) {
            f.VINGRUPO = QStringLiteral("110");
            f.VINCODIGO = FormataCodigoAplicacao(QStringLiteral("000"), y);
            return recusa(QStringLiteral("Vinculo deve ser preenchido! Caso não seja vinculado "
                                         "especifique o vinculo \"110\" e prefixo \"000\" - "
                                         "Recurso do Tesouro!"),
                          foco_vingrupo);
        }
        f.VINGRUPO = QStringLiteral("001");
        f.VINCODIGO = FormataCodigoAplicacao(QStringLiteral("001"), y);
        return recusa(QStringLiteral("Vinculo deve ser preenchido! Caso não seja vinculado "
                                     "especifique o vinculo \"001\" e prefixo \"001\" - Recurso "
                                     "próprio do municipio!"),
                      foco_vingrupo);
    }
    // 6. AUDESP application code
    if (est(PredicadoEstado::SP_AUDESP) &&
        !rules::ValidaAplicacao(ctx.regras, f.VINGRUPO, f.VINCODIGO, true, false))
        return recusa(QStringLiteral("Código de Aplicação Inválido para o AUDESP."), foco_vingrupo);
    // 7. and 8. PI application group and source complement
    if (est(PredicadoEstado::PI_SAGRES) && y >= 2015) {
        QString msg;
        // The service fills msg with its own reason, which is appended to the fixed text.
        if (s.validaVinGrupoSagresPI && !s.validaVinGrupoSagresPI(f.FONGRUPO, f.VINGRUPO, msg))
            return recusa(QStringLiteral("Grupo de Aplicação Inválido para o Sagres.") + msg,
                          foco_vingrupo);
        // The complement is checked only from 2020 and only when a detail was entered. It depends
        // on the entity's type, so the entity is required here, ahead of the general test in step
        // 17.
        if (y >= 2020 && !f.FONRO.isEmpty()) {
            if (f.EMPRESA.trimmed().isEmpty())
                return recusa(QStringLiteral("Antes de informar o Complemento da Fonte é "
                                             "necessário informar a Entidade!!!"));
            const QString tipo = s.tipoEntidade ? s.tipoEntidade(f.EMPRESA) : QString();
            // A blank type is refused only if the lookup exists; without the lookup, the
            // complement check below receives an empty type.
            if (s.tipoEntidade && tipo.trimmed().isEmpty())
                return recusa(
                    QStringLiteral("Entidade sem tipo definido no Cadastro de Entidades!!!"));
            QString msg2;
            if (s.validaComplFonteSagresPI &&
                !s.validaComplFonteSagresPI(f.FONGRUPO, f.FONRO, msg2, tipo))
                return recusa(QStringLiteral("Complemento da Fonte Inválido para o Sagres.") + msg2,
                              QStringLiteral("DBFONRO"));
        }
    }
    // 9. AUDESP zero group
    if (uf == QLatin1String("SP") && y > 2007 && f.VINGRUPO == QLatin1String("000"))
        return recusa(QStringLiteral("Código de Aplicação deve ser informado! <Obrigatoriedade "
                                     "AUDESP>"),
                      foco_vingrupo);
    // 10. percentage
    if (f.PERCE && *f.PERCE > Currency() && *f.PERCE < Currency(15))
        return recusa(QStringLiteral("O percentual deve ser maior que 15%. Verifique."),
                      QStringLiteral("DBPercen"));
    // 11.-14. source parts
    if (f.FONGRUPO.isEmpty())
        return recusa(QStringLiteral("Grupo da Fonte de recurso deve ser informado."),
                      QStringLiteral("dbfongrupo"));
    if (f.FONINDUSO.isEmpty())
        return recusa(
            QStringLiteral("Digite o \"Identificador de Uso (IDUSO)\" da Fonte de Recurso."),
            QStringLiteral("Edinduso"));
    // A hidden code edit waives this requirement, and so does the MA_SAEMA state after 2020.
    if (tela.fonCodigoVisivel && f.FONCODIGO.isEmpty() &&
        !(est(PredicadoEstado::MA_SAEMA) && y > 2020))
        return recusa(QStringLiteral("Digite o Código da Fonte de Recurso."),
                      QStringLiteral("dbfoncodigo"));
    // The state changes only the wording; the requirement follows the visibility of the detail
    // edit.
    if (tela.fonRoVisivel && f.FONRO.isEmpty())
        return recusa(est(PredicadoEstado::PA_ECONTAS)
                          ? QStringLiteral("Digite a Fonte do TCM.")
                          : QStringLiteral("Digite o código do detalhamento da Fonte de Recurso."),
                      QStringLiteral("DBFONRO"));
    // 15. RS detail sets
    if (est(PredicadoEstado::RS_SIAPC) && (y == 2023 || y == 2024)) {
        // An empty message means the combination is accepted.
        const QString m = detalheFonteRSInvalido(f.FONRO, f.FONINDUSO, f.FONCODIGO);
        if (!m.isEmpty()) {
            // The rejected detail is removed from the record before the refusal is returned.
            f.FONRO.clear();
            return recusa(m, QStringLiteral("DBFONRO"));
        }
    }
    // 16. budget type, 17. entity
    if (f.ESFERA.isEmpty())
        return recusa(QStringLiteral("Tipo de Zideduzod deve ser informado."),
                      QStringLiteral("DBESFERA"));
    if (f.EMPRESA.isEmpty())
        return recusa(QStringLiteral("Entidade deve ser informada."), QStringLiteral("dbentidade"));
    // 18. source composition
    if (s.composicaoValida && !s.composicaoValida(f))
        return recusa(QStringLiteral("Composição de iduso.fongrupo.foncodigo.Detalhamento (") +
                      f.FONINDUSO + u'.' + f.FONGRUPO + u'.' + f.FONCODIGO + u'.' + f.FONRO +
                      QStringLiteral(") inválido! Verifique!\rAs válidas são :\r") +
                      (s.composicaoValidaTexto ? s.composicaoValidaTexto(f.FONRO) : QString()));
    // 19. STN source
    if (tela.fonteStnVisivel) {
        // Up to 2018 a text without digits is not refused here but still goes to ValidaFonteStn
        // below.
        if (rules::SomenteNumeros(tela.fonteStnTexto).isEmpty() && y > 2018)
            return recusa(QStringLiteral("Fonte STN deve ser preenchido."),
                          QStringLiteral("EdFonteSTN"));
        if (!rules::ValidaFonteStn(ctx.regras, tela.fonteStnTexto))
            return recusa(QStringLiteral("Fonte STN inválida."), QStringLiteral("EdFonteSTN"));
    }
    // 20. STN complement
    if (y < 2020 || !tela.compFrStnVisivel)
        f.COMPFR_STN.clear();
    else if (tela.compFrStnSelecionado.isEmpty())
        return recusa(QStringLiteral("Complemento da Fonte STN deve ser informado."),
                      QStringLiteral("EdtCompFR_STN"));
    // 21. amendment complement
    if (!tela.compEpSelecionado.isEmpty())
        f.COMP_EP = tela.compEpSelecionado;
    // The selection copied just above survives only from 2027 on and with the control visible; in
    // 2026 it is cleared again. With an empty selection the record's own value is the one tested.
    if (y < 2027 || !tela.compEpVisivel) {
        f.COMP_EP.clear();
    } else if (kComplExigeSemEmenda.contains(f.COMPFR_STN) && f.COMP_EP != QLatin1String("0")) {
        // An empty COMP_EP is refused as well, since only "0" matches. If step 20 cleared
        // COMPFR_STN, the list cannot match and this rule does not apply.
        return recusa(QStringLiteral("ATENÇÃO: O Complemento da Fonte STN \"") + f.COMPFR_STN +
                          QStringLiteral("\", exige que o Complememento de Emenda Parlamentar "
                                         "seja preenchido com \"0000 - Não se Aplica\""),
                      QStringLiteral("cbCompEP"));
    }
    // 22. variation, 23. local unit
    if (tela.usaPcasp && tela.variacaoVisivel && f.CONTR_VARIACAO.isEmpty())
        return recusa(QStringLiteral("Informação de Reconhecimento de Variação deve ser "
                                     "informado."),
                      QStringLiteral("DbVariacao"));
    if (tela.localVisivel && tela.localTexto.trimmed().isEmpty())
        return recusa(QStringLiteral("Informação de Código Local deve ser informado."),
                      QStringLiteral("edcodlo"));
    // 24. intra-budget warning
    if (s.admEntidade && s.admEntidade(f.EMPRESA) == QLatin1String("D") &&
        tela.codreTexto.startsWith(QLatin1Char('7')))
        informa(QStringLiteral("Foi identificada a inserção de uma receita intra orçamentária em "
                               "uma entidade classificada como Administração Direta. Verifique se "
                               "a classificação da receita está correta.."));
    // 25. budget-record source rule
    if (s.validaFonteOrcam) {
        QString msg;
        // This refusal carries only the service's text and no control to focus.
        if (!s.validaFonteOrcam(f, msg))
            return recusa(msg);
    }
    // 26. STN consistency questions
    if (uf != QLatin1String("SP") && uf != QLatin1String("GO") && uf != QLatin1String("RJ")) {
        // An empty text means there is nothing to ask. With a text but no pergunta service, the
        // answer counts as no and the save stops.
        auto pergunta = [&](const QString& texto) -> std::optional<Recusa> {
            if (texto.isEmpty() || (s.pergunta && s.pergunta(texto)))
                return std::nullopt;
            // An engaged result with no text still stops the save; the user has just answered, so
            // there is nothing more to show.
            return Recusa{};
        };
        if (s.retornaFonteStnTce)
            if (auto r = pergunta(s.retornaFonteStnTce(f, tela.fonteStnTexto)))
                return r;
        // Reached only if the first question was not needed or was answered yes.
        if (s.retornaComplStnTce)
            if (auto r = pergunta(s.retornaComplStnTce(f, tela.compFrStnSelecionado)))
                return r;
    }
    // 27. uniqueness
    if (s.contaIguais) {
        // A new record is always counted. An alteration is counted only if one of the seven key
        // texts differs after trimming, because with an unchanged key the stored record would
        // match itself. Changing "001 " to "001" therefore triggers no count.
        bool conta = !tela.alterando;
        if (tela.alterando)
            for (int i = 0; i < 7; ++i)
                if (tela.antes[i].trimmed() != tela.agora[i].trimmed())
                    conta = true;
        if (conta) {
            // The detail takes part in the comparison only while its edit is visible, and the
            // message below lists it under the same condition.
            const int n = s.contaIguais(f, tela.fonRoVisivel);
            if (n > 0) {
                QString t = QStringLiteral("Já existe o código de receita para os dados "
                                           "abaixo!\rReceita: ") +
                            f.CODRE + QStringLiteral("\rF.Iduso: ") + f.FONINDUSO +
                            QStringLiteral("\rF.Grupo: ") + f.FONGRUPO +
                            QStringLiteral("\rF.Código: ") + f.FONCODIGO + u'\r';
                if (tela.fonRoVisivel)
                    t += QStringLiteral("F.Detalh: ") + f.FONRO + u'\r';
                t += QStringLiteral("Vinc.Gr.: ") + f.VINGRUPO + QStringLiteral("\rVinc.Cód: ") +
                     f.VINCODIGO;
                // Focus moves to the code edit only during an alteration.
                return recusa(t, tela.alterando ? foco_codre : QString());
            }
        }
    }
    return std::nullopt;
}

// Meant to run after the checks have passed, since it refuses nothing and only normalises values.
void AjustaReceitaParaGravar(FichaReceita& f, const QString& codreExibido, const QString& tipoCombo,
                             bool inclusao) {
    // Must come first, because the sign test below dereferences the total.
    if (!f.TOTOR)
        f.TOTOR = Currency();
    // Codes starting with 9, except 999, are stored as negative amounts: 1500 becomes -1500. A
    // total already negative is left alone, so a second run does not flip it back. The test reads
    // the displayed code, not the record's CODRE.
    if (codreExibido.startsWith(QLatin1Char('9')) &&
        !codreExibido.startsWith(QLatin1String("999")) && *f.TOTOR > Currency())
        f.TOTOR = -*f.TOTOR;
    if (!f.PERCE)
        f.PERCE = Currency();
    // On insertion the type comes from the record and a percentage of 120 is cut to 100. On
    // alteration the type comes from the combo text and the percentage is left as it is.
    if (inclusao) {
        f.TIPO = f.TIPO.left(2);
        if (*f.PERCE > Currency(100))
            f.PERCE = Currency(100);
    } else {
        // Only the first two characters are stored, so a combo text that starts with "QE" gives
        // "QE".
        f.TIPO = tipoCombo.trimmed().left(2);
    }
}

} // namespace zalp::budget
