/*
 * Checks that a DataSetModel mirrors a client data set in both directions. Moves, appends,
 * deletes, sorting and filters must show up in the model, while edits made through the model go
 * through the data set's own edit, validation and post steps. One long test carries the same
 * records through all of this, so each step depends on the state left by the one before.
 */
#include "platform/data/DataSetModel.h"
#include "platform/data/ClientDataSet.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

struct ModelFixture : ::testing::Test {
    // Belongs to the fixture and so outlives the model, a test local that points to it.
    TClientDataSet ds;
    void SetUp() override {
        ds.AddFieldDef("ID", ftInteger);
        ds.AddFieldDef("NOME", ftString, 20);
        ds.AddFieldDef("VALOR", ftBCD);
        ds.CreateDataSet();
        ds.FieldByName("VALOR").DisplayFormat = "#,##0.00";
        ds.FieldByName("NOME").DisplayLabel = "Nome";
        ds.AppendRecord({1, "um", QVariant::fromValue(Currency::fromString("1234.5"))});
        ds.AppendRecord({2, "dois", QVariant::fromValue(Currency::fromString("2"))});
        ds.AppendRecord({3, "tres", QVariant()});
        // Appending leaves the cursor on the last record; going back to the first makes the later
        // Last() a real move that must raise a signal.
        ds.First();
    }
};

} // namespace

TEST_F(ModelFixture, FollowsTheDataSetAndPassesTheModelTester) {
    DataSetModel model(&ds);
    // Stays attached for the rest of the test and aborts on the first inconsistent signal or
    // index, so it also checks every later change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1.234,50");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "dois");
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);

    QSignalSpy current(&model, &DataSetModel::currentRowChanged);
    ds.Last();
    ASSERT_FALSE(current.isEmpty());
    // Model rows count from 0, whereas RecNo counts from 1.
    EXPECT_EQ(current.last().at(0).toInt(), 2);

    // Editing through the model follows the data set's rules.
    ASSERT_TRUE(model.setData(model.index(1, 1), "DOIS"));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "DOIS");
    ds.FieldByName("VALOR").OnValidate = [](TField& f) {
        if (f.AsCurrency() < Currency(0))
            throw DbError("Valor negativo");
    };
    // The validator's exception must not escape into Qt: it becomes a false result, with its text
    // kept in lastError.
    EXPECT_FALSE(model.setData(model.index(0, 2), "-5"));
    EXPECT_EQ(model.lastError(), "Valor negativo");
    model.revert();

    // The new row shows as row 3 before it is posted, so submitting it must not add another.
    ds.Append();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.currentRow(), 3);
    ASSERT_TRUE(model.setData(model.index(3, 0), "4"));
    ASSERT_TRUE(model.setData(model.index(3, 1), "quatro"));
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(model.rowCount(), 4);
    // Removes the record just posted, which is still current.
    ds.Delete();
    EXPECT_EQ(model.rowCount(), 3);

    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "um");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "DOIS");
    ds.setFilter("ID >= 2");
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    ds.Close();
    EXPECT_EQ(model.rowCount(), 0);
}
