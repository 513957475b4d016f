/*
 * Sets up Firebird connections from the configured account and a database path, and tests a path
 * by opening it once. The tests run on a connection of their own and turn every exception into
 * false, so callers get no reason for a failure.
 */
#include "core/Conexoes.h"

#include "core/Config.h"
#include "platform/data/Connection.h"

#include <QRegularExpression>

namespace zalp::core {

void ConfiguraConexao(TFDConnection& c) {
    c.setParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    c.setParam(QStringLiteral("User_Name"), UsuarioBanco());
    c.setParam(QStringLiteral("Password"), SenhaBanco());
}

QString CaminhoConexaoLocal(const QString& caminho) {
    // "host:path" and "host/port:path" keep their form; a drive letter is no host.
    static const QRegularExpression servidor(QStringLiteral("^[^:/\\\\]{2,}(/\\d+)?:"));
    if (servidor.match(caminho).hasMatch())
        return caminho;
    return CaminhoLocal(caminho);
}

void ApontaConexao(TFDConnection& c, const QString& caminho) {
    c.setDatabase(CaminhoConexaoLocal(caminho));
}

bool TestaConexaoBase(const QString& caminho) {
    try {
        TFDConnection c;
        ConfiguraConexao(c);
        ApontaConexao(c, caminho);
        c.Open();
        const bool ok = c.Connected();
        c.Close();
        return ok;
    } catch (...) {
        return false;
    }
}

// A data-folder kind gives no connection path, so DA2 becomes BA2 and the path gets its server
// prefix when a server is set. TD does not start with D and is left as it is.
bool TestaConexaoBaseTipo(const QString& arquivo, const QString& tipo) {
    QString t = tipo.trimmed().toUpper();
    if (t.startsWith(QLatin1Char('D')))
        t[0] = QLatin1Char('B');
    try {
        return TestaConexaoBase(MontaDiretorioSistema(ZalpIni(), t) + arquivo);
    } catch (...) {
        return false;
    }
}

} // namespace zalp::core
