#pragma once
// The external PDF signing tool (Velsa) and the other outside programs the registers open:
// the system browser and the HTML help.
//
// The tool is run as its own process with an argument vector; its parameter object travels as
// JSON on its standard input, so no password ever appears on a command line or in the process
// list. The command is a setting (ZALP_ASSINADOR or FComando); when it is missing the caller
// gets a clear message instead of a failed start.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zalp {

class TDataSet;

class TVelsaConfigSingleton {
public:
    static TVelsaConfigSingleton& GetInstance();

    QString FPastaInstalacao; // folder of the tool; initially the program's folder
    QString FPastaTemporaria; // program folder + "cache"
    // Stamp settings with their defaults.
    QString FPaginas = QStringLiteral("PRIMEIRA");
    QString FFonteNome;
    QString FFonteSize = QStringLiteral("5");
    QString FMotivo;
    QString FLocal;
    QString FPosicao = QStringLiteral("RODAPE");
    QString FBrasaoTamanho = QStringLiteral("36");
    QString FQRCodeTamanho = QStringLiteral("48");
    QString FMostraCNPJ = QStringLiteral("S");
    QString FMostraCertificadora = QStringLiteral("S");
    QString FMostraDataHora = QStringLiteral("S");
    QString FMostraProtocolo = QStringLiteral("S");
    QString FMostraUsuario = QStringLiteral("S");
    QString FOrientacao = QStringLiteral("VERTICAL");

    // The tool's command: a full path or a program name; empty means "look for Velsa in the
    // installation folder, the family's installation folders and the program's folder".
    QString FComando;
    QStringList FArgumentos;     // fixed arguments put before nothing else (no secrets)
    int FTempoLimiteMs = 120000; // longest wait for the tool's reply
    bool FDiagnostico = false;   // write a copy of the parameters (password left out)

    // Creates the temporary folder when missing and returns it (ends without a separator).
    QString GetPastaTemporaria();
    // The stamp settings as the tool's parameter names ("Paginas" ... "Orientacao").
    QJsonObject ParametrosCarimbo() const;
    // The tool's executable, or "" when it is not installed.
    QString LocalizaExecutavel() const;
    // Back to the defaults (used by tests and on entity change).
    void Reinicia();
    // The fourteen stamp settings from the data set's VELSA_ columns (VELSA_PAGINAS,
    // VELSA_FONTENOME, VELSA_FONTESIZE, VELSA_MOTIVO, VELSA_LOCAL, VELSA_POSICAO,
    // VELSA_BRASAO_TAM, VELSA_QRCODE_TAM, VELSA_MOSTRA_CNPJ, VELSA_MOSTRA_CERTIF,
    // VELSA_MOSTRA_DTHORA, VELSA_MOSTRA_PROTOC, VELSA_MOSTRA_USUARIO, VELSA_ORIENTACAO);
    // a missing, null or blank column gives the default; pages, position, the five flags and
    // the orientation are kept in upper case.
    void CarregarDeDataSet(TDataSet& ds);

private:
    TVelsaConfigSingleton();
};

// Adds the stamp settings the object lacks, runs the tool with the object on its standard input
// and waits for it. True when the tool ran to its end; `resposta` is its trimmed reply ("OK"
// alone when it begins with "OK"), or the reason it could not run.
bool GravaParametrosAssinador(QJsonObject& parametros, QString& resposta);

// True when the reply shows that one of the tool's own components is missing; `html` then
// explains which one, the tool's folder and the installer to run again.
bool InterpretaFalhaAssinador(const QString& resposta, QString& html);

// Writes a three-page A4 test document (PDF 1.4) with the title and the date and time.
bool GeraPDFTesteAssinatura(const QString& caminho, const QString& titulo);

// Opens the address in the system browser. There is no embedded browser to wait for: returns
// once the browser was asked to open it (false when no browser took it).
bool NavigateBrowserAndWait(const QUrl& endereco);

} // namespace zalp
