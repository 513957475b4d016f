#pragma once
// Entry points of the users-and-audit subsystem that the main data module forwards to.
// That subsystem installs them at start-up; until then the audit calls do nothing.

#include <QString>
#include <functional>

namespace zalp {
class TDataSet;
}

namespace zalp::core {

// Log_Registro (user, table, applied row's delta, update kind: TUpdateKind).
using LogRegistroFn =
    std::function<void(const QString& usuario, const QString& tabela, TDataSet& delta, int kind)>;
// Log_Acao (user, text, action).
using LogAcaoFn = std::function<void(const QString& usuario, const QString& texto, int acao)>;
// Whether the signed-in user may print consolidated reports.
using PermissaoConsolidadoFn = std::function<bool()>;
// A datum (NOME, CIDADE ...) of the entity's signatory of a role (AUTORIDADE ...).
using RetornaCargoFn =
    std::function<QString(const QString& cargo, const QString& campo, const QString& empresa)>;

void DefineLogRegistro(LogRegistroFn fn);
void DefineLogAcao(LogAcaoFn fn);
void DefinePermissaoConsolidado(PermissaoConsolidadoFn fn);
void DefineRetornaCargo(RetornaCargoFn fn);

const LogRegistroFn& LogRegistro();
const LogAcaoFn& LogAcao();
const PermissaoConsolidadoFn& PermissaoConsolidado();
const RetornaCargoFn& RetornaCargo();

// The action code Orcamento_LogSql passes (acSQL of the audit log's actions).
constexpr int acSQL = 6;

} // namespace zalp::core
