/*
 * Adds common behaviour to forms as they are shown and runs modal forms over a dark backdrop.
 * InstalaComportamentoFormularios hooks AoMostrarFormulario into each show, which uses the client
 * and login stored beforehand by the two Define functions. Backdrop slots are tracked separately
 * in ExibeFormComFundo.
 */
#include "core/Formularios.h"

#include "core/Config.h"
#include "platform/ui/Form.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <array>

namespace zalp::core {
namespace {

EnviaPaginaVistaFn& enviaFn() {
    static EnviaPaginaVistaFn f;
    return f;
}

QString& loginAtual() {
    static QString s;
    return s;
}

} // namespace

const QStringList& FormulariosSemAnalise() {
    static const QStringList l = {
        "TfrmAguardeVista",
        "TFrmAguarde",
        "TWait",
        "TfrmFundo",
        "TFrmFundo",
        "TFrmLogin",
        "TfrmLogin",
        "TFrmSelecionaEntidade",
        "TFrmPesquisaEmpresa",
        "TFLocalizaEmpGrupo",
        "TfrmPesquisa",
        "TFrmPrincipalContas",
        "TFrmPrincipalCompras",
        "TFrmPrincipalPatrimonio",
        "TFrmPrincipalFolha",
    };
    return l;
}

void DefineEnviaPaginaVista(EnviaPaginaVistaFn fn) {
    enviaFn() = std::move(fn);
}

// The client is tested first, so the settings are not read until one is installed.
bool AnaliseDeUsoLigada() {
    return enviaFn() && !ZalpIni().ReadString("analytics", "endpoint").trimmed().isEmpty();
}

void AoMostrarFormulario(TForm& form) {
    const QString classe = form.FormClassName();
    if (AnaliseDeUsoLigada() && !FormulariosSemAnalise().contains(classe, Qt::CaseInsensitive)) {
        const bool comLogin =
            ZalpIni().ReadString("analytics", "enviar_login").trimmed().toUpper() == "S";
        try {
            enviaFn()(classe, classe, comLogin ? loginAtual() : QString());
        } catch (...) {
            // Usage analytics never disturbs the form.
        }
    }
    // Tried in this order, and the loop stops at the first name found, so at most one edit per
    // form is limited.
    static const char* const nomes[] = {"EDITVINCCOD", "EDTVC", "EDVINCOD", "EDVINCODIGO",
                                        "EDTVINCODIGO"};
    for (const char* n : nomes) {
        if (auto* e = form.findChild<QLineEdit*>(QString::fromLatin1(n))) {
            e->setMaxLength(4);
            break;
        }
    }
}

void DefineLoginAnalise(const QString& login) {
    loginAtual() = login;
}

void InstalaComportamentoFormularios() {
    // A second call would add the hook again and send each page view twice.
    static bool instalado = false;
    if (instalado)
        return;
    instalado = true;
    FormHooks::addOnShow([](TForm& f) { AoMostrarFormulario(f); });
}

int ExibeFormComFundo(TForm& form) {
    // Slots are held while forms are nested. With the first two taken, livre becomes 2 and the
    // backdrop is named frmFundo3.
    static std::array<bool, 5> emUso{};
    int livre = -1;
    for (int i = 0; i < 5; ++i)
        if (!emUso[i]) {
            livre = i;
            break;
        }
    if (livre < 0)
        return 0;
    emUso[livre] = true;
    QWidget fundo;
    fundo.setObjectName(QStringLiteral("frmFundo%1").arg(livre + 1));
    fundo.setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    fundo.setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 160);"));
    if (QScreen* s = QGuiApplication::primaryScreen())
        fundo.setGeometry(s->geometry());
    fundo.show();
    int r = mrCancel;
    try {
        r = form.ShowModal();
    } catch (...) {
        // The slot must be freed on this path too, or each failure would use up one of the five
        // for good.
        emUso[livre] = false;
        throw;
    }
    emUso[livre] = false;
    // A form that ends without a result counts as cancelled.
    return r == mrNone ? int(mrCancel) : r;
}

} // namespace zalp::core
