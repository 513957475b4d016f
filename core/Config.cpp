/*
 * Finds and reads the INI files and builds the installation's folder texts from them. A lookup
 * picks the folder through CaminhoArquivoConfiguracao, opens a new TIniFile there and takes the
 * value, so no setting read is cached. MontaDiretorioSistema copies the needed keys into one
 * Valores and hands it to the small folder helpers, which only join text; RetornaDiretorioSistema
 * adds the creation of folders. The profile and program folders are kept between calls and must be
 * set before the first lookup that should obey them.
 */
#include "core/Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace zalp::core {
namespace {

QString& perfil() {
    static QString p;
    return p;
}
QString& programa() {
    static QString p;
    return p;
}

// An empty folder stays empty: a separator alone would turn a relative name into one at the root.
QString comBarra(QString pasta) {
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QDir::separator();
    return pasta;
}

// A stored Windows path uses "\"; everything else is a path of this machine.
QString separadorDe(const QString& pasta, const QString& padrao) {
    if (pasta.contains(QLatin1Char('\\')))
        return QStringLiteral("\\");
    if (pasta.startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    return padrao;
}

// The keys behind the folder rules, read together so that the helpers need no access to the file.
struct Valores {
    QString ano, servidor, base, dirServidor, so, morvex;
};

Valores le(const TIniFile& ini) {
    Valores v;
    v.ano = ini.ReadString("ZALP", "Ano");
    v.servidor = ini.ReadString("ZALP", "Servidor");
    v.base = ini.ReadString("ZALP", "Caminho_Base_Dados");
    v.dirServidor = ini.ReadString("ZALP", "Diretorio_Servidor");
    v.so = ini.ReadString("ZALP", "SO_Servidor", "WINDOWS");
    v.morvex = ini.ReadString("ZALP", "Diretorio_Morvex");
    return v;
}

// Only the first four characters count as the year: 2024 moved by -2 gives 2022. With a shift of
// 0, or when those characters are no number, the text comes back whole.
QString anoDeslocado(const QString& ano, int anos) {
    bool ok = false;
    int n = ano.left(4).toInt(&ok);
    if (!ok || anos == 0)
        return ano;
    return QString::number(n + anos);
}

// The year's database folder as the server sees it (equal to the local folder without a
// server): Caminho_Base_Dados + "ARQ" + year + separator.
QString pastaServidor(const Valores& v, const QString& ano) {
    QString sep = v.so == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    return v.base + "ARQ" + ano + sep;
}

// The year's data folder as this workstation reaches it.
QString pastaDados(const Valores& v, const QString& ano) {
    if (v.servidor.isEmpty())
        return pastaServidor(v, ano);
    // The separator follows the form of dirServidor, not the server's system, since a workstation
    // may reach a Linux server through a Windows share.
    return v.dirServidor + "ARQ" + ano + separadorDe(v.dirServidor, QStringLiteral("\\"));
}

// With server SRV the result is SRV:C:\ZALP\ARQ2024\, the host:path form that CaminhoConexaoLocal
// passes through unchanged.
QString pastaConexao(const Valores& v, const QString& ano) {
    if (v.servidor.isEmpty())
        return pastaServidor(v, ano);
    return v.servidor + ":" + pastaServidor(v, ano);
}

// A configured Diretorio_Morvex replaces the derived folder for both uses and gets a separator if
// it lacks one; only the connection form takes the server prefix. Otherwise MORVEX is appended to
// the base, or to dirServidor for file access when there is a server.
QString pastaMorvex(const Valores& v, bool conexao) {
    if (!v.morvex.isEmpty()) {
        QString m = v.morvex;
        if (!m.endsWith('\\') && !m.endsWith('/'))
            m += separadorDe(m, v.so == QLatin1String("LINUX") ? "/" : "\\");
        return conexao && !v.servidor.isEmpty() ? v.servidor + ":" + m : m;
    }
    QString sepServ = v.so == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    if (v.servidor.isEmpty())
        return v.base + "MORVEX" + sepServ;
    if (conexao)
        return v.servidor + ":" + v.base + "MORVEX" + sepServ;
    return v.dirServidor + "MORVEX" + separadorDe(v.dirServidor, QStringLiteral("\\"));
}

// "BA", "BA2", "B3A", "DA4" ... -> years back; -1 when the text is not of that form.
int anosAtras(const QString& tipo, QChar letra) {
    static const QRegularExpression a(QStringLiteral("^([BD])A(\\d*)$"));
    static const QRegularExpression b(QStringLiteral("^([BD])(\\d+)A$"));
    // BA2 matches the first pattern and B3A the second; BA has no digits and counts as 1. BA0
    // gives 0, a valid answer meaning the current year, which is why no match is -1.
    for (const auto* re : {&a, &b}) {
        auto m = re->match(tipo);
        if (m.hasMatch() && m.captured(1) == letra) {
            QString n = m.captured(2);
            return n.isEmpty() ? 1 : n.toInt();
        }
    }
    return -1;
}

// Counts years ahead in the same way, but only with the number at the end: BP2 gives 2, B2P gives
// -1.
int anosAFrente(const QString& tipo, QChar letra) {
    static const QRegularExpression p(QStringLiteral("^([BD])P(\\d*)$"));
    auto m = p.match(tipo);
    if (!m.hasMatch() || m.captured(1) != letra)
        return -1;
    return m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
}

void criaPasta(const QString& pasta, bool silencioso) {
    if (pasta.isEmpty())
        return;
    QString local = CaminhoLocal(pasta);
    if (QFileInfo(local).isDir())
        return;
    if (!QDir().mkpath(local) && !silencioso)
        throw std::runtime_error(
            QString(QStringLiteral("Não é possível criar o diretório: ") + pasta).toStdString());
}

} // namespace

void DefinePastaPerfil(const QString& pasta) {
    perfil() = pasta;
}
QString PastaPerfil() {
    return perfil();
}
void DefinePastaPrograma(const QString& pasta) {
    programa() = pasta;
}
QString PastaPrograma() {
    if (!programa().isEmpty())
        return programa();
    // applicationDirPath needs an application object; before one exists the current folder stands
    // in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

QString CaminhoArquivoConfiguracao(const QString& arquivo, bool forcaCopia) {
    if (!perfil().isEmpty())
        return comBarra(perfil());
    const QString programaDir = comBarra(PastaPrograma());
    const QString appData = qEnvironmentVariable("APPDATA");
    const QString dominio = qEnvironmentVariable("USERDOMAIN");
    if (!appData.isEmpty() && !dominio.isEmpty()) {
        const QString usuario = comBarra(comBarra(appData) + "ZALP" + QDir::separator() + dominio);
        const QString noUsuario = usuario + arquivo;
        // The copy does not overwrite a user's own file. Whether it worked is seen in the
        // existence test that follows, and a failed copy leads on to the program's folder.
        if (forcaCopia && !QFileInfo::exists(noUsuario) &&
            QFileInfo::exists(programaDir + arquivo)) {
            QDir().mkpath(usuario);
            QFile::copy(programaDir + arquivo, noUsuario);
        }
        if (QFileInfo::exists(noUsuario))
            return usuario;
    }
    return programaDir;
}

QString ArquivoZalpIni() {
    return CaminhoArquivoConfiguracao("ZALP.INI") + "ZALP.INI";
}
TIniFile ZalpIni() {
    return TIniFile(ArquivoZalpIni());
}

QString ExercicioCorrenteTexto() {
    return ZalpIni().ReadString("ZALP", "Ano").left(4);
}
int ExercicioCorrente() {
    return ExercicioCorrenteTexto().toInt();
}

QString MontaDiretorioSistema(const TIniFile& ini, const QString& tipoInformado) {
    const QString tipo = tipoInformado.trimmed().toUpper();
    const Valores v = le(ini);
    if (tipo == "D")
        return pastaDados(v, v.ano);
    if (tipo == "B")
        return pastaConexao(v, v.ano);
    if (tipo == "BK")
        return pastaServidor(v, v.ano);
    if (tipo == "TD")
        return pastaMorvex(v, false);
    if (tipo == "TB")
        return pastaMorvex(v, true);
    if (tipo == "RTM") {
        QString raiz = v.servidor.isEmpty() ? v.base : v.dirServidor;
        return raiz + "RTM" + separadorDe(raiz, v.so == "LINUX" ? "/" : "\\");
    }
    // The test is >= 0 because 0 is a valid distance. With Ano 2024, DA2 gives n = 2, a shift of
    // -2 and so the 2022 folder.
    if (int n = anosAtras(tipo, 'D'); n >= 0)
        return pastaDados(v, anoDeslocado(v.ano, -n));
    if (int n = anosAtras(tipo, 'B'); n >= 0)
        return pastaConexao(v, anoDeslocado(v.ano, -n));
    if (int n = anosAFrente(tipo, 'D'); n >= 0)
        return pastaDados(v, anoDeslocado(v.ano, n));
    if (int n = anosAFrente(tipo, 'B'); n >= 0)
        return pastaConexao(v, anoDeslocado(v.ano, n));
    throw std::invalid_argument("tipo de diretório desconhecido: " + tipo.toStdString());
}

QString RetornaDiretorioSistema(const QString& tipoInformado) {
    const TIniFile ini = ZalpIni();
    const QString tipo = tipoInformado.trimmed().toUpper();
    const QString pasta = MontaDiretorioSistema(ini, tipo);
    const bool servidor = !ini.ReadString("ZALP", "Servidor").isEmpty();
    const bool conexao = tipo.startsWith('B') || tipo == "TB";
    // Only folders this workstation reaches are created; with a server the connection and
    // server-side folders lie on the server.
    if (!(conexao && servidor) && !(tipo == "BK" && servidor))
        criaPasta(pasta, tipo == "D");
    return pasta;
}

QString CaminhoLocal(const QString& caminho) {
#ifdef Q_OS_WIN
    return caminho;
#else
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return c;
#endif
}

QString DiretorioTempEntidade(const QString& cidade, const QString& exercicio, int db) {
    const QString sep = QDir::separator();
    QString pasta = CaminhoArquivoConfiguracao("ZALP.INI") + "TEMP" + sep + cidade.trimmed() + sep +
                    exercicio + sep + "DB" + QString::number(db) + sep;
    // The configuration folder may come in Windows form, so the folder is created through the
    // local path while the caller gets the text as built.
    QDir().mkpath(CaminhoLocal(pasta));
    return pasta;
}

bool Destaquenaimpresso1() {
    // durared.ini is looked up by its own name, so it may come from another folder than ZALP.INI.
    TIniFile ini(CaminhoArquivoConfiguracao("durared.ini") + "durared.ini");
    return ini.ReadString("IMPRESSAO", "DESTAQUE").trimmed().toUpper() == "TRUE";
}

QString UsuarioBanco() {
    QString u = ZalpIni().ReadString("ZALP", "Usuario_BD");
    if (u.isEmpty())
        u = qEnvironmentVariable("ZALP_DB_USER");
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
}

QString SenhaBanco() {
    QString s = ZalpIni().ReadString("ZALP", "Senha_BD");
    if (s.isEmpty())
        s = qEnvironmentVariable("ZALP_DB_PASSWORD");
    return s.isEmpty() ? QStringLiteral("masterkey") : s;
}

QString BibliotecaCliente() {
    QString d = ZalpIni().ReadString("ZALP", "DLL");
    return d.isEmpty() ? QStringLiteral("FBCLIENT.DLL") : d;
}

} // namespace zalp::core
