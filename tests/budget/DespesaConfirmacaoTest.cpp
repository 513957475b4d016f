/*
 * Exercises the check that runs before an expense record is saved, without a form or a database.
 * Each test starts from a record that passes, spoils or empties a field, and looks at the optional
 * result: no value means accepted, a value carries the message and the control to focus. The
 * record goes in by reference and the check also writes defaults into it, so the tests read the
 * fields back afterwards. State and year come from the context, visible controls from the screen
 * structure, and lookups and questions from replaceable callbacks.
 */
#include "budget/DespesaConfirmacao.h"

#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::budget;

namespace {

// The rules under test depend on the state and the year, so only these two are set and the rest of
// the context keeps its defaults.
ContextoDespesa contexto(const char* uf = "SC", const char* ano = "2024") {
    ContextoDespesa c;
    c.regras.uf = QString::fromLatin1(uf);
    c.regras.mexer = QString::fromLatin1(ano);
    return c;
}

// The baseline must pass the check for SC in 2024 with no callbacks set; otherwise the
// single-field cases below would be refused for some other reason.
FichaDespesa fichaValida() {
    FichaDespesa f;
    f.EMPRESA = "1";
    f.ESFERA = "10";
    f.PODER = "01";
    f.ORGAO = "02";
    f.UNIDADE = "01";
    f.FUNCAO = "04";
    f.SUBFUNCAO = "122";
    f.PROGRAMA = "0001";
    f.PROJATIV = "2001";
    f.ACAO = "0001";
    f.CATEGORIA = "3";
    f.GRUPO = "3";
    f.MODALIDADE = "90";
    f.ELEMENTO = "39";
    f.DESDOBRO = "00";
    f.DOTAC = Currency(1000);
    f.FONINDUSO = "1";
    f.FONGRUPO = "500";
    f.FONCODIGO = "0000";
    f.VINGRUPO = "001";
    f.VINCODIGO = "001";
    f.FONTE_STN = "1.500";
    return f;
}

} // namespace

