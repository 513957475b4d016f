#pragma once
// The family's Firebird utility: runs scripts (isql syntax, SET TERM) on a connection,
// checks the connection, adds the family user to the server and makes backups with the
// server's backup tool. The administrator account is a setting (ZALP.INI [ZALP]
// Usuario_Admin / Senha_Admin, else the environment's ZALP_ADMIN_USER / ZALP_ADMIN_PASSWORD,
// else the server's standard account); nothing here builds in a password.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zalp {
class TFDConnection;
}

namespace zalp::core {

struct TFDScriptsParams {
    QString Server_Port_Database; // "server/port:path", "server:path" or a local path
    QString User_Name;
    QString Password;
    QString ClientLib;
    int PageSize = 8192;
    QString DefaultCharacter = QStringLiteral("WIN1252");
    QString Default_User_Name;
    QString Default_Password;
};

class TFDScripts : public QObject {
    Q_OBJECT
public:
    explicit TFDScripts(QObject* owner = nullptr);
    ~TFDScripts() override;

    TFDScriptsParams paramsConfig;
    void setParamsConfig();
    TFDConnection& Connection();

    // Reconnects; true when the connection opens.
    bool testCnx(bool mostraMensagem = false);
    // Runs a script; a failing statement rolls the script back (in transaction mode) and
    // raises "Erro script " + number + ": " + the server's message. With log off, the
    // database's trigger log is switched off while it runs (and on again afterwards).
    void execScripts(const QString& script, int numero, const QString& usuario = {},
                     bool log = true, bool transacao = true);
    // Lists the server's users with the administrator account and adds User_Name when
    // missing; true when the list could be read.
    bool verifFD_addUsrDB();
    // A backup of the configured database to the file with the server's backup tool (gbak,
    // run with an argument vector); each output line goes to `linhas` (user names replaced
    // by "*****" unless mostraUsuarios). False, without a backup, on failure.
    bool execBackup(const QString& arquivo, bool mostraUsuarios,
                    const std::function<void(const QString&)>& linhas = {});

    // The backup tool's arguments (the password goes through the environment, never on the
    // command line).
    QStringList ArgumentosBackup(const QString& arquivo) const;

private:
    std::unique_ptr<TFDConnection> cnx_;
};

QString UsuarioAdministrador();
QString SenhaAdministrador();
// The server's backup tool (gbak), from ZALP_GBAK or the PATH.
QString ProgramaBackup();

} // namespace zalp::core
