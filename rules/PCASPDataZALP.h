#pragma once
// The data access of the chart-of-accounts rules object over the data layer's connections:
// the year base (TDM.Conexao) and the audit court's chart base (TDM.ConexaoPCASP). Each query
// runs on its own query object and returns every row; Desconecta closes both connections,
// which reopen on their next use.

#include "rules/PCASP.h"

#include <functional>

namespace zalp {
class TFDConnection;
}

namespace zalp::rules {

class TPCASPDataZALP : public IPCASPDataAccess {
public:
    // abreChart connects the chart base when it is needed (TDM.AbreConexaoPCASP).
    TPCASPDataZALP(TFDConnection* base, TFDConnection* pcasp,
                   std::function<TFDConnection&()> abreChart = {});
    QList<LinhaPCASP> ConsultaPCASP(const QString& sql) override;
    QList<LinhaPCASP> ConsultaBase(const QString& sql) override;
    void Desconecta() override;

private:
    TFDConnection* base_;
    TFDConnection* pcasp_;
    std::function<TFDConnection&()> abreChart_;
};

// Registers the "PCASP" start-up step of the central data module: builds the two rules
// objects (the data module's and the chart module's) for the client's state, exercise and
// entity number, and installs the client row the predicates read.
void RegistraInicioPCASP();

} // namespace zalp::rules
