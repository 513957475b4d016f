#pragma once
// Test support: each test gets its own copy of the template database (every folder's schema
// and demo rows, built once per build by zalp_mkdb), under $ZALP_TEST_TMP.
//
//   zalp::test::FreshDatabase db;          // copies the template
//   auto conn = db.connect();              // an open TFDConnection on the copy
//
// Server tests: serverPath()/connectServer() reach the same copy through the Firebird server on
// loopback when ZALP_TEST_FB_SERVER is set (scripts/firebird-server.sh), and serverSkipReason()
// says why not. A file is opened by one engine at a time: do not hold an embedded connection
// and a server connection to the same copy at once.

#include "platform/data/Connection.h"

#include <QString>
#include <memory>

namespace zalp::test {

// A fresh directory of its own under $ZALP_TEST_TMP (removed with the object).
class TempDir {
public:
    TempDir();
    ~TempDir();
    QString path() const { return path_; }
    QString file(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    QString path_;
};

class FreshDatabase {
public:
    FreshDatabase();
    ~FreshDatabase();
    QString path() const { return path_; }
    // An open connection to the copy (embedded engine).
    std::unique_ptr<TFDConnection> connect() const;
    // The same copy through the Firebird server on loopback ("localhost:/...").
    QString serverPath() const;
    std::unique_ptr<TFDConnection> connectServer() const;

    static QString templatePath();
    // Empty when the loopback server is available; else why the server tests skip.
    static QString serverSkipReason();

private:
    TempDir dir_;
    QString path_;
};

} // namespace zalp::test
