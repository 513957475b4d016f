#pragma once
// The main data module `TDM`, one global instance `DM` created at start-up before any form.
// It owns the connections (current year, another year, the audit court's chart bases), the
// client object, the signed-in user's values, the shared scratch and fixed data sets
// (core/DataSets.h), the XML file store (core/XmlStore.h) and the audit entry points.

#include "core/CadCli.h"
#include "core/DataSets.h"
#include "core/Inicio.h"
#include "platform/data/Query.h"

#include <QObject>
#include <QString>
#include <any>
#include <functional>
#include <memory>

class QWidget;

namespace zalp {
class TFDConnection;
class TDataSet;
class TFDQuery;
class TClientDataSet;
} // namespace zalp

namespace zalp::core {

// The script number of the schema this program ships; a database below it does not open.
// Raise it with every schema change (and the VERSAO row of core/schema.sql with it).
constexpr int NroScriptMinimo = 25001;

class DataSetsDM;

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    // --- connections
    TFDConnection* Conexao;      // ZALP<exercise>.FDB
    TFDConnection* ConexaoAnt;   // another exercise, pointed by AbreConexaoAnoAnterior
    TFDConnection* ConexaoPCASP; // TCE_PCASP.FDB in the reference folder, on first use
    TFDConnection* plano;        // TCE.FDB in the reference folder, on first use
    // Connects ConexaoPCASP / plano when they are not connected yet.
    TFDConnection& AbreConexaoPCASP();
    TFDConnection& AbrePlano();

    TCadCli& Cadcli() { return *cadcli_; }

    // --- run values
    int ZALP_ANO = 0;
    bool GravaLOG = false;
    bool ControlaAbreMenu = false;
    bool AvisoDecreto = false;
    // Objects of later subsystems, stored here by their own start-up steps.
    std::any PCASP_OBJ;
    std::any PCASP_OBJ_dmPCASP;
    std::any cVCad;
    std::any clVerificacoesCadastro;
    QObject* FluxoZALP = nullptr;

    // --- the signed-in user (from the launcher's hand-off)
    void DefineUsuario(const ArgumentosLancador& a);
    QString getZALP_Login() const { return login_; }
    QString getZALP_Codigo() const { return codigo_; }
    QString getZALP_Usuario() const { return usuario_; }
    QString getZALP_Empresa() const { return empresa_; }
    void setZALP_Empresa(const QString& e) { empresa_ = e; }
    QString getZalp_Pk_Senha() const { return pkSenha_; }
    QString getZALP_CPF() const { return cpf_; }
    QString GET_USUARIO() const { return usuario_; }
    QString GET_MODULO() const { return QStringLiteral("ORCAMENTO"); }
    bool Design() const { return design_; }

    // --- start-up: connect, client values, the registered start-up steps, QrCliente.
    // Throws on a database that does not open.
    void DataModuleCreate();
    // The schema gate: true when VERSAO.NROSCRIPT >= minimo; else false and *mensagem says
    // what to do.
    bool VerificaVersaoBanco(int minimo, QString* mensagem);
    // The path of the current year's database as the folder rules give it.
    QString CaminhoBanco() const;

    // --- other years
    bool AbreConexaoAnoAnterior(const QString& AnoANT, const QString& PathAnoANT = {},
                                bool MostraMSG = true);

    QString VERSAO_FIREBIRD();
    QString CNX_VERSAO_FIREBIRD();

    // --- parameters and entities (values bound, never spliced)
    QString RETORNA_PARAMETRO(const QString& modulo, const QString& parametro);
    QString Retorna_Entidade(const QString& campo, const QString& empresa);
    QString Retorna_Cargo(const QString& cargo, const QString& campo, const QString& empresa);
    QString FiltroEmpresasGrupo(const QString& prefixo, const QString& grupo);
    // The entity codes of TABEMPRESA joined by commas ("1,2,5"); empty without entities.
    QString EMPRESA_EXERC();
    // The current revenue codes that a previous exercise's code corresponds to, as a LIKE
    // pattern ("1112.50.0.1%"), from CORRELACAO_RECEITA of the chart-of-accounts base for the
    // revenue table's state key and the exercise (read once into CdsPcasp): "951%" for a key
    // beginning 95, the code itself when it has no correlation, empty when the current code
    // found has "0" in its eighth place.
    QString Retorna_codre_correlacao(const QString& codreAnterior);
    bool permissaoConsolidado();
    bool DATAVAZIA(const QString& data) const;

    // --- audit entry points (forwarded to the users-and-audit subsystem; see Auditoria.h)
    void Orcamento_Log(const QString& usuario, const QString& tabela, TDataSet& delta,
                       int updateKind);
    void Contas_Log(const QString& usuario, const QString& tabela, TDataSet& delta, int updateKind);
    void Orcamento_Log_SQL(const QString& usuario, const QString& log, int acao);
    void Orcamento_LogSql(const QString& mensagemOuSql);

