/*
 * Checks two pick-list forms whose lines read "code - description", with "0000 - Não se Aplica"
 * first. Each test shows a form, counts its lines, picks a row and reads back the code alone. The
 * second form gets its further lines from a provider held by the class, so its test clears the
 * provider again.
 */
#include "common/Complementos.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace zalp;

TEST(Complementos, EmendaParlamentar) {
    TfrmCompEP f;
    f.Show();
    auto* lista = f.Component<QListWidget>("ListView1");
    ASSERT_EQ(lista->count(), 6);
    EXPECT_EQ(lista->item(0)->text(), "0000 - Não se Aplica");
    QStringList codigos;
    for (int i = 0; i < lista->count(); ++i)
        codigos << lista->item(i)->text().left(4);
    EXPECT_EQ(codigos, QStringList({"0000", "1110", "1120", "1130", "1140", "1190"}));
    EXPECT_EQ(f.CodigoSelecionado(), ""); // the first line changes nothing
    lista->setCurrentRow(2);
    EXPECT_EQ(f.CodigoSelecionado(), "1120");
}

TEST(Complementos, FonteSTNPorExercicio) {
    TfrmCompFteSTN::DefineProvedorLinhas([](int ano) {
        QStringList l{"1001 - Identificação das despesas com manutenção e desenvolvimento do "
                      "ensino"};
        if (ano >= 2024)
            l << "3110 - Identificação de transferências da União";
        return l;
    });
    TfrmCompFteSTN a;
    // The year goes in before Show, and the provider's lines follow the fixed first one: 2023
    // yields 1 + 1 = 2 lines, 2025 yields 1 + 2 = 3.
    a.exercicio = 2023;
    a.Show();
    EXPECT_EQ(a.ListView1->count(), 2);
    EXPECT_EQ(a.ListView1->item(0)->text(), "0000 - Não se Aplica");
    TfrmCompFteSTN b;
    b.exercicio = 2025;
    b.Show();
    EXPECT_EQ(b.ListView1->count(), 3);
    b.ListView1->setCurrentRow(2);
    EXPECT_EQ(b.CodigoSelecionado(), "3110");
    TfrmCompFteSTN::DefineProvedorLinhas({});
    TfrmCompFteSTN c;
    c.Show();
    EXPECT_EQ(c.ListView1->count(), 1); // without the chart rules: the not-applicable line
}
