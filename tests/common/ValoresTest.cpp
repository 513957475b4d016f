/*
 * Covers rounding, date checks, number formatting, the program version and GUID creation. Most of
 * the functions depend on their arguments alone. The current year is the exception: it comes from
 * the process-wide client context, so the test that uses it installs a provider and removes it
 * again. Dates carry a special rule, as 30/12/1899, the zero of Delphi's date type, counts as no
 * date.
 */
#include "common/Valores.h"
#include "common/Contexto.h"
#include "common/Erros.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zalp;

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Negative places round
// to the left of the point, so -1 takes 15 to 20 and -2 takes -149.99 to -100.
TEST(Valores, ArredondaValorMetadeParaLongeDoZero) {
    struct Caso {
        int decimais;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {2, "0.125", "0.13"},    {2, "-0.125", "-0.13"},  {0, "2.5", "3"},
        {0, "-2.5", "-3"},       {0, "3.5", "4"},         {2, "1.005", "1.01"},
        {2, "2.675", "2.68"},    {2, "0.1249", "0.12"},   {1, "0.05", "0.1"},
        {4, "1.2345", "1.2345"}, {6, "1.2345", "1.2345"}, {-1, "15", "20"},
        {-2, "-149.99", "-100"},
    };
    for (const auto& c : casos) {
        // The values are parsed from text to stay exact. As a double, 1.005 lies slightly below
        // the half and would round to 1.00.
        const Currency r = ArredondaValor(c.decimais, Currency::fromString(c.valor));
        EXPECT_EQ(r, Currency::fromString(c.esperado)) << c.valor << " @" << c.decimais;
    }
}

// The zero date is recognised in both day and month orders, with slashes, dots or no separator.
// "0" and "//" are not blank dates, nor is 31/12/1899, one day later.
TEST(Valores, DataVazia) {
    for (const char* vazia : {"", "   ", "/  /", "  /  /    ", "30/12/1899", "12/30/1899",
                              "30.12.1899", "12.30.1899", "30121899", "12301899"})
        EXPECT_TRUE(DataVazia(vazia)) << vazia;
    for (const char* data : {"01/01/2026", "31/12/1899", "0", "//"})
        EXPECT_FALSE(DataVazia(data)) << data;
}

TEST(Valores, Datas) {
    EXPECT_EQ(UltimoDiaMes(2, 2024), 29);
    EXPECT_EQ(UltimoDiaMes(2, 2100), 28);
    EXPECT_EQ(UltimoDiaMes(4, 2026), 30);
    // A month out of range gives 0 and raises nothing, so callers have to check for it.
    EXPECT_EQ(UltimoDiaMes(13, 2026), 0);
    EXPECT_TRUE(AnoBissexto(2000));
    EXPECT_FALSE(AnoBissexto(1900));
    EXPECT_TRUE(AnoBissexto(2024));
    EXPECT_FALSE(DataValida(QDate(1899, 12, 30)));
    EXPECT_FALSE(DataValida(QDate()));
    EXPECT_TRUE(DataValida(QDateTime(QDate(2026, 2, 28), QTime(10, 0))));
    // A missing date passes as being within the year; only a real date from another year is
    // refused.
    EXPECT_TRUE(DataNoExercicio(QDate(), 2026));
    EXPECT_TRUE(DataNoExercicio(QDate(2026, 12, 31), 2026));
    EXPECT_FALSE(DataNoExercicio(QDate(2025, 12, 31), 2026));
}

// The number is padded to five digits and gets the two-digit year: 12 in 2026 becomes "00012/26".
// An existing "/26" is not doubled, eight digits are returned without a year, and letters raise
// EConvertError.
TEST(Valores, FormataNumeroAno) {
    EXPECT_EQ(FormataNumeroAno("12", 2026), "00012/26");
    EXPECT_EQ(FormataNumeroAno(" 1234567", 2026), "1234567/26");
    EXPECT_EQ(FormataNumeroAno("45/26", 2026), "00045/26");
    EXPECT_EQ(FormataNumeroAno("12345678", 2026), "12345678");
    EXPECT_EQ(FormataNumeroAno("", 2026), "");
    EXPECT_THROW(FormataNumeroAno("A1", 2026), EConvertError);
}

TEST(Valores, VersaoDoExecutavelVemDaConstrucao) {
    EXPECT_EQ(VersaoExecutavel(), "8.0.0.1");
    EXPECT_EQ(VersaoExecutavel("Zideduzod"), "Zideduzod (8.0.0.1)");
}

TEST(Valores, ExercicioClienteSemClienteEContexto) {
    // Starts without a provider to prove the fallback "0000", whatever ran before.
    DefineProvedorContextoCliente({});
    EXPECT_EQ(ExercicioCliente(), "0000");
    DefineProvedorContextoCliente([] {
        ContextoCliente c;
        c.exercicio = 2026;
        c.existe = true;
        return c;
    });
    EXPECT_EQ(ExercicioCliente(), "2026");
    // Without a year argument, the function takes it from the context installed above.
    EXPECT_EQ(FormataNumeroAno("7"), "00007/26");
    DefineProvedorContextoCliente({});
}

// Passing true leaves out the braces; hexadecimal letters are upper case in both forms.
TEST(Valores, GerarGUID) {
    const QString com = TZALPUtil::GerarGUID();
    const QString sem = TZALPUtil::GerarGUID(true);
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")
                    .match(com)
                    .hasMatch())
        << com.toStdString();
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(sem).hasMatch());
    EXPECT_NE(TZALPUtil::GerarGUID(), com);
}
