/*
 * Brings up the program's database side and answers questions about the signed-in user, the client
 * entity and its state's audit court. TDM's constructor creates the connections and claims the
 * global DM; DefineUsuario stores the launcher's values, and DataModuleCreate then opens the
 * year's database, refreshes the client object over it and derives the values that depend on that
 * client. Lookups go through Conexao, so they need this start-up first. The free predicates read
 * the client through DM, and a true answer may also write SistemaTCE(). Audit calls, job titles
 * and the consolidated permission are forwarded to functions that other subsystems register here.
 */
#include "core/Dm.h"

#include "core/Auditoria.h"
#include "core/Avisos.h"
#include "core/Conexoes.h"
#include "core/Config.h"
#include "core/ErroBanco.h"
#include "core/Estados.h"
#include "core/LogDB.h"
#include "core/Regras.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QDate>
#include <QFileInfo>
#include <QWidget>

namespace zalp::core {

// The first TDM constructed takes this pointer and only that same object clears it. The predicates
// further down test it and answer false while it is null.
TDM* DM = nullptr;

// Declared ahead because DataModuleCreate calls it, while its body stands with the predicates that
// share it.
bool avaliaPredicado(PredicadoEstado p);

namespace {
// The holder is a function-local static, built on the first call. A subsystem can therefore
// register from its own static initialisation without depending on the order in which source files
// are initialised.
LogRegistroFn& logRegistro() {
    static LogRegistroFn f;
    return f;
}
LogAcaoFn& logAcao() {
    static LogAcaoFn f;
    return f;
}
PermissaoConsolidadoFn& permissaoFn() {
    static PermissaoConsolidadoFn f;
    return f;
}
RetornaCargoFn& cargoFn() {
    static RetornaCargoFn f;
    return f;
}
} // namespace

void DefineLogRegistro(LogRegistroFn fn) {
    logRegistro() = std::move(fn);
}
void DefineLogAcao(LogAcaoFn fn) {
    logAcao() = std::move(fn);
}
void DefinePermissaoConsolidado(PermissaoConsolidadoFn fn) {
    permissaoFn() = std::move(fn);
}
void DefineRetornaCargo(RetornaCargoFn fn) {
    cargoFn() = std::move(fn);
}
// Returns the holder itself, not a copy, so a kept reference follows a later registration. It is
// empty until someone registers, and calling an empty std::function throws std::bad_function_call;
// test it first, as Orcamento_Log does.
const LogRegistroFn& LogRegistro() {
    return logRegistro();
}
const LogAcaoFn& LogAcao() {
    return logAcao();
}
const PermissaoConsolidadoFn& PermissaoConsolidado() {
    return permissaoFn();
}
const RetornaCargoFn& RetornaCargo() {
    return cargoFn();
}

// The connections are QObject children of this object. Members are destroyed before the QObject
// base deletes its children, so cadcli_ goes away before the connection it was built on.
TDM::TDM(QObject* parent)
    : QObject(parent), Conexao(new TFDConnection(this)), ConexaoAnt(new TFDConnection(this)),
      ConexaoPCASP(new TFDConnection(this)), plano(new TFDConnection(this)) {
    setObjectName(QStringLiteral("DM"));
    Conexao->setObjectName(QStringLiteral("Conexao"));
    ConexaoAnt->setObjectName(QStringLiteral("ConexaoAnt"));
    ConexaoPCASP->setObjectName(QStringLiteral("ConexaoPCASP"));
    plano->setObjectName(QStringLiteral("plano"));
    // Conexao must already exist here. The client object must in turn exist before anything
    // connects, because the after-connect handlers dereference cadcli_ when they run.
    cadcli_ = std::make_unique<TCadCli>(*Conexao, -1);
    configuraConexoes();
    // A second instance leaves the global pointing at the first one, and the destructor makes the
    // matching test.
    if (!DM)
        DM = this;
}

TDM::~TDM() {
    if (DM == this)
        DM = nullptr;
}

// Called by the constructor and once more by DataModuleCreate before the first Open, so the
// handlers are in place when the year's database connects.
void TDM::configuraConexoes() {
    for (TFDConnection* c : {Conexao, ConexaoAnt, ConexaoPCASP, plano})
        ConfiguraConexao(*c);
    // Every (re)connect publishes the entity to the session, as the triggers expect.
    Conexao->setAfterConnect([this](TFDConnection& c) { cadcli_->setContextoDB(c); });
    // Another year's database gets the same entity context as the current one. The two reference
    // bases, ConexaoPCASP and plano, have no such handler.
    ConexaoAnt->setAfterConnect([this](TFDConnection& c) { cadcli_->setContextoDB(c); });
}

void TDM::DefineUsuario(const ArgumentosLancador& a) {
    login_ = a.login;
    // The display name falls back to the login, so getZALP_Usuario() is empty only when both are.
    usuario_ = a.nome.isEmpty() ? a.login : a.nome;
    codigo_ = a.codigo;
    pkSenha_ = a.pkSenha;
    cpf_ = a.cpf;
    empresa_ = a.empresa;
    // Developer mode needs both the launcher's flag and MODO_DESENVOLVEDOR = S in the ini; either
    // one alone leaves it off.
    design_ =
        a.design && ZalpIni().ReadString("ZALP", "MODO_DESENVOLVEDOR").trimmed().toUpper() == "S";
    // The entity number is replaced only when the launcher sent one. Otherwise it stays as it was,
    // and DataModuleCreate reads it from the ini if it is negative.
    if (a.dbInformado)
        cadcli_->setDB(a.db);
}

QString TDM::CaminhoBanco() const {
    // With 2025 as the exercise text the name is ZALP2025.FDB in the folder of type B.
    // DataModuleCreate hands this path to the connection as it stands.
    return MontaDiretorioSistema(ZalpIni(), QStringLiteral("B")) + QStringLiteral("ZALP") +
           ExercicioCorrenteTexto() + QStringLiteral(".FDB");
}

void TDM::DataModuleCreate() {
    // 1. the connection to the year's database
    ZALP_ANO = ExercicioCorrente();
    // A number already set through DefineUsuario wins over the ini. This has to be settled before
    // Open, since the after-connect handler publishes the entity to the session.
    if (cadcli_->DB() < 0)
        cadcli_->setDB(ZalpIni().ReadInteger("LOGIN", "DB", -1));
    configuraConexoes();
    // Closed first so that the new path takes effect on a fresh connection, even when the start-up
    // is run a second time.
    if (Conexao->Connected())
        Conexao->Close();
    ApontaConexao(*Conexao, CaminhoBanco());
    Conexao->Open();
    // 2. the client object (a database without the multi-entity structure has DB -1)
    if (!cadcli_->EstruturaDB())
        cadcli_->setDB(-1);
    // Runs after the structure test above, which may have reset the number to -1; the default and
    // the refresh must both use that final value.
    cadcli_->DefineDBPadrao(cadcli_->DB());
    cadcli_->refreshConnection(cadcli_->DB());
    // The launcher's entity has priority; the client's own is taken only when none was handed
    // over.
    if (empresa_.isEmpty())
        empresa_ = cadcli_->Empresa();
    // Without a configured year the client row supplies it, which is possible only after the
    // refresh. AbreConexaoAnoAnterior compares against this value and treats 0 as unknown.
    if (ZALP_ANO == 0)
        ZALP_ANO = cadcli_->Exercicio().toInt();
    // 3.-6. the steps of later subsystems, in their order
    for (const char* etapa :
         {"PCASP", "VERIFICA_PLANOS", "AMPLIA_DIGITOS_APLICACAO", "ATUALIZA_FONTES"})
        ExecutaEtapaInicio(QString::fromLatin1(etapa), *this);
    // 7. the client row for every caller, and the run's audit-court system name
    QrCliente();
    // Run for its side effect: the first predicate that holds writes the system name into
    // SistemaTCE(). Stopping there keeps a later match from overwriting it, so the order of the
    // enumeration is the priority. RO is the upper bound, and a value added after it would not be
    // tried.
    for (int p = 0; p <= int(PredicadoEstado::RO); ++p)
        if (avaliaPredicado(PredicadoEstado(p)))
            break;
    // Has to follow the loop, which fills SistemaTCE(). The copy keeps the start-up name even if a
    // predicate asked later writes another one.
    ProjetoTCE() = SistemaTCE();
    MascaraPlanoTCE() = MascaraPlanoTCEPara(
        cadcli_->PCASP(), cadcli_->Estado(),
        cadcli_->Valor(QStringLiteral("PLANO_PADRAO")).toString().trimmed().toUpper() == "S");
}

// Compares the highest script number recorded in VERSAO with the required one: 25000 against a
// minimum of 25001 gives false, 25001 gives true. The message is optional and is left untouched on
// success.
bool TDM::VerificaVersaoBanco(int minimo, QString* mensagem) {
    int nro = 0;
    try {
        nro = Conexao->ExecSQLScalar(QStringLiteral("SELECT MAX(NROSCRIPT) FROM VERSAO")).toInt();
    } catch (...) {
        // A database whose VERSAO cannot be read counts as script 0, so it fails the gate with the
        // ordinary message instead of an exception.
        nro = 0;
    }
    if (nro >= minimo)
        return true;
    if (mensagem)
        *mensagem = QStringLiteral("A estrutura do banco de dados está desatualizada (script ") +
                    QString::number(nro) +
                    QStringLiteral("; esta versão do programa exige o "
                                   "script ") +
                    QString::number(minimo) +
                    QStringLiteral(").\nAtualize o banco de dados antes de usar o programa.");
    return false;
}

// Opened on the first request and then reused. The reference belongs to this object, so callers
// must not delete it.
TFDConnection& TDM::AbreConexaoPCASP() {
    if (!ConexaoPCASP->Connected()) {
        ApontaConexao(*ConexaoPCASP, MontaDiretorioSistema(ZalpIni(), QStringLiteral("TB")) +
                                         QStringLiteral("TCE_PCASP.FDB"));
        ConexaoPCASP->Open();
    }
    return *ConexaoPCASP;
}

TFDConnection& TDM::AbrePlano() {
    if (!plano->Connected()) {
        ApontaConexao(*plano, MontaDiretorioSistema(ZalpIni(), QStringLiteral("TB")) + "TCE.FDB");
        plano->Open();
    }
    return *plano;
}

// Looks for the year's file first and connects second, using two folder types. The D type gives
// the folder where this machine can test for the file, the B type the path given to the
// connection. A false return for a missing file leaves ConexaoAnt as it was, perhaps still open on
// a year asked for earlier, so callers must go by the return value.
bool TDM::AbreConexaoAnoAnterior(const QString& AnoANT, const QString& PathAnoANT, bool MostraMSG) {
    // With ZALP_ANO 2025, "2026" selects the types DP and BP and "2024" selects DA and BA. An
    // unknown current year (0) always counts as the earlier case. PathAnoANT is appended to the
    // type, so it selects a variant of the folder setting and is not itself a path.
    const bool posterior = AnoANT.trimmed().toInt() > ZALP_ANO && ZALP_ANO > 0;
    const QString tipoD = (posterior ? QStringLiteral("DP") : QStringLiteral("DA")) + PathAnoANT;
    const QString tipoB = (posterior ? QStringLiteral("BP") : QStringLiteral("BA")) + PathAnoANT;
    const QString arquivo = QStringLiteral("ZALP") + AnoANT.trimmed() + QStringLiteral(".FDB");
    const TIniFile ini = ZalpIni();
    QString pastaD;
    try {
        pastaD = MontaDiretorioSistema(ini, tipoD);
    } catch (...) {
    }
    // A folder that could not be resolved left pastaD empty in the catch above and is handled here
    // like a missing file.
    if (pastaD.isEmpty() || !QFileInfo::exists(CaminhoLocal(pastaD + arquivo))) {
        if (MostraMSG) {
            if (!PathAnoANT.isEmpty())
                MostraAviso(QStringLiteral("Ano não pode ser calculado!"),
                            QStringLiteral("Não foi encontrada a Base de Dados referente ao Ano ") +
                                AnoANT +
                                QStringLiteral(" não foi encontrado!\nDIGITE MANUALMENTE!"));
            else
                MostraAviso(QStringLiteral("Atençao"),
                            QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! "
                                           "\nAlguns relatórios ficarão incompletos sem essas "
                                           "informações!"));
        }
        return false;
    }
    try {
        // The one connection serves whichever other year was asked for last, so opening a year
        // ends the use of the one before.
        if (ConexaoAnt->Connected())
            ConexaoAnt->Close();
        ApontaConexao(*ConexaoAnt, MontaDiretorioSistema(ini, tipoB) + arquivo);
        ConexaoAnt->Open();
        return ConexaoAnt->Connected();
    } catch (const std::exception& e) {
        // The file is there but does not open: the callers go on without it.
        if (MostraMSG)
            TrataErroBanco(e);
        return false;
    }
}

