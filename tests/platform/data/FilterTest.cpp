/*
 * Runs filter expressions over four fixed records and compares the IDs that stay visible. It then
 * covers case-insensitive matching and the two points at which a bad filter is refused: when it is
 * set and when it is switched on.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbError.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Walks the data set from the start and leaves its cursor at the end. With no visible record the
// loop doesn't run and the list is empty.
QList<int> visibleIds(TDataSet& ds) {
    QList<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName("ID").AsInteger();
    return ids;
}

} // namespace

TEST(Filter, TableOfCases) {
    TClientDataSet ds;
    ds.AddFieldDef("ID", ftInteger);
    ds.AddFieldDef("NOME", ftString, 30);
    ds.AddFieldDef("VALOR", ftBCD);
    ds.AddFieldDef("DATA", ftDate);
    ds.AddFieldDef("ATIVO", ftBoolean);
    ds.AddFieldDef("Nome Longo", ftString, 10);
    ds.CreateDataSet();
    auto m = [](const char* s) { return QVariant::fromValue(Currency::fromString(s)); };
    ds.AppendRecord({1, QString::fromUtf8("Água"), m("10.50"), QDate(2025, 1, 10), true, "x"});
    ds.AppendRecord({2, "Banco do Brasil", m("-3"), QDate(2025, 2, 1), false, QVariant()});
    ds.AppendRecord({3, "O'Neil", m("0"), QVariant(), true, "y"});
    // Null in NOME, VALOR and ATIVO, so this record shows how each operator treats nulls.
    ds.AppendRecord({4, QVariant(), QVariant(), QDate(2024, 12, 31), QVariant(), "x"});

    // A comparison with a null field is false, and NOT simply inverts it, so NOT (ATIVO = TRUE)
    // keeps record 4, which SQL would drop. NOT LIKE still leaves nulls out, and = NULL acts as IS
    // NULL. LIKE respects case: '%o%' misses O'Neil.
    struct Case {
        const char* filter;
        QList<int> ids;
    } cases[] = {
        {"ID = 2", {2}},
        {"id <> 2", {1, 3, 4}},
        {"ID != 2 AND ID < 4", {1, 3}},
        {"ID >= 2 and ID <= 3", {2, 3}},
        {"VALOR > 0", {1}},
        {"VALOR = 10.5", {1}},
        {"VALOR = '10,50'", {1}}, // text converted to the field's type
        {"VALOR < -2.99", {2}},
        {"NOME = 'O''Neil'", {3}},
        {"NOME LIKE 'B%'", {2}},
        {"NOME LIKE '%o%'", {2}},
        {"NOME LIKE '_gua'", {1}},
        {"NOME NOT LIKE 'B%'", {1, 3}},
        {"NOME = 'Ban*'", {2}}, // prefix match
        {"ID IN (1, 3, 9)", {1, 3}},
        {"ID NOT IN (1, 3)", {2, 4}},
        {"NOME IN ('O''Neil', 'nada')", {3}},
        {"NOME IS NULL", {4}},
        {"NOME IS NOT NULL", {1, 2, 3}},
        {"DATA IS NULL OR VALOR IS NULL", {3, 4}},
        {"NOME = NULL", {4}},
        {"DATA >= '01/01/2025'", {1, 2}},
        {"DATA < '2025-01-01'", {4}},
        {"ATIVO = TRUE", {1, 3}},
        {"ATIVO = false", {2}},
        {"NOT (ATIVO = TRUE)", {2, 4}},
        {"(ID = 1 OR ID = 2) AND NOT ID = 2", {1}},
        {"ID = 1 OR ID = 2 AND ID = 3", {1}}, // AND binds tighter
        {"UPPER(NOME) = 'BANCO DO BRASIL'", {2}},
        {"[Nome Longo] = 'x'", {1, 4}},
        {"\"Nome Longo\" IS NULL", {2}},
        {"ID > -1 AND VALOR <> 0", {1, 2}},
    };
    // Switched on first, so each setFilter below must take effect at once.
    ds.setFiltered(true);
    for (const auto& c : cases) {
        ds.setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(visibleIds(ds), c.ids) << c.filter;
    }
    ds.FilterOptions = TDataSet::foCaseInsensitive;
    ds.setFilter("NOME = 'banco do brasil'");
    EXPECT_EQ(visibleIds(ds), QList<int>{2});
    ds.setFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 4);

    // Syntax errors surface in setFilter even while filtering is off.
    for (const char* bad :
         {"ID =", "ID = 'abc", "(ID = 1", "ID IN 1", "ID = 1 )", "NOME IS 3", "ID # 2"})
        EXPECT_THROW(ds.setFilter(bad), DbError) << bad;
    // This parses, so the unknown field is only noticed on activation. The failed switch must
    // leave filtering off and all four records visible.
    ds.setFilter("NAO_HA = 1");
    EXPECT_THROW(ds.setFiltered(true), DbError);
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 4);
}
