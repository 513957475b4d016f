/*
 * Checks the inconsistency report byte by byte. A test registers checks under slot names, the
 * entry functions run those that apply to the client, and the text each one adds ends up in a file
 * whose path comes from a callback. The returned bool tells whether something counted as an
 * inconsistency. Registrations and callbacks are global, so the fixture sets them before a test
 * and clears them afterwards.
 */
#include "rules/verification/Verificacao.h"
#include "rules/DmPCASP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zalp::rules;

namespace {

class RelatorioErros : public ::testing::Test {
protected:
    QTemporaryDir dir{qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()) + "/verifXXXXXX"};
    QString arquivo;
    QString aviso;
    void SetUp() override {
        // The temporary directory starts without a TEMP folder and nothing here creates it, so
        // writing the report has to.
        arquivo = dir.filePath("TEMP/ERAUDESP.TXT");
        // This callback and the next capture the fixture, so TearDown must replace them before the
        // object is destroyed.
        DefineArquivoVerificacao([this] { return arquivo; });
        DefineAvisoVerificacao([this](const QString& m) { aviso = m; });
        LimpaVerificacoes();
        cliente("SP", "2026", "S");
    }
    void TearDown() override {
        LimpaVerificacoes();
        DefineArquivoVerificacao({});
        DefineAvisoVerificacao({});
    }
    static void cliente(const QString& est, const QString& mexer, const QString& pcasp) {
        // Captures copies, since the callback is called after these arguments are gone. Calling
        // cliente again in mid-test switches the client for the next run.
        DefineClientePCASP([=] {
            ClientePCASP c;
            c.est = est;
            c.mexer = mexer;
            c.pcasp = pcasp;
            return c;
        });
    }
    QByteArray conteudo() {
        QFile f(arquivo);
        // EXPECT is used because ASSERT cannot return from a function with a result; if the file
        // is missing, an empty array comes back. The file is not opened in text mode, so CR and LF
        // arrive as written.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

} // namespace

TEST_F(RelatorioErros, ReportIsWrittenInWin1252WithCrLfInSlotOrder) {
    // Registered before ORC.01 on purpose: the report must follow the slot names, not the order of
    // registration.
    RegistraVerificacao("ORC.03", [](TRelatorioVerificacao& r) {
        r.ListaCabecalho("ERRO: ORC.03.001 --> Fichas sem função:", {"00012", "00034"});
    });
    RegistraVerificacao("ORC.01", [](TRelatorioVerificacao& r) {
        r.Simples("ERRO: ORC.01.001 --> Lei Orçamentária não informada!\rVerifique.");
    });
    EXPECT_TRUE(VerificaInconsistenciasOrcamento());
    // The letter after an accented byte is written as \x61 or \x65 where it is itself a
    // hexadecimal digit; a plain "a" after \xe7 would be read as part of the escape. The lone \r
    // inside the message is kept, and only line ends become CR LF.
    const QByteArray esperado = "ERRO: ORC.01.001 --> Lei Or\xe7\x61ment\xe1ria n\xe3o informada!"
                                "\rVerifique.\r\n"
                                "ERRO: ORC.03.001 --> Fichas sem fun\xe7\xe3o:\r\n"
                                "00012\r\n"
                                "00034\r\n";
    EXPECT_EQ(conteudo(), esperado);

    // The duplicated-records warning appends.
    RegistraVerificacao("ORC.03.020", [](TRelatorioVerificacao& r) {
        r.Bloco("AVISO: ORC.03.020 --> As ficha(s) de despesa abaixo estão com as mesmas "
                "definições");
    });
    EXPECT_TRUE(VerificaFichasDespesaDuplicadas());
    EXPECT_TRUE(conteudo().startsWith(esperado));
    // An empty line separates the appended block from the earlier report, hence the two line ends
    // in front of it.
    EXPECT_TRUE(conteudo().endsWith("\r\n\r\nAVISO: ORC.03.020 --> As ficha(s) de despesa abaixo "
                                    "est\xe3o com as mesmas defini\xe7\xf5\x65s\r\n"));
}

TEST_F(RelatorioErros, NonCountingWarningsFailuresAndEntitiesOutsideTheRule) {
    RegistraVerificacao("ORC.03", [](TRelatorioVerificacao& r) {
        // The false argument writes the line without counting it, so the run below returns false
        // although the file has text.
        r.Simples("AVISO: ORC.03.021 --> Aviso", false);
    });
    EXPECT_FALSE(VerificaInconsistenciasOrcamento());
    EXPECT_EQ(conteudo(), "AVISO: ORC.03.021 --> Aviso\r\n");

    RegistraVerificacao("ORC.04", [](TRelatorioVerificacao&) {
        throw std::runtime_error("tabela DESORC inexistente");
    });
    // A check that throws counts as a problem and leaves a FALHA line. The ORC.03 line appears
    // once, so the second run replaced the file instead of adding to it.
    EXPECT_TRUE(VerificaInconsistenciasOrcamento());
    EXPECT_EQ(conteudo(), "AVISO: ORC.03.021 --> Aviso\r\nFALHA-> tabela DESORC inexistente\r\n");
    EXPECT_EQ(aviso, "tabela DESORC inexistente");

    // Exercise 2006, or MG without the chart: nothing is written, the old file stays.
    for (auto [est, mexer, pcasp] : {std::tuple{"SP", "2006", "S"}, {"MG", "2026", "N"}}) {
        cliente(est, mexer, pcasp);
        EXPECT_FALSE(VerificaInconsistenciasOrcamento());
        EXPECT_TRUE(conteudo().startsWith("AVISO: ORC.03.021"));
    }
    // Without the chart of accounts only the older checks run.
    cliente("SP", "2026", "N");
    RegistraVerificacao("SEM_PCASP", [](TRelatorioVerificacao& r) { r.Simples("ERRO: antigo"); });
    // The ORC.03 and ORC.04 checks are still registered, yet neither shows up in the new file.
    EXPECT_TRUE(VerificaInconsistenciasOrcamento());
    EXPECT_EQ(conteudo(), "ERRO: antigo\r\n");
}
