// Edit masks: positional value text, typed text and the value with and without literals.
#include "platform/ui/EditMask.h"

#include "tests/platform/ui/QtPrinters.h"

#include <gtest/gtest.h>

using zalp::EditMask;
using zalp::MaskedText;

namespace {

struct Case {
    const char* mask;
    bool typed; // false: setText(input), true: insert(0, input) into an empty text
    const char* input;
    const char* editText;
    const char* text;
    const char* withoutLiterals;
};

const Case kCases[] = {
    // Empty code keeps blanks at every unfilled position.
    {"9999.99.9.9;1;_", false, "", "____.__._._", "    .  . . ", "        "},
    {"9999.99.99;1;_", false, "", "____.__.__", "    .  .  ", "        "},
    // A value with the literals goes by position; one without fills the inputs in order.
    {"9999.99.9.9;1;_", false, "1234.56.7.8", "1234.56.7.8", "1234.56.7.8", "12345678"},
    {"9999.99.9.9;1;_", false, "12345678", "1234.56.7.8", "1234.56.7.8", "12345678"},
    {"9999.99.9.9;1;_", false, "1234.5 . . ", "1234.5_._._", "1234.5 . . ", "12345   "},
    // Literals dropped from the value.
    {"9999999;0;_", false, "123", "123____", "123    ", "123    "},
    {"!9.9.9.9.9.99.99;0;_", false, "123456789", "1.2.3.4.5.67.89", "123456789", "123456789"},
    // Typing: literals are skipped, a typed literal closes a short group.
    {"0000\\.00\\.00\\.00;1;_", true, "123456", "1234.56.__.__", "1234.56.  .  ", "123456    "},
    {"99.999;1;_", true, "1.23", "1_.23_", "1 .23 ", "1 23 "},
    {"99.999;1;_", true, "12x345", "12.345", "12.345", "12345"},
    {"999999/99;1;_", true, "123/26", "123___/26", "123   /26", "123   26"},
    // "!" places a short value from the right.
    {"!99/99/9999;1;_", false, "1/2/2024", "_1/_2/2024", " 1/ 2/2024", " 1 22024"},
    {"!9999;1;_", false, "12", "__12", "  12", "  12"},
    // Case conversion and letter positions.
    {">LL<ll", true, "abCD", "ABcd", "ABcd", "ABcd"},
    {">LL", true, "1a2b", "AB", "AB", "AB"},
    {"Lll;1;_", true, "çÃo", "çÃo", "çÃo", "çÃo"},
    {"#999;1;_", true, "-12", "-12_", "-12 ", "-12 "},
    {"aaa;1;*", true, "a1?", "a1*", "a1 ", "a1 "},
    {"CC;1;_", true, "?!", "?!", "?!", "?!"},
    // Escaped literals and the literal blank.
    {"\\A99;1;_", false, "A12", "A12", "A12", "12"},
    {"99_99", true, "1234", "12 34", "12 34", "1234"},
    // An empty blank field shows spaces.
    {"9.999;1;", false, "", " .   ", " .   ", "    "},
    {"9.999.9999;1;", true, "12", "1.2  .    ", "1.2  .    ", "12      "},
    // Dates and CEP as the registers use them.
    {"!99/99/9999;1;_", true, "31122025", "31/12/2025", "31/12/2025", "31122025"},
    {"99999-999;1;_", false, "01310-100", "01310-100", "01310-100", "01310100"},
};

class EditMaskCases : public ::testing::TestWithParam<Case> {};

TEST_P(EditMaskCases, TextsMatch) {
    const Case& c = GetParam();
    MaskedText t{EditMask(QString::fromUtf8(c.mask))};
    if (c.typed)
        t.insert(0, QString::fromUtf8(c.input));
    else
        t.setText(QString::fromUtf8(c.input));
    EXPECT_EQ(t.editText(), QString::fromUtf8(c.editText)) << c.mask << " / " << c.input;
    EXPECT_EQ(t.text(), QString::fromUtf8(c.text)) << c.mask << " / " << c.input;
    EXPECT_EQ(t.textWithoutLiterals(), QString::fromUtf8(c.withoutLiterals))
        << c.mask << " / " << c.input;
    // The value read back gives the same positions.
    MaskedText again{t.mask()};
    again.setText(t.text());
    EXPECT_EQ(again.editText(), t.editText()) << c.mask << " / " << c.input;
}

INSTANTIATE_TEST_SUITE_P(Table, EditMaskCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EditMask, ParsesFlagsAndBlank) {
    EditMask keep("0000\\.00;1;_"), drop("9999999;0;_"), none("99"), space("9.999;1;");
    EXPECT_TRUE(keep.keepsLiterals());
    EXPECT_FALSE(drop.keepsLiterals());
    EXPECT_TRUE(none.keepsLiterals());
    EXPECT_EQ(none.blank(), QChar('_'));
    EXPECT_EQ(space.blank(), QChar(' '));
    EXPECT_EQ(keep.length(), 7);
    EXPECT_EQ(keep.inputCount(), 6);
    EXPECT_TRUE(EditMask("").isEmpty());
}

TEST(EditMask, CompletenessFollowsRequiredPositions) {
    MaskedText req{EditMask("00/00;1;_")};
    EXPECT_TRUE(req.isBlank());
    req.insert(0, "123");
    EXPECT_FALSE(req.isComplete());
    req.insert(4, "4");
    EXPECT_TRUE(req.isComplete());
    MaskedText opt{EditMask("99/99;1;_")};
    EXPECT_TRUE(opt.isComplete());
}

TEST(EditMask, CursorEditing) {
    MaskedText t{EditMask("99.99;1;_")};
    int cur = t.insert(0, "12");
    EXPECT_EQ(cur, 3); // past the literal, on the next input
    cur = t.backspace(cur);
    EXPECT_EQ(cur, 1);
    EXPECT_EQ(t.text(), "1 .  ");
    cur = t.insert(cur, "9");
    EXPECT_EQ(t.text(), "19.  ");
    t.insert(cur, "345"); // overwrites, never shifts; the extra digit is dropped
    EXPECT_EQ(t.text(), "19.34");
    t.del(0);
    EXPECT_EQ(t.editText(), "_9.34");
    t.clearRange(1, 5);
    EXPECT_TRUE(t.isBlank());
    EXPECT_EQ(t.insert(5, "7"), 5); // typing at the end does nothing
}

} // namespace