// Derives the version from the on-disk structure of the open database file, whereas
// CNX_VERSAO_FIREBIRD asks the running server. The two can differ when a newer server opens an
// older file. Both return an empty string when the query fails.
QString TDM::VERSAO_FIREBIRD() {
    try {
        const int maior =
            Conexao->ExecSQLScalar(QStringLiteral("SELECT MON$ODS_MAJOR FROM MON$DATABASE"))
                .toInt();
        const int menor =
            Conexao->ExecSQLScalar(QStringLiteral("SELECT MON$ODS_MINOR FROM MON$DATABASE"))
                .toInt();
        return VersaoFirebirdPorOds(maior, menor);
    } catch (...) {
        return {};
    }
}

QString TDM::CNX_VERSAO_FIREBIRD() {
    try {
        return VersaoFirebirdPorServidor(
            Conexao
                ->ExecSQLScalar(QStringLiteral(
                    "SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"))
                .toString());
    } catch (...) {
        return {};
    }
}

// Reads in two steps: the general row says whether the parameter is kept per entity, and only then
// is the entity's own table consulted. A parameter marked S takes its value from
// CONFIG_ZALP_EMPRESA alone; the general VALOR is not used as a fallback.
QString TDM::RETORNA_PARAMETRO(const QString& modulo, const QString& parametro) {
    const QVariantMap p{{QStringLiteral("M"), modulo}, {QStringLiteral("P"), parametro}};
    const QString porEmpresa =
        Conexao
            ->ExecSQLScalar(QStringLiteral("SELECT COALESCE(POR_EMPRESA, 'N') FROM CONFIG_ZALP "
                                           "WHERE MODULO = :M AND PARAMETRO = :P"),
                            p)
            .toString();
    if (porEmpresa.trimmed().toUpper() == QLatin1String("S")) {
        QVariantMap pe = p;
        pe.insert(QStringLiteral("E"), getZALP_Empresa().toInt());
        return Conexao
            ->ExecSQLScalar(QStringLiteral("SELECT VALOR FROM CONFIG_ZALP_EMPRESA WHERE MODULO = "
                                           ":M AND PARAMETRO = :P AND EMPRESA = :E"),
                            pe)
            .toString();
    }
    return Conexao
        ->ExecSQLScalar(
            QStringLiteral("SELECT VALOR FROM CONFIG_ZALP WHERE MODULO = :M AND PARAMETRO = :P"), p)
        .toString();
}

