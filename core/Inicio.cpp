/*
 * Turns the launcher's command line into a plain struct and keeps two things other subsystems fill
 * at run time: the start-up steps by name and the main window factory. Both sit in function-local
 * statics, so they exist from the first call, whichever source file registers first. A step must
 * be registered before its name is run, since a later registration does not run it.
 */
#include "core/Inicio.h"

#include "core/Dm.h"

#include <QLabel>
#include <QMainWindow>
#include <map>

namespace zalp::core {
namespace {

std::map<QString, EtapaInicio>& etapas() {
    static std::map<QString, EtapaInicio> m;
    return m;
}

FabricaJanelaPrincipal& fabrica() {
    static FabricaJanelaPrincipal f;
    return f;
}

// Leaves *out untouched when the prefix differs, which lets LeArgumentos chain the calls with ||.
// "/DB=3" against "db" yields "3".
bool valor(const QString& arg, const char* nome, QString* out) {
    const QString prefixo = QLatin1Char('/') + QLatin1String(nome) + QLatin1Char('=');
    if (!arg.startsWith(prefixo, Qt::CaseInsensitive))
        return false;
    *out = arg.mid(prefixo.size());
    return true;
}

} // namespace

ArgumentosLancador LeArgumentos(const QStringList& argumentos) {
    ArgumentosLancador a;
    bool primeiro = true;
    for (const QString& arg : argumentos) {
        QString v;
        // The body is empty because the matching call has already stored the value; a repeated
        // item overwrites the earlier one.
        if (valor(arg, "perfil", &a.perfil) || valor(arg, "usuario", &a.login) ||
            valor(arg, "nome", &a.nome) || valor(arg, "codigo", &a.codigo) ||
            valor(arg, "pksenha", &a.pkSenha) || valor(arg, "cpf", &a.cpf) ||
            valor(arg, "empresa", &a.empresa)) {
        } else if (valor(arg, "db", &v)) {
            bool ok = false;
            int n = v.trimmed().toInt(&ok);
            // Text that is not a whole number leaves db at -1 and dbInformado false, as if the
            // item were absent.
            if (ok) {
                a.db = n;
                a.dbInformado = true;
            }
        } else if (arg.compare(QLatin1String("design"), Qt::CaseInsensitive) == 0) {
            a.design = true;
        } else if (primeiro && !arg.startsWith(QLatin1Char('/')) && a.login.isEmpty()) {
            a.login = arg;
        }
        // Cleared after the first argument of whatever kind, so in "/db=2 abc" the word abc is not
        // taken as login.
        primeiro = false;
    }
    return a;
}

void RegistraEtapaInicio(const QString& nome, EtapaInicio etapa) {
    etapas()[nome.toUpper()] = std::move(etapa);
}

bool ExecutaEtapaInicio(const QString& nome, TDM& dm) {
    auto it = etapas().find(nome.toUpper());
    // An empty function counts as unregistered; calling it would throw std::bad_function_call.
    if (it == etapas().end() || !it->second)
        return false;
    it->second(dm);
    return true;
}

QStringList EtapasInicio() {
    QStringList l;
    // Map order, so the names come upper-cased and sorted, not in running order.
    for (const auto& [k, v] : etapas())
        l.append(k);
    return l;
}

void setMainWindowFactory(FabricaJanelaPrincipal f) {
    fabrica() = std::move(f);
}

std::unique_ptr<QWidget> CriaJanelaPrincipal(TDM& dm) {
    if (fabrica())
        return fabrica()(dm);
    auto w = std::make_unique<QMainWindow>();
    w->setObjectName(QStringLiteral("FrmPrincipalQtv8"));
    w->setWindowTitle(dm.TituloPrograma());
    auto* l = new QLabel(
        dm.Cadcli().CLNT1() + QStringLiteral("\nExercício de ") + dm.Cadcli().Exercicio(), w.get());
    l->setAlignment(Qt::AlignCenter);
    w->setCentralWidget(l);
    w->resize(900, 600);
    return w;
}

} // namespace zalp::core
