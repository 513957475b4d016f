/*
 * Prints a data set through TppDBPipeline and checks the texts, the total and where the data set's
 * cursor stands during and after Generate.
 */
#include "platform/report/DataSetPipeline.h"
#include "platform/data/DataSet.h"
#include "platform/report/Engine.h"

#include <gtest/gtest.h>

using namespace zalp;
using namespace zalp::report;

TEST(ReportDataSetPipeline, ReadsVisibleRowsWithoutMovingTheCursor) {
    TDataSet ds;
    TFieldDef codigo, valor;
    codigo.Name = QStringLiteral("CODIGO");
    codigo.DataType = ftInteger;
    valor.Name = QStringLiteral("VALOR");
    valor.DataType = ftCurrency;
    valor.Precision = 4;
    ds.FieldDefs().push_back(codigo);
    ds.FieldDefs().push_back(valor);
    ds.loadRows({{1, QVariant::fromValue(Currency::fromScaled(150, 2))},
                 {2, QVariant::fromValue(Currency::fromScaled(-25, 2))}});
    ds.Open();
    // Starting on the last record makes a cursor that was not put back show up, as it would not
    // stand on 2.
    ds.Last();

    TppDBPipeline p(QStringLiteral("ppDados"), &ds);
    TppReport r;
    r.SetPipeline(&p);
    auto* t = r.Detail()->Add<TppDBText>(QStringLiteral("valor"));
    t->DataField = QStringLiteral("valor");
    t->DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
    auto* sum = r.Summary()->Add<TppDBCalc>(QStringLiteral("total"));
    sum->DataField = QStringLiteral("VALOR");
    const TppDocument doc = Generate(r);
    // 1.50 and -0.25 add up to 1.25. The text component finds the field although its name is given
    // in lower case.
    EXPECT_EQ(doc.PageTexts(0), QStringList({"1,50", "-0,25", "1,25"}));
    EXPECT_EQ(ds.RecNo(), 2); // back where it was

    // While the report prints, the data set's cursor follows the printed record.
    QList<int> seen;
    r.SetBeforePrint(QStringLiteral("valor"), [&](TppObject&) { seen << ds.RecNo(); });
    Generate(r);
    EXPECT_EQ(seen, QList<int>({1, 2}));
    EXPECT_EQ(ds.RecNo(), 2);
    // With MoveCursor off the values still come from each row, but a handler that reads the data
    // set sees record 2 both times.
    p.MoveCursor = false;
    seen.clear();
    Generate(r);
    EXPECT_EQ(seen, QList<int>({2, 2}));
    // An unknown field name gives an invalid QVariant, not an error.
    EXPECT_EQ(p.FieldValue(0, QStringLiteral("NAO_EXISTE")), QVariant());
}