// Maps the field to two columns, one in the entity table and one in the client row, and lets MNOME
// decide: T takes the entity's own value, anything else the client's. An unknown field returns
// empty before any query runs.
QString TDM::Retorna_Entidade(const QString& campo, const QString& empresa) {
    const QString c = campo.trimmed().toUpper();
    // Fixed column names only: the field argument never reaches the SQL text.
    QString colEmpresa, colCliente;
    if (c == QLatin1String("NOME")) {
        colEmpresa = "NOME";
        colCliente = "CLNT1";
    } else if (c == QLatin1String("ENDERECO")) {
        colEmpresa = "ENDERECO";
        colCliente = "ENDERE";
    } else if (c == QLatin1String("CNPJ")) {
        colEmpresa = "CNPJ";
        colCliente = "CGC";
    } else {
        return {};
    }
    const QVariantMap p{{QStringLiteral("E"), empresa.trimmed().toInt()}};
    const QString mnome =
        Conexao
            ->ExecSQLScalar(
                QStringLiteral("SELECT FIRST 1 MNOME FROM TABEMPRESA WHERE EMPRESA = :E"), p)
            .toString()
            .trimmed()
            .toUpper();
    if (mnome == QLatin1String("T"))
        return Conexao
            ->ExecSQLScalar(QStringLiteral("SELECT FIRST 1 ") + colEmpresa +
                                QStringLiteral(" FROM TABEMPRESA WHERE EMPRESA = :E"),
                            p)
            .toString();
    return cadcli_->Valor(colCliente).toString();
}

