#pragma once
// Splits a Firebird script in isql syntax into its statements: "SET TERM <t> ;" changes the
// terminator (for procedures and triggers), comments ("--" to the line end, "/* */") and
// quoted texts ('...', "...") never end a statement, and the client-side commands SET TERM,
// SET SQL DIALECT, SET NAMES, SET AUTODDL and SET ECHO are consumed here. COMMIT and
// ROLLBACK stay in the list: the runner turns them into transaction calls.

#include <QString>
#include <QStringList>

namespace zalp::core {

QStringList DivideScriptSql(const QString& script);

} // namespace zalp::core
