#pragma once
// A connection to a Firebird database (or SQLite), the `TFDConnection` of the data modules.
//
//   TFDConnection conn;
//   conn.setDatabase("/dados/ZALP2025.FDB");          // embedded engine
//   conn.setDatabase("servidor:/dados/ZALP2025.FDB"); // server, default port
//   conn.setDatabase("servidor/3051:/dados/ZALP2025.FDB");
//   conn.Open();
//
// Parameters (setParam): "User_Name" and "Password" (default "SYSDBA" / "masterkey"; the
// embedded engine ignores the password), "DriverID" ("FB" or "SQLite"), "CharacterSet"
// (client character set, default "UTF8"), "Server" and "Port" (instead of a host in the
// path), "Role". The database text is WIN1252: a string value it cannot hold is refused
// with a DbError before anything is written.
//
// Statements outside StartTransaction/Commit commit on their own. Errors are DbError.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace zalp {

namespace detail {
class ConnectionPrivate;
}

class TFDConnection : public QObject {
    Q_OBJECT
public:
    static constexpr const char* DefaultUser = "SYSDBA";
    static constexpr const char* DefaultPassword = "masterkey";

    explicit TFDConnection(QObject* parent = nullptr);
    ~TFDConnection() override;
    TFDConnection(const TFDConnection&) = delete;
    TFDConnection& operator=(const TFDConnection&) = delete;

    // "path", "host:path" or "host/port:path". A one-letter prefix ("C:\...") is a drive.
    void setDatabase(const QString& path);
    QString Database() const;
    void setParam(const QString& name, const QString& value);
    QString Param(const QString& name) const;
    // Parsed from Database() and the parameters.
    QString host() const;
    int port() const;
    QString filePath() const;
    bool isFirebird() const;

    void Open();
    void Close();
    bool Connected() const;
    void setConnected(bool on) { on ? Open() : Close(); }

    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    // Runs a statement with :NAME parameters; returns the rows affected (0 when unknown).
    qint64 ExecSQL(const QString& sql, const QVariantMap& params = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant ExecSQLScalar(const QString& sql, const QVariantMap& params = {});

    // Runs after every successful Open (e.g. to set the session context).
    void setAfterConnect(std::function<void(TFDConnection&)> fn);

    detail::ConnectionPrivate* d() const { return d_.get(); }

signals:
    void afterConnect();
    void afterDisconnect();
    // A transaction ended: committed, or rolled back (also by Close).
    void transactionEnded(bool committed);

private:
    std::unique_ptr<detail::ConnectionPrivate> d_;
};

} // namespace zalp
