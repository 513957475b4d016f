#pragma once
// Splits an isql script into statements: honours SET TERM, skips comments and the isql-only
// commands (SET SQL DIALECT, SET NAMES, SET AUTODDL, SET ECHO, SET AUTOCOMMIT, SET BAIL), keeps
// string literals whole. COMMIT and COMMIT WORK are dropped too, unless the caller runs the
// statements itself and turns them into transaction calls (keepCommit).

#include <QString>
#include <QStringList>

namespace zalp::schema {

QStringList splitScript(const QString& script, bool keepCommit = false);

} // namespace zalp::schema
