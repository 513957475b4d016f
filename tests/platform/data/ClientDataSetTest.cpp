/*
 * Tests the client data set against a real table and as a table in memory. In the first setting
 * rows travel from a query through a provider into the client, edits collect in a change log, and
 * ApplyUpdates sends them back through the provider's events. Rows that were applied leave the
 * log; rows that failed stay in it with their old and new values. The memory tests cover
 * calculated, lookup and aggregate fields, indexes, linked sets and clones.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/data/Abort.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Provider.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zalp;

namespace {

// Builds the amount from decimal text, so no binary floating-point value comes in between.
Currency money(const char* s) {
    return Currency::fromString(s);
}

// A register over a real table: query -> provider -> client data set.
struct Register : ::testing::Test {
    // Declared from source to consumer. Members are destroyed in reverse order, so the client goes
    // before its provider, the query and the connection they depend on.
    test::FreshDatabase db;
    std::unique_ptr<TFDConnection> c = db.connect();
    TFDQuery q;
    TDataSetProvider p;
    TClientDataSet cds;

    void SetUp() override {
        c->ExecSQL("CREATE TABLE FORN (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) NOT NULL, "
                   "SALDO NUMERIC(18,2), UF CHAR(2))");
        // This index is what the tests trip to get a failing row: giving one supplier another's
        // name violates it.
        c->ExecSQL("CREATE UNIQUE INDEX FORN_NOME ON FORN (NOME)");
        // Rows 1 to 3 get balances of 100, 200 and 300.
        for (int i = 1; i <= 3; ++i)
            c->ExecSQL("INSERT INTO FORN VALUES (:I, :N, :S, 'SP')",
                       {{"I", i},
                        {"N", QString("Fornecedor %1").arg(i)},
                        {"S", QVariant::fromValue(Currency(i * 100))}});
        q.setConnection(c.get());
        q.setSQL("SELECT ID, NOME, SALDO, UF FROM FORN ORDER BY ID");
        // Tells the update side which column identifies a row; the first test sees it as pfInKey
        // on ID.
        q.KeyFields = "ID";
        p.setDataSet(&q);
        cds.setProvider(&p);
        cds.Open();
    }
    QVariant scalar(const QString& sql) { return c->ExecSQLScalar(sql); }
    // Leaves the cursor on the edited row, which callers use. A failed ASSERT inside returns from
    // this helper alone, so the calling test would carry on.
    void editName(int id, const QString& name) {
        ASSERT_TRUE(cds.Locate("ID", id));
        cds.Edit();
        cds.FieldByName("NOME").setAsString(name);
        cds.Post();
    }
    // Fills just the two NOT NULL columns; balance and state stay null.
    void appendRow(int id, const QString& name) {
        cds.Append();
        cds.FieldByName("ID").setAsInteger(id);
        cds.FieldByName("NOME").setAsString(name);
        cds.Post();
    }
};

} // namespace

TEST_F(Register, OpensThroughTheProviderWithOldAndNewValues) {
    EXPECT_EQ(cds.RecordCount(), 3);
    EXPECT_EQ(cds.FieldByName("SALDO").DataType(), ftBCD);
    EXPECT_EQ(cds.FieldByName("UF").AsString(), "SP");
    EXPECT_TRUE(cds.FieldByName("ID").ProviderFlags & pfInKey);
    editName(2, "Novo nome");
    // Post does not discard the fetched value. It stays available as OldValue next to the new one,
    // and RevertRecord uses it to bring the row back and remove the change.
    EXPECT_EQ(cds.FieldByName("NOME").OldValue().toString(), "Fornecedor 2");
    EXPECT_EQ(cds.FieldByName("NOME").Value().toString(), "Novo nome");
    EXPECT_EQ(cds.UpdateStatus(), usModified);
    EXPECT_EQ(cds.ChangeCount(), 1);
    cds.RevertRecord();
    EXPECT_EQ(cds.FieldByName("NOME").AsString(), "Fornecedor 2");
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(Register, FailedRowStaysInTheLogAndTheDatabaseIsUntouched) {
    // Three kinds of change are pending, a bad update, an insert and a delete, and just the first
    // can fail.
    editName(1, "Fornecedor 2"); // unique name violated
    appendRow(4, "Quarto");
    ASSERT_TRUE(cds.Locate("ID", 3));
    cds.Delete();
    {
        ScopedTransaction tx(*c);
        // With a limit of 0 a single failure rejects the lot: the log keeps its three changes and
        // the table its three rows. The block also ends without a commit.
        EXPECT_EQ(cds.ApplyUpdates(0), 1);
    }
    EXPECT_EQ(cds.ChangeCount(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FORN").toInt(), 3);
    EXPECT_EQ(scalar("SELECT NOME FROM FORN WHERE ID = 1").toString(), "Fornecedor 1");
    {
        ScopedTransaction tx(*c);
        // With no limit the failure is counted but does not stop the others. The log falls from 3
        // changes to 1, the bad update, which can then be corrected and sent again.
        EXPECT_EQ(cds.ApplyUpdates(-1), 1);
        tx.Commit();
    }
    EXPECT_EQ(cds.ChangeCount(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FORN WHERE ID IN (3, 4)").toInt(), 1);
    EXPECT_EQ(scalar("SELECT NOME FROM FORN WHERE ID = 1").toString(), "Fornecedor 1");
    ASSERT_TRUE(cds.Locate("ID", 1));
    EXPECT_EQ(cds.UpdateStatus(), usModified);
    EXPECT_EQ(cds.FieldByName("NOME").AsString(), "Fornecedor 2");
}

TEST_F(Register, ReconcileSkipCancelAndCorrect) {
    // raCorrect has to be the last case: it changes row 1 in the table, while the handler expects
    // the old value "Fornecedor 1" in each round.
    struct Case {
        TReconcileAction action;
        int errors;
        int changesLeft;
        const char* clientName; // row 1 in the client afterwards
        const char* dbName;     // row 1 in the database afterwards
    } cases[] = {
        {raSkip, 1, 1, "Fornecedor 3", "Fornecedor 1"},
        {raCancel, 1, 0, "Fornecedor 1", "Fornecedor 1"},
        {raCorrect, 0, 0, "Corrigido", "Corrigido"},
    };
    for (const auto& k : cases) {
        // raSkip leaves its change in the log, so the next case has to start by dropping what
        // remains.
        cds.CancelUpdates();
        editName(1, "Fornecedor 3");
        int calls = 0;
        // Called for the failed row, with its old and new values readable through ds. The action
        // set here decides what becomes of the change: skip keeps it pending, cancel restores the
        // old value, correct sends the row again.
        cds.OnReconcileError = [&](TClientDataSet& ds, const DbError& e, TUpdateKind kind,
                                   TReconcileAction& action) {
            ++calls;
            EXPECT_EQ(kind, ukModify);
            EXPECT_EQ(e.gdsCode(), DbError::NoDuplicates) << e.message().toStdString();
            EXPECT_EQ(ds.FieldByName("NOME").OldValue().toString(), "Fornecedor 1");
            // The corrected value goes into the row before the action is returned. The second
            // attempt then succeeds, so the case expects no errors.
            if (k.action == raCorrect)
                ds.FieldByName("NOME").setValue("Corrigido");
            action = k.action;
        };
        {
            ScopedTransaction tx(*c);
            EXPECT_EQ(cds.ApplyUpdates(-1), k.errors) << k.action;
            tx.Commit();
        }
        // One call even for raCorrect, because the repeated row does not fail again.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(cds.ChangeCount(), k.changesLeft) << k.action;
        ASSERT_TRUE(cds.Locate("ID", 1));
        EXPECT_EQ(cds.FieldByName("NOME").AsString(), k.clientName) << k.action;
        EXPECT_EQ(scalar("SELECT NOME FROM FORN WHERE ID = 1").toString(), k.dbName) << k.action;
    }
}

TEST_F(Register, ProviderEventsSetKeysSkipRowsAndAudit) {
    QStringList audit;
    int nextKey = 100;
    // Runs before a row is written and may change it. The key is assigned ahead of the skip test,
    // so the skipped row also uses up a number: "Sem chave" gets 100 and "pular" 101.
    p.BeforeUpdateRecord = [&](TDataSetProvider&, TDataSet&, TClientDataSet& delta,
                               TUpdateKind kind, bool& applied) {
        if (kind == ukInsert && delta.FieldByName("ID").IsNull())
            delta.FieldByName("ID").setValue(nextKey++);
        // Setting applied tells the provider that the row is dealt with. It writes nothing for it,
        // yet AfterUpdateRecord still runs and the change leaves the log.
        if (delta.FieldByName("NOME").AsString() == "pular")
            applied = true;
    };
    p.AfterUpdateRecord = [&](TDataSetProvider&, TDataSet&, TClientDataSet& delta,
                              TUpdateKind kind) {
        // Gives kind:key:old->new, with 0 for a modification and 1 for an insert. An inserted row
        // has no old name, hence "1:100:->Sem chave". The last two texts go in through one arg
        // call, so a percent sign in a name is not taken for a placeholder.
        audit << QString("%1:%2:%3->%4")
                     .arg(int(kind))
                     .arg(delta.FieldByName("ID").AsInteger())
                     .arg(delta.FieldByName("NOME").OldValue().toString(),
                          delta.FieldByName("NOME").AsString());
    };
    QString tableAsked;
    // Saves the proposed name before setting one, which shows that the provider had already worked
    // out FORN from the query.
    p.OnGetTableName = [&](TDataSetProvider&, TDataSet&, QString& table) {
        tableAsked = table;
        table = "FORN";
    };
    // Without this, Post would refuse the rows for their missing key long before the event could
    // supply it.
    cds.FieldByName("ID").Required = false; // the key comes in BeforeUpdateRecord
    cds.Append();
    cds.FieldByName("NOME").setAsString("Sem chave");
    cds.Post();
    cds.Append();
    cds.FieldByName("NOME").setAsString("pular");
    cds.Post();
    editName(2, "Dois");
    EXPECT_EQ(cds.ApplyUpdates(0), 0); // no open transaction: one of its own
    EXPECT_EQ(tableAsked, "FORN");
    EXPECT_EQ(scalar("SELECT NOME FROM FORN WHERE ID = 100").toString(), "Sem chave");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FORN WHERE NOME = 'pular'").toInt(), 0);
    // The audit follows the order in which the changes were made, and the skipped row is included.
    EXPECT_EQ(audit, (QStringList{"1:100:->Sem chave", "1:101:->pular", "0:2:Fornecedor 2->Dois"}));
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(cds.Locate("ID", 100)); // the key set during the apply is in the client too
}

TEST_F(Register, AbortInAnEventUndoesTheWholeApply) {
    editName(1, "Um");
    editName(2, "Dois");
    // Row 1 has already been written when the handler aborts on row 2. Unlike a failed row under a
    // limit of -1, an abort takes back the rows before it as well, so both changes remain pending.
    // ApplyUpdates reports it as 1 instead of letting the exception out.
    p.AfterUpdateRecord = [&](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind) {
        if (delta.FieldByName("ID").AsInteger() == 2)
            Abort();
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(scalar("SELECT NOME FROM FORN WHERE ID = 1").toString(), "Fornecedor 1");
    EXPECT_EQ(cds.ChangeCount(), 2);
}

TEST_F(Register, UpdateModesDecideWhatAConcurrentChangeDoes) {
    // The mode decides which old values the update must still find. The key alone ignores a
    // changed balance. Comparing everything notices it, and the update matches no row. Comparing
    // the key and the edited columns ignores the balance but notices a changed name, since the
    // name is what the client edits.
    struct Case {
        TUpdateMode mode;
        const char* otherColumn; // changed by another user meanwhile
        int errors;
    } cases[] = {
        {upWhereKeyOnly, "SALDO", 0},
        {upWhereAll, "SALDO", 1},
        {upWhereChanged, "SALDO", 0},
        {upWhereChanged, "NOME", 1},
    };
    int id = 0;
    for (const auto& k : cases) {
        // A new row per case, so the outside change of one case does not disturb the next.
        ++id;
        // Reopening drops a change that failed in the last case and fetches current values before
        // the other user's update, which makes those values stale on purpose.
        cds.Close();
        cds.Open();
        p.UpdateMode = k.mode;
        // Direct SQL plays the other user; the client is not told about it.
        c->ExecSQL(QString("UPDATE FORN SET %1 = %2 WHERE ID = :ID")
                       .arg(k.otherColumn, QString(k.otherColumn) == "NOME" ? "'outro'" : "1"),
                   {{"ID", id}});
        ASSERT_TRUE(cds.Locate("ID", id));
        cds.Edit();
        cds.FieldByName("NOME").setAsString(QString("meu %1").arg(id));
        cds.Post();
        EXPECT_EQ(cds.ApplyUpdates(-1), k.errors) << k.mode << " " << k.otherColumn;
        // The table starts with three rows and the fourth case needs one more. It is added here so
        // that the next reopening fetches it.
        if (id == 3)
            c->ExecSQL("INSERT INTO FORN (ID, NOME) VALUES (4, 'Quatro')");
    }
}

TEST(ClientDataSet, MemoryTableWithCalculatedLookupAggregatesAndIndexes) {
    // The lookup source has a two-column key and no entry for RJ, so that a failed lookup can be
    // tested too.
    TClientDataSet ufs;
    ufs.AddFieldDef("PAIS", ftString, 2);
    ufs.AddFieldDef("UF", ftString, 2);
    ufs.AddFieldDef("NOME", ftString, 30);
    ufs.CreateDataSet();
    ufs.AppendRecord({"BR", "SP", QString::fromUtf8("São Paulo")});
    ufs.AppendRecord({"BR", "MG", "Minas Gerais"});

    TClientDataSet cds;
    cds.AddFieldDef("ID", ftInteger);
    cds.AddFieldDef("PAIS", ftString, 2);
    cds.AddFieldDef("UF", ftString, 2);
    cds.AddFieldDef("VALOR", ftBCD);
    cds.AddFieldDef("QTD", ftInteger);
    // Not stored: OnCalcFields works it out from the row's amount and quantity.
    TField& total = cds.AddField("TOTAL", ftBCD, 0, fkCalculated);
    TField& nomeUf = cds.AddField("NOME_UF", ftString, 30, fkLookup);
    nomeUf.LookupDataSet = &ufs;
    nomeUf.KeyFields = "PAIS;UF";
    nomeUf.LookupKeyFields = "PAIS;UF";
    nomeUf.LookupResultField = "NOME";
    TField& soma = cds.AddField("SOMA", ftBCD, 0, fkAggregate);
    // Sums a calculated field, so the totals have to be worked out before the sum: 21 + 1 + 7 =
    // 29.
    soma.Expression = "SUM(TOTAL)";
    int calcs = 0;
    // Assigned before rows are added, so their totals are ready when first read.
    cds.OnCalcFields = [&](TDataSet& ds) {
        ++calcs;
        ds.FieldByName("TOTAL").setAsCurrency(ds.FieldByName("VALOR").AsCurrency() *
                                              ds.FieldByName("QTD").AsLargeInt());
    };
    cds.CreateDataSet();
    cds.AppendRecord({1, "BR", "SP", QVariant::fromValue(money("10.50")), 2});
    cds.AppendRecord({2, "BR", "MG", QVariant::fromValue(money("0.25")), 4});
    cds.AppendRecord({3, "BR", "RJ", QVariant::fromValue(money("7")), 1});
    EXPECT_GT(calcs, 0);
    ASSERT_TRUE(cds.Locate("ID", 1));
    EXPECT_EQ(total.AsCurrency(), money("21"));
    EXPECT_EQ(nomeUf.AsString(), QString::fromUtf8("São Paulo"));
    ASSERT_TRUE(cds.Locate("ID", 3));
    // RJ has no match in the lookup table, which gives null and no error.
    EXPECT_TRUE(nomeUf.IsNull());
    EXPECT_EQ(soma.AsCurrency(), money("29"));
    cds.setFilter("UF <> 'RJ'");
    cds.setFiltered(true);
    // The aggregate follows the filter: without the 7 of row 3 the sum is 22.
    EXPECT_EQ(soma.AsCurrency(), money("22"));
    cds.setFiltered(false);

    // The second argument lists the indexed fields and the third those that run downwards. The
    // amounts 10.50, 7 and 0.25 therefore give ids 1, 3, 2.
    cds.AddIndex("PorValorDesc", "VALOR", "VALOR");
    cds.setIndexName("PorValorDesc");
    cds.First();
    QList<int> ids;
    for (; !cds.Eof(); cds.Next())
        ids << cds.FieldByName("ID").AsInteger();
    EXPECT_EQ(ids, (QList<int>{1, 3, 2}));
    // Key searches work on the current index, so it is switched to UF first.
    cds.setIndexFieldNames("UF");
    EXPECT_TRUE(cds.FindKey({"MG"}));
    EXPECT_EQ(cds.FieldByName("ID").AsInteger(), 2);
    // No state is "N"; the cursor goes to the first key not below it, and in MG, RJ, SP that is
    // RJ.
    cds.FindNearest({"N"});
    EXPECT_EQ(cds.FieldByName("UF").AsString(), "RJ");
    // The three appended rows. Calculated values, filtering and sorting add no changes; merging
    // then accepts the rows as originals.
    EXPECT_EQ(cds.ChangeCount(), 3);
    cds.MergeChangeLog();
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST(ClientDataSet, CloneMasterDetailPacketsAndSilentAbort) {
    TClientDataSet master;
    master.AddFieldDef("ID", ftInteger);
    master.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        master.AppendRecord({i});
    TClientDataSet detail;
    detail.AddFieldDef("MESTRE", ftInteger);
    detail.AddFieldDef("ITEM", ftInteger);
    detail.CreateDataSet();
    // Master m gets m rows, six in total, so a row count tells which master is current.
    for (int m = 1; m <= 3; ++m)
        for (int i = 1; i <= m; ++i)
            detail.AppendRecord({m, i});
    // The index has to be set first: the master's ID is matched to its leading field, MESTRE,
    // although the names differ.
    detail.setIndexFieldNames("MESTRE;ITEM");
    detail.setMasterSource(&master, "ID");
    master.First();
    EXPECT_EQ(detail.RecordCount(), 1);
    // Moving the master is enough to switch the detail's range; nothing has to be reopened.
    master.Last();
    EXPECT_EQ(detail.RecordCount(), 3);
    detail.Append(); // takes the master's key
    detail.FieldByName("ITEM").setAsInteger(9);
    detail.Post();
    EXPECT_EQ(detail.FieldByName("MESTRE").AsInteger(), 3);
    EXPECT_EQ(detail.RecordCount(), 4);

    TClientDataSet clone;
    clone.CloneCursor(detail);
    // The six original rows and the one just added.
    EXPECT_EQ(clone.RecordCount(), 7); // no range in the clone
    ASSERT_TRUE(clone.Locate("MESTRE;ITEM", QVariantList{3, 9}));
    clone.Edit();
    clone.FieldByName("ITEM").setAsInteger(8);
    clone.Post();
    // The edit made through the clone shows up here because both cursors work on the same data.
    // The master still stands on 3, so the row lies within the detail's range.
    EXPECT_TRUE(detail.Locate("ITEM", 8));

    detail.BeforeDelete = [](TDataSet&) { Abort(); };
    // A direct Delete passes the silent abort on to its caller, whereas ApplyUpdates turns it into
    // an error count.
    EXPECT_THROW(detail.Delete(), EAbort);
    EXPECT_EQ(detail.RecordCount(), 4);
}

TEST_F(Register, PacketsOfNRows) {
    // Adds 22 rows to the fixture's three, making 25: two full packets of ten and one of five.
    for (int i = 4; i <= 25; ++i)
        c->ExecSQL("INSERT INTO FORN (ID, NOME) VALUES (:I, :N)",
                   {{"I", i}, {"N", QString("F%1").arg(i)}});
    TClientDataSet paged;
    paged.setProvider(&p);
    paged.PacketRecords = 10;
    paged.Open();
    EXPECT_EQ(paged.RecordCount(), 10);
    EXPECT_FALSE(paged.AllFetched());
    int seen = 0;
    // Next fetches the following packet when it runs past the loaded rows, so the loop sees all 25
    // although Open brought 10.
    for (paged.First(); !paged.Eof(); paged.Next())
        ++seen;
    EXPECT_EQ(seen, 25);
    EXPECT_TRUE(paged.AllFetched());
    paged.Close();
    // Now packets come on request. Open takes the first ten, the calls below return 10 and 5, and
    // 0 marks the end.
    paged.FetchOnDemand = false;
    paged.Open();
    EXPECT_EQ(paged.GetNextPacket(), 10);
    EXPECT_EQ(paged.GetNextPacket(), 5);
    EXPECT_EQ(paged.GetNextPacket(), 0);
}

TEST_F(Register, ParamsFollowTheCommandText) {
    TClientDataSet byUf;
    byUf.setProvider(&p);
    // This text is used in place of the fixture query. Assigning it also creates the parameter
    // list, so MINIMO can be filled before Open.
    byUf.CommandText = "SELECT ID, NOME, SALDO, UF FROM FORN WHERE ID >= :MINIMO ORDER BY ID";
    // Parameter names are matched without regard to letter case.
    ASSERT_NE(byUf.Params().FindParam("minimo"), nullptr);
    byUf.Params().ParamByName("MINIMO").setAsInteger(2);
    byUf.Open();
    // Of ids 1 to 3, those from 2 upwards remain.
    EXPECT_EQ(byUf.RecordCount(), 2);
}
