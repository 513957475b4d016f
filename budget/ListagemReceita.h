#pragma once
// The listing of the revenue code table: "LISTAGEM DOS CÓDIGOS DA RECEITA" on letter paper,
// the entity's name, address, CNPJ, exercise and page number in the header, the columns code,
// name and level of every row of the data set, and the entity's footer text.

#include <QString>
#include <memory>

namespace zalp {
class TDataSet;
}
namespace zalp::report {
class TppReport;
class TppDBPipeline;
} // namespace zalp::report

namespace zalp::budget {

struct CabecalhoListagem {
    QString entidade, endereco, cnpj, exercicio, rodape;
};

struct ListagemReceita {
    ListagemReceita(TDataSet& dados, const CabecalhoListagem& cabecalho);
    ~ListagemReceita();
    std::unique_ptr<report::TppDBPipeline> ppDBPipeline1;
    std::unique_ptr<report::TppReport> relatorio;
};

} // namespace zalp::budget
