/*
 * Exercises a query as an editable dataset: moving and searching, posting edits, events, cached
 * updates and error handling. The fixture fills a table in a fresh database; the tests edit
 * through q and then ask the database itself with SQL on the same connection. Without cached
 * updates Post writes at once. With them, Post only adds to a change log, which ApplyUpdates
 * writes within the caller's transaction and CancelUpdates drops. The last test takes the same
 * path on SQLite, without the fixture.
 */
#include "platform/data/Abort.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Members are destroyed in reverse order, so the query goes before its connection and the
// connection before the database. Keep this order when adding members.
struct Fixture : ::testing::Test {
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> c = db.connect();
    TFDQuery q;

    void SetUp() override {
        c->ExecSQL("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30) NOT NULL, "
                   "VALOR NUMERIC(18,2), GRUPO INTEGER)");
        const char* names[] = {"Caneta", "Lápis", "Borracha", "Régua"};
        // The rows become 1 Caneta 10 group 0, 2 Lápis 20 group 1, 3 Borracha 30 group 0 and 4
        // Régua 40 group 1. The expected values in the tests rest on these.
        for (int i = 0; i < 4; ++i)
            c->ExecSQL("INSERT INTO ITEM VALUES (:I, :N, :V, :G)",
                       {{"I", i + 1},
                        {"N", QString::fromUtf8(names[i])},
                        {"V", QVariant::fromValue(Currency(i + 1) * 10)},
                        {"G", i % 2}});
        // The query is set up but left closed, so that a test can install handlers or turn on
        // cached updates before Open.
        q.setConnection(c.get());
        q.setSQL("SELECT ID, NOME, VALOR, GRUPO FROM ITEM ORDER BY ID");
        q.KeyFields = "ID";
    }
    // Counts what the database holds, not what q shows, so changes waiting in the log do not
    // appear. The condition is pasted into the SQL as it is, and 1=1 counts all rows.
    int count(const char* where = "1=1") {
        return c->ExecSQLScalar(QString("SELECT COUNT(*) FROM ITEM WHERE ") + where).toInt();
    }
};

} // namespace

TEST_F(Fixture, CursorLocateLookupBookmarksAndOrder) {
    q.Open();
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.RecNo(), 1);
    int seen = 0;
    // Eof turns true only when Next is called on the last record, so the body runs once for each
    // of the four rows.
    while (!q.Eof()) {
        ++seen;
        q.Next();
    }
    EXPECT_EQ(seen, 4);
    // Field names are matched without regard to case too: "nome" finds NOME.
    EXPECT_TRUE(q.Locate("nome", QString::fromUtf8("régua"), loCaseInsensitive));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 4);
    EXPECT_TRUE(q.Locate("NOME", "Bor", loPartialKey));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 3);
    // Without loPartialKey the whole value must match, and "Bor" is only the start of "Borracha".
    EXPECT_FALSE(q.Locate("NOME", "Bor"));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 3); // stays where it was
    // Several fields are separated by semicolons and take their values in the same order: group 1
    // with value 20 is row 2.
    EXPECT_TRUE(q.Locate("GRUPO;VALOR", QVariantList{1, 20}));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 2);
    // Lookup reads from another row without moving the cursor. The bookmark taken below still
    // marks row 2.
    EXPECT_EQ(q.Lookup("ID", 4, "NOME").toString(), QString::fromUtf8("Régua"));
    EXPECT_TRUE(q.Lookup("ID", 99, "NOME").isNull());
    const auto bm = q.GetBookmark();
    // The :D suffix sorts GRUPO downwards, while NOME sorts upwards within each group. Group 1
    // therefore comes first with Lápis and Régua, then group 0 with Borracha and Caneta.
    q.setIndexFieldNames("GRUPO:D;NOME");
    q.First();
    QStringList order;
    for (; !q.Eof(); q.Next())
        order << q.FieldByName("NOME").AsString();
    EXPECT_EQ(order, (QStringList{QString::fromUtf8("Lápis"), QString::fromUtf8("Régua"),
                                  "Borracha", "Caneta"}));
    // The loop left the cursor at the end, and the order has changed since the bookmark was taken.
    // It must still lead to the same record, not to the same position.
    q.GotoBookmark(bm);
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 2);
    // FindKey takes its values in the order of the index fields, here GRUPO and then NOME.
    EXPECT_TRUE(q.FindKey({0, "Caneta"}));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 1);
}

