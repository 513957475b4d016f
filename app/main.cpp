// Zideduzod: municipal budgeting. Started by the family launcher (or scripts/run.sh, which
// plays it for the demo profile).
#include "budget/FrmOrcDespesa.h"
#include "budget/FrmOrcReceita.h"
#include "budget/FrmReceitaPcasp.h"
#include "common/Criptografa.h"
#include "core/Programa.h"
#include "rules/BaseDemoPCASP.h"
#include "rules/EtapaFontes.h"
#include "rules/PCASPDataZALP.h"
#include "shell/Instalacao.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv) {
    // The demo profile gets its own scrambler key beside its ZALP.INI and a small chart base
    // in its MORVEX folder; a real installation brings the key file its stations share and
    // receives its chart base from the audit court's tables.
    zalp::core::DefinePreparaPerfilDemo([](const QString& pasta) {
        const QString chave = QDir(pasta).filePath(QStringLiteral("zalp.chave"));
        if (!QFileInfo::exists(chave) && !zalp::TEvCriptografa::CriaArquivoChave(chave))
            qWarning().noquote() << "Não foi possível criar o arquivo de chave" << chave;
        try {
            zalp::rules::CriaBasePCASPDemo(pasta);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Não foi possível criar a base do plano de contas:" << e.what();
        }
    });
    zalp::rules::RegistraInicioPCASP();
    zalp::rules::RegistraVerificacoesCadastro();
    zalp::budget::RegistraFormOrcDespesa();
    zalp::budget::RegistraFormOrcReceita();
    zalp::budget::RegistraFormReceitaPcasp();
    zalp::shell::InstalaJanelaPrincipal();
    return zalp::core::ExecutaPrograma(argc, argv);
}
