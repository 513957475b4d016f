#pragma once
// Splits an isql script into statements: honours SET TERM, skips comments and the isql-only
// commands (SET SQL DIALECT, SET NAMES, SET AUTODDL, COMMIT WORK...), keeps string literals
// whole.

#include <QString>
#include <QStringList>

namespace zalp::schema {

QStringList splitScript(const QString& script);

} // namespace zalp::schema
