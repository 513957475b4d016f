/*
 * Takes the program from the command line to the event loop. ExecutaPrograma settles the profile
 * first, because the database creation reads its settings, then installs the hooks, builds the
 * data module, checks the schema version and only then shows a window. It returns 1 when start-up
 * throws a standard exception and 2 when the schema check refuses the database.
 */
#include "core/Programa.h"

#include "core/Aplicacao.h"
#include "core/Avisos.h"
#include "core/Config.h"
#include "core/Dm.h"
#include "core/ErroBanco.h"
#include "core/Formularios.h"
#include "core/Inicio.h"
#include "core/Interceptores.h"
#include "core/Regras.h"
#include "platform/data/Connection.h"
#include "platform/data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace zalp::core {
namespace {
// Empty until DefinePreparaPerfilDemo fills it, which must happen before ExecutaPrograma reaches
// the profile.
PreparaPerfilDemoFn& preparaFn() {
    static PreparaPerfilDemoFn f;
    return f;
}
} // namespace

void DefinePreparaPerfilDemo(PreparaPerfilDemoFn fn) {
    preparaFn() = std::move(fn);
}

bool PerfilDemo(const QString& pasta) {
    const QString ini = QDir(pasta).filePath(QStringLiteral("ZALP.INI"));
    return QFileInfo::exists(ini) &&
           TIniFile(ini).ReadString("ZALP", "Demo").trimmed().toUpper() == QLatin1String("S");
}

bool CriaPerfilDemo(const QString& pasta, int ano) {
    const QString ini = QDir(pasta).filePath(QStringLiteral("ZALP.INI"));
    // An existing ZALP.INI is never rewritten, so edited settings survive later starts.
    if (QFileInfo::exists(ini))
        return false;
    QDir().mkpath(pasta);
    // Stored absolute and with a closing slash: "demo" started from /srv becomes "/srv/demo/".
    QString base = QDir(pasta).absolutePath();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    TIniFile f(ini);
    f.WriteString("ZALP", "Ano", QString::number(ano));
    // The blank server is what later lets CriaBancoSeAusente make the file locally.
    f.WriteString("ZALP", "Servidor", QString());
    f.WriteString("ZALP", "Caminho_Base_Dados", base);
    f.WriteString("ZALP", "Diretorio_Servidor", QString());
    f.WriteString("ZALP", "SO_Servidor", "LINUX");
    f.WriteString("ZALP", "DLL", "libfbclient.so.2");
    f.WriteString("ZALP", "MODO_DESENVOLVEDOR", "N");
    f.WriteString("ZALP", "Demo", "S");
    f.WriteString("LOGIN", "DB", "1");
    return true;
}

bool CriaBancoSeAusente() {
    const TIniFile ini = ZalpIni();
    if (!ini.ReadString("ZALP", "Servidor").trimmed().isEmpty())
        return false; // a server's databases are made on the server
    const QString pasta = CaminhoLocal(RetornaDiretorioSistema(QStringLiteral("D")));
    // The name is appended without a separator, so pasta has to end in one; for 2026 the file is
    // ZALP2026.FDB.
    const QString arquivo =
        pasta + QStringLiteral("ZALP") + ExercicioCorrenteTexto() + QStringLiteral(".FDB");
    if (QFileInfo::exists(arquivo))
        return false;
    QDir().mkpath(pasta);
    schema::CreateOptions o;
    o.demoData = ini.ReadString("ZALP", "Demo").trimmed().toUpper() == QLatin1String("S");
    o.user = UsuarioBanco();
    o.password = SenhaBanco();
    schema::createDatabase(arquivo, o);
    return true;
}

int ExecutaPrograma(int argc, char** argv) {
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZIDEDUZOD"));
    QApplication::setApplicationVersion(VersaoPrograma());
    // Drops the program's own path, which would otherwise use up the first position, the only one
    // where a plain login is accepted.
    const ArgumentosLancador args = LeArgumentos(app.arguments().mid(1));
    if (!args.perfil.isEmpty()) {
        DefinePastaPerfil(args.perfil);
        // The result is ignored because false only means the file already stood. The preparation
        // below therefore runs at every start of a demo profile, not just the first.
        CriaPerfilDemo(args.perfil);
        if (preparaFn() && PerfilDemo(args.perfil))
            preparaFn()(args.perfil);
    }
    // Set before the data module is created, so that data sets opened during its start-up already
    // pass through the hooks.
    InstalaInterceptores();
    InstalaComportamentoFormularios();

    TDM dm;
    try {
        // Inside the try so that a failed creation is shown and ends in code 1, like a failure of
        // the data module.
        CriaBancoSeAusente();
        dm.DefineUsuario(args);
        dm.DataModuleCreate();
    } catch (const std::exception& e) {
        TfrmAppException::AppException(e);
        return 1;
    }
    QString motivo;
    if (!dm.VerificaVersaoBanco(NroScriptMinimo, &motivo)) {
        MostraAviso(QStringLiteral("Atualização necessária"), motivo, TipoAviso::Erro);
        return 2;
    }
    DefineLoginAnalise(dm.getZALP_Login());

    // Declared after dm, so the window is destroyed first and can use the data module until its
    // end.
    std::unique_ptr<QWidget> janela = CriaJanelaPrincipal(dm);
    janela->show();
    if (qEnvironmentVariable("ZALP_QUIT_AFTER_START") == QLatin1String("1")) {
        // Handles the events pending from show() once, without entering the event loop.
        QApplication::processEvents();
        return 0;
    }
    return app.exec();
}

} // namespace zalp::core