TEST_F(Fixture, PostWritesAtOnceWithoutCachedUpdates) {
    q.Open();
    q.Locate("ID", 2);
    q.Edit();
    q.FieldByName("VALOR").setAsCurrency(Currency::fromString("12.34"));
    q.Post();
    EXPECT_EQ(count("ID = 2 AND VALOR = 12.34"), 1);
    q.Append();
    q.FieldByName("ID").setAsInteger(10);
    q.FieldByName("NOME").setAsString("Novo");
    q.Post();
    EXPECT_EQ(count("ID = 10"), 1);
    // After Append and Post the new record stays current, so this deletes ID 10.
    q.Delete();
    EXPECT_EQ(count("ID = 10"), 0);
    EXPECT_EQ(q.RecordCount(), 4);
    // Changes written directly leave nothing in the change log.
    EXPECT_EQ(q.ChangeCount(), 0);
    // A failing post keeps the edit open and the database as it was.
    q.Locate("ID", 1);
    q.Edit();
    // ID 3 already belongs to Borracha, so the database refuses the update with a duplicate key.
    q.FieldByName("ID").setAsInteger(3);
    EXPECT_THROW(q.Post(), DbError);
    EXPECT_EQ(q.State(), dsEdit);
    q.Cancel();
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 1);
}

TEST_F(Fixture, EventsRequiredFieldsAndSilentAbort) {
    QStringList log;
    q.BeforeInsert = [&](TDataSet&) { log << "BeforeInsert"; };
    q.OnNewRecord = [&](TDataSet& ds) {
        log << "OnNewRecord";
        ds.FieldByName("GRUPO").setAsInteger(7);
    };
    q.BeforePost = [&](TDataSet& ds) {
        log << "BeforePost";
        if (ds.FieldByName("NOME").AsString() == "recusar")
            Abort();
    };
    q.AfterPost = [&](TDataSet&) { log << "AfterPost"; };
    // With cached updates the accepted record goes to the log and not to the table, hence the
    // change count of 1 at the end.
    q.setCachedUpdates(true);
    q.Open();
    q.FieldByName("NOME").Required = true;
    q.FieldByName("NOME").OnValidate = [](TField& f) {
        if (f.AsString().contains('#'))
            throw DbError("Nome inválido");
    };
    q.Append();
    // The value that OnNewRecord put into GRUPO does not count as a change by the user.
    EXPECT_FALSE(q.Modified());
    EXPECT_EQ(q.FieldByName("GRUPO").AsInteger(), 7);
    EXPECT_THROW(q.FieldByName("NOME").setAsString("a#b"), DbError);
    // An exception from OnValidate keeps the new value out, so the field is still null.
    EXPECT_TRUE(q.FieldByName("NOME").IsNull());
    EXPECT_THROW(q.Post(), DbError); // NOME required
    q.FieldByName("NOME").setAsString("recusar");
    EXPECT_THROW(q.Post(), EAbort);
    EXPECT_EQ(q.State(), dsInsert);
    q.FieldByName("ID").setAsInteger(20);
    q.FieldByName("NOME").setAsString("ok");
    q.Post();
    // Three calls to Post give three BeforePost entries. The first entry shows that the required
    // check comes after that event, and only the post that succeeded reaches AfterPost.
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "OnNewRecord", "BeforePost", "BeforePost",
                                "BeforePost", "AfterPost"}));
    EXPECT_EQ(q.ChangeCount(), 1);
}

TEST_F(Fixture, CachedUpdatesApplyInTheCallersTransaction) {
    q.setCachedUpdates(true);
    q.Open();
    q.Locate("ID", 1);
    q.Edit();
    q.FieldByName("NOME").setAsString("Caneta azul");
    q.Post();
    // The value as last read from the database stays available while the change is pending.
    EXPECT_EQ(q.FieldByName("NOME").OldValue().toString(), "Caneta");
    q.Locate("ID", 4);
    q.Delete();
    q.Append();
    q.FieldByName("ID").setAsInteger(2); // duplicate key: this row fails
    q.FieldByName("NOME").setAsString("Duplicado");
    q.Post();
    q.Append();
    q.FieldByName("ID").setAsInteger(5);
    q.FieldByName("NOME").setAsString("Cola");
    q.Post();
    // The log holds an update of row 1, a delete of row 4 and two inserts.
    EXPECT_EQ(q.ChangeCount(), 4);
    EXPECT_EQ(count(), 4); // nothing written yet

    // Too many errors: everything undone, the log intact.
    {
        ScopedTransaction tx(*c);
        // The argument is the number of errors allowed and the result is the number that occurred.
        // One failure exceeds zero, so ApplyUpdates takes back its own writes but leaves the
        // caller's transaction usable; the Commit that follows has nothing from it to store.
        EXPECT_EQ(q.ApplyUpdates(0), 1);
        tx.Commit();
    }
    EXPECT_FALSE(q.FirstUpdateError().isEmpty()); // the failed row's database message
    EXPECT_EQ(q.ChangeCount(), 4);
    EXPECT_EQ(count("NOME = 'Caneta'"), 1);
    EXPECT_EQ(count("ID = 4"), 1);

    // No limit: the good rows are written, the failed one stays in the log, untouched.
    {
        ScopedTransaction tx(*c);
        // A limit of -1 lets the apply go on past the failed row.
        EXPECT_EQ(q.ApplyUpdates(-1), 1);
        tx.Commit();
    }
    EXPECT_EQ(q.ChangeCount(), 1);
    EXPECT_EQ(count("NOME = 'Caneta azul'"), 1);
    EXPECT_EQ(count("ID = 4"), 0);
    EXPECT_EQ(count("ID = 5"), 1);
    EXPECT_EQ(count("NOME = 'Duplicado'"), 0);
    // Four rows less the deleted one, plus both inserts, give five; the failed insert is still
    // shown.
    EXPECT_EQ(q.RecordCount(), 5);

    // The caller's rollback undoes an apply.
    q.Locate("NOME", "Duplicado");
    q.Edit();
    // The refused row is still a pending insert, so giving it a free key is enough to make it
    // apply.
    q.FieldByName("ID").setAsInteger(6);
    q.Post();
    {
        ScopedTransaction tx(*c);
        // This block has no Commit, so the destructor of ScopedTransaction rolls the write back.
        EXPECT_EQ(q.ApplyUpdates(0), 0);
    }
    EXPECT_TRUE(q.FirstUpdateError().isEmpty()); // cleared by an apply without failures
    EXPECT_EQ(count("ID = 6"), 0);
    // The rollback must also have put the insert back into the log, or there would be nothing to
    // cancel here. Dropping it leaves rows 1, 2, 3 and 5.
    q.CancelUpdates();
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_FALSE(q.Locate("NOME", "Duplicado"));
}

