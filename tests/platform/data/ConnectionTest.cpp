/*
 * Runs connection, transaction, query and error handling against real Firebird databases. Cases
 * built on Engine run once through an embedded connection and once through a server, and each
 * begins by opening a connection and creating table TT, whose columns and constraints its later
 * statements depend on. The plain Connection cases cover what needs no such table: path parsing,
 * the after-connect callback and a failed open. SQL run outside a ScopedTransaction is expected to
 * commit by itself, which is why a second connection can see it at once.
 */
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zalp;

namespace {

// The constraints are there to be broken: the error cases rely on the primary key, on REF pointing
// back into TT, on ID staying below 1000 and on COD holding six characters. Call it once per
// database, because a second CREATE TABLE TT would fail.
void makeTable(TFDConnection& c) {
    c.ExecSQL("CREATE TABLE TT (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
              "COD CHAR(6), VALOR NUMERIC(18,2), V4 NUMERIC(18,4), GRANDE BIGINT, "
              "DATA DATE, HORA TIME, MOMENTO TIMESTAMP, ATIVO BOOLEAN, "
              "MEMO BLOB SUB_TYPE TEXT, BIN BLOB, F DOUBLE PRECISION, "
              "REF INTEGER REFERENCES TT(ID), CONSTRAINT CK_TT CHECK (ID < 1000))");
}

// The same tests through the embedded engine and through the server on loopback.
struct Engine : ::testing::TestWithParam<bool> {
    // GoogleTest builds a new fixture for each test, so TT never exists beforehand. As a fixture
    // member it also outlives the connections held as locals in the test body.
    test::FreshDatabase db;
    // Returns null when the server variant is asked for and a skip reason exists; callers must
    // check before using the pointer.
    std::unique_ptr<TFDConnection> open() {
        if (GetParam()) {
            const QString skip = test::FreshDatabase::serverSkipReason();
            if (!skip.isEmpty())
                return nullptr;
            return db.connectServer();
        }
        return db.connect();
    }
};

// Declares c in the caller's scope, so it can't be wrapped in a block of its own. GTEST_SKIP
// returns from the enclosing function, so the macro has to stand directly in the test body; inside
// a helper it would leave only the helper.
#define OPEN_OR_SKIP(c)                                                                            \
    auto c = open();                                                                               \
    if (!c)                                                                                        \
        GTEST_SKIP() << test::FreshDatabase::serverSkipReason().toStdString();

} // namespace

// Bool() yields false and true, which open() reads through GetParam(); the lambda turns them into
// readable test name suffixes.
INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, Engine, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Server" : "Embedded"; });

TEST(Connection, ParsesServerAndEmbeddedPaths) {
    // Only the parsed parts are read here; the connection is never opened.
    TFDConnection c;
    struct Case {
        const char* db;
        const char* host;
        // Zero stands for a string that names no port.
        int port;
        const char* file;
    } cases[] = {
        {"/dados/ZALP2025.FDB", "", 0, "/dados/ZALP2025.FDB"},
        {"servidor:/dados/Z.FDB", "servidor", 0, "/dados/Z.FDB"},
        {"10.0.0.5/3051:/dados/Z.FDB", "10.0.0.5", 3051, "/dados/Z.FDB"},
        {"C:\\ZALP\\ZALP2025.FDB", "", 0, "C:\\ZALP\\ZALP2025.FDB"},
        {"localhost:C:\\Z.FDB", "localhost", 0, "C:\\Z.FDB"},
    };
    for (const auto& k : cases) {
        c.setDatabase(k.db);
        EXPECT_EQ(c.host(), k.host) << k.db;
        EXPECT_EQ(c.port(), k.port) << k.db;
        EXPECT_EQ(c.filePath(), k.file) << k.db;
    }
}

TEST_P(Engine, ParametersWithQuotesAndAccentsRoundTrip) {
    OPEN_OR_SKIP(c);
    makeTable(*c);
    // Quotes, a colon name, & and !, and both comment openers would change the statement if the
    // value were pasted into the SQL. Every character exists in WIN1252, so the text must come
    // back unchanged.
    const QString tricky = QString::fromUtf8("O'Brien \"ação\" :X & !Y -- /* ç € ü");
    // The lower-case key "nome" has to match :NOME, so parameter names ignore case. The result is
    // the number of affected rows.
    EXPECT_EQ(
        c->ExecSQL("INSERT INTO TT (ID, NOME) VALUES (:ID, :NOME)", {{"ID", 1}, {"nome", tricky}}),
        1);
    // Inside quotes ':N' is literal text, so only the first :N is a parameter. The two literals
    // are equal, which leaves the NOME comparison to decide whether the row is found.
    EXPECT_EQ(
        c->ExecSQLScalar("SELECT NOME FROM TT WHERE NOME = :N AND ':N' = ':N'", {{"N", tricky}})
            .toString(),
        tricky);
    EXPECT_EQ(c->ExecSQL("UPDATE TT SET NOME = NOME WHERE ID > :ID", {{"ID", -1}}), 1);
}

