/*
 * Registers the factory with which the core creates the main window. When called, the factory
 * gathers connections, data sets, user values and settings from the data module and the INI file
 * into an AmbientePrincipal. It then gives the layout store its database, builds the window and
 * runs FormCreate. The environment holds plain pointers into the data module, which must therefore
 * outlive the window.
 */
#include "shell/Instalacao.h"

#include "core/Aplicacao.h"
#include "core/Config.h"
#include "core/Dm.h"
#include "core/Inicio.h"
#include "core/Regras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/IniFile.h"
#include "security/BancoConexao.h"
#include "security/Permissao.h"
#include "shell/FrmPrincipal.h"
#include "shell/LayoutStore.h"

#include <QApplication>
#include <QInputDialog>

namespace zalp::shell {

void InstalaJanelaPrincipal() {
    core::setMainWindowFactory([](core::TDM& dm) -> std::unique_ptr<QWidget> {
        AmbientePrincipal a;
        // Shared ownership, because the environment takes only the raw pointer; the destroyed
        // handler below holds the object for as long as the window exists.
        auto base = std::make_shared<security::BancoConexao>(dm.Conexao);
        a.base = base.get();
        a.conexao = dm.Conexao;
        a.qrCliente = &dm.QrCliente();
        a.cdsLogo = &dm.cdsLogo();
        const int ano = core::ExercicioCorrente();
        std::shared_ptr<security::BancoConexao> anterior;
        // For year 2012 this tries to open "2011". With no valid year, or if opening fails,
        // baseAnterior is left unset and the window is built all the same.
        if (ano > 0 && dm.AbreConexaoAnoAnterior(QString::number(ano - 1), {}, false)) {
            anterior = std::make_shared<security::BancoConexao>(dm.ConexaoAnt);
            a.baseAnterior = anterior.get();
        }
        a.login = dm.getZALP_Login();
        a.codigo = dm.getZALP_Codigo();
        a.usuario = dm.getZALP_Usuario().isEmpty() ? dm.getZALP_Login() : dm.getZALP_Usuario();
        a.pkSenha = dm.getZalp_Pk_Senha();
        const TIniFile ini = core::ZalpIni();
        // Applies only when both login and code are empty, so a user passed on by the data module
        // is not replaced. " s " also counts as "S".
        if (a.login.isEmpty() && a.codigo.isEmpty() &&
            ini.ReadString(QStringLiteral("ZALP"), QStringLiteral("Demo")).trimmed().toUpper() ==
                QLatin1String("S")) {
            // A demo profile started without the launcher signs in its restricted demo user.
            a.login = ini.ReadString(QStringLiteral("DEMO"), QStringLiteral("Usuario"),
                                     QStringLiteral("ANA"));
            a.usuario = a.login;
            a.codigo = ini.ReadString(QStringLiteral("DEMO"), QStringLiteral("Codigo"),
                                      QStringLiteral("2"));
            a.pkSenha = ini.ReadString(QStringLiteral("DEMO"), QStringLiteral("PkSenha"),
                                       QStringLiteral("2"));
        }
        a.design = dm.Design();
        a.modoDesenvolvedor = security::LeModoDesenvolvedor();
        a.db = dm.Cadcli().DB();
        a.anoIni = ano;
        a.versao = QApplication::applicationVersion().isEmpty()
                       ? core::VersaoPrograma()
                       : QApplication::applicationVersion();
        a.pastaPrograma = core::PastaPrograma();
        a.pergunta = [](const QString& titulo, const QString& texto) -> std::optional<QString> {
            bool ok = false;
            const QString r =
                QInputDialog::getText(nullptr, titulo, texto, QLineEdit::Normal, {}, &ok);
            if (!ok)
                return std::nullopt;
            return r;
        };
        // Must come before FormCreate, so that the layout store already has its database if
        // start-up code asks for layouts.
        TdmRelatorios::instance().DefineBanco(base.get(), a.db);
        // Qt emits destroyed from the QObject destructor, after the window's own destructor has
        // run, so both readers are still valid while the window shuts down.
        auto w = std::make_unique<TFrmPrincipalQtv8>(a);
        // The window keeps its two readers for its lifetime.
        QObject::connect(w.get(), &QObject::destroyed,
                         [base, anterior] { TdmRelatorios::instance().DefineBanco(nullptr, -1); });
        // An exception in FormCreate is handed to AppException and goes no further if that
        // returns; the window is then still maximised and returned.
        try {
            w->FormCreate();
        } catch (const std::exception& e) {
            core::TfrmAppException::AppException(e);
        }
        w->setWindowState(Qt::WindowMaximized);
        return w;
    });
}

} // namespace zalp::shell
