/*
 * Prepares and runs maintenance work on a Firebird database: scripts, a connection test, creation
 * of the configured user and a backup through an external process. The settings gathered in
 * paramsConfig feed all of it, but the object's own connection sees them only after
 * setParamsConfig copies them over. Creating the user opens a separate administrator connection,
 * and the backup runs outside both, reading paramsConfig directly.
 */
#include "core/Scripts.h"

#include "core/Avisos.h"
#include "core/Conexoes.h"
#include "core/Config.h"
#include "core/LogDB.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ScriptSplitter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <optional>
#include <stdexcept>

namespace zalp::core {

QString UsuarioAdministrador() {
    QString u = ZalpIni().ReadString("ZALP", "Usuario_Admin");
    if (u.isEmpty())
        u = qEnvironmentVariable("ZALP_ADMIN_USER");
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
}

QString SenhaAdministrador() {
    QString s = ZalpIni().ReadString("ZALP", "Senha_Admin");
    if (s.isEmpty())
        s = qEnvironmentVariable("ZALP_ADMIN_PASSWORD");
    return s.isEmpty() ? QStringLiteral("masterkey") : s;
}

// ZALP_GBAK wins without a check that the file exists. Otherwise each name is looked up in the
// PATH and then in the two fixed folders before the next name is tried. The bare name returned at
// the end leaves the failure to the process start, where execBackup turns it into false.
QString ProgramaBackup() {
    const QString env = qEnvironmentVariable("ZALP_GBAK");
    if (!env.isEmpty())
        return env;
    for (const char* n : {"gbak", "gbak-fb"}) {
        QString p = QStandardPaths::findExecutable(QString::fromLatin1(n));
        if (p.isEmpty())
            p = QStandardPaths::findExecutable(
                QString::fromLatin1(n),
                {QStringLiteral("/usr/lib/firebird/3.0/bin"), QStringLiteral("/opt/firebird/bin")});
        if (!p.isEmpty())
            return p;
    }
    return QStringLiteral("gbak");
}

// Fills the accounts from the settings, but not the database path: the caller sets
// Server_Port_Database and then calls setParamsConfig before anything is opened.
TFDScripts::TFDScripts(QObject* owner) : QObject(owner), cnx_(std::make_unique<TFDConnection>()) {
    paramsConfig.User_Name = UsuarioBanco();
    paramsConfig.Password = SenhaBanco();
    paramsConfig.ClientLib = BibliotecaCliente();
    paramsConfig.Default_User_Name = UsuarioAdministrador();
    paramsConfig.Default_Password = SenhaAdministrador();
}

TFDScripts::~TFDScripts() = default;

TFDConnection& TFDScripts::Connection() {
    return *cnx_;
}

void TFDScripts::setParamsConfig() {
    // An open connection is closed first, so the new values count from the next Open; this method
    // does not open it again.
    if (cnx_->Connected())
        cnx_->Close();
    cnx_->setParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    cnx_->setParam(QStringLiteral("User_Name"), paramsConfig.User_Name);
    cnx_->setParam(QStringLiteral("Password"), paramsConfig.Password);
    ApontaConexao(*cnx_, paramsConfig.Server_Port_Database);
}

bool TFDScripts::testCnx(bool mostraMensagem) {
    try {
        // Closing first forces a real connection attempt with the current parameters instead of
        // reporting an old one. On success the connection stays open for the caller.
        cnx_->Close();
        cnx_->Open();
        return cnx_->Connected();
    } catch (const std::exception& e) {
        if (mostraMensagem)
            MostraAviso(QStringLiteral("Conexão"),
                        QStringLiteral("Não foi possível conectar ao banco de dados:\n") +
                            QString::fromUtf8(e.what()),
                        TipoAviso::Erro);
        return false;
    }
}

void TFDScripts::execScripts(const QString& script, int numero, const QString& usuario, bool log,
                             bool transacao) {
    if (!cnx_->Connected())
        cnx_->Open();
    // Declared outside the try block, so it lives until the method is left, after the final commit
    // or rollback and also when an error is thrown. The user name is passed on only when logging
    // stays on.
    std::optional<LogDesligado> semLog;
    if (!log)
        semLog.emplace(*cnx_);
    else if (!usuario.trimmed().isEmpty())
        NovoLogDB(cnx_.get())->logNomeUsuarioZALP(usuario);
    const QStringList comandos = schema::splitScript(script, /*keepCommit=*/true);
    try {
        // A transaction the caller already started is joined, not nested, and it ends here too, by
        // the commit or the rollback below.
        if (transacao && !cnx_->InTransaction())
            cnx_->StartTransaction();
        for (const QString& sql : comandos) {
            // The whole statement is compared, so only these exact forms become transaction calls;
            // a longer one such as COMMIT RETAIN goes to the server as SQL.
            const QString u = sql.trimmed().toUpper();
            if (u == QLatin1String("COMMIT") || u == QLatin1String("COMMIT WORK")) {
                if (cnx_->InTransaction())
                    cnx_->Commit();
                // Opens the next transaction at once so the following statements are grouped
                // again. A later error undoes only the work since this point: with INSERT A;
                // COMMIT; INSERT B, a failure in B leaves A stored.
                if (transacao)
                    cnx_->StartTransaction();
                continue;
            }
            if (u == QLatin1String("ROLLBACK") || u == QLatin1String("ROLLBACK WORK")) {
                if (cnx_->InTransaction())
                    cnx_->Rollback();
                if (transacao)
                    cnx_->StartTransaction();
                continue;
            }
            cnx_->ExecSQL(sql);
        }
        // Inside the try block, so a commit refused by the server is also reported with the
        // script's number.
        if (cnx_->InTransaction())
            cnx_->Commit();
    } catch (const std::exception& e) {
        // The rollback comes before the rethrow, so the connection is handed back without an open
        // transaction. Errors from opening the connection or splitting the script arise before the
        // try block and carry no script number.
        if (cnx_->InTransaction())
            cnx_->Rollback();
        throw std::runtime_error("Erro script " + std::to_string(numero) + ": " + e.what());
    }
}

// Works on a local connection with the administrator account, so cnx_ and its transaction are not
// touched. Any exception, from the login to CREATE USER, ends as false.
bool TFDScripts::verifFD_addUsrDB() {
    try {
        TFDConnection adm;
        adm.setParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
        adm.setParam(QStringLiteral("User_Name"), paramsConfig.Default_User_Name);
        adm.setParam(QStringLiteral("Password"), paramsConfig.Default_Password);
        ApontaConexao(adm, paramsConfig.Server_Port_Database);
        adm.Open();
        // The name is upper-cased because Firebird stores unquoted identifiers that way: a user
        // created as zalp is listed as ZALP.
        const QVariant existe = adm.ExecSQLScalar(
            QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = :U"),
            {{QStringLiteral("U"), paramsConfig.User_Name.toUpper()}});
        if (existe.toInt() == 0 && !paramsConfig.User_Name.isEmpty()) {
            // CREATE USER takes no parameters: the name must be a plain identifier and the
            // password is written as a quoted literal with its quotes doubled.
            static const QRegularExpression nome(
                QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_$]*")));
            // A name outside the pattern creates nothing and still returns true, so true does not
            // prove that the user exists.
            if (!nome.match(paramsConfig.User_Name).hasMatch())
                return true;
            QString senha = paramsConfig.Password;
            // For example, the password ab'c is sent as 'ab''c'.
            senha.replace(QLatin1Char('\''), QLatin1String("''"));
            adm.ExecSQL(QStringLiteral("CREATE USER ") + paramsConfig.User_Name +
                        QStringLiteral(" PASSWORD '") + senha + QLatin1Char('\''));
        }
        adm.Close();
        return true;
    } catch (...) {
        return false;
    }
}

// The order matters to gbak: the switches, then the database to read, then the file to write. The
// -v switch makes it print the progress lines that execBackup passes on.
QStringList TFDScripts::ArgumentosBackup(const QString& arquivo) const {
    QString banco = CaminhoConexaoLocal(paramsConfig.Server_Port_Database);
    // "host/port:path" is written "host/port:path" for gbak as well.
    return {QStringLiteral("-b"),
            QStringLiteral("-v"),
            QStringLiteral("-user"),
            paramsConfig.User_Name,
            banco,
            CaminhoConexaoLocal(arquivo)};
}

// Blocks the calling thread until the tool ends; only its start has a time limit, 15 seconds.
bool TFDScripts::execBackup(const QString& arquivo, bool mostraUsuarios,
                            const std::function<void(const QString&)>& linhas) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), paramsConfig.User_Name);
    env.insert(QStringLiteral("ISC_PASSWORD"), paramsConfig.Password);
    p.setProcessEnvironment(env);
    // Error output is merged into standard output, so the single readAll below gets both in one
    // stream.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ProgramaBackup(), ArgumentosBackup(arquivo));
    if (!p.waitForStarted(15000))
        return false;
    // Blank lines are skipped. Without a callback the output is still read by the caller of this
    // lambda and then dropped.
    auto repassa = [&](const QByteArray& bytes) {
        if (!linhas)
            return;
        for (QString l : QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'))) {
            l = l.trimmed();
            if (l.isEmpty())
                continue;
            if (!mostraUsuarios && !paramsConfig.User_Name.isEmpty())
                l.replace(paramsConfig.User_Name, QStringLiteral("*****"), Qt::CaseInsensitive);
            linhas(l);
        }
    };
    while (p.state() != QProcess::NotRunning) {
        // Waits in steps of 200 ms so that lines reach the callback while the backup is still
        // running.
        p.waitForFinished(200);
        repassa(p.readAll());
    }
    // Picks up the output of a process that ended before the loop was entered.
    repassa(p.readAll());
    // The exit code means something only after a normal exit, so a crash counts as a failure
    // whatever the code is.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace zalp::core
