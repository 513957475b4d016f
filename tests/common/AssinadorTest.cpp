/*
 * Tests the bridge to an external signing program: how parameters are handed over, how its reply
 * is read, and how failures are explained to the user. A small shell script takes the program's
 * place and records what it received, so the tests can look at both its standard input and its
 * command line. Settings live in the TVelsaConfigSingleton shared by the whole process, which the
 * fixture resets around each test. Further tests cover the sample PDF, loading the stamp settings
 * from a data set, and opening an address in the system browser.
 */
#include "common/Assinador.h"
#include "platform/data/DataSet.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

class Assinador : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The configuration outlives each test, so it is reset both here and in TearDown;
        // otherwise a command or flag set by one test would leak into the next.
        TVelsaConfigSingleton::GetInstance().Reinicia();
        // Keeps the files the code writes inside the test's own folder; the diagnostic copy is
        // looked for there.
        TVelsaConfigSingleton::GetInstance().FPastaTemporaria = dir.filePath("cache");
    }
    void TearDown() override { TVelsaConfigSingleton::GetInstance().Reinicia(); }
    // A stand-in for the tool: stores its standard input and its arguments, answers `reply`.
    QString ferramenta(const QString& resposta) {
        const QString caminho = dir.filePath("velsa-falso.sh");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script saves standard input to the first path and its arguments to the second, then
        // prints the reply. The reply is used as a printf format inside single quotes, so "\\n" in
        // a test becomes a real line break, and a reply must not hold a quote or a percent sign.
        // The three-argument arg() replaces all markers in one pass, so a "%1" inside a path is
        // not expanded again.
        f.write(QStringLiteral("#!/bin/sh\ncat > '%1'\necho \"$@\" > '%2'\nprintf '%3'\n")
                    .arg(dir.filePath("entrada.json"), dir.filePath("args.txt"), resposta)
                    .toUtf8());
        // Closed before it is run: the text must be flushed, and Linux refuses to execute a file
        // still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return caminho;
    }
    // The trailing X's are replaced by a unique suffix, and the folder is removed with the
    // fixture. ZALP_TEST_TMP moves it away from the system's temporary folder.
    QTemporaryDir dir{qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()) + "/velsaXXXXXX"};
};

} // namespace

