/*
 * Pins down the small text helpers one by one through input and expected output. They are plain
 * functions without shared state, so the tests can run in any order. Several helpers look alike
 * and differ only in what they do with long, empty or non-numeric input, and those edge cases are
 * the point of the checks. Accented letters matter throughout, since some helpers replace them and
 * others must leave them alone.
 */
#include "common/Texto.h"
#include "common/Erros.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace zalp;

TEST(Texto, DigitosEPontos) {
    EXPECT_EQ(SomenteNumeros("12.345-6/7a"), "1234567");
    EXPECT_EQ(SomenteNumeros(""), "");
    EXPECT_EQ(ExtraiNumeros("abc"), "");
    // The digits are appended to what the string already holds: "9" plus the 1 and 2 of "a1b2"
    // gives "912".
    QString r = "9";
    AcrescentaDigitos("a1b2", r);
    EXPECT_EQ(r, "912");
    EXPECT_EQ(RetiraPontos("1.2.3"), "123");
    EXPECT_EQ(RetiraEspacos(" a b "), "ab");
    EXPECT_EQ(RetiraAspas("d'Ávila \"x\""), "d Ávila  x ");
    // Only a to z change; 'ç' and 'ã' keep their lower case.
    EXPECT_EQ(MaiusculasASCII("ação abc"), "AçãO ABC");
    EXPECT_EQ(TrocaEspacoPorSublinhado("01 .  "), "01_.__");
    EXPECT_EQ(TrocaVirgulaPorPonto("1,5;2,25"), "1.5;2.25");
}

