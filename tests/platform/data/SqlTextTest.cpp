/*
 * Checks two text scanners that work without a database. parseSql cuts a statement at its :name
 * parameters, and splitScript cuts a script into statements at the current terminator. Both have
 * to recognise string literals and comments, since a colon or semicolon inside one has no meaning
 * for them.
 */
#include "platform/data/SqlText.h"
#include "platform/data/ScriptSplitter.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zalp;

TEST(SqlText, FindsParametersOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        // One upper-case name for each place a value is needed, so :A used twice is listed twice.
        QStringList names;
        // Shows what stays in the text. A comment shrinks to one blank, while a double colon and
        // the & and ! marks are left alone. In EXECUTE BLOCK only the header takes parameters; :P
        // in the body is the block's own variable and must remain.
        const char* rebuilt; // pieces joined with '?'
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b",
         {"A", "B"},
         "SELECT * FROM T WHERE A = ? AND B = ?"},
        {"SELECT ':X', \"C:D\" FROM T WHERE A = :A",
         {"A"},
         "SELECT ':X', \"C:D\" FROM T WHERE A = ?"},
        {"SELECT 'it''s :no' FROM T WHERE X = :YES",
         {"YES"},
         "SELECT 'it''s :no' FROM T WHERE X = ?"},
        {"SELECT A::INT, B FROM T -- :c\nWHERE D = :D /* :e */",
         {"D"},
         "SELECT A::INT, B FROM T  \nWHERE D = ?  "},
        {"SELECT * FROM T WHERE A = :A OR B = :A",
         {"A", "A"},
         "SELECT * FROM T WHERE A = ? OR B = ?"},
        {"SELECT &M, !N FROM T WHERE X = :X", {"X"}, "SELECT &M, !N FROM T WHERE X = ?"},
        {"EXECUTE BLOCK (P INT = :P) RETURNS (R INT) AS BEGIN R = :P; SUSPEND; END",
         {"P"},
         "EXECUTE BLOCK (P INT = ?) RETURNS (R INT) AS BEGIN R = :P; SUSPEND; END"},
        {"UPDATE T SET V = :VALOR_1 WHERE ID=:ID",
         {"VALOR_1", "ID"},
         "UPDATE T SET V = ? WHERE ID=?"},
    };
    for (const auto& c : cases) {
        const auto p = detail::parseSql(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.names, c.names) << c.sql;
        EXPECT_EQ(p.pieces.join('?'), QString::fromUtf8(c.rebuilt)) << c.sql;
    }
    // Repeated names are dropped and the order of first appearance is kept.
    EXPECT_EQ(detail::parseSql("SELECT :A, :B, :A FROM X").distinctNames(),
              (QStringList{"A", "B"}));
}

TEST(ScriptSplitter, HonoursSetTermCommentsAndLiterals) {
    // SET TERM changes the terminator to ^, so the semicolons in the procedure body do not cut it.
    // The last SET TERM ends with ^ because that is still the terminator when it is read.
    const QString script = QString::fromUtf8(R"(
SET SQL DIALECT 3;
-- a comment; with a semicolon
CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b');
/* block; comment */
SET TERM ^ ;
CREATE PROCEDURE P AS
BEGIN
  INSERT INTO A VALUES ('x;y');
END^
SET TERM ; ^
COMMIT;
INSERT INTO A VALUES ('ção');
)");
    const QStringList st = schema::splitScript(script);
    // The two CREATE statements and the INSERT remain. SET lines and COMMIT are left out, and the
    // comments before CREATE TABLE do not become part of it.
    ASSERT_EQ(st.size(), 3) << st.join("\n----\n").toStdString();
    EXPECT_EQ(st[0], "CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b')");
    EXPECT_TRUE(st[1].startsWith("CREATE PROCEDURE P AS"));
    EXPECT_TRUE(st[1].contains("VALUES ('x;y');\nEND"));
    EXPECT_EQ(st[2], QString::fromUtf8("INSERT INTO A VALUES ('ção')"));

    // A runner that turns COMMIT into a transaction call keeps it in place.
    const QStringList kept = schema::splitScript(script, /*keepCommit=*/true);
    // COMMIT comes third, between the procedure and the INSERT.
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept[2], "COMMIT");
}

TEST(ScriptSplitter, CommentOnlyAndEmptyScriptsGiveNothing) {
    EXPECT_TRUE(schema::splitScript("").isEmpty());
    // A terminator with only blanks or comments before it yields no empty statement.
    EXPECT_TRUE(schema::splitScript("-- nothing\n/* here */\n;;").isEmpty());
    EXPECT_TRUE(schema::splitScript("SET AUTOCOMMIT ON;\nSET BAIL ON;").isEmpty());
}
