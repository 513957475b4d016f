// Controls bound to a data set through a data source: record moves reload them, typing
// edits the record, a write in one control keeps another control's unwritten typing, and a
// grid follows the data set's cursor.
#include "platform/ui/DataSource.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "tests/platform/ui/QtPrinters.h"

#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

class MemDataSet : public TDataSet {
public:
    MemDataSet() {
        for (auto [name, size] : {std::pair{"FUNCAO", 2}, {"NOME", 60}, {"VALIDO", 1}}) {
            TFieldDef d;
            d.Name = name;
            d.DataType = ftString;
            d.Size = size;
            FieldDefs().push_back(d);
        }
    }
    std::vector<std::vector<QVariant>> rows = {
        {"01", "Legislativa", "S"}, {"02", "Judiciária", "N"}, {"04", "Administração", "S"}};

protected:
    void doOpen() override {
        auto copy = rows;
        loadRows(std::move(copy));
    }
};

TEST(DataSource, ControlsFollowTheRecordAndEditIt) {
    MemDataSet ds;
    TDataSource src(nullptr, &ds);
    TDBEdit codigo(nullptr, "DBEdit1"), nome(nullptr, "DBEdit2");
    src.Bind(codigo, "FUNCAO");
    src.Bind(nome, "NOME");
    EXPECT_EQ(nome.Text(), ""); // closed
    EXPECT_FALSE(src.Field("NOME")->CanModify());
    int changes = 0;
    src.OnDataChange = [&](TDataSource&) { ++changes; };
    ds.Open();
    EXPECT_EQ(codigo.Text(), "01");
    EXPECT_EQ(nome.Text(), "Legislativa");
    EXPECT_EQ(codigo.MaxLength(), 2);
    ds.Next();
    EXPECT_EQ(nome.Text(), "Judiciária");
    EXPECT_GT(changes, 0);

    QTest::keyClicks(&nome, " Federal");
    nome.UpdateRecord(); // as leaving the edit does
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Judiciária Federal");
    ds.Post();
    ds.First();
    EXPECT_EQ(nome.Text(), "Legislativa");
    ds.Next();
    EXPECT_EQ(nome.Text(), "Judiciária Federal");
    ds.Close();
    EXPECT_EQ(nome.Text(), "");
}

TEST(DataSource, AWriteKeepsUnwrittenTypingElsewhere) {
    MemDataSet ds;
    TDataSource src(nullptr, &ds);
    TDBEdit nome;
    TDBCheckBox valido("Válido");
    valido.setValueChecked("S");
    valido.setValueUnchecked("N");
    src.Bind(nome, "NOME");
    src.Bind(valido, "VALIDO");
    ds.Open();
    QTest::keyClicks(&nome, "!");
    valido.click(); // writes VALIDO, which puts the record into edit
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("VALIDO").AsString(), "N");
    EXPECT_EQ(nome.Text(), "Legislativa!"); // still there, not yet written
    nome.UpdateRecord();
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Legislativa!");
    ds.Cancel(); // cancelling reloads everything
    EXPECT_EQ(nome.Text(), "Legislativa");
    EXPECT_TRUE(valido.isChecked());
}

TEST(DataSource, GridAndDataSetCursorMoveTogether) {
    MemDataSet ds;
    ds.Open();
    QStandardItemModel rows(3, 1); // the grid's rows are the data set's rows
    TDBGrid g;
    g.setSourceModel(&rows);
    g.setDataSet(&ds);
    EXPECT_EQ(g.CurrentSourceRow(), 0);
    g.setCurrentIndex(g.model()->index(2, 0));
    EXPECT_EQ(ds.RecNo(), 3);
    ds.First();
    EXPECT_EQ(g.CurrentSourceRow(), 0);
    g.SortByColumn(0); // the view's order does not move the cursor by itself
    EXPECT_EQ(ds.RecNo(), g.CurrentSourceRow() + 1);
}

} // namespace

#include "platform/data/DataSetModel.h"

#include <QAbstractItemModelTester>

namespace {

class Fichas : public TDataSet {
public:
    Fichas() {
        add("FICHA", ftInteger);
        add("NOME", ftString, 30);
        add("TOTOR", ftCurrency);
    }
    void add(const char* name, TFieldType t, int size = 0) {
        TFieldDef d;
        d.Name = name;
        d.DataType = t;
        d.Size = size;
        FieldDefs().push_back(d);
    }

protected:
    void doOpen() override {
        auto money = [](const char* v) { return QVariant::fromValue(Currency::fromString(v)); };
        loadRows({{10, "IPTU", money("1200.50")},
                  {2, "ISS", money("70.10")},
                  {33, "FPM", money("980.25")}});
    }
};

TEST(DataSource, GridOverTheDataSetModel) {
    Fichas ds;
    ds.Open();
    ds.FieldByName("TOTOR").DisplayLabel = "Valor Previsto";
    DataSetModel model(&ds);
    TDBGrid g;
    QAbstractItemModelTester tester(g.Proxy(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setSourceModel(&model);
    g.setColumns({{"TOTOR", "Valor"}, {"FICHA", "Ficha"}});
    EXPECT_EQ(FindFieldColumn(&model, "TOTOR"), 2); // by field name, not by its label
    EXPECT_FALSE(g.isColumnHidden(2));
    EXPECT_TRUE(g.isColumnHidden(1));

    // Sorting compares the typed values (numbers and money), not their text.
    g.SortByColumn(0);
    EXPECT_EQ(g.model()->index(0, 0).data().toString(), "2");
    EXPECT_EQ(g.model()->index(2, 0).data().toString(), "33");
    g.SortByColumn(2);
    g.SortByColumn(2);
    EXPECT_EQ(g.model()->index(0, 1).data().toString(), "IPTU");
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "IPTU"); // the cursor went with the grid

    // Choosing a row moves the data set; editing a cell and leaving the row posts it.
    g.setCurrentIndex(g.model()->index(1, 1));
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "FPM");
    EXPECT_TRUE(g.model()->setData(g.model()->index(1, 1), "FPM COTA"));
    EXPECT_EQ(ds.State(), dsEdit);
    g.setCurrentIndex(g.model()->index(2, 1));
    EXPECT_EQ(ds.State(), dsBrowse);
    QCoreApplication::processEvents();
    ds.Locate("FICHA", 33);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "FPM COTA");
    EXPECT_EQ(g.CurrentSourceRow(), ds.RecNo() - 1); // and the grid follows the data set
}

} // namespace