TEST(DespesaConfirmacao, OrderedRefusalsWithTheirTexts) {
    struct Case {
        const char* nome;
        // Spoils a valid record in one place, or in two when the order of the checks is what
        // matters.
        std::function<void(FichaDespesa&)> muda;
        const char* mensagem;
        const char* foco;
    };
    const Case cases[] = {
        {"zero", [](FichaDespesa& f) { f.DOTAC = Currency(); }, "Valor da dotação não pode ser 0",
         "EDTDOT"},
        {"vazio", [](FichaDespesa& f) { f.DOTAC.reset(); }, "Valor da dotação não pode ser 0",
         "EDTDOT"},
        {"negativo", [](FichaDespesa& f) { f.DOTAC = Currency(-1); },
         "Valor da dotação não pode ser negativo.", "EDTDOT"},
        // the amount is checked before the entity: both missing shows the amount's text
        {"zero antes da entidade",
         [](FichaDespesa& f) {
             f.DOTAC = Currency();
             f.EMPRESA.clear();
         },
         "Valor da dotação não pode ser 0", "EDTDOT"},
        {"entidade", [](FichaDespesa& f) { f.EMPRESA.clear(); }, "Entidade deve ser informada",
         "DBENTIDADE"},
        {"esfera", [](FichaDespesa& f) { f.ESFERA.clear(); },
         "Tipo de Zideduzod deve ser informado", "DBESFERA"},
        {"iduso", [](FichaDespesa& f) { f.FONINDUSO.clear(); },
         "Digite o \"Identificador de Uso (IDUSO)\" da Fonte de Recurso.", "edtInduso"},
        {"funcao", [](FichaDespesa& f) { f.FUNCAO = "  "; }, "É necessário informar a Funcao!",
         "edtfuncao"},
        {"acao", [](FichaDespesa& f) { f.ACAO.clear(); }, "É necessário informar a Ação!",
         "edtacao"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, since the check may fill in fields and would carry them
        // into the next case.
        FichaDespesa f = fichaValida();
        c.muda(f);
        auto r = VerificaFichaDespesa(contexto(), TelaDespesa{}, f, ServicosDespesa{});
        // Stops the test here when nothing was refused, because the lines below dereference the
        // result.
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(r->foco, QString::fromLatin1(c.foco)) << c.nome;
    }
    FichaDespesa f = fichaValida();
    // The untouched record is accepted, which shows that the refusals above come from the change
    // made by each case.
    EXPECT_FALSE(VerificaFichaDespesa(contexto(), TelaDespesa{}, f, ServicosDespesa{}));
}

TEST(DespesaConfirmacao, EmptyApplicationCodeIsRefusedWithTheSuggestion) {
    FichaDespesa f = fichaValida();
    f.VINGRUPO.clear();
    auto r = VerificaFichaDespesa(contexto("SP", "2024"), TelaDespesa{}, f, ServicosDespesa{});
    ASSERT_TRUE(r);
    // a São Paulo entity sees the last warning and receives the treasury code
    EXPECT_TRUE(r->mensagem.contains("\"001\" e prefixo \"001\""));
    // Both parts are replaced although only the group was empty: 001 in VINCODIGO becomes 000.
    EXPECT_EQ(f.VINGRUPO, "110");
    EXPECT_EQ(f.VINCODIGO, "000");
    f = fichaValida();
    f.VINCODIGO.clear();
    r = VerificaFichaDespesa(contexto("SC", "2027"), TelaDespesa{}, f, ServicosDespesa{});
    ASSERT_TRUE(r);
    // For SC in 2027 the code filled in has four digits. The record is refused even though the
    // default is now in place.
    EXPECT_EQ(f.VINCODIGO, "0001");
}

TEST(DespesaConfirmacao, StnSourceComplementAndDefaults) {
    TelaDespesa tela;
    tela.fonteStnVisivel = true;
    FichaDespesa f = fichaValida();
    f.FONTE_STN = "1.999";
    auto r = VerificaFichaDespesa(contexto(), tela, f, ServicosDespesa{});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, "Fonte STN inválida!!");
    // 2019: an empty complement is cleared without refusal; 2020 with the combo visible refuses
    tela = TelaDespesa{};
    tela.compFrStnVisivel = true;
    f = fichaValida();
    f.COMPFR_STN = "1111";
    // The complement 1111 is wiped from the record and the check still accepts it, although the
    // combo is visible.
    EXPECT_FALSE(VerificaFichaDespesa(contexto("SC", "2019"), tela, f, ServicosDespesa{}));
    EXPECT_TRUE(f.COMPFR_STN.isEmpty());
    f = fichaValida();
    // The new baseline record has no complement, so the same screen that passed for 2019 is
    // refused for 2020.
    r = VerificaFichaDespesa(contexto("SC", "2020"), tela, f, ServicosDespesa{});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, "Complemento da Fonte STN deve ser informado!!");
    // detail default from the nature table
    ServicosDespesa s;
    s.existeNatureza = [](const FichaDespesa&, const QString& d) { return d == "00"; };
    f = fichaValida();
    f.DESDOBRO.clear();
    EXPECT_FALSE(VerificaFichaDespesa(contexto(), TelaDespesa{}, f, s));
    EXPECT_EQ(f.DESDOBRO, "00");
}

TEST(DespesaConfirmacao, DeclinedConfirmationEndsSilently) {
    ServicosDespesa s;
    // A text returned here is put to the user as a question, and the callback below answers no.
    s.retornaFonteStnTce = [](const FichaDespesa&) { return QStringLiteral("Fonte STN 1.500?"); };
    s.pergunta = [](const QString&) { return false; };
    FichaDespesa f = fichaValida();
    auto r = VerificaFichaDespesa(contexto("PR", "2024"), TelaDespesa{}, f, s);
    // A declined question gives a result with an empty message, which differs from no result: the
    // save must stop, but there is nothing to show.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->mensagem.isEmpty());
    // SP skips the question
    f = fichaValida();
    f.VINGRUPO = "110";
    f.VINCODIGO = "000";
    // The callback would still answer no, so acceptance proves that the question was not asked.
    EXPECT_FALSE(VerificaFichaDespesa(contexto("SP", "2024"), TelaDespesa{}, f, s));
}

TEST(DespesaConfirmacao, AppropriationKeyNormalisesTheNature) {
    FichaDespesa a = fichaValida();
    FichaDespesa b = fichaValida();
    b.DESDOBRO.clear();
    a.DESDOBRO = "00";
    // An empty detail and 00 give the same key, so the two spellings can't pass as different
    // appropriations.
    EXPECT_EQ(ChaveDotacao(a), ChaveDotacao(b));
    b.MODALIDADE = "9";
    a.MODALIDADE = "09";
    EXPECT_EQ(ChaveDotacao(a), ChaveDotacao(b));
    b.FONRO = "1001";
    // FONRO is part of the key: filling it in on one side is enough to separate two otherwise
    // equal records.
    EXPECT_NE(ChaveDotacao(a), ChaveDotacao(b));
}
