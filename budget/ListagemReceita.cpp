/*
 * Lays out the whole report in the constructor: a pipeline over the caller's data set, a report
 * fed by that pipeline, and then the header, detail and footer bands. Nothing is printed here; the
 * caller takes `relatorio` and runs it. The pipeline is built on the address of `dados`, so the
 * data set has to outlive this object.
 */
#include "budget/ListagemReceita.h"

#include "platform/report/DataSetPipeline.h"
#include "platform/report/Report.h"

namespace zalp::budget {

namespace {

// Height is fixed at 5, so callers space lines by `top` alone. The label is returned for settings
// the parameters don't cover, as the title does with its alignment.
report::TppLabel* rotulo(report::TppBand* banda, const QString& nome, const QString& texto,
                         double left, double top, double width, bool negrito = false) {
    auto* l = banda->Add<report::TppLabel>(nome);
    l->Caption = texto;
    l->Left = left;
    l->Top = top;
    l->Width = width;
    l->Height = 5;
    l->Font.Bold = negrito;
    return l;
}

} // namespace

ListagemReceita::ListagemReceita(TDataSet& dados, const CabecalhoListagem& c) {
    // The report is handed a raw pointer to the pipeline. The pipeline is declared first in the
    // struct, so it is destroyed after the report.
    ppDBPipeline1 =
        std::make_unique<report::TppDBPipeline>(QStringLiteral("ppDBPipeline1"), &dados);
    relatorio = std::make_unique<report::TppReport>(QStringLiteral("relatorio"));
    report::TppReport& r = *relatorio;
    r.PageSetup.Paper = report::TppPaper::Letter;
    r.DocumentName = QStringLiteral("Tabela da Receita");
    r.SetPipeline(ppDBPipeline1.get());

    report::TppBand* h = r.Header();
    h->Height = 42;
    rotulo(h, QStringLiteral("lbEntidade"), c.entidade, 0, 0, 160, true);
    rotulo(h, QStringLiteral("lbEndereco"), c.endereco, 0, 6, 160);
    rotulo(h, QStringLiteral("lbCnpj"), QStringLiteral("CNPJ: ") + c.cnpj, 0, 12, 100);
    rotulo(h, QStringLiteral("lbExercicio"), QStringLiteral("Exercício: ") + c.exercicio, 110, 12,
           50);
    auto* pagina = h->Add<report::TppSystemVariable>(QStringLiteral("ppPagina"));
    pagina->VarType = report::TppVarType::PageSetDesc;
    pagina->Left = 165;
    pagina->Width = 35;
    rotulo(h, QStringLiteral("lbTitulo"), QStringLiteral("LISTAGEM DOS CÓDIGOS DA RECEITA"), 0, 22,
           200, true)
        ->Alignment = report::TppAlignment::Center;
    rotulo(h, QStringLiteral("lbCodigo"), QStringLiteral("Codigo Rec"), 0, 34, 40, true);
    rotulo(h, QStringLiteral("lbDiscriminacao"), QStringLiteral("Discriminacao"), 42, 34, 135,
           true);
    rotulo(h, QStringLiteral("lbNivel"), QStringLiteral("Nível"), 180, 34, 20, true);

    report::TppBand* d = r.Detail();
    d->Height = 5;
    // Left and width repeat those of the header captions above (0/40, 42/135, 180/20); move both
    // together or the values drift from their captions.
    const struct {
        const char* campo;
        double left, width;
    } colunas[] = {{"CODRE", 0, 40}, {"NOMRE", 42, 135}, {"NIVEL", 180, 20}};
    for (const auto& col : colunas) {
        auto* t = d->Add<report::TppDBText>(QStringLiteral("db") + QString::fromLatin1(col.campo));
        t->DataField = QString::fromLatin1(col.campo);
        t->Left = col.left;
        t->Width = col.width;
        t->Height = 5;
        t->Font.Size = 8;
    }

    report::TppBand* f = r.Footer();
    f->Height = 6;
    rotulo(f, QStringLiteral("lbRodape"), c.rodape, 0, 0, 200);
}

// Defined here because the header only forward-declares the report types, and unique_ptr needs
// them complete to delete them.
ListagemReceita::~ListagemReceita() = default;

} // namespace zalp::budget
