#pragma once
// The main connection (TDM.Conexao) as the shared routines reach it: the main data module's,
// unless a provider is set here (tests). Routines that take a connection argument need neither.

#include <QString>
#include <functional>

namespace zalp {

class TFDConnection;

void DefineConexaoPrincipal(std::function<TFDConnection*()> provedor);
// The main connection; ERotinaErro when none is registered.
TFDConnection& ConexaoPrincipal();

// True for a plain SQL identifier (letters, digits, "_" and "$", not starting with a digit),
// the only form of table and column names the routines put into statements.
bool IdentificadorValido(const QString& nome);

} // namespace zalp
