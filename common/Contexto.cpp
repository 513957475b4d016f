/*
 * Works out the current client: a registered provider wins, then the data module, and without
 * either an empty client is returned. Nothing is cached. The provider is shared state behind one
 * mutex.
 */
#include "common/Contexto.h"

#include "core/CadCli.h"
#include "core/Config.h"
#include "core/Dm.h"

#include <mutex>

namespace zalp {

namespace {
std::mutex& trava() {
    static std::mutex m;
    return m;
}
ProvedorContextoCliente& provedor() {
    static ProvedorContextoCliente p;
    return p;
}
} // namespace

void DefineProvedorContextoCliente(ProvedorContextoCliente p) {
    std::lock_guard lock(trava());
    provedor() = std::move(p);
}

ContextoCliente ClienteAtual() {
    ProvedorContextoCliente p;
    {
        // Only the copy is made under the lock; the provider runs after it is released, so it may
        // call DefineProvedorContextoCliente without deadlocking.
        std::lock_guard lock(trava());
        p = provedor();
    }
    ContextoCliente c;
    if (p) {
        c = p();
    } else if (core::DM && core::DM->Conexao) {
        // The main data module's client, when the program has one.
        try {
            core::TCadCli& cli = core::DM->Cadcli();
            c.exercicio = cli.Exercicio().left(4).toInt();
            c.estado = cli.Estado();
            c.db = cli.DB();
            c.usuario = core::DM->getZALP_Usuario();
            c.pastaDados = core::RetornaDiretorioSistema(QStringLiteral("D"));
            c.existe = true;
        } catch (const std::exception&) {
            // Drops half-filled fields, keeping existe false.
            return {};
        }
    } else {
        return {};
    }
    c.estado = c.estado.trimmed().toUpper();
    return c;
}

} // namespace zalp
