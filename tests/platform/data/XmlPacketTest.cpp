/*
 * Checks how a client dataset is saved to and loaded from DATAPACKET XML. One test sends all its
 * field types, nulls, a nested dataset and pending changes through text and through a file, and
 * compares both sides with dump(). Another loads a fixed packet in a different encoding, with rows
 * that hold only changed fields. The last feeds in broken packets and checks that each is refused
 * and leaves the dataset as it was.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbError.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Amounts are given as text so that a value such as 0.0001 does not pass through a binary
// fraction.
Currency money(const char* s) {
    return Currency::fromString(s);
}

// A complete packet of two rows, used as the value of the ITENS field: a nested dataset is handed
// over as XML text.
const char* kNested = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="ITEM" fieldtype="i4"/><FIELD attrname="DESCR" fieldtype="string" WIDTH="20"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ITEM="1" DESCR="primeiro"/><ROW ITEM="2" DESCR="segundo"/>
</ROWDATA></DATAPACKET>)";

// AppendRecord assigns values by position, so the order here must match the lists in the test
// below. The final true makes I4 required, which is checked again after loading.
void makeAllTypes(TClientDataSet& ds) {
    ds.AddFieldDef("I2", ftSmallint);
    ds.AddFieldDef("I4", ftInteger, 0, true);
    ds.AddFieldDef("I8", ftLargeint);
    ds.AddFieldDef("B", ftBoolean);
    ds.AddFieldDef("R8", ftFloat);
    ds.AddFieldDef("MOEDA", ftCurrency);
    ds.AddFieldDef("BCD", ftBCD).Precision = 2;
    ds.AddFieldDef("D", ftDate);
    ds.AddFieldDef("T", ftTime);
    ds.AddFieldDef("DT", ftDateTime);
    ds.AddFieldDef("TS", ftTimeStamp);
    ds.AddFieldDef("S", ftString, 30);
    ds.AddFieldDef("FC", ftFixedChar, 3);
    ds.AddFieldDef("WS", ftWideString, 10);
    ds.AddFieldDef("MEMO", ftMemo);
    ds.AddFieldDef("WMEMO", ftWideMemo);
    ds.AddFieldDef("BLOB", ftBlob);
    ds.AddFieldDef("ITENS", ftDataSet);
    ds.CreateDataSet();
}

// Turns the visible records into text lines, each ending with its update status, so that two
// datasets can be compared at once. Sorting by I4 makes the result independent of the stored
// order. The call leaves ds sorted that way with its cursor at the end.
QStringList dump(TClientDataSet& ds) {
    QStringList out;
    ds.setIndexFieldNames("I4");
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList row;
        // Nulls get their own mark, so they differ from an empty string. Nested data is only
        // marked as present, and the test looks at its rows separately.
        for (TField* f : ds.Fields())
            row << (f->IsNull()                  ? QStringLiteral("<null>")
                    : f->DataType() == ftDataSet ? QStringLiteral("<nested>")
                                                 : f->AsString());
        row << QString::number(ds.UpdateStatus());
        out << row.join('|');
    }
    return out;
}

} // namespace

TEST(XmlPacket, EveryTypeNullsNestedAndChangeLogRoundTrip) {
    TClientDataSet a;
    makeAllTypes(a);
    // The values sit at the edges of their types. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold; the texts contain markup characters, quotes and a line break. The byte array
    // needs its explicit length because its first byte is zero.
    a.AppendRecord({1, 1, 9007199254740993LL, true, 0.1, QVariant::fromValue(money("-1234.5678")),
                    QVariant::fromValue(money("10.25")), QDate(2024, 2, 29), QTime(13, 45, 10, 250),
                    QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)),
                    QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999)),
                    QString::fromUtf8("ação \"<&>\" 'x'"), "AB", QString::fromUtf8("日本"),
                    QString::fromUtf8("linha 1\r\nção"), QString::fromUtf8("Ωmega"),
                    QByteArray("\x00\x01\xfe\xff", 4), QString::fromUtf8(kNested)});
    a.AppendRecord({2, 2}); // nulls everywhere else
    // The nine empty values skip from I8 to TS, so the text lands in S, the twelfth field.
    a.AppendRecord({3, 3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant(), "apagar"});
    // Makes the three records the starting state. Without it they would still count as inserts,
    // and the changes below would have no original values to compare with.
    a.MergeChangeLog();
    // Changes: modify 1, insert 4, delete 3.
    ASSERT_TRUE(a.Locate("I4", 1));
    a.Edit();
    a.FieldByName("S").setAsString("alterado");
    a.FieldByName("MOEDA").setAsCurrency(money("0.0001"));
    a.Post();
    // B is false here and null in record 3, and the packet must keep the two apart.
    a.AppendRecord({4, 4, QVariant(), false});
    ASSERT_TRUE(a.Locate("I4", 3));
    a.Delete();
    ASSERT_EQ(a.ChangeCount(), 3);

    const QString xml = a.XMLData();
    EXPECT_TRUE(xml.contains("<DATAPACKET Version=\"2.0\">")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("CHANGE_LOG=")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("fieldtype=\"nested\""));

    TClientDataSet b;
    b.setXMLData(xml);
    // Equal lines also mean equal update status, so the pending changes came through as changes
    // and not as plain data.
    EXPECT_EQ(dump(b), dump(a));
    EXPECT_EQ(b.ChangeCount(), 3);
    ASSERT_TRUE(b.Locate("I4", 1));
    EXPECT_EQ(b.FieldByName("S").OldValue().toString(), QString::fromUtf8("ação \"<&>\" 'x'"));
    EXPECT_EQ(b.FieldByName("MOEDA").AsCurrency(), money("0.0001"));
    EXPECT_EQ(b.FieldByName("MOEDA").OldValue().value<Currency>(), money("-1234.5678"));
    EXPECT_EQ(b.FieldByName("BLOB").AsBytes(), QByteArray("\x00\x01\xfe\xff", 4));
    EXPECT_EQ(b.FieldByName("TS").AsDateTime().time().msec(), 999);
    EXPECT_TRUE(b.FieldByName("I4").Required);
    // The nested dataset belongs to the current record, so b must still be on record 1, where
    // Locate put it.
    TClientDataSet* itens = b.NestedDataSet("ITENS");
    EXPECT_EQ(itens->RecordCount(), 2);
    EXPECT_TRUE(itens->Locate("ITEM", 2));
    EXPECT_EQ(itens->FieldByName("DESCR").AsString(), "segundo");
    // Undoing the loaded log brings record 3 back and removes record 4, which works only if the
    // packet also carried the deleted row.
    b.CancelUpdates();
    EXPECT_EQ(b.RecordCount(), 3);
    EXPECT_TRUE(b.Locate("I4", 3));
    EXPECT_FALSE(b.Locate("I4", 4));

    // The same through a file.
    test::TempDir dir;
    a.SaveToFile(dir.file("pacote.xml"));
    TClientDataSet c;
    c.LoadFromFile(dir.file("pacote.xml"));
    EXPECT_EQ(dump(c), dump(a));
}

// CHANGE_LOG is read in groups of three: row, original row, state, with rows counted from 1. "3 1
// 8" says that row 3 modifies row 1, and "4 0 4" that row 4 is an insert without an original.
TEST(XmlPacket, ReadsAPacketWrittenByTheWindowsProgram) {
    // ANSI encoding, a modified row written as original + changed fields, and a change log.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>"
                     "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                     "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/>"
                     "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"40\"/>"
                     "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
                     "<FIELD attrname=\"SALARIO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
                     "</FIELDS><PARAMS CHANGE_LOG=\"3 1 8 4 0 4\"/></METADATA><ROWDATA>"
                     "<ROW RowState=\"1\" CODIGO=\"1\" NOME=\"Jo\xe3o\" VALOR=\"1.50\"/>"
                     "<ROW CODIGO=\"2\" NOME=\"Maria\" SALARIO=\"1234.56\"/>"
                     "<ROW RowState=\"8\" VALOR=\"2.75\"/>"
                     "<ROW RowState=\"4\" CODIGO=\"9\" NOME=\"Novo\"/>"
                     "</ROWDATA></DATAPACKET>";
    test::TempDir dir;
    // The packet goes through a file because its encoding declaration matters only for bytes; a
    // QString is already decoded.
    QFile f(dir.file("win.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    // Closing flushes the bytes, which must be on disk before the dataset opens the same file.
    f.close();
    TClientDataSet ds;
    ds.LoadFromFile(dir.file("win.xml"));
    // Four ROW elements give three records, since the first is only the original of the third.
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.ChangeCount(), 2);
    ASSERT_TRUE(ds.Locate("CODIGO", 1));
    // The modified row holds nothing but VALOR, so the name must be taken over from the original
    // row.
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString::fromUtf8("João"));
    EXPECT_EQ(ds.FieldByName("VALOR").AsCurrency(), money("2.75"));
    EXPECT_EQ(ds.FieldByName("VALOR").OldValue().value<Currency>(), money("1.5"));
    EXPECT_EQ(ds.UpdateStatus(), usModified);
    ASSERT_TRUE(ds.Locate("CODIGO", 2));
    // The Money subtype turns an r8 field, otherwise a floating point number, into a currency
    // field.
    EXPECT_EQ(ds.FieldByName("SALARIO").DataType(), ftCurrency);
    EXPECT_EQ(ds.FieldByName("SALARIO").AsCurrency(), money("1234.56"));
    ASSERT_TRUE(ds.Locate("CODIGO", 9));
    EXPECT_EQ(ds.UpdateStatus(), usInserted);
}

TEST(XmlPacket, MalformedPacketsAreRefusedAndTheDataSetIsUntouched) {
    TClientDataSet ds;
    ds.AddFieldDef("ID", ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({7});
    // The appended record is still in the change log, so comparing the whole packet covers pending
    // changes as well as data.
    const QString before = ds.XMLData();
    // The cases are: empty text, a cut-off packet, a wrong root, no metadata, an unknown field
    // type, text in an integer field, an attribute without a field, a change log that names row 5
    // of 1, and a modified row without an original.
    const char* bad[] = {
        "",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>",
        "<OUTRO/>",
        "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"zz\"/>"
        "</FIELDS></METADATA><ROWDATA/></DATAPACKET>",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/>"
        "</FIELDS></METADATA><ROWDATA><ROW X=\"abc\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/>"
        "</FIELDS></METADATA><ROWDATA><ROW Y=\"1\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"5 0 4\"/></METADATA><ROWDATA><ROW X=\"1\"/></ROWDATA>"
        "</DATAPACKET>",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/>"
        "</FIELDS></METADATA><ROWDATA><ROW RowState=\"8\" X=\"1\"/></ROWDATA></DATAPACKET>",
    };
    // The same dataset takes every bad packet in turn, so it must still be open and unchanged
    // after each one, not just at the end.
    for (const char* xml : bad) {
        EXPECT_THROW(ds.setXMLData(QString::fromUtf8(xml)), DbError) << xml;
        EXPECT_TRUE(ds.Active());
        EXPECT_EQ(ds.XMLData(), before) << xml;
    }
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 7);
}
