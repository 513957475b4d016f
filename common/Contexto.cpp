#include "common/Contexto.h"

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
        std::lock_guard lock(trava());
        p = provedor();
    }
    if (!p)
        return {};
    ContextoCliente c = p();
    c.estado = c.estado.trimmed().toUpper();
    return c;
}

} // namespace zalp