    // --- the XML file store (core/XmlStore.h)
    // Loads the stored document into the data set (left open); without one the data set is
    // left as it was. True when a document was loaded.
    bool LOAD_XML_DB(TClientDataSet& cds, const QString& caminho);
    // Merges the change log and stores the packet (an empty one too), in a transaction.
    void SAVE_XML_DB(TClientDataSet& cds, const QString& caminho);
    void SAVE_XML_DB(TDataSet& ds, const QString& caminho);
    bool XML_DB_EXISTE(const QString& caminho);
    void XML_DB_DELETE(const QString& caminho);
    // Imports a disk file of that path into the store (then renamed "_IMPORTADO_"...).
    bool ImportaXmlDoDisco(const QString& caminho);
    // The report signatories (sixteen fields), loaded from ASSINATURA_RELATORIO.XML.
    TClientDataSet& CdsAssinatura();
    bool VerificaAssinatura(const QString& codEmpresa);

    // --- new rows
    void setPKField(TDataSet& ds, const QString& tabela);
    void AdicionaPKField(TDataSet& cds, const QString& tabela);

    // --- forms and printing
    void CaptionForm(QWidget& form) const;
    QString TituloPrograma() const;
    void ShowCarregando(bool, const QString& = {}, int = 0, int = 0, int = 0) {}

    // --- shared data sets (created on first use from their descriptions)
    DataSetsDM& DataSets();
    TFDQuery& Query(const QString& nome);
    TClientDataSet& Cds(const QString& nome);
    TFDQuery& QrAtualiza();
    TFDQuery& QRAUX();
    TFDQuery& QryAux();
    TFDQuery& QryAux1();
    TFDQuery& QrCliente();
    TClientDataSet& CDSAUX();
    TClientDataSet& CdsAuxiliar();
    TClientDataSet& CDSAUXANT();
    TClientDataSet& CdsCliente();
    TClientDataSet& cdsLogo();
    TClientDataSet& Cdsparamorc();

private:
    void configuraConexoes();
    std::unique_ptr<TCadCli> cadcli_;
    std::unique_ptr<DataSetsDM> dataSets_;
    std::unique_ptr<TFDQuery> qrCliente_;
    std::unique_ptr<TDataSet> cdsAssinatura_;
    QString login_, codigo_, usuario_, empresa_, pkSenha_, cpf_;
    bool design_ = false;
};

// The global instance (null before start-up and after it is freed).
extern TDM* DM;

// What the core asks of the chart-of-accounts rules object, filled by the rules' start-up
// step: the state key under which the revenue table is read, and the number of levels of
// the revenue code (7 to 11). Unfilled, the client's state and 0 (the short layout) stand.
struct RegrasPlanoContas {
    std::function<QString()> UFReceita;
    std::function<int()> NiveisReceita;
};
void DefineRegrasPlanoContas(RegrasPlanoContas regras);
const RegrasPlanoContas& RegrasPlano();

// The revenue code with points after the groups of the revenue layout of that many levels:
// 9 -> 4.2.1.1.2, 10 -> 4.2.1.1.2.2, 11 -> 4.2.1.1.2.2.2, any other -> 4.2.1.1.
QString PontuaCodigoReceita(const QString& codigo, int niveis);

// The audit-court predicates of the current client (opening the client row when needed);
// a true answer records the system's name in SistemaTCE().
bool EstadoSP_AUDESP();
bool EstadoMT_APLIC();
bool EstadoMS_SICOM();
bool EstadoMG_SICOM();
bool EstadoGO_SICOM();
bool EstadoPE_SAGRES();
bool EstadoPI_SAGRES();
bool EstadoPB_SAGRES();
bool EstadoRR_SAGRES();
bool EstadoSE_SAGRES();
bool EstadoRN_SIAI();
bool EstadoTO_SICAP();
bool EstadoMA_SAEMA();
bool EstadoPA_ECONTAS();
bool EstadoBA_SIGA();
bool EstadoRS_SIAPC();
bool EstadoPR_SIMAM();
bool EstadoCE_SIM();
bool EstadoRJ_SIGFIS();
bool EstadoAL_SIAP();
bool EstadoRO();
// The run's audit-court system name, copied at start-up from SistemaTCE().
QString& ProjetoTCE();

bool UsaPCASP();
// Not PCASP, state not SP/RO/MT/PA and CADCLI.PLANO_PADRAO = 'S'; records "SIAFI".
bool PlanoPadraoSIAFI();
bool ClienteCamara();
// TABEMPRESA.TIPO of the client's entity is 1 (city hall).
bool EntidadePrefeitura();
// The audit-court chart account mask of the run (set during DataModuleCreate).
QString& MascaraPlanoTCE();
// The current entity's RECTAB has rows with a level column N1..N8 empty.
bool ExisteReceitaSemNivel();

QString DiretorioTempEntidade();
inline void DiretorioTempEntidade(QString& pasta) {
    pasta = DiretorioTempEntidade();
}

} // namespace zalp::core
