#pragma once
// The family's fixed connection settings and the connection tests.

#include <QString>

namespace zalp {
class TFDConnection;
}

namespace zalp::core {

// Firebird, the family account and password (settings, see Config.h), client character
// set UTF8 over the WIN1252 databases, dialect 3, read-committed (the data layer's own).
void ConfiguraConexao(TFDConnection& c);
// Points the connection at a database path as the folder rules give it; a local path
// stored in Windows form is turned into a path of this machine.
void ApontaConexao(TFDConnection& c, const QString& caminho);
QString CaminhoConexaoLocal(const QString& caminho);

// True when the database at that path opens with the fixed settings (closed again at once).
bool TestaConexaoBase(const QString& caminho);
// The same for a file in the folder of a kind; a kind beginning with "D" is read with "B".
bool TestaConexaoBaseTipo(const QString& arquivo, const QString& tipo);

} // namespace zalp::core
