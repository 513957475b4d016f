/*
 * Drives the database-side log through stored procedure calls. The log object holds only a
 * reference to the connection, so separate objects on one connection change the same session
 * values. Its methods return the object itself for chaining, which requires it to be owned by a
 * shared_ptr, as NovoLogDB arranges. LogDesligado builds on the same calls to silence the log for
 * a scope.
 */
#include "core/LogDB.h"

#include "platform/data/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <stdexcept>

namespace zalp::core {

QString NomeAcaoLogDB(TAcaoLogDB a) {
    // Indexed by the enum's value, so the words must keep the enum's order, from INCLUIU at 0 to
    // MORVEX at 19. A new action needs its word at the same position, else the index misses or
    // passes the end.
    static const char* const nomes[] = {"INCLUIU",  "ALTEROU",  "EXCLUIU",  "EXECUTOU", "ENTROU",
                                        "SAIU",     "SQL",      "ERRO",     "MSG",      "BACKUP",
                                        "IMPLANTA", "REIMPL",   "ACESSO",   "TERMO",    "AUTORIZA",
                                        "LAYOUT",   "INCORPDE", "DESINCDE", "DESINCLE", "MORVEX"};
    return QString::fromLatin1(nomes[static_cast<int>(a)]);
}

void SET_CONTEXTO(TFDConnection& c, const QString& nome, const QString& valor) {
    if (!c.Connected())
        return;
    c.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(:NOME, :VALOR)"),
              {{QStringLiteral("NOME"), nome}, {QStringLiteral("VALOR"), valor}});
}

// The connection is borrowed and must outlive the log object.
ILogDB::ILogDB(TFDConnection& c) : c_(c) {}

std::shared_ptr<ILogDB> ILogDB::iniciaLog() {
    const QString programa = QCoreApplication::applicationFilePath();
    // USERNAME is consulted only when USER is not set at all.
    const QString usuarioSO = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    // Each pair becomes its own SET_CONTEXTO call, in this order. CH1 and CH2 go out as null
    // strings, and a connection without a host reports LOCAL.
    const std::pair<const char*, QString> valores[] = {
        {"CH1", QString()},
        {"CH2", QString()},
        {"SESSION_ADD_HEADER_LOG", QStringLiteral("S")},
        {"SESSION_COMPUTADOR", QSysInfo::machineHostName()},
        {"SESSION_CONECTADO_FB", c_.Database()},
        {"SESSION_PROCESSO_CAM", QFileInfo(programa).absolutePath()},
        {"SESSION_PROCESSO_NOME", QFileInfo(programa).fileName()},
        {"SESSION_PROCESSO_VRS", QCoreApplication::applicationVersion()},
        {"SESSION_TIPOCNX",
         c_.host().isEmpty() ? QStringLiteral("LOCAL") : QStringLiteral("SERVIDOR")},
        {"SESSION_USER_SO", usuarioSO},
        {"SESSION_WEB", QStringLiteral("N")},
    };
    for (const auto& [nome, valor] : valores)
        SET_CONTEXTO(c_, QString::fromLatin1(nome), valor);
    return shared_from_this();
}

std::shared_ptr<ILogDB> ILogDB::logNomeUsuarioZALP(const QString& nome) {
    SET_CONTEXTO(c_, QStringLiteral("SESSION_USER"), nome.trimmed());
    return shared_from_this();
}

std::shared_ptr<ILogDB> ILogDB::logLigado() {
    SET_CONTEXTO(c_, QStringLiteral("SESSION_LOG"), QStringLiteral("S"));
    return shared_from_this();
}

std::shared_ptr<ILogDB> ILogDB::logDesligado() {
    SET_CONTEXTO(c_, QStringLiteral("SESSION_LOG"), QStringLiteral("N"));
    return shared_from_this();
}

// Unlike the context setters, this does not test whether the connection is open before sending its
// SQL.
std::shared_ptr<ILogDB> ILogDB::addTextoLog(const QString& texto, TAcaoLogDB acao, int empresa) {
    const QString t = texto.trimmed();
    if (!t.isEmpty())
        c_.ExecSQL(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, :ACAO, NULL, :EMPRESA)"),
                   {{QStringLiteral("TEXTOLOG"), t},
                    {QStringLiteral("ACAO"), NomeAcaoLogDB(acao)},
                    {QStringLiteral("EMPRESA"), empresa}});
    return shared_from_this();
}

std::shared_ptr<ILogDB> NovoLogDB(TFDConnection* c) {
    if (!c)
        throw std::invalid_argument("Obrigado informar a conexão!!!");
    // A connection without a database name stays closed, and the context setters then do nothing.
    if (!c->Connected() && !c->Database().isEmpty())
        c->Open();
    return std::make_shared<ILogDB>(*c);
}

// If this throws, the object was never built and its destructor does not run, so nothing switches
// the log on again.
LogDesligado::LogDesligado(TFDConnection& c) : c_(c) {
    NovoLogDB(&c_)->logDesligado();
}

LogDesligado::~LogDesligado() {
    // An exception leaving a destructor would end the program, hence the catch-all. The value is
    // set to "S" whatever it was before the scope.
    try {
        NovoLogDB(&c_)->logLigado();
    } catch (...) {
        // A lost connection has no session left to switch on.
    }
}

} // namespace zalp::core
