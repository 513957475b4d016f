/*
 * Finds the external signing tool, runs it as a separate process and explains its failures; it
 * also writes a test PDF and opens addresses in the system browser. One process-wide settings
 * object holds the tool's location and the stamp options, which come from defaults or from a data
 * set. GravaParametrosAssinador merges those options into the caller's object, sends it as JSON
 * and waits for the reply. That text can then go to InterpretaFalhaAssinador, which turns a
 * missing-component error into HTML.
 */
#include "common/Assinador.h"

#include "platform/data/DataSet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zalp {

namespace {
QString pastaPrograma() {
    // applicationDirPath is empty while no QCoreApplication exists, hence the fallback to the
    // current folder.
    const QString p = QCoreApplication::applicationDirPath();
    return p.isEmpty() ? QDir::currentPath() : p;
}
} // namespace

TVelsaConfigSingleton::TVelsaConfigSingleton() {
    Reinicia();
}

TVelsaConfigSingleton& TVelsaConfigSingleton::GetInstance() {
    static TVelsaConfigSingleton instancia;
    return instancia;
}

// Also resets the command, the arguments and the time limit, which CarregarDeDataSet leaves alone,
// so call this before loading a data set and not after it.
void TVelsaConfigSingleton::Reinicia() {
    FPastaInstalacao = pastaPrograma();
    FPastaTemporaria = QDir(pastaPrograma()).filePath(QStringLiteral("cache"));
    FPaginas = QStringLiteral("PRIMEIRA");
    FFonteNome.clear();
    FFonteSize = QStringLiteral("5");
    FMotivo.clear();
    FLocal.clear();
    FPosicao = QStringLiteral("RODAPE");
    FBrasaoTamanho = QStringLiteral("36");
    FQRCodeTamanho = QStringLiteral("48");
    FMostraCNPJ = FMostraCertificadora = FMostraDataHora = FMostraProtocolo = FMostraUsuario =
        QStringLiteral("S");
    FOrientacao = QStringLiteral("VERTICAL");
    FComando.clear();
    FArgumentos.clear();
    FTempoLimiteMs = 120000;
    FDiagnostico = false;
}

// Reads the current record only. A closed or empty data set puts back the fourteen defaults;
// earlier values are not kept.
void TVelsaConfigSingleton::CarregarDeDataSet(TDataSet& ds) {
    // Trimming comes before the test for blank, so a column holding only spaces takes the default;
    // " rodape " with maiusculas gives "RODAPE".
    auto valor = [&ds](const char* coluna, const QString& padrao, bool maiusculas) {
        TField* f = ds.FindField(QString::fromLatin1(coluna));
        const QString v = (f && ds.Active() && !ds.IsEmpty()) ? f->AsString().trimmed() : QString();
        const QString r = v.isEmpty() ? padrao : v;
        return maiusculas ? r.toUpper() : r;
    };
    FPaginas = valor("VELSA_PAGINAS", QStringLiteral("PRIMEIRA"), true);
    FFonteNome = valor("VELSA_FONTENOME", QString(), false);
    FFonteSize = valor("VELSA_FONTESIZE", QStringLiteral("5"), false);
    FMotivo = valor("VELSA_MOTIVO", QString(), false);
    FLocal = valor("VELSA_LOCAL", QString(), false);
    FPosicao = valor("VELSA_POSICAO", QStringLiteral("RODAPE"), true);
    FBrasaoTamanho = valor("VELSA_BRASAO_TAM", QStringLiteral("36"), false);
    FQRCodeTamanho = valor("VELSA_QRCODE_TAM", QStringLiteral("48"), false);
    FMostraCNPJ = valor("VELSA_MOSTRA_CNPJ", QStringLiteral("S"), true);
    FMostraCertificadora = valor("VELSA_MOSTRA_CERTIF", QStringLiteral("S"), true);
    FMostraDataHora = valor("VELSA_MOSTRA_DTHORA", QStringLiteral("S"), true);
    FMostraProtocolo = valor("VELSA_MOSTRA_PROTOC", QStringLiteral("S"), true);
    FMostraUsuario = valor("VELSA_MOSTRA_USUARIO", QStringLiteral("S"), true);
    FOrientacao = valor("VELSA_ORIENTACAO", QStringLiteral("VERTICAL"), true);
}

QString TVelsaConfigSingleton::GetPastaTemporaria() {
    QDir().mkpath(FPastaTemporaria);
    return FPastaTemporaria;
}

