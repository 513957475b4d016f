#pragma once
// The chart-of-accounts rules object: for one state, exercise and entity database number it
// answers under which state's key the revenue table, the expense table and the chart of
// accounts are read, whether the standard chart applies, and the funding-source expression
// over the audit court's ledger (MG). Built once per holder at start-up; its keys never
// change afterwards, so the background table update may read them from another thread.
//
//   auto pcasp = TPCASP::Create("SP", "2026", std::make_shared<MeuAcesso>(), 1);
//   pcasp->GetUF_RECEITA();   // "SP"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace zalp::rules {

using LinhaPCASP = QVariantMap; // column name (upper case) -> value

// Every query of the rules object goes through this interface.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // The SELECT on the audit court's chart base (TCE_PCASP.FDB); every row.
    virtual QList<LinhaPCASP> ConsultaPCASP(const QString& sql) = 0;
    // The SELECT on the year base.
    virtual QList<LinhaPCASP> ConsultaBase(const QString& sql) = 0;
    // Closes both connections; they reopen on their next use.
    virtual void Desconecta() = 0;
};

// The 27 states in alphabetical order (values 0 to 26).
enum class TPCASPUF : int {
    UfAC,
    UfAL,
    UfAM,
    UfAP,
    UfBA,
    UfCE,
    UfDF,
    UfES,
    UfGO,
    UfMA,
    UfMG,
    UfMS,
    UfMT,
    UfPA,
    UfPB,
    UfPE,
    UfPI,
    UfPR,
    UfRJ,
    UfRN,
    UfRO,
    UfRR,
    UfRS,
    UfSC,
    UfSE,
    UfSP,
    UfTO
};
// Position of the code (case ignored); -1 for a code that is not a state.
int RetornaPCASPUF(const QString& uf);

// Caption of a resource destination (0 to 17; 16 and 17 have none).
QString DescricaoDestinacaoRecurso(int valor);

class TPCASPDespesaResult {
public:
    QString GetContaDebito() const { return contaDebito_; }
    QString GetFiltroDebito() const { return filtroDebito_; }
    QString GetContaCredito() const { return contaCredito_; }
    QString GetFiltroCredito() const { return filtroCredito_; }
    void SetContaDebito(const QString& v) { contaDebito_ = v; }
    void SetContaCredito(const QString& v) { contaCredito_ = v; }
    void SetFiltroDebito(const QString& v) { filtroDebito_ = v; }
    void SetFiltroCredito(const QString& v) { filtroCredito_ = v; }

private:
    QString filtroCredito_, filtroDebito_, contaCredito_, contaDebito_;
};

class TPCASPReceitaResult {
public:
    QString GetCONTA_BALCO_PATRIM_V() const { return contaV_; }
    QString GetCONTA_BALCO_PATRIM_C() const { return contaC_; }
    QString GetFILTRO_BALCO_PATRIM_V() const { return filtroV_; }
    QString GetFILTRO_BALCO_PATRIM_C() const { return filtroC_; }
    void SetCONTA_BALCO_PATRIM_V(const QString& v) { contaV_ = v; }
    void SetCONTA_BALCO_PATRIM_C(const QString& v) { contaC_ = v; }
    void SetFILTRO_BALCO_PATRIM_V(const QString& v) { filtroV_ = v; }
    void SetFILTRO_BALCO_PATRIM_C(const QString& v) { filtroC_ = v; }

private:
    QString contaV_, filtroV_, contaC_, filtroC_;
};

class TPCASP;
using IPCASP = std::shared_ptr<TPCASP>;

class TPCASP {
public:
    // A bare object: every field empty, False or zero (Assign fills it).
    TPCASP() = default;
    // Reads the client row and the state's choices; raises std::runtime_error with
    // "Necessário informar o DB no construtor da classe “TPCASP” do Projeto!" when no entity
    // number is given and the year base holds more than one client row.
    static IPCASP Create(const QString& estado, const QString& exercicio,
                         std::shared_ptr<IPCASPDataAccess> dataAccess, int db);

    // The CNPJ of the one MG entity whose funding source over the ledger is group||code up
    // to 2017 (an installation setting; ZALP.INI [PCASP] CNPJ_FONTE_GRUPO_CODIGO; no default).
    static void DefineCnpjFonteGrupoCodigo(const QString& cnpj);
    static QString CnpjFonteGrupoCodigo();

    bool UtilizaPcasp();
    bool UtilizaPlanoPadrao() const { return utilizaPlanoPadrao_; }
    QString GetUF_RECEITA() const { return ufReceita_; }
    QString GetUF_DESPESA() const { return ufDespesa_; }
    QString GetUF_PLANO() const { return ufPlano_; }
    bool UsaClassificacao2018() const;
    // The number of levels of the revenue code (7 to 11) for the state and exercise.
    int NiveisReceita() const;

    // Copies this object's settings into pObj (a new bare object when it is empty); the
    // data access is shared, the nature cache starts empty, no query runs.
    void Assign(IPCASP& pObj) const;

    // Read-only views of the fields.
    bool PCASPAtivo() const { return pcaspAtivo_; }
    QString Exercicio() const { return exercicio_; }
    QString Estado() const { return estado_; }
    int DB() const { return db_; }
    QString FiltroFonte() const { return filtroFonte_; }
    std::shared_ptr<IPCASPDataAccess> DataAccess() const { return dataAccess_; }
    // The entity filter of the object's queries on CADCLI.
    QString MontaFiltroDB(const QString& alias, const QString& prefixo) const;

private:
    void CarregaPlanosPadrao();
    int exercicioInt() const;

    std::shared_ptr<IPCASPDataAccess> dataAccess_;
    bool pcaspAtivo_ = false;
    QString exercicio_;
    int db_ = 0;
    QList<LinhaPCASP> cdsNMSC_; // national nature table cache, filled on first use
    QString estado_;
    QString filtroFonte_;
    bool utilizaPcasp_ = false;
    bool utilizaPlanoPadrao_ = false;
    bool consultaUtilizaPcasp_ = false;
    QString ufReceita_, ufDespesa_, ufPlano_;
    bool considera_1001_1002 = false;
};

} // namespace zalp::rules
