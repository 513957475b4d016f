// Data-aware controls: loading on record moves, writing only what the user changed, the
// value conventions of check boxes, radio groups, combos, lookups, dates and money.
#include "platform/ui/DbControls.h"
#include "tests/platform/ui/QtPrinters.h"

#include <QBuffer>
#include <QImage>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Writes() counts what the control stores in the field. It is still 1 at the end, after two
// UpdateRecord calls and one Load, so neither an untouched edit nor a reload counts as a write.
TEST(Controls, DbEditLoadsAndWritesOnlyWhenChanged) {
    MemoryField f("NOME", "Legislativa", 60);
    TDBEdit e(nullptr, "DBEdit2");
    e.setField(&f);
    EXPECT_EQ(e.Text(), "Legislativa");
    EXPECT_EQ(e.MaxLength(), 60);
    e.UpdateRecord();
    EXPECT_EQ(f.Writes(), 0); // untouched: nothing written
    f.Load("Judiciária");     // the record moved
    EXPECT_EQ(e.Text(), "Judiciária");
    // Upper case covers the loaded text too, accents included: one typed x is enough for the whole
    // name to be expected in capitals.
    e.setCharCase(ecUpperCase);
    QTest::keyClicks(&e, "x");
    EXPECT_EQ(e.Text(), "JUDICIÁRIAX");
    e.UpdateRecord();
    EXPECT_EQ(f.Value().toString(), "JUDICIÁRIAX");
    EXPECT_EQ(f.Writes(), 1);
    f.setReadOnly(true);
    f.Load("Outra");
    EXPECT_TRUE(e.isReadOnly());
}

// The mask has 13 positions, ten digits and three dots. The stored code fills the first ten
// characters, so the last dot and two blanks are added on display.
TEST(Controls, DbEditTakesTheFieldMask) {
    MemoryField f("CODRE", "1112.01.01", 14);
    f.setEditMask("0000\\.00\\.00\\.00;1;_");
    TDBEdit e;
    e.setField(&f);
    EXPECT_EQ(e.EditText(), "1112.01.01.__");
    EXPECT_EQ(e.Text(), "1112.01.01.  ");
    // Position 11 is the first blank after the third dot. The letter in "9a9" is not accepted by a
    // digit position, so both nines land side by side.
    e.setCursorPosition(11);
    QTest::keyClicks(&e, "9a9");
    e.UpdateRecord();
    EXPECT_EQ(f.Value().toString(), "1112.01.01.99");
    // Required positions left blank are refused; a wholly blank code passes.
    e.setCursorPosition(12);
    // Backspace from 12 blanks position 11 and leaves " 9" as the last pair, a code that is partly
    // filled. The refusal must come before the write, so the field keeps its old value.
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_THROW(e.UpdateRecord(), std::runtime_error);
    EXPECT_EQ(f.Value().toString(), "1112.01.01.99");
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Delete);
    e.UpdateRecord();
    // The blank code is stored with its dots, because the 1 in the mask keeps literals in the
    // value.
    EXPECT_EQ(f.Value().toString(), "    .  .  .  ");
}

// Currency::fromString reads a dot as the decimal sign, while the edit shows and returns text with
// a decimal comma.
TEST(Controls, NumEditKeepsCurrency) {
    MemoryField f("DOTAC", QVariant::fromValue(Currency::fromString("1234.56")));
    TDBNumEdit e;
    e.setField(&f);
    EXPECT_EQ(e.text(), "1.234,56");
    EXPECT_EQ(e.Value(), Currency::fromString("1234.56"));
    e.clear();
    // The x is dropped and the typed dot turns into a comma; no thousands separator appears during
    // typing.
    QTest::keyClicks(&e, "-98x765.4");
    EXPECT_EQ(e.text(), "-98765,4");
    e.setModified(true);
    e.UpdateRecord();
    // Checks the stored type first, since the comparison below is only meaningful if the field
    // holds a Currency and not text or a double.
    ASSERT_EQ(f.Value().metaType(), QMetaType::fromType<Currency>());
    EXPECT_EQ(f.Value().value<Currency>(), Currency::fromString("-98765.40"));
    EXPECT_EQ(VariantToCurrency(QString("0,10")), Currency::fromString("0.1"));
    EXPECT_EQ(VariantToCurrency(7), Currency(7));
    // An emptied edit stores null, not zero.
    e.clear();
    e.setModified(true);
    e.UpdateRecord();
    EXPECT_TRUE(f.IsNull());
}

