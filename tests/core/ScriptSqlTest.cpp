/*
 * Feeds whole scripts to DivideScriptSql and compares the statements it returns, in order and
 * without their terminators.
 */
#include "core/ScriptSql.h"

#include <gtest/gtest.h>

using zalp::core::DivideScriptSql;

TEST(ScriptSql, SplitsWithSetTermCommentsAndQuotes) {
    // Semicolons hide in a comment, a string, a quoted name and a procedure body. SET TERM makes ^
    // the terminator for the body and then restores it; neither these lines nor SET SQL DIALECT
    // are returned.
    const QString script = QStringLiteral(
        "SET SQL DIALECT 3;\n"
        "-- a comment; with a semicolon\n"
        "CREATE TABLE T (A VARCHAR(10) DEFAULT 'x;y', \"B;\" INTEGER);\n"
        "/* block; comment */\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS\nBEGIN\n  INSERT INTO T (A) VALUES ('it''s; ok');\nEND^\n"
        "SET TERM ; ^\n"
        "INSERT INTO T (A) VALUES ('^');\n"
        "COMMIT;\n"
        "UPDATE T SET A = NULL");
    const QStringList s = DivideScriptSql(script);
    ASSERT_EQ(s.size(), 5) << s.join("\n----\n").toStdString();
    EXPECT_EQ(s[0], "CREATE TABLE T (A VARCHAR(10) DEFAULT 'x;y', \"B;\" INTEGER)");
    EXPECT_EQ(s[1], "CREATE PROCEDURE P AS\nBEGIN\n  INSERT INTO T (A) VALUES ('it''s; ok');\nEND");
    EXPECT_EQ(s[2], "INSERT INTO T (A) VALUES ('^')");
    EXPECT_EQ(s[3], "COMMIT");
    // The last statement has no terminator and must still come out.
    EXPECT_EQ(s[4], "UPDATE T SET A = NULL");
}

TEST(ScriptSql, CommentOnlyAndEmptyScriptsGiveNothing) {
    EXPECT_TRUE(DivideScriptSql("").isEmpty());
    // Bare terminators yield no empty statements.
    EXPECT_TRUE(DivideScriptSql("-- nothing\n/* here */\n;;").isEmpty());
}