TEST_F(Fixture, OnPostErrorDecidesAndProviderFlagsLimitWhatIsWritten) {
    q.Open();
    int calls = 0;
    // The handler is shared by both failing posts and tells them apart by calls. daRetry makes
    // Post write the corrected record again, and daAbort makes it throw EAbort in place of the
    // database error.
    q.OnPostError = [&](TDataSet& ds, const DbError& e, TDataAction& action) {
        ++calls;
        EXPECT_EQ(e.gdsCode(), DbError::UniqueKeyViolation);
        if (calls == 1) {
            ds.FieldByName("ID").setAsInteger(30); // fix the key and try again
            action = daRetry;
        } else {
            action = daAbort;
        }
    };
    q.Append();
    q.FieldByName("ID").setAsInteger(1);
    q.FieldByName("NOME").setAsString("Retentado");
    q.Post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count("ID = 30 AND NOME = 'Retentado'"), 1);
    q.Append();
    q.FieldByName("ID").setAsInteger(2);
    q.FieldByName("NOME").setAsString("Abortado");
    EXPECT_THROW(q.Post(), EAbort);
    // The record is still being inserted after the abort, so it has to be cancelled before the
    // cursor can be used for the next part.
    EXPECT_EQ(q.State(), dsInsert);
    q.Cancel();

    // A field without pfInUpdate is not written; GRUPO keeps its value in the database.
    q.FieldByName("GRUPO").ProviderFlags = pfInWhere;
    q.Locate("ID", 3);
    q.Edit();
    q.FieldByName("GRUPO").setAsInteger(99);
    q.FieldByName("NOME").setAsString("Só o nome");
    q.Post();
    // Row 3 was created with group 2 % 2 = 0, and the 99 set in the dataset never reached the
    // table.
    EXPECT_EQ(count("ID = 3 AND GRUPO = 0"), 1);
    EXPECT_EQ(c->ExecSQLScalar("SELECT NOME FROM ITEM WHERE ID = 3").toString(),
              QString::fromUtf8("Só o nome"));
}

TEST(SQLite, SameConnectionAndQueryInterface) {
    // Declared before the connection so that the database file is closed before its directory is
    // removed.
    test::TempDir dir;
    TFDConnection c;
    c.setParam("DriverID", "SQLite");
    c.setDatabase(dir.file("local.db"));
    c.Open();
    c.ExecSQL("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOME TEXT, VALOR NUMERIC)");
    // For an INSERT, ExecSQL returns the number of rows written.
    EXPECT_EQ(c.ExecSQL("INSERT INTO T VALUES (:ID, :NOME, :V)",
                        {{"ID", 1},
                         {"NOME", QString::fromUtf8("ação ✓")},
                         {"V", QVariant::fromValue(Currency::fromString("2.5"))}}),
              1);
    TFDQuery q;
    q.setConnection(&c);
    q.setSQL("SELECT ID, NOME FROM T WHERE ID = :ID");
    q.ParamByName("ID").setAsInteger(1);
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString::fromUtf8("ação ✓"));
    // Cached updates can be turned on while the query is open, as long as it is done before the
    // edit that should be logged.
    q.setCachedUpdates(true);
    q.KeyFields = "ID";
    q.Edit();
    q.FieldByName("NOME").setAsString("outro");
    q.Post();
    // Zero is the number of failed rows, not of rows written.
    EXPECT_EQ(q.ApplyUpdates(0), 0);
    EXPECT_EQ(c.ExecSQLScalar("SELECT NOME FROM T").toString(), "outro");
}
