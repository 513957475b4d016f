#pragma once
// The audit-court budget verification: the report file ERAUDESP.TXT (the system's ANSI code
// page, WIN1252; every line ends with CR LF; a finding may hold single CR characters that
// show as line breaks in the error panel), its line layouts, the found flag, and the two
// entry routines that run the numbered checks in their fixed order.
//
// The checks register themselves under their slot; a slot nobody filled writes nothing.
//
//   RegistraVerificacao("ORC.01", [](TRelatorioVerificacao& r) {
//       r.Simples("ERRO: ORC.01.001 --> ...");   // counts as a finding
//   });

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zalp::rules {

class TRelatorioVerificacao {
public:
    // Opens the file: truncating it, or appending when `acrescenta` and it exists.
    TRelatorioVerificacao(const QString& caminho, bool acrescenta);
    ~TRelatorioVerificacao();

    // One line (CR LF added). Characters outside WIN1252 are written as "?".
    void Linha(const QString& texto);
    void LinhaVazia() { Linha({}); }

    // Layouts. `conta` false: the lines are written but the found flag stays as it is.
    void Simples(const QString& achado, bool conta = true);
    // Titled list: once, before the first record, two empty lines, the title and the menu
    // hint; then one line per record.
    void ListaTitulada(const QString& titulo, const QString& dica, const QStringList& registros,
                       bool conta = true);
    // Header list (optionally with a line holding a single CR after the header, or preceded
    // by `espacos` empty lines); nothing when there are no records.
    void ListaCabecalho(const QString& cabecalho, const QStringList& registros, bool conta = true,
                        bool linhaCR = false, int espacos = 0);
    // Record block: two empty lines, then the finding text, per record.
    void Bloco(const QString& achado, bool conta = true);

    bool Encontrou() const { return encontrou_; }
    void MarcaEncontrou() { encontrou_ = true; }
    void Fecha();

private:
    QFile arquivo_;
    bool encontrou_ = false;
};

using Verificacao = std::function<void(TRelatorioVerificacao&)>;

// Slots, in report order: "ABERTURA" (revenue records without a forecast, every entity);
// "SEM_PCASP" (entities without the chart of accounts); then "ORC.01", "ORC.02", "ORC.03",
// "ORC.04", "ORC.04.REFAZER", "ORC.04.012", "CRONOGRAMAS", "ORC.04.FONTES", "ORC.05";
// "ORC.03.020" is the duplicated-records warning. Registering again replaces the check.
void RegistraVerificacao(const QString& slot, Verificacao v);
void LimpaVerificacoes();
QStringList OrdemVerificacoes();

// The report file: entity temporary folder + "ERAUDESP.TXT". Tests may point it elsewhere.
QString ArquivoVerificacao();
void DefineArquivoVerificacao(std::function<QString()> caminho);
// Shows the message of a failed check (MensagemOK, warning); tests replace it.
void DefineAvisoVerificacao(std::function<void(const QString&)> aviso);

// True when a counting finding was reported or a check failed; false when nothing was
// found or the verification does not apply (exercise 2006 or earlier; a state other than SP
// that neither uses the chart of accounts nor the standard federal chart), in which case no
// file is written.
bool VerificaInconsistenciasOrcamento();
// The duplicated expense records warning; appends to the report.
bool VerificaFichasDespesaDuplicadas();

// The state keys of the standard tables, forwarded from the chart-rules object.
void UFTabelaDespesaPCASP(QString& uf);
void UFTabelaReceitaPCASP(QString& uf);

} // namespace zalp::rules
