#pragma once
// The read interface of the permission checks and the main window over a connection of the
// data layer: each statement runs on a query created for the call and freed afterwards.

#include "security/Banco.h"

namespace zalp {
class TFDConnection;
}

namespace zalp::security {

class BancoConexao : public IBanco {
public:
    explicit BancoConexao(TFDConnection* conexao) : conexao_(conexao) {}
    QList<Linha> Abre(const QString& sql, const QVariantMap& parametros = {}) override;
    int Executa(const QString& sql, const QVariantMap& parametros = {}) override;
    TFDConnection* Conexao() const { return conexao_; }

private:
    TFDConnection* conexao_;
};

} // namespace zalp::security
