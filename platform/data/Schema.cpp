/*
 * Builds a new Firebird database in two stages: a bare CREATE DATABASE through the client API,
 * then an ordinary connection that runs the resource scripts. Each script is split into statements
 * that run one by one, and a failure is rethrown with the script's name and the start of the
 * statement. If the second stage fails, the new file is removed when its path looks local.
 */
#include "platform/data/Schema.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ScriptSplitter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ibase.h>

namespace zalp::schema {
namespace {

QString quoted(const QString& s) {
    // Doubling the inner quotes keeps the value one SQL literal: O'Neil becomes 'O''Neil'.
    QString t = s;
    t.replace('\'', QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString statusText(const ISC_STATUS* status) {
    QString out;
    char buf[512];
    const ISC_STATUS* p = status;
    // fb_interpret moves p to the next message in the status vector and returns 0 when there are
    // no more.
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!out.isEmpty())
            out += QStringLiteral(" - ");
        out += QString::fromUtf8(buf);
    }
    return out;
}

} // namespace

QString databaseFileName(int exercise) {
    return QStringLiteral("ZALP%1.FDB").arg(exercise);
}

void createEmptyDatabase(const QString& path, const CreateOptions& options) {
    const QString user =
        options.user.isEmpty() ? QString::fromLatin1(TFDConnection::DefaultUser) : options.user;
    const QString pass = options.password.isEmpty()
                             ? QString::fromLatin1(TFDConnection::DefaultPassword)
                             : options.password;
    // A DDL statement: the path and credentials cannot be bound, so they are quoted.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 "
                                       "DEFAULT CHARACTER SET WIN1252")
                            .arg(quoted(path), quoted(user), quoted(pass));
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Both handles start at 0 because nothing is attached yet; on success db holds an attachment
    // to the new database. The length 0 means the text is null-terminated, and 3 is the SQL
    // dialect.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr)) {
        const long code = status[1];
        throw DbError(QStringLiteral("Não foi possível criar o banco de dados %1: %2")
                          .arg(path, statusText(status)),
                      isc_sqlcode(status), code);
    }
    isc_detach_database(status, &db);
}

QStringList scriptNames(const QString& kind) {
    QDir dir(QStringLiteral(":/") + kind);
    QStringList out;
    // Names sort as text, so 10_x.sql runs before 2_x.sql unless the numbers are padded. A missing
    // folder gives an empty list, not an error.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

void runScript(TFDConnection& conn, const QString& text, const QString& origin) {
    for (const QString& stmt : splitScript(text)) {
        try {
            conn.ExecSQL(stmt);
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("Erro no script %1: %2\n%3")
                              .arg(origin, e.message(), stmt.left(300)),
                          e.sqlCode(), e.gdsCode());
        }
    }
}

void runScripts(TFDConnection& conn, const QStringList& resourcePaths) {
    for (const QString& path : resourcePaths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Script %1 não encontrado.").arg(path));
        runScript(conn, QString::fromUtf8(f.readAll()), QFileInfo(path).fileName());
    }
}

void createDatabase(const QString& path, const CreateOptions& options) {
    // Kept outside the try: if creation fails, for instance because the file already exists, the
    // handler below must not delete that file.
    createEmptyDatabase(path, options);
    try {
        TFDConnection conn;
        conn.setDatabase(path);
        if (!options.user.isEmpty())
            conn.setParam(QStringLiteral("User_Name"), options.user);
        if (!options.password.isEmpty())
            conn.setParam(QStringLiteral("Password"), options.password);
        conn.Open();
        runScripts(conn, scriptNames(QStringLiteral("schema")));
        if (options.demoData)
            runScripts(conn, scriptNames(QStringLiteral("demo")));
        conn.Close();
    } catch (...) {
        // A colon at index 2 or later is taken as a host prefix, so the file is left alone:
        // "C:/a.fdb" has it at 1 and is removed, "server:/a.fdb" at 6 and is not. conn has already
        // been destroyed here, as it lives inside the try.
        if (!path.contains(':') || path.indexOf(':') < 2)
            QFile::remove(path);
        throw;
    }
}

} // namespace zalp::schema