TEST_P(Engine, RefusesTextWin1252CannotHoldBeforeWriting) {
    OPEN_OR_SKIP(c);
    makeTable(*c);
    try {
        // None of these three characters has a WIN1252 code. Storing substitutes such as question
        // marks would lose data silently, so an error is required instead.
        c->ExecSQL("INSERT INTO TT (ID, NOME) VALUES (1, :N)", {{"N", QString::fromUtf8("α→✓")}});
        FAIL() << "accepted text outside WIN1252";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("WIN1252")) << e.message().toStdString();
        EXPECT_EQ(e.gdsCode(), DbError::Transliteration);
    }
    // A count of zero shows that the refusal left no partial row behind.
    EXPECT_EQ(c->ExecSQLScalar("SELECT COUNT(*) FROM TT").toInt(), 0);
}

TEST_P(Engine, ErrorsCarrySqlAndGdsCodes) {
    OPEN_OR_SKIP(c);
    makeTable(*c);
    // Gives the first case below a key to collide with.
    c->ExecSQL("INSERT INTO TT (ID) VALUES (1)");
    // Each statement breaks one rule. The unknown column and the unknown table share the general
    // DsqlError code, so only the SQL codes -206 and -204 tell them apart.
    struct Case {
        const char* sql;
        int sqlCode;
        long gds;
    } cases[] = {
        {"INSERT INTO TT (ID) VALUES (1)", -803, DbError::UniqueKeyViolation},
        {"INSERT INTO TT (ID, REF) VALUES (2, 99)", -530, DbError::ForeignKeyViolation},
        {"INSERT INTO TT (ID) VALUES (5000)", -297, DbError::CheckConstraint},
        {"INSERT INTO TT (NOME) VALUES ('x')", -625, DbError::NotNullViolation},
        {"SELECT NADA FROM TT", -206, DbError::DsqlError},
        {"SELECT * FROM NAO_HA", -204, DbError::DsqlError},
        {"INSERT INTO TT (ID, COD) VALUES (3, 'muito longo')", -802, DbError::ArithmeticOverflow},
    };
    for (const auto& k : cases) {
        try {
            c->ExecSQL(k.sql);
            // ADD_FAILURE records the problem and lets the loop go on, where FAIL would leave the
            // test and hide the remaining cases.
            ADD_FAILURE() << "no error for " << k.sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.sqlCode(), k.sqlCode) << k.sql << ": " << e.message().toStdString();
            EXPECT_EQ(e.gdsCode(), k.gds) << k.sql << ": " << e.message().toStdString();
        }
    }
    try {
        c->ExecSQL("SELECT NADA FROM TT");
    } catch (const DbError& e) {
        // gdsCode() gave DsqlError for this same statement, so hasGdsCode must look through the
        // further codes the error carries, not just the main one.
        EXPECT_TRUE(e.hasGdsCode(DbError::ColumnUnknown));
    }
    // The declared text differs from the one raised below, so the test can tell whether
    // exceptionMessage() reports the raised text or the default.
    c->ExecSQL("CREATE EXCEPTION E_TESTE 'padrão'");
    try {
        c->ExecSQL("EXECUTE BLOCK AS BEGIN EXCEPTION E_TESTE 'Saldo insuficiente'; END");
        ADD_FAILURE();
    } catch (const DbError& e) {
        EXPECT_EQ(e.gdsCode(), DbError::UserException);
        EXPECT_EQ(e.exceptionName(), "E_TESTE");
        EXPECT_EQ(e.exceptionMessage(), "Saldo insuficiente");
    }
}

TEST_P(Engine, ScopedTransactionRollsBackUnlessCommitted) {
    OPEN_OR_SKIP(c);
    makeTable(*c);
    {
        // This scope ends without Commit, so its destructor must undo the insert and close the
        // transaction.
        ScopedTransaction tx(*c);
        EXPECT_TRUE(c->InTransaction());
        c->ExecSQL("INSERT INTO TT (ID) VALUES (1)");
    }
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(c->ExecSQLScalar("SELECT COUNT(*) FROM TT").toInt(), 0);
    {
        ScopedTransaction tx(*c);
        c->ExecSQL("INSERT INTO TT (ID) VALUES (2)");
        {
            // Ending the inner scope uncommitted must neither roll back row 3 nor end the outer
            // transaction. The outer Commit then keeps rows 2 and 3, hence the count of 2.
            ScopedTransaction inner(*c); // joins the outer one
            EXPECT_FALSE(inner.owns());
            c->ExecSQL("INSERT INTO TT (ID) VALUES (3)");
        }
        EXPECT_TRUE(c->InTransaction());
        tx.Commit();
    }
    EXPECT_EQ(c->ExecSQLScalar("SELECT COUNT(*) FROM TT").toInt(), 2);
}