QJsonObject TVelsaConfigSingleton::ParametrosCarimbo() const {
    return QJsonObject{{"Paginas", FPaginas},
                       {"FonteNome", FFonteNome},
                       {"FonteSize", FFonteSize},
                       {"Motivo", FMotivo},
                       {"Local", FLocal},
                       {"Posicao", FPosicao},
                       {"BrasaoTamanho", FBrasaoTamanho},
                       {"QRCodeTamanho", FQRCodeTamanho},
                       {"MostraCNPJ", FMostraCNPJ},
                       {"MostraCertificadora", FMostraCertificadora},
                       {"MostraDataHora", FMostraDataHora},
                       {"MostraProtocolo", FMostraProtocolo},
                       {"MostraUsuario", FMostraUsuario},
                       {"Orientacao", FOrientacao}};
}

// FComando wins over ZALP_ASSINADOR, and either one wins over the folder search. An absolute path
// must be executable and a bare name is looked up in the PATH; if that fails the result is empty,
// and the folders are not tried as a fallback.
QString TVelsaConfigSingleton::LocalizaExecutavel() const {
    QString comando = FComando;
    if (comando.isEmpty())
        comando = qEnvironmentVariable("ZALP_ASSINADOR");
    if (!comando.isEmpty()) {
        const QFileInfo fi(comando);
        if (fi.isAbsolute())
            return fi.isExecutable() ? fi.absoluteFilePath() : QString();
        return QStandardPaths::findExecutable(comando);
    }
    const QStringList nomes = {QStringLiteral("Velsa.exe"), QStringLiteral("Velsa"),
                               QStringLiteral("velsa")};
    QStringList pastas = {FPastaInstalacao, QStringLiteral("/opt/zalp/velsa"),
                          QStringLiteral("/usr/local/lib/zalp/velsa"), pastaPrograma()};
    // Folder order outranks name order: any of the three names in the first folder beats a match
    // in the second.
    for (const QString& pasta : pastas) {
        if (pasta.isEmpty())
            continue;
        for (const QString& nome : nomes) {
            const QFileInfo fi(QDir(pasta).filePath(nome));
            if (fi.isFile() && fi.isExecutable())
                return fi.absoluteFilePath();
        }
    }
    return {};
}

namespace {

// Matches part of the key in any letter case, so "SenhaPFX" is left out of the diagnostic copy.
bool ehSenha(const QString& chave) {
    const QString k = chave.toLower();
    return k.contains(u"senha") || k.contains(u"password") || k.contains(u"pin");
}

void gravaDiagnostico(TVelsaConfigSingleton& cfg, const QJsonObject& parametros) {
    QJsonObject copia;
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        if (!ehSenha(it.key()))
            copia.insert(it.key(), it.value());
    QFile f(QDir(cfg.GetPastaTemporaria()).filePath(QStringLiteral("velsa_parametros.json")));
    // Each run overwrites the same file, and a file that cannot be opened is passed over so that
    // signing goes on.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QJsonDocument(copia).toJson());
}

} // namespace

// Blocks the calling thread until the tool ends or a limit passes. True means that the tool ended,
// not that it signed: the caller has to compare resposta with "OK". The missing stamp settings
// stay in parametros afterwards.
bool GravaParametrosAssinador(QJsonObject& parametros, QString& resposta) {
    TVelsaConfigSingleton& cfg = TVelsaConfigSingleton::GetInstance();
    const QJsonObject carimbo = cfg.ParametrosCarimbo();
    // A key the caller already set is kept, so a single call can override the stamp settings.
    for (auto it = carimbo.begin(); it != carimbo.end(); ++it)
        if (!parametros.contains(it.key()))
            parametros.insert(it.key(), it.value());
    // Written before the tool is looked for, so the copy is attempted even when the tool is not
    // installed.
    if (cfg.FDiagnostico)
        gravaDiagnostico(cfg, parametros);

    const QString executavel = cfg.LocalizaExecutavel();
    if (executavel.isEmpty()) {
        resposta = QStringLiteral(
            "O utilitário de assinatura digital Velsa não está instalado neste computador. "
            "Instale-o ou informe o caminho do executável na configuração do assinador.");
        return false;
    }
    QProcess processo;
    processo.setProgram(executavel);
    processo.setArguments(cfg.FArgumentos);
    processo.setWorkingDirectory(QFileInfo(executavel).absolutePath());
    processo.start();
    if (!processo.waitForStarted(15000)) {
        resposta = QStringLiteral("Não foi possível executar o utilitário Velsa (%1): %2")
                       .arg(executavel, processo.errorString());
        return false;
    }
    processo.write(QJsonDocument(parametros).toJson(QJsonDocument::Compact));
    // Closing the channel sends end of file; a tool that reads its input to the end would
    // otherwise wait until the time limit.
    processo.closeWriteChannel();
    if (!processo.waitForFinished(cfg.FTempoLimiteMs)) {
        processo.kill();
        // Gives the killed process time to end before processo is destroyed.
        processo.waitForFinished(5000);
        resposta = QStringLiteral("O utilitário Velsa não respondeu no tempo esperado.");
        return false;
    }
    // Standard error is used only when standard output is blank. A reply such as "ok: 1 arquivo"
    // becomes "OK"; other text is passed on trimmed, even when empty.
    QString texto = QString::fromUtf8(processo.readAllStandardOutput()).trimmed();
    if (texto.isEmpty())
        texto = QString::fromUtf8(processo.readAllStandardError()).trimmed();
    resposta = texto.toUpper().startsWith(u"OK") ? QStringLiteral("OK") : texto;
    return true;
}

