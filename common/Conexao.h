#pragma once
// The main connection (TDM.Conexao) as the shared routines reach it. The application core
// registers it at start-up; routines that take a connection argument do not need it.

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
