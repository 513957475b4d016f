#pragma once
// Portuguese advice for database errors, chosen by the Firebird status code (the primary
// code or one of the secondary codes the client library reports), then by the SQL code, and
// only for a bare message text by the server's fixed message wording.

#include <QString>
#include <exception>
#include <vector>

namespace zalp::core {

enum class TipoErroBanco {
    Desconhecido,
    ConflitoTransacao,     // deadlock, update conflict, lock conflict on a no-wait transaction
    RegistrosDependentes,  // a delete or key change with rows that refer to the row
    ReferenciaInexistente, // a reference to a row that does not exist
    ChaveDuplicada,
    ValorObrigatorio, // NOT NULL column left empty
    RestricaoViolada, // CHECK constraint
    ColunaInexistente,
    TabelaInexistente,
    ValorGrandeDemais, // string truncation, numeric overflow
    BancoBloqueado,    // shutdown, single-user maintenance
    ArquivoInacessivel,
    ServidorInacessivel,
    LoginInvalido,
    ExcecaoBanco,      // an exception raised by a trigger or procedure
    BibliotecaCliente, // the Firebird client library is missing
};

struct ConselhoBanco {
    TipoErroBanco tipo = TipoErroBanco::Desconhecido;
    QString titulo;
    QString texto;
};

// gdsCodes: the status codes reported with the error (0 entries are ignored).
TipoErroBanco ClassificaErroBanco(const std::vector<long long>& gdsCodes, int sqlCode,
                                  const QString& mensagem);
ConselhoBanco ConselhoErroBanco(TipoErroBanco tipo, const QString& mensagem);

// Shows the advice for a database error and answers true (the callers' error events rely on
// that answer). The exception form reads the codes of a DbError and the text of any other.
bool TrataErroBanco(const QString& mensagem);
bool TrataErroBanco(const std::exception& erro);
// True for an error the database layer raised.
bool EhErroBanco(const std::exception& erro);
// The advice an exception would get, without showing it.
ConselhoBanco ConselhoPara(const std::exception& erro);

} // namespace zalp::core
