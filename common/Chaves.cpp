/*
 * Supplies the main database connection, generates record keys and codes, and runs SQL text given
 * by the caller. The short overloads of GeraPK and ProximoCodigo take their connection from
 * ConexaoPrincipal, which prefers a registered provider to the data module's connection. GeraPK
 * turns database errors into ERotinaErro, whereas ExecutaSQL shows a message and returns false.
 */
#include "common/Chaves.h"

#include "common/Conexao.h"
#include "common/Contexto.h"
#include "common/Erros.h"
#include "common/Mensagens.h"
#include "core/Dm.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QMutex>
#include <QRegularExpression>

namespace zalp {

namespace {
QMutex& trava() {
    static QMutex m;
    return m;
}
std::function<TFDConnection*()>& provedor() {
    static std::function<TFDConnection*()> p;
    return p;
}
} // namespace

void DefineConexaoPrincipal(std::function<TFDConnection*()> p) {
    QMutexLocker l(&trava());
    provedor() = std::move(p);
}

TFDConnection& ConexaoPrincipal() {
    std::function<TFDConnection*()> p;
    {
        QMutexLocker l(&trava());
        // The provider is copied under the lock and called outside it: the mutex is not recursive,
        // so a provider that came back here would block itself.
        p = provedor();
    }
    TFDConnection* c = p ? p() : (core::DM ? core::DM->Conexao : nullptr);
    if (!c)
        throw ERotinaErro(QStringLiteral("Conexão com o banco de dados não disponível."));
    return *c;
}

// Accepts 1 to 63 characters, the first a letter or an underscore.
bool IdentificadorValido(const QString& nome) {
    // Anchored to the whole text: "$" alone would also accept a name that ends in a newline.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_$]{0,62}")));
    return re.match(nome).hasMatch();
}

qint64 GeraPK(TFDConnection& conexao, const QString& nome) {
    try {
        const QVariant v = conexao.ExecSQLScalar(QStringLiteral("SELECT ID FROM GEN_PK(:NOME)"),
                                                 {{QStringLiteral("NOME"), nome}});
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        // This DbError is caught just below, so the caller sees the same exception type as for a
        // database failure.
        if (!ok)
            throw DbError(QStringLiteral("GEN_PK não retornou valor para ") + nome);
        return id;
    } catch (const DbError& e) {
        throw ERotinaErro(QStringLiteral("Erro ao retornar o Sequence!") + QuebraLinha() +
                          QStringLiteral("Erro: ") + e.message());
    }
}

qint64 GeraPK(const QString& nome) {
    return GeraPK(ConexaoPrincipal(), nome);
}

// Column and table names cannot be bound as parameters, so they are checked before they enter the
// text. With 41 as the highest code for this DB the result is 42; with no rows MAX is null and the
// first code is 0.
int ProximoCodigo(TFDConnection& conexao, const QString& coluna, const QString& tabela, int db) {
    if (!IdentificadorValido(coluna) || !IdentificadorValido(tabela))
        throw ERotinaErro(QStringLiteral("Nome de tabela ou coluna inválido: ") + tabela + u'.' +
                          coluna);
    const QVariant v = conexao.ExecSQLScalar(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE DB = :DB").arg(coluna, tabela),
        {{QStringLiteral("DB"), db}});
    if (v.isNull())
        return 0;
    return v.toInt() + 1;
}

int ProximoCodigo(const QString& coluna, const QString& tabela) {
    return ProximoCodigo(ConexaoPrincipal(), coluna, tabela, ClienteAtual().db);
}

// Text that begins with SELECT, in any letter case, leaves the query open for reading; other text
// is executed and the query closed.
bool ExecutaSQL(TFDQuery& query, const QString& sql, QString* erro) {
    const QString texto = sql.trimmed();
    try {
        query.Close();
        if (texto.left(6).compare(QStringLiteral("SELECT"), Qt::CaseInsensitive) == 0) {
            query.setSQL(texto);
            query.Open();
        } else {
            query.setSQL(texto);
            query.ExecSQL();
            query.Close();
        }
        return true;
    } catch (const std::exception& e) {
        const QString msg = dynamic_cast<const DbError*>(&e)
                                ? static_cast<const DbError&>(e).message()
                                : QString::fromUtf8(e.what());
        // A second failure while closing must not replace the first error, which is the one
        // reported.
        try {
            query.Close();
        } catch (...) {
        }
        if (erro)
            *erro = msg;
        ExibeMensagem(QStringLiteral("Erro: ") + QuebraLinha() + QuebraLinha() + msg, mtInformation,
                      mbOK);
        return false;
    }
}

} // namespace zalp
