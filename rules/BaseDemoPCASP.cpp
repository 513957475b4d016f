/*
 * Locates the demo account-plan database and builds it from a script embedded in the program's
 * resources, unless the file already exists.
 */
#include "rules/BaseDemoPCASP.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zalp::rules {

QString ArquivoBasePCASPDemo(const QString& pasta) {
    return QDir(QDir(pasta).absoluteFilePath(QStringLiteral("MORVEX")))
        .filePath(QStringLiteral("TCE_PCASP.FDB"));
}

bool CriaBasePCASPDemo(const QString& pasta) {
    const QString arquivo = ArquivoBasePCASPDemo(pasta);
    if (QFileInfo::exists(arquivo))
        return false;
    QFile script(QStringLiteral(":/rules/demo_tce_pcasp.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Script da base do plano de contas não encontrado."));
    // The script is read before the database is created, so a missing resource leaves no empty
    // file behind.
    const QString texto = QString::fromUtf8(script.readAll());
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    schema::createEmptyDatabase(arquivo);
    try {
        TFDConnection conexao;
        conexao.setDatabase(arquivo);
        conexao.Open();
        schema::runScript(conexao, texto, QStringLiteral("demo_tce_pcasp.sql"));
        conexao.Close();
    } catch (...) {
        // conexao went out of scope before this handler runs. A file left here would make the next
        // call return false.
        QFile::remove(arquivo);
        throw;
    }
    return true;
}

} // namespace zalp::rules