QString TDM::Retorna_Cargo(const QString& cargo, const QString& campo, const QString& empresa) {
    return RetornaCargo() ? RetornaCargo()(cargo, campo, empresa) : QString();
}

// Builds a condition to splice into a query: prefix "R." and a group with entities 1 and 3 give
// "(R.EMPRESA=1 OR R.EMPRESA=3)". The parentheses keep the ORs together when the caller adds an
// AND. A group without entities gives an empty string, which callers must not place after an AND.
QString TDM::FiltroEmpresasGrupo(const QString& prefixo, const QString& grupo) {
    TFDQuery q;
    q.setConnection(Conexao);
    q.setSQL(QStringLiteral("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = :GRUPO ORDER BY EMPRESA"));
    q.ParamByName(QStringLiteral("GRUPO")).setValue(grupo.trimmed().toInt());
    q.Open();
    QStringList termos;
    for (q.First(); !q.Eof(); q.Next())
        termos.append(prefixo + QStringLiteral("EMPRESA=") +
                      QString::number(q.FieldByName(QStringLiteral("EMPRESA")).AsInteger()));
    q.Close();
    if (termos.isEmpty())
        return {};
    return QLatin1Char('(') + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

bool TDM::permissaoConsolidado() {
    if (design_ || login_.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0 ||
        login_.startsWith(QLatin1Char('@')))
        return true;
    return PermissaoConsolidado() ? PermissaoConsolidado()() : true;
}

// Also recognises masked input that was never filled in: "  /  /    " is reduced to nothing and
// "00/00/0000" to eight zeros, and both count as empty.
bool TDM::DATAVAZIA(const QString& data) const {
    QString d = data.trimmed();
    d.remove(QLatin1Char('/'));
    d.remove(QLatin1Char('-'));
    d.remove(QLatin1Char(' '));
    if (d.isEmpty() || d.count(QLatin1Char('0')) == d.size())
        return true;
    // 30/12/1899 is day zero of the Delphi date type, so a zero date turned into text arrives in
    // this form.
    return data.trimmed() == QLatin1String("30/12/1899");
}

void TDM::Orcamento_Log(const QString& usuario, const QString& tabela, TDataSet& delta,
                        int updateKind) {
    if (LogRegistro())
        LogRegistro()(usuario, tabela, delta, updateKind);
}

void TDM::Contas_Log(const QString& usuario, const QString& tabela, TDataSet& delta,
                     int updateKind) {
    Orcamento_Log(usuario, tabela, delta, updateKind);
}

void TDM::Orcamento_Log_SQL(const QString& usuario, const QString& log, int acao) {
    if (LogAcao())
        LogAcao()(usuario, log, acao);
}

void TDM::Orcamento_LogSql(const QString& mensagemOuSql) {
    Orcamento_Log_SQL(getZALP_Usuario(), mensagemOuSql, acSQL);
}

// Prepares a new row: the current entity number and -1 as a provisional key. A negative key is the
// sign on which the provider in DmCds.cpp draws the real one from the sequence. Fields the data
// set lacks are skipped.
void TDM::setPKField(TDataSet& ds, const QString& tabela) {
    if (TField* f = ds.FindField(QStringLiteral("DB")))
        f->setValue(cadcli_->DB());
    if (TField* f = ds.FindField(QStringLiteral("PK_") + tabela.trimmed()))
        f->setValue(-1);
}

// Adds the key and entity fields that setPKField fills, but only for a database with the
// multi-entity structure. Existing fields are kept, so a repeated call adds nothing.
void TDM::AdicionaPKField(TDataSet& cds, const QString& tabela) {
    if (!cadcli_->EstruturaDB())
        return;
    const QString pk = QStringLiteral("PK_") + tabela.trimmed().toUpper();
    if (!cds.FindField(pk))
        cds.AddField(pk, ftLargeint);
    if (!cds.FindField(QStringLiteral("DB")))
        cds.AddField(QStringLiteral("DB"), ftInteger);
}

QString TDM::TituloPrograma() const {
    return core::TituloPrograma();
}

void TDM::CaptionForm(QWidget& form) const {
    form.setWindowTitle(TituloPrograma());
}

// --- predicates of the current client

bool avaliaPredicado(PredicadoEstado p) {
    if (!DM)
        return false;
    QString sistema;
    // A predicate that fails leaves SistemaTCE() as it was, so the name there is that of the last
    // successful question, not of the latest one.
    if (!AvaliaEstado(p, DM->Cadcli().Estado(), DM->Cadcli().Exercicio().toInt(), &sistema))
        return false;
    if (!sistema.isEmpty())
        SistemaTCE() = sistema;
    return true;
}
namespace {
bool avalia(PredicadoEstado p) {
    return avaliaPredicado(p);
}
} // namespace

// These wrappers are not pure questions: a true answer can replace the name in SistemaTCE(). Code
// that needs the name fixed at start-up should read ProjetoTCE().
bool EstadoSP_AUDESP() {
    return avalia(PredicadoEstado::SP_AUDESP);
}
bool EstadoMT_APLIC() {
    return avalia(PredicadoEstado::MT_APLIC);
}
bool EstadoMS_SICOM() {
    return avalia(PredicadoEstado::MS_SICOM);
}
bool EstadoMG_SICOM() {
    return avalia(PredicadoEstado::MG_SICOM);
}
bool EstadoGO_SICOM() {
    return avalia(PredicadoEstado::GO_SICOM);
}
bool EstadoPE_SAGRES() {
    return avalia(PredicadoEstado::PE_SAGRES);
}
bool EstadoPI_SAGRES() {
    return avalia(PredicadoEstado::PI_SAGRES);
}
bool EstadoPB_SAGRES() {
    return avalia(PredicadoEstado::PB_SAGRES);
}
bool EstadoRR_SAGRES() {
    return avalia(PredicadoEstado::RR_SAGRES);
}
bool EstadoSE_SAGRES() {
    return avalia(PredicadoEstado::SE_SAGRES);
}
bool EstadoRN_SIAI() {
    return avalia(PredicadoEstado::RN_SIAI);
}
bool EstadoTO_SICAP() {
    return avalia(PredicadoEstado::TO_SICAP);
}
bool EstadoMA_SAEMA() {
    return avalia(PredicadoEstado::MA_SAEMA);
}
bool EstadoPA_ECONTAS() {
    return avalia(PredicadoEstado::PA_ECONTAS);
}
bool EstadoBA_SIGA() {
    return avalia(PredicadoEstado::BA_SIGA);
}
bool EstadoRS_SIAPC() {
    return avalia(PredicadoEstado::RS_SIAPC);
}
bool EstadoPR_SIMAM() {
    return avalia(PredicadoEstado::PR_SIMAM);
}
bool EstadoCE_SIM() {
    return avalia(PredicadoEstado::CE_SIM);
}
bool EstadoRJ_SIGFIS() {
    return avalia(PredicadoEstado::RJ_SIGFIS);
}
bool EstadoAL_SIAP() {
    return avalia(PredicadoEstado::AL_SIAP);
}
bool EstadoRO() {
    return avalia(PredicadoEstado::RO);
}

QString& MascaraPlanoTCE() {
    static QString s;
    return s;
}

QString& ProjetoTCE() {
    static QString s;
    return s;
}

bool UsaPCASP() {
    return DM && DM->Cadcli().PCASP();
}

bool PlanoPadraoSIAFI() {
    if (!DM || UsaPCASP())
        return false;
    const QString uf = DM->Cadcli().Estado();
    if (uf == "SP" || uf == "RO" || uf == "MT" || uf == "PA")
        return false;
    if (DM->Cadcli().Valor(QStringLiteral("PLANO_PADRAO")).toString().trimmed().toUpper() != "S")
        return false;
    // Reached only after the tests above have passed. It changes the current system name but
    // leaves ProjetoTCE() alone.
    SistemaTCE() = QStringLiteral("SIAFI");
    return true;
}

bool ClienteCamara() {
    return DM && EhCamara(DM->Cadcli().CLNT1());
}

bool EntidadePrefeitura() {
    if (!DM)
        return false;
    try {
        return DM->Conexao
                   ->ExecSQLScalar(
                       QStringLiteral("SELECT FIRST 1 TIPO FROM TABEMPRESA WHERE EMPRESA = :E"),
                       {{QStringLiteral("E"), DM->Cadcli().Empresa().toInt()}})
                   .toInt() == 1;
    } catch (...) {
        // A failed query answers false, so callers cannot tell it from an entity of another type.
        return false;
    }
}

// Joins one test per level column, N1 to N8, with OR and asks for a single matching row. The cast
// lets numeric and text columns share the same test, and COALESCE brings null levels into it.
bool ExisteReceitaSemNivel() {
    if (!DM)
        return false;
    QString cond;
    for (int i = 1; i <= 8; ++i)
        cond += (i > 1 ? QStringLiteral(" OR ") : QString()) +
                QStringLiteral("COALESCE(CAST(N%1 AS VARCHAR(30)), '') = ''").arg(i);
    // Only the current entity's revenue codes (every entity of the base has its own).
    QVariantMap params;
    // The parentheses around the ORs are needed because the entity condition may follow with AND;
    // without them it would bind to the N8 test alone.
    QString sql = QStringLiteral("SELECT FIRST 1 1 FROM RECTAB WHERE (") + cond + QLatin1Char(')');
    const int db = DM->Cadcli().DB();
    // A negative number means a database without the multi-entity structure, where the whole table
    // is searched.
    if (db >= 0) {
        sql += QStringLiteral(" AND DB = :DB");
        params.insert(QStringLiteral("DB"), db);
    }
    try {
        // The query selects the constant 1, so a non-null result means that a row was found.
        return !DM->Conexao->ExecSQLScalar(sql, params).isNull();
    } catch (...) {
        return false;
    }
}

QString DiretorioTempEntidade() {
    if (!DM)
        return {};
    return DiretorioTempEntidade(DM->Cadcli().CIDADE(), DM->Cadcli().Exercicio(),
                                 DM->Cadcli().DB());
}

} // namespace zalp::core
