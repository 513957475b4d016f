#include "common/SqlTexto.h"

#include <gtest/gtest.h>

using namespace zalp;

TEST(SqlTexto, MontaFiltroLike) {
    struct Caso {
        const char* palavras;
        const char* esperado;
    } casos[] = {
        {"agua", " (Upper(NOME) like 'AGUA%')"},
        {"agua ; luz;esgoto",
         " (Upper(NOME) like 'AGUA%') AND  (Upper(NOME) like '%LUZ%') AND  (Upper(NOME) like "
         "'%ESGOTO%')"},
        {"d'avila", " (Upper(NOME) like 'D''AVILA%')"},
        {"x';drop table senha;--", " (Upper(NOME) like 'X''%') AND  (Upper(NOME) like "
                                   "'%DROP TABLE SENHA%') AND  (Upper(NOME) like '%--%')"},
        {"s&o", " (Upper(NOME) like 'S_O%')"},
        {"rua ", " (Upper(NOME) like 'RUA %')"}, // the last word keeps its blanks
    };
    for (const auto& c : casos)
        EXPECT_EQ(MontaFiltroLike("NOME", c.palavras), c.esperado) << c.palavras;
}

TEST(SqlTexto, MontaFiltroCheckList) {
    EXPECT_EQ(MontaFiltroCheckList({}, "TIPO"), "");
    EXPECT_EQ(MontaFiltroCheckList({"A"}, "TIPO"), "(TIPO = 'A')");
    EXPECT_EQ(MontaFiltroCheckList({"A", "", "O'B"}, "TIPO"),
              "(TIPO = 'A' or TIPO IS NULL or TIPO = 'O''B')");
    QStringList muitos;
    for (int i = 1; i <= 40; ++i)
        muitos << QString::number(i);
    const QString f = MontaFiltroCheckList(muitos, "C");
    EXPECT_EQ(f.count(" or "), 39); // no silent limit on the number of items
    EXPECT_TRUE(f.endsWith("C = '40')"));
}

TEST(SqlTexto, SqlDetalhamentoAplicacaoFormas) {
    struct Caso {
        int exercicio;
        const char* estado;
        const char* esperado;
    } casos[] = {
        {2027, "SP",
         " (SELECT X.DETALHA_AUDESP FROM AUDESP_VINCULO_DETALHE(D.VINGRU, D.VINCOD, D.DB) X ) "
         "VINCOD, "},
        {2027, "sp",
         " (SELECT X.DETALHA_AUDESP FROM AUDESP_VINCULO_DETALHE(D.VINGRU, D.VINCOD, D.DB) X ) "
         "VINCOD, "},
        {2027, "MG", " '0'||D.VINCOD VINCOD, "},
        {2026, "SP", " D.VINCOD VINCOD, "},
        {2028, "SP", " D.VINCOD VINCOD, "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SqlDetalhamentoAplicacao("D.VINGRU", "D.VINCOD", "D.DB", "VINCOD,", c.exercicio,
                                           c.estado),
                  c.esperado)
            << c.exercicio << c.estado;
}
