/*
 * Checks the edit controls on their own and bound to a field. Unbound ones take a typed value and
 * give it back, with a null date standing for an empty date edit. Bound ones load the field's
 * value in setField, and a user's click writes back to the field.
 */
#include "common/EvEdits.h"
#include "platform/ui/FieldLink.h"

#include <gtest/gtest.h>

using namespace zalp;

TEST(EvEdits, DataComEstadoVazio) {
    TEvDateEdit d(nullptr, "edtData");
    EXPECT_EQ(d.objectName(), "edtData");
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_TRUE(d.Date().isNull());
    d.setDate(QDate(2026, 2, 28));
    EXPECT_EQ(d.Date(), QDate(2026, 2, 28));
    d.Clear();
    EXPECT_TRUE(d.Date().isNull());
}

TEST(EvEdits, NumeroEmCurrency) {
    TEvNumEdit n(nullptr, "edtValor");
    n.setValue(Currency::fromString("1234.56"));
    EXPECT_EQ(n.Value(), Currency::fromString("1234.56"));
    EXPECT_EQ(n.text(), "1.234,56");
}

TEST(EvEdits, HoraESpin) {
    TEvTimeEdit h(nullptr, "edtHora");
    h.setTimeValue(QTime(13, 45, 10));
    EXPECT_EQ(h.Time(), QTime(13, 45, 10));
    EXPECT_EQ(h.text(), "13:45:10");
    TEvSpinEdit s(nullptr, "spnQtd");
    s.setMaxValue(10);
    // The maximum set before caps 25 to 10.
    s.setValueInt(25);
    EXPECT_EQ(s.Value(), 10);
}

TEST(EvEdits, CamposLigados) {
    // The field is declared before its control, so it is destroyed after it.
    MemoryField data("DATA", QDate(2026, 5, 1));
    TEvDBDateEdit d(nullptr, "dbData");
    d.setField(&data);
    EXPECT_EQ(d.Date(), QDate(2026, 5, 1));
    MemoryField ativo("ATIVO", "S");
    TEvDBCheckBox c("Ativo", nullptr, "chkAtivo");
    c.setValueChecked("S");
    c.setValueUnchecked("N");
    c.setField(&ativo);
    EXPECT_TRUE(c.isChecked());
    c.click(); // the user unticks it
    EXPECT_EQ(ativo.Value().toString(), "N");
}
