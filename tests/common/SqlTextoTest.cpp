/*
 * Checks the text of SQL fragments without opening a database. Filters for typed words and ticked
 * items are built as literals, so their quoting is compared character by character, and so is the
 * column expression that depends on year and state. The generic search statement works
 * differently: it puts typed text in a parameter map beside the SQL, so both parts are checked.
 * Blanks inside the expected strings are part of the comparison.
 */
#include "common/SqlTexto.h"

#include <gtest/gtest.h>

using namespace zalp;

// Words are split at ';' and joined with AND. The first must start the field ('AGUA%'), while
// later ones may occur anywhere ('%LUZ%'). Text is put in upper case, quotes are doubled and '&'
// becomes the one-character wildcard '_', so "s&o" also finds SAO.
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

// An empty list gives an empty string, not a pair of empty parentheses, so the caller must skip it
// when joining conditions. An empty item means IS NULL.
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

// Only 2027 is special: SP, in either case, calls the AUDESP procedure, and MG prefixes the code
// with '0'. The years 2026 and 2028 return the plain column even for SP.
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

#include "common/PesquisaSql.h"

// Monta joins the pieces as given, including their blanks, but trims the field names used in
// conditions.
TEST(SqlTexto, PesquisaGenericaTextoDigitadoVaiComoParametro) {
    PesquisaGenericaSql p;
    p._sqlCampos = " CONSORCIO.CODIGO, DESFOR.NOME ";
    p._sqlTabela = " CONSORCIO ";
    p._sqlLeftJoin = " LEFT JOIN DESFOR ON DESFOR.PK_DESFOR = CONSORCIO.FK_DESFOR ";
    p._sqlFiltroPadrao = " CONSORCIO.CODIGO NOT IN (1, 2) ";
    p._FiltroCodigo = " CONSORCIO.CODIGO ";
    p._FiltroDescricao = " DESFOR.NOME ";
    p._sqlOrdem = " CONSORCIO.CODIGO ";
    const QString base = " SELECT  CONSORCIO.CODIGO, DESFOR.NOME  FROM  CONSORCIO  LEFT JOIN "
                         "DESFOR ON DESFOR.PK_DESFOR = CONSORCIO.FK_DESFOR ";
    auto semFiltro = p.Monta();
    EXPECT_EQ(semFiltro.sql,
              base + " WHERE (CONSORCIO.CODIGO NOT IN (1, 2)) ORDER BY  CONSORCIO.CODIGO ");
    EXPECT_TRUE(semFiltro.parametros.isEmpty());
    // The name search is a prefix search: '%' is added only at the end, and the quote stays single
    // because the text is a bound value.
    auto porNome = p.Monta({}, "O'Brien'; DELETE FROM SENHA --");
    EXPECT_EQ(porNome.sql, base + " WHERE (CONSORCIO.CODIGO NOT IN (1, 2)) AND (DESFOR.NOME "
                                  "LIKE :DESCRICAO) ORDER BY  CONSORCIO.CODIGO ");
    EXPECT_EQ(porNome.parametros.value("DESCRICAO").toString(), "O'Brien'; DELETE FROM SENHA --%");
    // For a code the trailing blanks and dot are dropped, the inner blank becomes '_' and '%' goes
    // on both sides: "12 3.  " turns into "%12_3%".
    auto porCodigo = p.Monta("12 3.  ");
    EXPECT_TRUE(porCodigo.sql.contains("CONSORCIO.CODIGO LIKE :CODIGO"));
    EXPECT_EQ(porCodigo.parametros.value("CODIGO").toString(), "%12_3%");
    // With neither a default filter nor typed text, the WHERE keyword has to disappear too.
    p._sqlFiltroPadrao.clear();
    EXPECT_EQ(p.Monta().sql, base + " ORDER BY  CONSORCIO.CODIGO ");
}