// The patterns cover the .NET assembly message, the DLL load message and the Linux loader message,
// and the first that matches wins. The group captures the component: "libx.so.2: cannot open
// shared object file" gives libx.so.2, and an assembly name is cut at the comma before its
// version.
bool InterpretaFalhaAssinador(const QString& resposta, QString& html) {
    static const QRegularExpression padroes[] = {
        QRegularExpression(QStringLiteral("(?:could not load file or assembly|não foi possível "
                                          "carregar o arquivo ou assembly)\\s*'([^',]+)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("unable to load (?:dll|shared library) '([^']+)'"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("([\\w.+-]+\\.(?:so[\\w.]*|dll)): cannot open shared "
                                          "object file"),
                           QRegularExpression::CaseInsensitiveOption),
    };
    for (const QRegularExpression& re : padroes) {
        const QRegularExpressionMatch m = re.match(resposta);
        if (!m.hasMatch())
            continue;
        const TVelsaConfigSingleton& cfg = TVelsaConfigSingleton::GetInstance();
        const QString exe = cfg.LocalizaExecutavel();
        const QString pasta = exe.isEmpty() ? cfg.FPastaInstalacao : QFileInfo(exe).absolutePath();
        const QString versao = QStringLiteral("não informada");
        // The component name comes from the tool's output and goes into HTML, so it is escaped.
        // The three values are replaced in one pass, so a %2 inside the name is not expanded.
        html = QStringLiteral("<p><b>O utilitário de assinatura Velsa está com a instalação "
                              "incompleta.</b></p>"
                              "<p>Componente ausente: <b>%1</b></p>"
                              "<p>Versão do Velsa: %2<br>Pasta: %3</p>"
                              "<p>Execute novamente o instalador do Velsa (VelsaSetup) neste "
                              "computador e repita a operação.</p>")
                   .arg(m.captured(1).toHtmlEscaped(), versao, pasta.toHtmlEscaped());
        return true;
    }
    html.clear();
    return false;
}

bool GeraPDFTesteAssinatura(const QString& caminho, const QString& titulo) {
    QPdfWriter pdf(caminho);
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Zideduzod"));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    const QString quando =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QFont f = p.font();
    f.setPointSize(14);
    p.setFont(f);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        // begin already opens the first page, so calling newPage for it too would leave a blank
        // sheet.
        if (pagina > 1)
            pdf.newPage();
        // At 300 dots per inch the 200-unit margin is two thirds of an inch, about 17 mm.
        const QRect area(200, 200, pdf.width() - 400, pdf.height() - 400);
        p.drawText(area, Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap,
                   titulo + QStringLiteral("\n\nDocumento de teste de assinatura digital\n") +
                       quando + QStringLiteral("\n\nPágina %1 de 3").arg(pagina));
    }
    // Ending the painter completes the file, so the size can be checked only after this.
    p.end();
    return QFileInfo(caminho).size() > 0;
}

// An empty or invalid address is refused before the system is asked; true says that the request
// was accepted, not that the page loaded.
bool NavigateBrowserAndWait(const QUrl& endereco) {
    if (!endereco.isValid() || endereco.isEmpty())
        return false;
    return QDesktopServices::openUrl(endereco);
}

} // namespace zalp