TEST_F(Assinador, ParametrosPelaEntradaPadraoNuncaNaLinhaDeComando) {
    auto& cfg = TVelsaConfigSingleton::GetInstance();
    // Lower case, extra words and surrounding blanks must all still be reduced to a plain "OK".
    cfg.FComando = ferramenta("  ok, assinado  \\n");
    cfg.FMotivo = "Aprovação";
    QJsonObject p{{"Tipo", "ASSINAR"}, {"SenhaCertificado", "s3gr3d0"}, {"Paginas", "TODAS"}};
    QString resposta;
    // The object is completed in place: it goes in with 3 entries and comes out with 16.
    ASSERT_TRUE(GravaParametrosAssinador(p, resposta));
    EXPECT_EQ(resposta, "OK");
    // The settings the object lacked were added; its own values kept.
    EXPECT_EQ(p.value("Paginas").toString(), "TODAS");
    EXPECT_EQ(p.value("Motivo").toString(), "Aprovação");
    EXPECT_EQ(p.value("Orientacao").toString(), "VERTICAL");
    EXPECT_EQ(p.size(), 16);
    QFile entrada(dir.filePath("entrada.json"));
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
    // The script received the completed object, not the three entries the caller started with.
    EXPECT_EQ(QJsonDocument::fromJson(entrada.readAll()).object(), p);
    QFile args(dir.filePath("args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // Command lines can be read by other processes on the machine, so the password may travel only
    // through standard input.
    EXPECT_FALSE(args.readAll().contains("s3gr3d0"));
}

TEST_F(Assinador, RespostaDiferenteDeOKVemAparada) {
    auto& cfg = TVelsaConfigSingleton::GetInstance();
    cfg.FComando = ferramenta("  ERRO: certificado vencido \\n");
    QJsonObject p{{"Tipo", "TESTE"}};
    QString resposta;
    // True means the program ran and answered; whether it succeeded has to be read from the reply.
    ASSERT_TRUE(GravaParametrosAssinador(p, resposta));
    EXPECT_EQ(resposta, "ERRO: certificado vencido");
}

TEST_F(Assinador, DiagnosticoDeixaASenhaDeFora) {
    auto& cfg = TVelsaConfigSingleton::GetInstance();
    cfg.FComando = ferramenta("OK");
    // Turns on a copy of the parameters on disk, which must keep the ordinary entries but leave
    // out the password.
    cfg.FDiagnostico = true;
    QJsonObject p{{"Tipo", "ASSINAR"}, {"SenhaCertificado", "s3gr3d0"}};
    QString resposta;
    ASSERT_TRUE(GravaParametrosAssinador(p, resposta));
    QFile copia(dir.filePath("cache/velsa_parametros.json"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QByteArray texto = copia.readAll();
    EXPECT_TRUE(texto.contains("ASSINAR"));
    EXPECT_FALSE(texto.contains("s3gr3d0"));
}

TEST_F(Assinador, NaoInstaladoDaMensagemClara) {
    auto& cfg = TVelsaConfigSingleton::GetInstance();
    // Both the installation folder and the command point to places that do not exist, so the call
    // returns false and puts the explanation where the reply would go.
    cfg.FPastaInstalacao = dir.filePath("vazia");
    cfg.FComando = dir.filePath("nao-existe/Velsa.exe");
    QJsonObject p{{"Tipo", "TESTE"}};
    QString resposta;
    EXPECT_FALSE(GravaParametrosAssinador(p, resposta));
    EXPECT_TRUE(resposta.contains("não está instalado")) << resposta.toStdString();
}

TEST_F(Assinador, InterpretaFalha) {
    QString html;
    // Two forms of a missing library are recognised, the .NET assembly error and the Linux loader
    // error, and in both the explanation names the missing file.
    EXPECT_TRUE(InterpretaFalhaAssinador(
        "System.IO.FileNotFoundException: Could not load file or assembly "
        "'BouncyCastle.Crypto, Version=1.8.9.0' or one of its dependencies.",
        html));
    EXPECT_TRUE(html.contains("BouncyCastle.Crypto"));
    EXPECT_TRUE(html.contains("instalador"));
    EXPECT_TRUE(InterpretaFalhaAssinador("error while loading shared libraries: libpdfium.so: "
                                         "cannot open shared object file",
                                         html));
    EXPECT_TRUE(html.contains("libpdfium.so"));
    // An ordinary signing error is not a missing library. The text left in html by the previous
    // call must be cleared as well.
    EXPECT_FALSE(InterpretaFalhaAssinador("ERRO: senha do certificado incorreta", html));
    EXPECT_TRUE(html.isEmpty());
}

TEST_F(Assinador, PDFDeTeste) {
    const QString arq = dir.filePath("teste.pdf");
    ASSERT_TRUE(GeraPDFTesteAssinatura(arq, "Teste de assinatura"));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4"));
    // The character after "/Page" is part of the search so that the "/Type /Pages" tree node is
    // not counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              3)
        << pdf.left(2000).toStdString();
}

TEST_F(Assinador, ConfiguracaoDoCarimboPeloDataSet) {
    TDataSet ds; // an in-memory table of the entity's signing columns
    // Only four columns exist, so the orientation and crest size checked below have to come from
    // the defaults.
    for (const char* c : {"VELSA_PAGINAS", "VELSA_MOTIVO", "VELSA_POSICAO", "VELSA_MOSTRA_CNPJ"})
        ds.FieldDefs().push_back({c, ftString, 100});
    ds.Open();
    ds.Append();
    ds.FieldByName("VELSA_PAGINAS").setValue("todas");
    ds.FieldByName("VELSA_MOTIVO").setValue("Aprovação da LOA");
    ds.FieldByName("VELSA_POSICAO").setValue("   ");
    ds.FieldByName("VELSA_MOSTRA_CNPJ").setValue("n");
    ds.Post();
    auto& cfg = TVelsaConfigSingleton::GetInstance();
    // Set to something other than the default first, to show that loading replaces an old value
    // even when the column is missing.
    cfg.FOrientacao = "HORIZONTAL";
    cfg.CarregarDeDataSet(ds);
    // Code-like settings are turned to upper case ("todas" to "TODAS", "n" to "N"), while free
    // text keeps its case.
    EXPECT_EQ(cfg.FPaginas, "TODAS");
    EXPECT_EQ(cfg.FMotivo, "Aprovação da LOA"); // kept as typed
    EXPECT_EQ(cfg.FPosicao, "RODAPE");          // blank: the default
    EXPECT_EQ(cfg.FMostraCNPJ, "N");
    EXPECT_EQ(cfg.FOrientacao, "VERTICAL"); // missing column: the default
    EXPECT_EQ(cfg.FBrasaoTamanho, "36");
}

namespace {
// setUrlHandler calls the slot by its name, so the class needs Q_OBJECT and the moc file included
// at the end.
class Receptor : public QObject {
    Q_OBJECT
public:
    QList<QUrl> recebidos;
public slots:
    void abre(const QUrl& u) { recebidos << u; }
};
} // namespace

TEST_F(Assinador, NavegadorDoSistema) {
    Receptor r;
    QDesktopServices::setUrlHandler("zalpteste", &r, "abre");
    EXPECT_TRUE(NavigateBrowserAndWait(QUrl("zalpteste://portal/pagina")));
    // Unregistered before the assertion that may leave the test early, so no handler is left
    // pointing at a destroyed receiver.
    QDesktopServices::unsetUrlHandler("zalpteste");
    ASSERT_EQ(r.recebidos.size(), 1);
    EXPECT_EQ(r.recebidos.first().host(), "portal");
    // An empty address is refused instead of being passed to the desktop.
    EXPECT_FALSE(NavigateBrowserAndWait(QUrl()));
}

#include "AssinadorTest.moc"
