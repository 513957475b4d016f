#pragma once
// The database-side log of a connection: the session context its audit triggers read
// (through the procedure SET_CONTEXTO) and free-text entries (procedure ADDLOG).
//
//   auto log = NovoLogDB(&conn);          // throws "Obrigado informar a conexão!!!" on null
//   log->iniciaLog()->logNomeUsuarioZALP(usuario)->logLigado();
//   { LogDesligado semLog(conn); ...bulk copy... }   // back on at scope end, also on error

#include <QString>
#include <memory>

namespace zalp {
class TFDConnection;
}

namespace zalp::core {

enum class TAcaoLogDB {
    INCLUIU,
    ALTEROU,
    EXCLUIU,
    EXECUTOU,
    ENTROU,
    SAIU,
    SQL,
    ERRO,
    MSG,
    BACKUP,
    IMPLANTA,
    REIMPL,
    ACESSO,
    TERMO,
    AUTORIZA,
    LAYOUT,
    INCORPDE,
    DESINCDE,
    DESINCLE,
    MORVEX,
};
QString NomeAcaoLogDB(TAcaoLogDB a);

// Runs SET_CONTEXTO(name, value) on the connection when it is open.
void SET_CONTEXTO(TFDConnection& c, const QString& nome, const QString& valor);

class ILogDB : public std::enable_shared_from_this<ILogDB> {
public:
    explicit ILogDB(TFDConnection& c);
    std::shared_ptr<ILogDB> iniciaLog();
    std::shared_ptr<ILogDB> logNomeUsuarioZALP(const QString& nome);
    std::shared_ptr<ILogDB> logLigado();
    std::shared_ptr<ILogDB> logDesligado();
    // Nothing for a blank text; else ADDLOG(text trimmed, action word, NULL, entity).
    std::shared_ptr<ILogDB> addTextoLog(const QString& texto, TAcaoLogDB acao, int empresa);

private:
    TFDConnection& c_;
};

// A new log object; connects the connection when it names a database.
std::shared_ptr<ILogDB> NovoLogDB(TFDConnection* c);

// Switches the connection's trigger log off for a scope and on again when it ends, whether
// the scope ends normally or by an exception.
class LogDesligado {
public:
    explicit LogDesligado(TFDConnection& c);
    ~LogDesligado();
    LogDesligado(const LogDesligado&) = delete;
    LogDesligado& operator=(const LogDesligado&) = delete;

private:
    TFDConnection& c_;
};

} // namespace zalp::core
