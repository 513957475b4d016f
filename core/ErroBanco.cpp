/*
 * Turns a database error into a kind and then into a title and text for the user. Exceptions pass
 * through ConselhoPara, which gathers the status codes, SQL code and message of a DbError, or just
 * the text of another exception. ClassificaErroBanco picks the kind from those, and
 * ConselhoErroBanco writes the advice for it. The TrataErroBanco forms display the result, while
 * ConselhoPara hands it back unseen. No state is kept between calls.
 */
#include "core/ErroBanco.h"

#include "core/Avisos.h"
#include "platform/data/DbError.h"

namespace zalp::core {
namespace {

// Firebird status codes (isc_*).
constexpr long long kDeadlock = 335544336;
constexpr long long kLockConflict = 335544345;
constexpr long long kUpdateConflict = 335544451;
constexpr long long kConcurrentTransaction = 335544878;
constexpr long long kForeignKey = 335544466;
constexpr long long kFkReferencesPresent = 335544838;
constexpr long long kFkTargetMissing = 335544839;
constexpr long long kUniqueKey = 335544665;
constexpr long long kNoDup = 335544349;
constexpr long long kNotValid = 335544347;
constexpr long long kCheck = 335544558;
constexpr long long kFieldUnknown = 335544578;
constexpr long long kRelationUnknown = 335544580;
constexpr long long kArith = 335544321;
constexpr long long kStringTruncation = 335544914;
constexpr long long kShutdown = 335544528;
constexpr long long kAttShutdown = 335544794;
constexpr long long kShutInProg = 335544506;
constexpr long long kIoError = 335544344;
constexpr long long kNetwork = 335544721;
constexpr long long kLogin = 335544472;
constexpr long long kUserException = 335544517;

// A plain search, so the order of the codes and repeated entries have no effect. No constant above
// is 0, which is why a 0 entry can never match.
bool tem(const std::vector<long long>& codes, long long c) {
    for (long long x : codes)
        if (x == c)
            return true;
    return false;
}

// Ignores case, so the fragments passed in may be written in either case. They must be Latin-1
// text.
bool contem(const QString& m, const char* t) {
    return m.contains(QLatin1String(t), Qt::CaseInsensitive);
}

} // namespace

// The first matching test wins, so the order of the tests is the priority between kinds when an
// error carries several codes. Codes and SQL code are tried before the text. With an empty list
// and sqlCode 0 the first half matches nothing and the message alone decides.
TipoErroBanco ClassificaErroBanco(const std::vector<long long>& c, int sqlCode, const QString& m) {
    using T = TipoErroBanco;
    // The most specific codes first: a foreign key error carries the generic code and the
    // one that says which side is missing.
    if (tem(c, kFkReferencesPresent))
        return T::RegistrosDependentes;
    if (tem(c, kFkTargetMissing))
        return T::ReferenciaInexistente;
    // Reached when neither specific code came, so the message has to tell the two sides apart. For
    // example, -530 with "target does not exist" in the text gives ReferenciaInexistente; with
    // other wording it gives RegistrosDependentes.
    if (tem(c, kForeignKey) || sqlCode == -530)
        return contem(m, "target does not exist") ? T::ReferenciaInexistente
                                                  : T::RegistrosDependentes;
    if (tem(c, kUniqueKey) || tem(c, kNoDup) || sqlCode == -803)
        return T::ChaveDuplicada;
    // Deadlocks, lock conflicts and update conflicts share one kind because the advice is the same
    // for them: wait and repeat.
    if (tem(c, kDeadlock) || tem(c, kLockConflict) || tem(c, kUpdateConflict) ||
        tem(c, kConcurrentTransaction) || sqlCode == -913)
        return T::ConflitoTransacao;
    if (tem(c, kFieldUnknown) || sqlCode == -206)
        return T::ColunaInexistente;
    if (tem(c, kRelationUnknown) || sqlCode == -204)
        return T::TabelaInexistente;
    // Must stay ahead of the next test, which accepts the same code and SQL code without looking
    // at the text. For example, -625 with "null" in the message is a missing required value, and
    // -625 without it is a refused value.
    if (((tem(c, kNotValid) || sqlCode == -625) && contem(m, "null")))
        return T::ValorObrigatorio;
    if (tem(c, kCheck) || tem(c, kNotValid) || sqlCode == -297 || sqlCode == -625)
        return T::RestricaoViolada;
    // Overlong text and arithmetic errors are joined here, and the advice mentions both long text
    // and large numbers.
    if (tem(c, kStringTruncation) || tem(c, kArith) || sqlCode == -802)
        return T::ValorGrandeDemais;
    if (tem(c, kShutdown) || tem(c, kAttShutdown) || tem(c, kShutInProg))
        return T::BancoBloqueado;
    if (tem(c, kLogin))
        return T::LoginInvalido;
    // Tested before the I/O code, so an error carrying both is reported as an unreachable server
    // and not as a file problem.
    if (tem(c, kNetwork))
        return T::ServidorInacessivel;
    if (tem(c, kIoError))
        return T::ArquivoInacessivel;
    // Last of the code tests, so a more precise code reported with the exception takes precedence.
    if (tem(c, kUserException) || sqlCode == -836)
        return T::ExcecaoBanco;

    // A bare text: the server's own fixed wording (the codes above are absent).
    if (contem(m, "fbclient") || contem(m, "gds32") || contem(m, "Driver not loaded") ||
        contem(m, "client library"))
        return T::BibliotecaCliente;
    // The text tests also run when codes were given but none was recognised. The two specific
    // phrases come before the general "FOREIGN KEY" below: a message holding both "FOREIGN KEY"
    // and "target does not exist" must give ReferenciaInexistente, and the general test would
    // answer RegistrosDependentes.
    if (contem(m, "references are present"))
        return T::RegistrosDependentes;
    if (contem(m, "target does not exist"))
        return T::ReferenciaInexistente;
    if (contem(m, "FOREIGN KEY"))
        return T::RegistrosDependentes;
    if (contem(m, "UNIQUE KEY") || contem(m, "PRIMARY or UNIQUE") || contem(m, "duplicate value"))
        return T::ChaveDuplicada;
    if (contem(m, "deadlock") || contem(m, "lock conflict") || contem(m, "update conflicts"))
        return T::ConflitoTransacao;
    if (contem(m, "Column unknown"))
        return T::ColunaInexistente;
    if (contem(m, "Table unknown"))
        return T::TabelaInexistente;
    // Same pairing as in the code tests: "validation error" with "null" is taken here, and what
    // remains falls to RestricaoViolada on the next test.
    if (contem(m, "validation error") && contem(m, "null"))
        return T::ValorObrigatorio;
    if (contem(m, "CHECK constraint") || contem(m, "validation error"))
        return T::RestricaoViolada;
    if (contem(m, "truncation") || contem(m, "numeric overflow"))
        return T::ValorGrandeDemais;
    if (contem(m, "shutdown"))
        return T::BancoBloqueado;
    if (contem(m, "user name and password"))
        return T::LoginInvalido;
    if (contem(m, "network request"))
        return T::ServidorInacessivel;
    if (contem(m, "I/O error"))
        return T::ArquivoInacessivel;
    // Nothing matched. The advice for this kind shows the message itself, so the user still sees
    // the cause.
    return T::Desconhecido;
}

// Builds the advice from the kind alone, except for ExcecaoBanco and Desconhecido, which append
// the trimmed message. Every enumerator has its own case and there is no default, so a new kind
// needs a case here or it keeps the title set below and an empty text.
ConselhoBanco ConselhoErroBanco(TipoErroBanco tipo, const QString& m) {
    using T = TipoErroBanco;
    ConselhoBanco c;
    c.tipo = tipo;
    c.titulo = QStringLiteral("Atenção");
    switch (tipo) {
    case T::ConflitoTransacao:
        c.titulo = QStringLiteral("Conflito de transação");
        c.texto = QStringLiteral(
            "O registro está sendo alterado por outro usuário neste momento.\n"
            "Aguarde alguns instantes e repita a operação. Se o problema continuar, peça aos "
            "demais usuários que confirmem ou cancelem as alterações em andamento.");
        break;
    case T::RegistrosDependentes:
        c.titulo = QStringLiteral("Registros dependentes");
        c.texto = QStringLiteral(
            "Este registro não pode ser excluído ou ter o código alterado, pois existem outros "
            "registros que dependem dele.\nExclua ou altere primeiro os registros dependentes.");
        break;
    case T::ReferenciaInexistente:
        c.titulo = QStringLiteral("Registro não encontrado");
        c.texto = QStringLiteral(
            "O código informado faz referência a um registro que não existe no cadastro.\n"
            "Verifique os códigos informados e repita a operação.");
        break;
    case T::ChaveDuplicada:
        c.titulo = QStringLiteral("Registro duplicado");
        c.texto = QStringLiteral("Já existe um registro cadastrado com este código ou chave.\n"
                                 "Verifique os dados informados.");
        break;
    case T::ValorObrigatorio:
        c.titulo = QStringLiteral("Campo obrigatório");
        c.texto = QStringLiteral("Um campo de preenchimento obrigatório não foi informado.\n"
                                 "Preencha todos os campos obrigatórios e repita a operação.");
        break;
    case T::RestricaoViolada:
        c.titulo = QStringLiteral("Valor inválido");
        c.texto = QStringLiteral("Um dos valores informados não é aceito pelas regras do banco "
                                 "de dados.\nVerifique os dados informados.");
        break;
    case T::ColunaInexistente:
    case T::TabelaInexistente:
        c.titulo = QStringLiteral("Estrutura do banco de dados desatualizada");
        // Only the first sentence depends on the kind; the advice to update the structure is
        // common to both.
        c.texto = QString(tipo == T::ColunaInexistente
                              ? QStringLiteral("Uma coluna usada pelo sistema não existe no banco "
                                               "de dados.")
                              : QStringLiteral("Uma tabela usada pelo sistema não existe no banco "
                                               "de dados.")) +
                  QStringLiteral("\nAtualize a estrutura do banco de dados (execute os scripts "
                                 "de atualização) e repita a operação.");
        break;
    case T::ValorGrandeDemais:
        c.titulo = QStringLiteral("Valor inválido");
        c.texto = QStringLiteral("Um valor informado é maior do que o campo permite (texto "
                                 "longo demais ou número grande demais).\n"
                                 "Reduza o valor e repita a operação.");
        break;
    case T::BancoBloqueado:
        c.titulo = QStringLiteral("Banco de dados bloqueado");
        c.texto = QStringLiteral("O banco de dados está bloqueado para manutenção.\n"
                                 "Aguarde o fim da manutenção ou procure o administrador do "
                                 "sistema.");
        break;
    case T::ArquivoInacessivel:
        c.titulo = QStringLiteral("Banco de dados inacessível");
        c.texto = QStringLiteral("Não foi possível abrir o arquivo do banco de dados.\n"
                                 "Verifique o caminho configurado no ZALP.INI e se o arquivo "
                                 "está acessível.");
        break;
    case T::ServidorInacessivel:
        c.titulo = QStringLiteral("Servidor inacessível");
        c.texto = QStringLiteral("Não foi possível comunicar com o servidor do banco de dados.\n"
                                 "Verifique a rede e se o servidor Firebird está em execução.");
        break;
    case T::LoginInvalido:
        c.titulo = QStringLiteral("Acesso negado");
        c.texto = QStringLiteral("O usuário ou a senha do banco de dados não foram aceitos.\n"
                                 "Verifique a configuração da conexão.");
        break;
    case T::ExcecaoBanco:
        c.titulo = QStringLiteral("Operação não permitida");
        // The text raised by the trigger or procedure is shown as it came, since it is written for
        // that one situation. ConselhoPara passes the exception's own message here when there is
        // one.
        c.texto = QStringLiteral("O banco de dados recusou a operação:\n") + m.trimmed();
        break;
    case T::BibliotecaCliente:
        c.titulo = QStringLiteral("Biblioteca de conexão");
        c.texto = QStringLiteral("A biblioteca de conexão do Firebird não foi encontrada.\n"
                                 "Instale o cliente Firebird nesta estação.");
        break;
    case T::Desconhecido:
        c.titulo = QStringLiteral("Erro no banco de dados");
        c.texto = QStringLiteral("Ocorreu um erro no banco de dados:\n") + m.trimmed();
        break;
    }
    return c;
}

// For callers that have only a text. Passing no codes and a zero SQL code leaves the decision to
// the wording tests.
bool TrataErroBanco(const QString& mensagem) {
    auto c = ConselhoErroBanco(ClassificaErroBanco({}, 0, mensagem), mensagem);
    MostraAviso(c.titulo, c.texto, TipoAviso::Erro);
    return true;
}

// The pointer form of dynamic_cast gives null for another type instead of throwing. Classes
// derived from DbError count too.
bool EhErroBanco(const std::exception& erro) {
    return dynamic_cast<const DbError*>(&erro) != nullptr;
}

// Accepts any exception. One that is not a DbError is classified by its text and usually ends as
// Desconhecido, so EhErroBanco is the way to tell the two apart.
ConselhoBanco ConselhoPara(const std::exception& erro) {
    if (const auto* db = dynamic_cast<const DbError*>(&erro)) {
        const QString m = db->message();
        std::vector<long long> codes;
        // The primary code joins the secondary ones in one list. It may appear twice, which does
        // no harm to the search.
        codes.push_back(db->gdsCode());
        for (long c : db->gdsCodes())
            codes.push_back(c);
        const TipoErroBanco tipo = ClassificaErroBanco(codes, db->sqlCode(), m);
        // A trigger's or procedure's own exception: its message is the advice.
        if (tipo == TipoErroBanco::ExcecaoBanco && !db->exceptionMessage().trimmed().isEmpty())
            return ConselhoErroBanco(tipo, db->exceptionMessage());
        return ConselhoErroBanco(tipo, m);
    }
    // what() is a byte string and is read as UTF-8, so accented messages survive the conversion.
    const QString m = QString::fromUtf8(erro.what());
    return ConselhoErroBanco(ClassificaErroBanco({}, 0, m), m);
}

// Answers true whatever the kind, even for an exception that did not come from the database.
bool TrataErroBanco(const std::exception& erro) {
    auto c = ConselhoPara(erro);
    MostraAviso(c.titulo, c.texto, TipoAviso::Erro);
    return true;
}

} // namespace zalp::core
