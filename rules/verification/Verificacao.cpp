/*
 * Writes the budget verification's text report and runs the checks registered for it. The checks
 * sit in a process-wide map from slot name to function, and each receives the report object,
 * through which it writes its lines and raises the found flag. The main run truncates the file and
 * goes through the slots in a fixed order; the duplicated-records check appends to the same file
 * later. Registration has to come before a run, since an unfilled slot is skipped without notice.
 */
#include "rules/verification/Verificacao.h"

#include "core/Config.h"
#include "platform/data/Win1252.h"
#include "rules/DmPCASP.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <map>

namespace zalp::rules {
namespace {

std::map<QString, Verificacao>& verificacoes() {
    static std::map<QString, Verificacao> m;
    return m;
}
std::function<QString()>& caminhoArquivo() {
    static std::function<QString()> f;
    return f;
}
std::function<void(const QString&)>& aviso() {
    static std::function<void(const QString&)> f;
    return f;
}

// This list, not the map, sets the running order: the map sorts by name and would put
// "CRONOGRAMAS" before "ORC.01".
const QStringList kOrdemPCASP = {"ORC.01",      "ORC.02",         "ORC.03",
                                 "ORC.04",      "ORC.04.REFAZER", "ORC.04.012",
                                 "CRONOGRAMAS", "ORC.04.FONTES",  "ORC.05"};

// find() avoids adding an empty entry for an unknown slot, and the second test matters because
// calling an empty std::function throws.
void executa(const QString& slot, TRelatorioVerificacao& r) {
    auto it = verificacoes().find(slot);
    if (it != verificacoes().end() && it->second)
        it->second(r);
}

QByteArray bytes(const QString& texto) {
    bool ok = true;
    QByteArray b = win1252::encode(texto, &ok);
    if (ok)
        return b;
    QString limpo;
    for (QChar c : texto)
        limpo += win1252::canEncode(QString(c)) ? c : QLatin1Char('?');
    return win1252::encode(limpo);
}

} // namespace

TRelatorioVerificacao::TRelatorioVerificacao(const QString& caminho, bool acrescenta)
    : arquivo_(caminho) {
    // QFile does not create folders, so the path must exist before the file is opened.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // Text mode is left out so that the CR LF added by Linha is written unchanged on every
    // platform.
    const QIODevice::OpenMode modo = acrescenta && arquivo_.exists()
                                         ? QIODevice::Append
                                         : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!arquivo_.open(modo))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho).toStdString());
}

TRelatorioVerificacao::~TRelatorioVerificacao() {
    Fecha();
}

// After Fecha further lines are dropped without an error.
void TRelatorioVerificacao::Linha(const QString& texto) {
    if (arquivo_.isOpen())
        arquivo_.write(bytes(texto) + QByteArray("\r\n"));
}

void TRelatorioVerificacao::Simples(const QString& achado, bool conta) {
    Linha(achado);
    if (conta)
        encontrou_ = true;
}

void TRelatorioVerificacao::ListaTitulada(const QString& titulo, const QString& dica,
                                          const QStringList& registros, bool conta) {
    if (registros.isEmpty())
        return;
    LinhaVazia();
    LinhaVazia();
    Linha(titulo);
    Linha(dica);
    for (const QString& r : registros)
        Linha(r);
    if (conta)
        encontrou_ = true;
}

void TRelatorioVerificacao::ListaCabecalho(const QString& cabecalho, const QStringList& registros,
                                           bool conta, bool linhaCR, int espacos) {
    if (registros.isEmpty())
        return;
    for (int i = 0; i < espacos; ++i)
        LinhaVazia();
    Linha(cabecalho);
    // Linha adds its own CR LF, so the bytes written are CR CR LF.
    if (linhaCR)
        Linha(QStringLiteral("\r"));
    for (const QString& r : registros)
        Linha(r);
    if (conta)
        encontrou_ = true;
}

