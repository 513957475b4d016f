// zalp_mkdb <file> [--no-demo]: builds a database from every folder's schema (and demo rows)
// into <file>, through a temporary name so a half-built file never takes its place.
#include "platform/data/DbError.h"
#include "platform/data/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: zalp_mkdb <file> [--no-demo]\n");
        return 2;
    }
    const QString target = args[1];
    const QString tmp = target + QStringLiteral(".building");
    QFile::remove(tmp);
    zalp::schema::CreateOptions options;
    options.demoData = !args.contains(QStringLiteral("--no-demo"));
    try {
        zalp::schema::createDatabase(tmp, options);
    } catch (const zalp::DbError& e) {
        std::fprintf(stderr, "zalp_mkdb: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(tmp, target)) {
        std::fprintf(stderr, "zalp_mkdb: cannot rename %s\n", tmp.toUtf8().constData());
        return 1;
    }
    return 0;
}
