#pragma once
// The per-year database: "ZALP" + exercise + ".FDB", dialect 3, WIN1252, page size 8192,
// built by running every ":/schema/*.sql" script in name order (each folder's own file,
// registered with zalp_schema), then, when asked, every ":/demo/*.sql" script.
//
// The scripts live in the `zalp_schema` resource library: a program that creates databases
// links it.

#include <QString>
#include <QStringList>

namespace zalp {
class TFDConnection;
}

namespace zalp::schema {

struct CreateOptions {
    bool demoData = false;
    QString user;     // default TFDConnection::DefaultUser
    QString password; // default TFDConnection::DefaultPassword
};

// "ZALP2025.FDB"
QString databaseFileName(int exercise);

// Creates an empty database file (embedded when the path has no host) and runs the scripts.
// Throws DbError; a half-built file is removed.
void createDatabase(const QString& path, const CreateOptions& options = {});
// Creates only the empty file (no scripts).
void createEmptyDatabase(const QString& path, const CreateOptions& options = {});

// The resource scripts of a kind ("schema" or "demo"), in the order they run.
QStringList scriptNames(const QString& kind);
// Runs each statement of the scripts on an open connection, each committing on its own.
void runScripts(TFDConnection& conn, const QStringList& resourcePaths);
// Runs the statements of one script text; `origin` names it in error messages.
void runScript(TFDConnection& conn, const QString& text, const QString& origin);

} // namespace zalp::schema
