/*
 * Checks the schema scripts, the creation of a Firebird database and the stored procedures that
 * come with it. One test creates a database file itself and looks at its settings; the later ones
 * start from a FreshDatabase and call the procedures through a connection. Key generation gets the
 * closest look, since procedure and triggers must draw from the same sequence.
 */
#include "platform/data/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zalp;

TEST(Schema, ScriptsAreResourcesInLayoutOrder) {
    const QStringList names = schema::scriptNames("schema");
    // Must stop the test on failure, because first() needs a list that is not empty.
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.first().endsWith("010-platform_data-schema.sql"))
        << names.first().toStdString();
    QStringList sorted = names;
    sorted.sort();
    // Plain text order has to equal layout order, so the number at the start of a script name
    // decides its place.
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(schema::databaseFileName(2025), "ZALP2025.FDB");
}

TEST(Schema, CreatesDatabaseWithPlatformProcedures) {
    test::TempDir dir;
    const QString path = dir.file(schema::databaseFileName(2026));
    schema::createDatabase(path);
    TFDConnection c;
    c.setDatabase(path);
    c.Open();
    EXPECT_EQ(c.ExecSQLScalar("SELECT MON$SQL_DIALECT FROM MON$DATABASE").toInt(), 3);
    EXPECT_EQ(c.ExecSQLScalar("SELECT MON$PAGE_SIZE FROM MON$DATABASE").toInt(), 8192);
    // The system column is padded with blanks, which TRIM removes before the comparison.
    EXPECT_EQ(c.ExecSQLScalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(),
              "WIN1252");
    // Creating over an existing file fails and keeps the file.
    EXPECT_THROW(schema::createDatabase(path), DbError);
    EXPECT_TRUE(QFile::exists(path));
}

TEST(Schema, GenPkGivesPerNameSequencesThatSurviveRollback) {
    test::FreshDatabase db;
    auto c = db.connect();
    // The name is bound as a parameter, so even a string with quotes reaches the procedure as
    // plain data.
    auto next = [&](const QString& name) {
        return c->ExecSQLScalar("SELECT ID FROM GEN_PK(:N)", {{"N", name}}).toLongLong();
    };
    EXPECT_EQ(next("PREREC"), 1);
    EXPECT_EQ(next("PREREC"), 2);
    EXPECT_EQ(next("despes"), 1);
    c->StartTransaction();
    // NOVA is first used inside the transaction. The 2 after the rollback shows that both the
    // sequence and the number already given out outlast it, so a number is not handed out twice.
    EXPECT_EQ(next("NOVA"), 1);
    c->Rollback();
    EXPECT_EQ(next("NOVA"), 2);
    EXPECT_EQ(next("PREREC"), 3);
    // The refused names are an empty one, one with a blank, one with a quote and one of 31
    // characters.
    for (const char* bad : {"", "A B", "X'; DROP", "NOME_MUITO_LONGO_PARA_SEQUENCIA"})
        EXPECT_THROW(next(bad), DbError) << bad;
}

TEST(Schema, GenPkAndInsertTriggersShareTheTablesSequence) {
    test::FreshDatabase db;
    auto c = db.connect();
    c->ExecSQL("CREATE TABLE CHAVES (PK_CHAVES BIGINT NOT NULL PRIMARY KEY, NOME VARCHAR(10))");
    c->ExecSQL("CREATE GENERATOR GEN_CHAVES");
    // The trigger fills in a key only when it is null or negative; a key of zero or more is stored
    // as given.
    c->ExecSQL("CREATE TRIGGER CHAVES_BI FOR CHAVES BEFORE INSERT AS BEGIN "
               "IF (NEW.PK_CHAVES IS NULL OR NEW.PK_CHAVES < 0) THEN "
               "NEW.PK_CHAVES = GEN_ID(GEN_CHAVES, 1); END");
    auto gerada = [&] { return c->ExecSQLScalar("SELECT ID FROM GEN_PK('CHAVES')").toLongLong(); };
    // With one shared sequence a is 1, the trigger takes 2, b is 3 and the last insert takes 4.
    // With two separate sequences b would be 2, the last trigger would also give 2, and the insert
    // would break the primary key.
    const qint64 a = gerada();
    c->ExecSQL("INSERT INTO CHAVES (PK_CHAVES, NOME) VALUES (-1, 'gatilho')");
    const qint64 b = gerada();
    c->ExecSQL("INSERT INTO CHAVES (PK_CHAVES, NOME) VALUES (:PK, 'aplicada')", {{"PK", b}});
    c->ExecSQL("INSERT INTO CHAVES (PK_CHAVES, NOME) VALUES (NULL, 'gatilho')");
    EXPECT_EQ(c->ExecSQLScalar("SELECT COUNT(DISTINCT PK_CHAVES) FROM CHAVES").toInt(), 3);
    EXPECT_LT(a, b);
}

TEST(Schema, SetContextoAndAddLog) {
    test::FreshDatabase db;
    auto c = db.connect();
    // USER_SESSION variables belong to the connection, so the value must be read back through the
    // same one.
    c->ExecSQL("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'N')");
    EXPECT_EQ(
        c->ExecSQLScalar("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE")
            .toString(),
        "N");
    EXPECT_NO_THROW(c->ExecSQL("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, 'MSG', NULL, -1)",
                               {{"TEXTOLOG", "texto"}}));
}

TEST(Schema, ExecuteProcedureReturnsItsOutputs) {
    test::FreshDatabase db;
    auto c = db.connect();
    c->ExecSQL("CREATE PROCEDURE DOBRO (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = X * 2; END");
    EXPECT_EQ(c->ExecSQLScalar("EXECUTE PROCEDURE DOBRO(:X)", {{"X", 21}}).toInt(), 42);
    TFDQuery q;
    q.setConnection(c.get());
    q.setSQL("EXECUTE PROCEDURE DOBRO(:X)");
    q.ParamByName("X").setAsInteger(5);
    // EXECUTE PROCEDURE is opened like a SELECT: its output parameters form one row, with a field
    // named after each.
    q.Open();
    EXPECT_EQ(q.FieldByName("Y").AsInteger(), 10);
}