TEST(Connection, AfterConnectRunsOnEveryOpen) {
    test::FreshDatabase db;
    TFDConnection c;
    c.setDatabase(db.path());
    int calls = 0;
    // The lambda captures calls by reference, so the counter has to live as long as the callback
    // can run. The callback executes SQL, so it can only be called once the connection is usable.
    c.setAfterConnect([&](TFDConnection& conn) {
        ++calls;
        conn.ExecSQL("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '7')");
    });
    c.Open();
    c.Close();
    // USER_SESSION variables vanish with their session. Reading '7' after this second Open
    // therefore proves that the callback ran again for the new session.
    c.Open();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(c.ExecSQLScalar("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE")
                  .toString(),
              "7");
}

TEST(Connection, OpenFailsWithCodeForMissingFile) {
    test::TempDir dir;
    TFDConnection c;
    // The directory exists but the file doesn't, so Open has to report IoError rather than create
    // a database.
    c.setDatabase(dir.file("NAO_EXISTE.FDB"));
    try {
        c.Open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.gdsCode(), DbError::IoError) << e.message().toStdString();
    }
    EXPECT_FALSE(c.Connected());
}

TEST_P(Engine, TypedFieldsReadExactly) {
    OPEN_OR_SKIP(c);
    makeTable(*c);
    TFDQuery ins;
    ins.setConnection(c.get());
    ins.setSQL("INSERT INTO TT (ID, NOME, COD, VALOR, V4, GRANDE, DATA, HORA, MOMENTO, ATIVO, "
               "MEMO, BIN, F) VALUES (:ID, :NOME, :COD, :VALOR, :V4, :GRANDE, :DATA, :HORA, "
               ":MOMENTO, :ATIVO, :MEMO, :BIN, :F)");
    ins.ParamByName("ID").setAsInteger(1);
    ins.ParamByName("NOME").setAsString(QString::fromUtf8("João"));
    ins.ParamByName("COD").setAsString("AB");
    ins.ParamByName("VALOR").setAsCurrency(Currency::fromString("1.005")); // half away: 1.01
    // V4 keeps four decimals, so this value must survive untouched, while VALOR keeps two and has
    // to round.
    ins.ParamByName("V4").setAsCurrency(Currency::fromString("-98765432109.8765"));
    // This is 2^53 + 1, the first positive integer a double can't hold; a detour through floating
    // point would return a value ending in 992.
    ins.ParamByName("GRANDE").setAsLargeInt(9007199254740993LL);
    ins.ParamByName("DATA").setAsDate(QDate(2024, 2, 29));
    ins.ParamByName("HORA").setAsTime(QTime(13, 45, 10));
    ins.ParamByName("MOMENTO").setAsDateTime(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    ins.ParamByName("ATIVO").setAsBoolean(true);
    ins.ParamByName("MEMO").setAsString(QString::fromUtf8("linha 1\nação"));
    // The explicit length is needed because the data starts with a zero byte, where a plain C
    // string would end.
    ins.ParamByName("BIN").setAsBlob(QByteArray("\x00\x01\xff", 3));
    // 0.5 is exact in binary, so the later comparison can use plain equality.
    ins.ParamByName("F").setAsFloat(0.5);
    EXPECT_EQ(ins.ExecSQL(), 1);
    // Parameters keep their values between runs, so every other one is cleared to make row 2 all
    // null apart from its ID.
    ins.ParamByName("ID").setAsInteger(2);
    for (const char* n :
         {"NOME", "COD", "V4", "GRANDE", "DATA", "HORA", "MOMENTO", "ATIVO", "MEMO", "BIN", "F"})
        ins.ParamByName(n).Clear();
    ins.ParamByName("VALOR").Clear();
    // Gives the null an explicit type, covering a cleared parameter that still declares what it
    // would hold.
    ins.ParamByName("VALOR").DataType = ftBCD;
    EXPECT_EQ(ins.ExecSQL(), 1);

    TFDQuery q;
    q.setConnection(c.get());
    q.setSQL("SELECT * FROM TT ORDER BY ID");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString::fromUtf8("João"));
    EXPECT_EQ(q.FieldByName("COD").AsString(), "AB"); // CHAR padding trimmed
    EXPECT_EQ(q.FieldByName("VALOR").DataType(), ftBCD);
    EXPECT_EQ(q.FieldByName("VALOR").AsCurrency(), Currency::fromString("1.01"));
    EXPECT_EQ(q.FieldByName("V4").AsCurrency(), Currency::fromString("-98765432109.8765"));
    EXPECT_EQ(q.FieldByName("GRANDE").AsLargeInt(), 9007199254740993LL);
    EXPECT_EQ(q.FieldByName("DATA").AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.FieldByName("HORA").AsTime(), QTime(13, 45, 10));
    EXPECT_EQ(q.FieldByName("MOMENTO").AsDateTime(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(q.FieldByName("ATIVO").AsBoolean());
    // The blob subtype decides the field type: SUB_TYPE TEXT reads as a memo and a plain BLOB as
    // binary.
    EXPECT_EQ(q.FieldByName("MEMO").DataType(), ftMemo);
    EXPECT_EQ(q.FieldByName("BIN").DataType(), ftBlob);
    EXPECT_EQ(q.FieldByName("MEMO").AsString(), QString::fromUtf8("linha 1\nação"));
    EXPECT_EQ(q.FieldByName("BIN").AsBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(q.FieldByName("F").AsFloat(), 0.5);
    // Moves onto the second and last row, so Eof is still false; only the next call steps past the
    // end and sets it.
    q.Next();
    EXPECT_FALSE(q.Eof());
    EXPECT_TRUE(q.FieldByName("VALOR").IsNull());
    EXPECT_TRUE(q.FieldByName("NOME").IsNull());
    q.Next();
    EXPECT_TRUE(q.Eof());
    // The two lookups differ on an unknown name: FieldByName throws, FindField returns null.
    EXPECT_THROW(q.FieldByName("NAO_HA"), DbError);
    EXPECT_EQ(q.FindField("NAO_HA"), nullptr);
}

TEST_P(Engine, OpenWithParametersAndRefetch) {
    OPEN_OR_SKIP(c);
    makeTable(*c);
    // Stores 0.10, 0.20, 0.30, 0.40 and 0.50. A minimum of 0.3 then selects three rows that add up
    // to 1.2, and the row equal to the minimum counts only if the comparison is exact.
    for (int i = 1; i <= 5; ++i)
        c->ExecSQL("INSERT INTO TT (ID, VALOR) VALUES (:I, :V)",
                   {{"I", i}, {"V", QVariant::fromValue(Currency::fromString("0.10") * i)}});
    TFDQuery q;
    q.setConnection(c.get());
    q.setSQL("SELECT ID, VALOR FROM TT WHERE VALOR >= :MIN ORDER BY ID");
    q.ParamByName("MIN").setAsCurrency(Currency::fromString("0.3"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    Currency sum;
    for (q.First(); !q.Eof(); q.Next())
        sum += q.FieldByName("VALOR").AsCurrency();
    EXPECT_EQ(sum, Currency::fromString("1.2"));
    // The new minimum takes effect through Close and Open, which run the query again; only 0.50
    // remains.
    q.Close();
    q.ParamByName("MIN").setAsCurrency(Currency::fromString("0.5"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
}

// A prepared statement is reused; each run outside a transaction sees what others committed.
TEST_P(Engine, RepeatedStatementsSeeFreshData) {
    OPEN_OR_SKIP(c);
    makeTable(*c);
    // A second connection to the same database, of the same kind as the first, plays the other
    // user.
    auto other = GetParam() ? db.connectServer() : db.connect();
    const QString count = "SELECT COUNT(*) FROM TT WHERE ID > :MIN";
    EXPECT_EQ(c->ExecSQLScalar(count, {{"MIN", 0}}).toInt(), 0);
    other->ExecSQL("INSERT INTO TT (ID) VALUES (:I)", {{"I", 1}});
    EXPECT_EQ(c->ExecSQLScalar(count, {{"MIN", 0}}).toInt(), 1);
    c->ExecSQL("INSERT INTO TT (ID) VALUES (:I)", {{"I", 2}});
    EXPECT_EQ(other->ExecSQLScalar(count, {{"MIN", 0}}).toInt(), 2);
    TFDQuery q;
    q.setConnection(c.get());
    q.setSQL("SELECT ID FROM TT WHERE ID > :MIN");
    q.ParamByName("MIN").setAsInteger(0);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    // Inserted while q is open; the reopened query must return it as a third row instead of
    // replaying the earlier result.
    other->ExecSQL("INSERT INTO TT (ID) VALUES (:I)", {{"I", 3}});
    q.Close();
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 3);
}
