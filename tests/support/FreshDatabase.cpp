/*
 * Gives each test a private copy of a prepared database in a directory of its own, and opens
 * connections to it either directly or through a server. TempDir makes the directory and removes
 * it on destruction, and FreshDatabase owns one and copies the template into it. Connections are
 * handed to the caller, who should let them go before the FreshDatabase, because its end deletes
 * the file.
 */
#include "tests/support/FreshDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <stdexcept>

namespace zalp::test {

TempDir::TempDir() {
    QString root = qEnvironmentVariable("ZALP_TEST_TMP");
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/zalp-tests");
    // Sixteen hex digits of a random UUID keep test programs running side by side out of each
    // other's directories.
    path_ = root + QStringLiteral("/t-") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (!QDir().mkpath(path_))
        throw std::runtime_error("cannot create test directory");
    // The server runs as its own user: let it reach the copies.
    QFile::setPermissions(
        path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                   QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
}

TempDir::~TempDir() {
    QDir(path_).removeRecursively();
}

QString FreshDatabase::templatePath() {
    // The environment variable wins at run time over the path compiled in through the macro of the
    // same name.
    const QString env = qEnvironmentVariable("ZALP_TEMPLATE_DB");
    return env.isEmpty() ? QStringLiteral(ZALP_TEMPLATE_DB) : env;
}

FreshDatabase::FreshDatabase() {
    // dir_ is already complete here, so if the copy fails and this constructor throws, the
    // directory is still removed.
    path_ = dir_.file(QStringLiteral("ZALP2025.FDB"));
    if (!QFile::copy(templatePath(), path_))
        throw std::runtime_error("cannot copy the template database " +
                                 templatePath().toStdString());
    // QFile::copy() carries over the template's permissions, so write access is granted explicitly
    // for a read-only template and for a server under another user.
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadOther | QFileDevice::WriteOther |
                                     QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

FreshDatabase::~FreshDatabase() = default;

std::unique_ptr<TFDConnection> FreshDatabase::connect() const {
    auto conn = std::make_unique<TFDConnection>();
    conn->setDatabase(path_);
    conn->Open();
    return conn;
}

QString FreshDatabase::serverSkipReason() {
    // Only looks at the variable and does not try to connect; a server that is set but down shows
    // up in connectServer().
    if (qEnvironmentVariableIsEmpty("ZALP_TEST_FB_SERVER"))
        return QStringLiteral("no Firebird server for tests: ZALP_TEST_FB_SERVER is not set "
                              "(scripts/test.sh starts one through scripts/firebird-server.sh)");
    return {};
}

QString FreshDatabase::serverPath() const {
    // For example, "localhost" gives "localhost:" followed by the path of the copy.
    return qEnvironmentVariable("ZALP_TEST_FB_SERVER") + QLatin1Char(':') + path_;
}

std::unique_ptr<TFDConnection> FreshDatabase::connectServer() const {
    auto conn = std::make_unique<TFDConnection>();
    conn->setDatabase(serverPath());
    conn->setParam(QStringLiteral("User_Name"),
                   qEnvironmentVariable("ZALP_TEST_FB_USER", "SYSDBA"));
    // Unlike the user name, the password has no fallback and is empty when its variable is unset.
    conn->setParam(QStringLiteral("Password"), qEnvironmentVariable("ZALP_TEST_FB_PASSWORD"));
    conn->Open();
    return conn;
}

} // namespace zalp::test