// Each character is replaced by exactly one other, for example '&' by 'E' and ',' by a blank, so
// fixed-width columns keep their positions. Characters without a rule, such as 'ñ' or curly
// quotes, pass through.
TEST(Texto, RetiraAcentosMantemTamanho) {
    struct Caso {
        QString entrada, saida;
    } casos[] = {
        {"São João", "Sao Joao"},
        {"AÇÃO & REAÇÃO", "ACAO E REACAO"},
        {"nº 1, 2º-ª", "no 1  2o a"},
        {"Ü ä ë ï ö ü Ä Ë Ï Ö", "U a e i o u A E I O"},
        {"\"a\"<b>#c@!", " a  b  c  "},
        {"(1/2). “x”", "(1/2). “x”"},
        {"ñ", "ñ"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(RetiraAcentos(c.entrada), c.saida) << c.entrada.toStdString();
        EXPECT_EQ(RetiraAcentos(c.entrada).size(), c.entrada.size());
    }
}

TEST(Texto, TrocaQuebraLinha) {
    EXPECT_EQ(TrocaQuebraLinha("sem quebra", ";"), "sem quebra");
    // CR LF counts as one break, and blanks around each line are removed before the separator is
    // inserted.
    EXPECT_EQ(TrocaQuebraLinha("  linha 1  \r\nlinha 2", " "), "linha 1 linha 2");
    EXPECT_EQ(TrocaQuebraLinha("a\rb\rc", "|"), "a|b|c");
}

// When both separators occur, the last one is the decimal mark and the other is dropped. The mark
// is kept as typed, so the result may hold a comma or a dot.
TEST(Texto, LimpaValorNumerico) {
    struct Caso {
        QString entrada, saida;
    } casos[] = {{"  ", ""},
                 {"1.234,56", "1234,56"},
                 {"1,234.56", "1234.56"},
                 {"-R$ 10,5", "-10,5"},
                 {"abc", ""},
                 {"12", "12"}};
    for (const auto& c : casos)
        EXPECT_EQ(LimpaValorNumerico(c.entrada), c.saida) << c.entrada.toStdString();
}

// The padding helpers are not interchangeable: some never cut, one keeps the first n characters
// and another the last n.
TEST(Texto, PreenchimentoCadaUmComSuaRegra) {
    // Right padding never cuts.
    EXPECT_EQ(PreencheDireita("AB", '.', 5), "AB...");
    EXPECT_EQ(PreencheDireita("ABCDEF", '.', 3), "ABCDEF");
    // Left blanks never cut.
    EXPECT_EQ(PreencheEspacosEsquerda("7", 3), "  7");
    EXPECT_EQ(PreencheEspacosEsquerda("1234", 3), "1234");
    // Left zeros through the integer value.
    EXPECT_EQ(PreencheZerosEsquerda(" 42", 5), "00042");
    // The text is read as the integer 7 and then padded to two places, so surplus zeros vanish;
    // 123456 is wider than 3 and stays whole.
    EXPECT_EQ(PreencheZerosEsquerda("007", 2), "07");
    EXPECT_EQ(PreencheZerosEsquerda("123456", 3), "123456");
    EXPECT_THROW(PreencheZerosEsquerda("12a", 5), EConvertError);
    EXPECT_THROW(PreencheZerosEsquerda("", 5), EConvertError);
    // First n characters, zero-filled on the left.
    EXPECT_EQ(ZerosAEsquerda("12", 4), "0012");
    EXPECT_EQ(ZerosAEsquerda("123456", 4), "1234");
    EXPECT_EQ(CompletaComZeros(3, "A"), "00A");
    // Digits only, rightmost n.
    EXPECT_EQ(ZerosEsquerdaDigitos("1.2-3", 5), "00123");
    // Keeps the last four digits, whereas ZerosAEsquerda above keeps the first four of the same
    // text.
    EXPECT_EQ(ZerosEsquerdaDigitos("123456", 4), "3456");
    EXPECT_EQ(DireitaTexto("ABCDE", 2), "DE");
    EXPECT_EQ(DireitaTexto("AB", 5), "AB");
}

TEST(Texto, ZerosEInteiros) {
    EXPECT_EQ(RetiraZerosEsquerda("000120"), "120");
    // One zero must survive, otherwise the value zero would become an empty string. Text that is
    // not all digits, such as "00A1", is returned untouched.
    EXPECT_EQ(RetiraZerosEsquerda("000"), "0");
    EXPECT_EQ(RetiraZerosEsquerda("00A1"), "00A1");
    EXPECT_EQ(RetiraZerosEsquerda(""), "");
    EXPECT_TRUE(EhInteiro(" -12 "));
    EXPECT_FALSE(EhInteiro("1.5"));
    // All digits, but beyond the 32-bit integer range.
    EXPECT_FALSE(EhInteiro("99999999999"));
    EXPECT_TRUE(ApenasEspacos(""));
    EXPECT_TRUE(ApenasEspacos("   "));
    EXPECT_FALSE(ApenasEspacos(" x "));
    EXPECT_EQ(IIfVariant(true, QVariant(1), QVariant("b")), QVariant(1));
    EXPECT_EQ(IIfVariant<QString>(false, "a", "b"), "b");
}

// Forbidden characters become '_', repeated separators and blanks shrink to one, and leading ".."
// steps are removed. The colon after a drive letter is kept, unlike the one in "Relatório:".
TEST(Texto, LimpaCaminhoArquivo) {
    // Expected paths are built with the platform's separator, so the same table holds on Windows
    // and elsewhere.
    const QString s = QDir::separator();
    struct Caso {
        QString entrada, saida;
    } casos[] = {
        {"Relatório: Receita*2026?.pdf", "Relatório_ Receita_2026_.pdf"},
        {"a\\\\b//c", "a" + s + "b" + s + "c"},
        {"..\\..\\segredo.txt", "segredo.txt"},
        {"\\\\servidor\\pasta\\a.pdf", s + "servidor" + s + "pasta" + s + "a.pdf"},
        {"  muitos   espaços \t aqui  ", "muitos espaços aqui"},
        {"C:\\temp\\x<y>.pdf", "C:" + s + "temp" + s + "x_y_.pdf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimpaCaminhoArquivo(c.entrada), c.saida) << c.entrada.toStdString();
}