TEST(Controls, DateEditEmptyStateAndRefusal) {
    MemoryField f("DATA", QDate(2026, 3, 5));
    TDBDateEdit e;
    e.setField(&f);
    EXPECT_EQ(e.EditText(), "05/03/2026");
    e.Clear();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_FALSE(e.Date().isValid());
    EXPECT_EQ(e.Text(), "  /  /    ");
    e.setModified(true);
    e.UpdateRecord();
    EXPECT_TRUE(f.IsNull());
    // Fills the mask as 31/02/2026, a complete text that is no calendar date, so it is refused at
    // the write and not during typing.
    QTest::keyClicks(&e, "31022026");
    EXPECT_THROW(e.UpdateRecord(), std::runtime_error);
    e.Clear();
    // 2028 is a leap year, so the 29th of February is accepted.
    QTest::keyClicks(&e, "29022028");
    e.UpdateRecord();
    EXPECT_EQ(f.Value().toDate(), QDate(2028, 2, 29));
}

TEST(Controls, CheckBoxRadioAndCombosWriteTheirValues) {
    MemoryField valido("VALIDO", "S"), tipo("TIPO", "EF"), esfera("ESFERA", "30");
    TDBCheckBox cb("Válido");
    // The semicolon separates alternatives: both S and s tick the box.
    cb.setValueChecked("S;s");
    cb.setValueUnchecked("N");
    cb.setField(&valido);
    EXPECT_TRUE(cb.isChecked());
    // A click writes to the field at once, with no UpdateRecord call, and the radio group and
    // combos below do the same.
    cb.click();
    EXPECT_EQ(valido.Value().toString(), "N");
    valido.Load("s");
    EXPECT_TRUE(cb.isChecked());

    TDBRadioGroup rg("Tipo");
    rg.setItems({"Ensino infantil", "Ensino fundamental", "Outros"});
    // Values pair with the items by position, so "EF" selects index 1 and the button at index 2
    // writes "OU". A null matches none of them and gives -1.
    rg.setValues({"EI", "EF", "OU"});
    rg.setField(&tipo);
    EXPECT_EQ(rg.ItemIndex(), 1);
    rg.findChildren<QRadioButton*>().at(2)->click();
    EXPECT_EQ(tipo.Value().toString(), "OU");
    tipo.Load(QVariant());
    EXPECT_EQ(rg.ItemIndex(), -1);

    TDBComboBox combo(nullptr, "DBESFERA");
    combo.setItems({"10 - FISCAL", "20- SEGURIDADE SOCIAL", "30 - INVESTIMENTO"},
                   {"10", "20", "30"});
    combo.setField(&esfera);
    EXPECT_EQ(combo.currentText(), "30 - INVESTIMENTO");
    combo.setCurrentIndex(0);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test sends
    // it by hand.
    emit combo.activated(0);
    EXPECT_EQ(esfera.Value().toString(), "10");
    // A code outside the list leaves nothing selected.
    esfera.Load("99");
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(Controls, LookupComboOverAModel) {
    QStandardItemModel fundos;
    fundos.setHorizontalHeaderLabels({"FUNDO", "NOMEABREVIADO"});
    fundos.appendRow({new QStandardItem("3"), new QStandardItem("FMS")});
    fundos.appendRow({new QStandardItem("7"), new QStandardItem("FUNDEB")});
    // The field holds the number 7 and the model the text "7"; the lookup has to match them across
    // types.
    MemoryField fundo("FUNDO", 7);
    TDBLookupComboBox c(nullptr, "DBFUNDO");
    // Column 0 is the key that goes to the field, column 1 the text on display.
    c.setListSource(&fundos, 0, 1);
    c.setField(&fundo);
    EXPECT_EQ(c.currentText(), "FUNDEB");
    c.setCurrentIndex(0);
    emit c.activated(0);
    EXPECT_EQ(fundo.Value().toString(), "3");
    fundo.Load(QVariant());
    EXPECT_FALSE(c.KeyValue().isValid());
}

TEST(Controls, ImageFromBlob) {
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    // QImage::save opens the buffer itself when it is not open yet.
    img.save(&buf, "PNG");
    MemoryField logo("LOGO", png);
    TDBImage i;
    i.setField(&logo);
    EXPECT_FALSE(i.IsEmpty());
    // Bytes that don't decode as an image leave the control empty, and the earlier picture must
    // not remain.
    logo.Load(QByteArray("não é imagem"));
    EXPECT_TRUE(i.IsEmpty());
}

TEST(Controls, MemoLimitsLength) {
    TMemo m;
    m.setMaxLength(5);
    m.setText("abcdefgh");
    EXPECT_EQ(m.Text(), "abcde");
    // The line break gives two entries in Lines(), and the three characters stay under the limit
    // of 5.
    m.setText("a\nb");
    EXPECT_EQ(m.Lines(), (QStringList{"a", "b"}));
}

} // namespace