void TRelatorioVerificacao::Bloco(const QString& achado, bool conta) {
    LinhaVazia();
    LinhaVazia();
    Linha(achado);
    if (conta)
        encontrou_ = true;
}

void TRelatorioVerificacao::Fecha() {
    if (arquivo_.isOpen())
        arquivo_.close();
}

void RegistraVerificacao(const QString& slot, Verificacao v) {
    verificacoes()[slot] = std::move(v);
}

void LimpaVerificacoes() {
    verificacoes().clear();
}

QStringList OrdemVerificacoes() {
    // Lists "ORC.03.020" too, although the main run leaves it to VerificaFichasDespesaDuplicadas.
    return QStringList{"ABERTURA", "SEM_PCASP"} + kOrdemPCASP + QStringList{"ORC.03.020"};
}

void DefineArquivoVerificacao(std::function<QString()> caminho) {
    caminhoArquivo() = std::move(caminho);
}

void DefineAvisoVerificacao(std::function<void(const QString&)> a) {
    aviso() = std::move(a);
}

QString ArquivoVerificacao() {
    if (caminhoArquivo())
        return caminhoArquivo()();
    const ClientePCASP c = ClienteAtualPCASP();
    // The file name is joined without a separator, so the folder text has to end with one.
    return core::DiretorioTempEntidade(c.cidade, c.mexer, c.db) + QStringLiteral("ERAUDESP.TXT");
}

bool VerificaInconsistenciasOrcamento() {
    const ClientePCASP c = ClienteAtualPCASP();
    const QString caminho = ArquivoVerificacao();
    bool ok = false;
    const int e = c.mexer.trimmed().toInt(&ok);
    // "2006" or a non-numeric exercise ends here and "2007" goes on. Both early returns come
    // before the report is built, so an existing file stays untouched.
    if (!ok || e <= 2006)
        return false;
    if (c.est != QLatin1String("SP") && !DMPCASP_PlanoPadraoSIAFI() && !DMPCASP_UsaPCASP())
        return false;

    // Stands outside the try block: a file that cannot be opened is reported to the caller as an
    // exception, not through the warning.
    TRelatorioVerificacao r(caminho, false);
    QCoreApplication::processEvents();
    try {
        executa(QStringLiteral("ABERTURA"), r);
        if (!DMPCASP_UsaPCASP()) {
            executa(QStringLiteral("SEM_PCASP"), r);
        } else {
            for (const QString& slot : kOrdemPCASP)
                executa(slot, r);
        }
    } catch (const std::exception& ex) {
        // A failing check ends the run: later slots are skipped, lines already written stay, and
        // the result is true. The inner try keeps a second failure from hiding the first.
        const QString msg = QString::fromUtf8(ex.what());
        try {
            r.Linha(QStringLiteral("FALHA-> ") + msg);
        } catch (...) {
        }
        r.MarcaEncontrou();
        // Closed before the warning, so the report is complete on disk while the message is
        // showing.
        r.Fecha();
        if (aviso())
            aviso()(msg);
    }
    r.Fecha();
    return r.Encontrou();
}

bool VerificaFichasDespesaDuplicadas() {
    auto it = verificacoes().find(QStringLiteral("ORC.03.020"));
    if (it == verificacoes().end() || !it->second)
        return false;
    // A new report object starts with the flag down, so the answer concerns this check alone,
    // whatever the main run found. An exception from the check goes to the caller.
    TRelatorioVerificacao r(ArquivoVerificacao(), true);
    it->second(r);
    r.Fecha();
    return r.Encontrou();
}

void UFTabelaDespesaPCASP(QString& uf) {
    const IPCASP& o = TdmPCASP::instance().PCASP_OBJ;
    // Without a chart-rules object the caller's previous value is replaced by an empty string.
    uf = o ? o->GetUF_DESPESA() : QString();
}

void UFTabelaReceitaPCASP(QString& uf) {
    const IPCASP& o = TdmPCASP::instance().PCASP_OBJ;
    uf = o ? o->GetUF_RECEITA() : QString();
}

} // namespace zalp::rules
