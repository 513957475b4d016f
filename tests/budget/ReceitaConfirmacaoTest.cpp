/*
 * Exercises the two steps a revenue record goes through before it is stored. VerificaFichaReceita
 * hands back either nothing or a message that stops the record, and it can also fill in fields of
 * the record it was given. AjustaReceitaParaGravar then changes amounts and type in place. Each
 * test starts from a record known to pass and changes a few fields, so a refusal can be traced to
 * that change. The duplicate count comes in as a callback, so no database is opened here.
 */
#include "budget/ReceitaConfirmacao.h"

#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::budget;

namespace {

// Only the suggested-code test asks for another state (SP); the other callers run under SC and
// 2024.
ContextoDespesa contexto(const char* uf = "SC", const char* ano = "2024") {
    ContextoDespesa c;
    c.regras.uf = QString::fromLatin1(uf);
    c.regras.mexer = QString::fromLatin1(ano);
    return c;
}

// Must stay acceptable as it stands: every refusal test relies on its own change being the only
// reason to fail. PERCE is left unset, and tests that need a percentage assign it.
FichaReceita fichaValida() {
    FichaReceita f;
    f.CODRE = "1112.50.0.1.00";
    f.EMPRESA = "1";
    f.ESFERA = "10";
    f.TOTOR = Currency(500);
    f.FONINDUSO = "1";
    f.FONGRUPO = "500";
    f.FONCODIGO = "0000";
    f.VINGRUPO = "001";
    f.VINCODIGO = "001";
    return f;
}

} // namespace

TEST(ReceitaConfirmacao, OrderedRefusals) {
    struct Case {
        std::function<void(FichaReceita&)> muda;
        const char* mensagem;
    };
    // Two spaces count as an empty code, while "1112.5" is filled in but incomplete and gets a
    // different message. 14.99 sits just under the percentage limit.
    const Case cases[] = {
        {[](FichaReceita& f) { f.CODRE = "  "; },
         "Campo codigo da receita deve ser preenchido! Verifique"},
        {[](FichaReceita& f) { f.CODRE = "1112.5"; },
         "Campo codigo da receita invalido! Verifique"},
        {[](FichaReceita& f) { f.PERCE = Currency::fromString("14.99"); },
         "O percentual deve ser maior que 15%. Verifique."},
        {[](FichaReceita& f) { f.FONGRUPO.clear(); },
         "Grupo da Fonte de recurso deve ser informado."},
        {[](FichaReceita& f) { f.ESFERA.clear(); }, "Tipo de Zideduzod deve ser informado."},
        {[](FichaReceita& f) { f.EMPRESA.clear(); }, "Entidade deve ser informada."},
    };
    for (const Case& c : cases) {
        // A new record for each case, because the check may write to the record and a field broken
        // by one case must not reach the next.
        FichaReceita f = fichaValida();
        c.muda(f);
        auto r = VerificaFichaReceita(contexto(), TelaReceita{}, f, ServicosReceita{});
        // Has to be an ASSERT, since the next line reads through r.
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
    }
    FichaReceita f = fichaValida();
    // The limit itself is accepted: 14.99 is refused above and 15 passes.
    f.PERCE = Currency(15);
    EXPECT_FALSE(VerificaFichaReceita(contexto(), TelaReceita{}, f, ServicosReceita{}));
}

TEST(ReceitaConfirmacao, SuggestedApplicationCodeThenPasses) {
    FichaReceita f = fichaValida();
    f.VINGRUPO.clear();
    // Under SP an empty VINGRUPO stops the record once, but the same call writes a suggestion into
    // it: 110 for the group and 000 over the earlier 001. The second call on the same object
    // therefore passes.
    auto r = VerificaFichaReceita(contexto("SP"), TelaReceita{}, f, ServicosReceita{});
    ASSERT_TRUE(r);
    EXPECT_EQ(f.VINGRUPO, "110");
    EXPECT_EQ(f.VINCODIGO, "000");
    EXPECT_FALSE(VerificaFichaReceita(contexto("SP"), TelaReceita{}, f, ServicosReceita{}));
}

TEST(ReceitaConfirmacao, UniquenessCountsOnIncludeAndOnChangedAlter) {
    int chamadas = 0;
    ServicosReceita s;
    // Reports one equal record each time, so whether a call is refused depends only on whether the
    // count was asked for.
    s.contaIguais = [&](const FichaReceita&, bool) {
        ++chamadas;
        return 1;
    };
    FichaReceita f = fichaValida();
    auto r = VerificaFichaReceita(contexto(), TelaReceita{}, f, s);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->mensagem.startsWith("Já existe o código de receita para os dados abaixo!"));
    EXPECT_FALSE(r->mensagem.contains("F.Detalh"));
    TelaReceita alt;
    alt.alterando = true; // nothing compared changed: no count
    EXPECT_FALSE(VerificaFichaReceita(contexto(), alt, f, s));
    EXPECT_EQ(chamadas, 1);
    // One compared value now differs from its earlier state, so the count runs again and its
    // answer of 1 refuses the change.
    alt.agora[0] = "1112.50.0.2.00";
    EXPECT_TRUE(VerificaFichaReceita(contexto(), alt, f, s));
}

TEST(ReceitaConfirmacao, AdjustmentsBeforeWriting) {
    FichaReceita f = fichaValida();
    f.CODRE = "9111.50.0.1.00";
    f.PERCE = Currency(120);
    // With code 9111 and the flag set, 500 is stored as -500 and a percentage of 120 is cut to
    // 100.
    AjustaReceitaParaGravar(f, f.CODRE, {}, true);
    EXPECT_EQ(*f.TOTOR, Currency(-500));
    EXPECT_EQ(*f.PERCE, Currency(100));
    FichaReceita g = fichaValida();
    g.CODRE = "9991.00.0.0.00";
    g.PERCE = Currency(120);
    // With code 9991 and the flag off, both amounts stay as they were, and only the leading "NV"
    // of the description goes into TIPO.
    AjustaReceitaParaGravar(g, g.CODRE, "NV ( Não Vinculada )", false);
    EXPECT_EQ(*g.TOTOR, Currency(500));
    EXPECT_EQ(*g.PERCE, Currency(120));
    EXPECT_EQ(g.TIPO, "NV");
}
