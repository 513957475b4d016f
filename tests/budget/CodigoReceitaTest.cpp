/*
 * Pins down how a dotted revenue code is cut into ancestor codes, given a level, and rebuilt from
 * separate digit boxes.
 */
#include "budget/CodigoReceita.h"

#include <gtest/gtest.h>

using namespace zalp::budget;

TEST(CodigoReceita, AncestorColumnsOfTheExample) {
    // Each digit of 1112 is a level of its own, so index 3 holds 1112 and index 4 adds the 50;
    // entries past the ninth level stay empty.
    const QStringList n = ColunasNivelReceita("1112.50.1.1.01.02", 9);
    EXPECT_EQ(n[0], "1000.00.0.0.00.00");
    EXPECT_EQ(n[3], "1112.00.0.0.00.00");
    EXPECT_EQ(n[4], "1112.50.0.0.00.00");
    EXPECT_EQ(n[7], "1112.50.1.1.01.00");
    EXPECT_EQ(n[8], "1112.50.1.1.01.02");
    EXPECT_TRUE(n[9].isEmpty());
    EXPECT_TRUE(n[10].isEmpty());
}

TEST(CodigoReceita, LevelOfTheBoxes) {
    struct Case {
        QStringList grupos;
        bool c2018;
        int niveis;
        std::optional<int> nivel;
    };
    // Trailing zero groups don't count, so 1.1.1.2.50.00.00 is level 5, while a blank fifth box
    // still counts as filled.
    const Case cases[] = {
        {{"1", "1", "1", "2", "50", "00", "00"}, false, 7, 5},
        {{"1", "0", "0", "0", "00", "00", "00"}, false, 7, 1},
        {{"0", "0", "0", "0", "00", "00", "00"}, false, 7, std::nullopt},
        {{"1", "1", "1", "2", "50", "1", "1", "01", "02"}, true, 9, 9},
        {{"1", "1", "1", "2", "50", "1", "1", "01", "02"}, true, 7, 7},
        {{"1", "1", "1", "2", "50", "0", "0", "00"}, true, 8, 5},
        {{"1", "1", "1", "2", "  ", "0", "0"}, true, 7, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NivelReceita(c.grupos, c.c2018, c.niveis), c.nivel)
            << c.grupos.join('.').toStdString();
}

TEST(CodigoReceita, ComposedFromTheBoxes) {
    const QStringList boxes = {"1", "1", "1", "2", "50", "1", "1", "01", "02", "00", "00"};
    EXPECT_EQ(*ComporCodigoReceita(boxes, 9), "1112.50.1.1.01.02");
    // Asking for 5 still yields seven boxes, up to 1112.50.1.1.
    EXPECT_EQ(*ComporCodigoReceita(boxes, 5), "1112.50.1.1");
    EXPECT_FALSE(ComporCodigoReceita(boxes, 12));
    EXPECT_EQ(GruposCodigoReceita("1112.50.01.02", false).mid(4, 3),
              QStringList({"50", "01", "02"}));
}
