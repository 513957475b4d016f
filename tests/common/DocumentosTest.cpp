/*
 * Checks the helpers for Brazilian document numbers and budget codes: stripping and masking, CNPJ
 * and CPF check digits, padding of application codes, depth of revenue codes and the choice of the
 * 2018 classification. Several rules turn on the fiscal year, so the same input is tried with
 * different years. The last test installs process-wide providers and clears them again, because
 * they would carry over into later tests.
 */
#include "common/Documentos.h"
#include "common/Contexto.h"
#include "common/Erros.h"

#include <gtest/gtest.h>

using namespace zalp;

TEST(Documentos, LimpaDocumentoPorExercicio) {
    EXPECT_EQ(LimpaDocumento("12.ABC.345/01DE-35", 2025), "123450135");
    // In 2026 capital letters stay, since a CNPJ may then hold them; in 2025 only the digits are
    // kept. Small letters are dropped in both years' rules.
    EXPECT_EQ(LimpaDocumento("12.ABC.345/01DE-35", 2026), "12ABC34501DE35");
    EXPECT_EQ(LimpaDocumento("12.abc.345/01de-35", 2026), "123450135");
    EXPECT_EQ(LimpaDocumento("111.444.777-35", 2026), "11144477735");
}

TEST(Documentos, FormataMascara) {
    EXPECT_EQ(FormataMascara("11222333000181", "CNPJ"), "11.222.333/0001-81");
    EXPECT_EQ(FormataMascara("12ABC34501DE35", "cnpj"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormataMascara("11144477735", "CPF"), "111.444.777-35");
    EXPECT_EQ(FormataMascara("01310100", "CEP"), "01310-100");
    // One digit short of the mask: the text comes back unchanged, as it does for an unknown mask
    // name.
    EXPECT_EQ(FormataMascara("1122233300018", "CNPJ"), "1122233300018");
    EXPECT_EQ(FormataMascara("abc", "OUTRO"), "abc");
}

TEST(Documentos, CNPJNumericoEAlfanumerico) {
    TEvCheckCNPJ cnpj;
    struct Caso {
        const char* texto;
        bool valido;
    } casos[] = {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11.222.333/0001-82", false},
        {"12.ABC.345/01DE-35", true}, // the Receita's published example
        {"12ABC34501DE35", true},
        {"12ABC34501DE36", false},
        {"12.ABC.345/01DE-3A", false}, // check digits are always digits
        {"12abc34501de35", false},     // letters are capitals
        {"ABCDEFGHIJKL80", true},
        {"00000000000000", false},
        {"00.000.000/0000-00", false},
        {"11.222.333/0001-8", false},
        {"11.222.333/0001-811", false},
        {"11#222333000181", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cnpj.IsValid(c.texto), c.valido) << c.texto;
    // A letter counts as its ASCII code minus 48, so A is 17 and E is 21.
    EXPECT_EQ(TEvCheckCNPJ::DigitosVerificadores("12ABC34501DE"), "35");
    // Weights 5,4,3,2,9,8,7,6,5,4,3,2 give 102; 102 mod 11 is 3, so the first digit is 11 - 3 = 8.
    // With the 8 appended and the weights starting at 6, the sum is 120, the remainder 10 and the
    // second digit 1.
    EXPECT_EQ(TEvCheckCNPJ::DigitosVerificadores("112223330001"), "81");
}

TEST(Documentos, CPF) {
    TEvCheckCPF cpf;
    struct Caso {
        const char* texto;
        bool valido;
    } casos[] = {
        {"111.444.777-35", true},  {"11144477735", true},
        {"529 982 247_25", true},  {"111.444.777-36", false},
        {"111.111.111-11", false}, {"000.000.000-00", false},
        {"111.444.777-3", false},  {"111,444.777-35", false},
        {"1114447773a", false},    {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cpf.IsValid(c.texto), c.valido) << c.texto;
    EXPECT_TRUE(ValidaDigitoCPF("52998224725"));
    EXPECT_FALSE(ValidaDigitoCPF("52998224726"));
    EXPECT_FALSE(ValidaDigitoCPF("529.982.247-25")); // needs the 11 digits alone
    EXPECT_TRUE(ValidaDigitoCPF("11111111111"));     // the repeated-digit rule is the checker's
}

TEST(Documentos, FormataCodigoAplicacaoPorExercicio) {
    struct Caso {
        const char* codigo;
        int exercicio;
        const char* esperado;
    } casos[] = {
        {"1", 2026, "001"},     {"1", 2027, "0001"},   {" 12 ", 2026, "012"}, {"12", 2028, "0012"},
        {"1234", 2026, "1234"}, {"007", 2027, "0007"}, {"", 2027, ""},        {"   ", 2026, ""},
    };
    // Codes are trimmed and padded with zeros to three places in 2026 and to four from 2027;
    // longer ones stay whole and blank ones come out empty.
    for (const auto& c : casos)
        EXPECT_EQ(FormataCodigoAplicacao(c.codigo, c.exercicio), c.esperado)
            << c.codigo << " " << c.exercicio;
    EXPECT_THROW(FormataCodigoAplicacao("1A", 2026), EConvertError);
}

TEST(Documentos, NivelCodigoReceita) {
    struct Caso {
        const char* codigo;
        bool de2018;
        int nivel;
    } casos[] = {
        {"0.0.0.0.0.0.00.0.0.00.00.00.00", true, 0}, {"1.0.0.0.00.0.0.00.00.00.00", true, 1},
        {"1.1.0.0.00.0.0.00.00.00.00", true, 2},     {"1.1.1.0.00.0.0.00.00.00.00", true, 3},
        {"1.1.1.2.00.0.0.00.00.00.00", true, 4},     {"1.1.1.2.51.0.0.00.00.00.00", true, 5},
        {"1.1.1.2.51.1.0.00.00.00.00", true, 6},     {"1.1.1.2.51.1.1.00.00.00.00", true, 7},
        {"1.1.1.2.51.1.1.01.00.00.00", true, 8},     {"1.1.1.2.51.1.1.01.00.00.01", true, 11},
        {"1.1.1.2.04.10.00.00.00", false, 6},        {"1.1.1.2.04.10.00.00.00.00.01", false, 11},
        {"1.1.1.2.04.10.00.00.01", false, 9},        {"1.1.1.2.04.00.00.00.00", false, 5},
        {"1.7.0.0.00.00.00.00.00", false, 2},        {"1112", false, 4},
    };
    // The level is the position of the last part that is not zero: 1.1.1.2.51.1.1.01.00.00.01
    // gives 11 despite the zero parts before the end. Undotted 1112 gives 4, one level per digit.
    for (const auto& c : casos)
        EXPECT_EQ(NivelCodigoReceita(c.codigo, c.de2018), c.nivel) << c.codigo;
}

TEST(Documentos, Classificacao2018) {
    EXPECT_FALSE(UsaClassificacao2018(2017, "SP"));
    EXPECT_TRUE(UsaClassificacao2018(2018, "SP"));
    EXPECT_FALSE(UsaClassificacao2018(2018, "to"));
    EXPECT_TRUE(UsaClassificacao2018(2019, "TO"));
    DefineProvedorContextoCliente([] {
        ContextoCliente c;
        c.exercicio = 2018;
        c.estado = " to ";
        c.existe = true;
        return c;
    });
    // The year and state now come from the context provider; " to " is trimmed and matched as TO,
    // which changes over only in 2019.
    EXPECT_FALSE(UsaClassificacao2018());
    // This provider takes precedence: the context still says TO in 2018.
    DefineProvedorClassificacao2018([] { return true; });
    EXPECT_TRUE(UsaClassificacao2018());
    DefineProvedorClassificacao2018({});
    DefineProvedorContextoCliente({});
}
