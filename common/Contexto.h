#pragma once
// What the shared routines need to know about the signed-in client: exercise, state, entity
// database number and user. By default they are read from the main data module (core::DM)
// when it exists; a provider set here (tests, tools) takes precedence. Without either the
// routines see an empty client (exercise 0, no state).

#include <QString>
#include <functional>

namespace zalp {

struct ContextoCliente {
    int exercicio = 0;   // fiscal year of the open database
    QString estado;      // state abbreviation, trimmed and upper-case ("SP")
    int db = -1;         // entity database number (-1: single entity)
    QString usuario;     // signed-in user's name, for movement lines
    QString pastaDados;  // the user's data folder (ends in a separator), may be empty
    bool existe = false; // false while no client record is loaded
};

using ProvedorContextoCliente = std::function<ContextoCliente()>;

// Filled by the application core (TCadCli). An empty function clears it.
void DefineProvedorContextoCliente(ProvedorContextoCliente provedor);
// The current client, read anew at every call.
ContextoCliente ClienteAtual();

} // namespace zalp
