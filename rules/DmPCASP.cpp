/*
 * Decides, from the current client's state and exercise, which audit-court system the entity
 * reports to, and derives further rules from that answer. The client provider, the databases and
 * the message and parameter functions live in function-local statics filled by the Define
 * functions, so these must be called before the rules that depend on them. Each state predicate
 * reads the client anew, finds its row in kRegras and, when true, writes core::SistemaTCE, so what
 * looks like a plain question also changes shared state. The TdmPCASP methods combine the
 * predicates with queries on the year base and the chart base.
 */
#include "rules/DmPCASP.h"

#include "common/Mensagens.h"
#include "common/Texto.h"
#include "core/Dm.h"
#include "core/Estados.h"
#include "core/Regras.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "security/Banco.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <stdexcept>

namespace zalp::rules {
namespace {

// Returned by reference so that DefineClientePCASP can replace the stored function. The static is
// built on first use, which lets the installer run at any point of program start.
std::function<ClientePCASP()>& provedor() {
    static std::function<ClientePCASP()> p;
    return p;
}
// Not owned: nothing here deletes the pointer, so whoever installs the base must keep it alive or
// set it back to null.
security::IBanco*& bancoPCASP() {
    static security::IBanco* b = nullptr;
    return b;
}
security::IBanco*& bancoChart() {
    static security::IBanco* b = nullptr;
    return b;
}
std::function<void(const QString&, int)>& aviso() {
    static std::function<void(const QString&, int)> f;
    return f;
}
// The installed function takes precedence; without one the message goes to MensagemOK.
void avisa(const QString& texto, int tipo) {
    if (aviso())
        aviso()(texto, tipo);
    else
        MensagemOK(texto, tipo);
}
std::function<QString(const QString&, const QString&)>& parametro() {
    static std::function<QString(const QString&, const QString&)> p;
    return p;
}

struct Regra {
    EstadoPCASP p;
    const char* uf;
    int minimo;    // exercise bound tested first (0: none)
    bool comoEsta; // compared as stored (MG, MA, BA), else upper-cased
    // The name recorded on a match; AvaliaEstadoPCASP replaces it for AL exercises before 2022.
    const char* sistema;
};

// Rows are found by the enum value, not by position, so their order is free. No state appears
// twice, hence at most one predicate is true for a given client. An enum value without a row would
// answer false.
constexpr Regra kRegras[] = {
    {EstadoPCASP::SP_AUDESP, "SP", 2006, false, "AUDESP"},
    {EstadoPCASP::PR_SIMAM, "PR", 2012, false, "SIMAM"},
    {EstadoPCASP::AL_SIAP, "AL", 0, false, "SIAP"},
    {EstadoPCASP::PA_ECONTAS, "PA", 0, false, "ECONTAS"},
    {EstadoPCASP::AM_ECONTAS, "AM", 0, false, "ECONTAS"},
    {EstadoPCASP::TO_SICAP, "TO", 0, false, "SICAP"},
    {EstadoPCASP::PE_SAGRES, "PE", 0, false, "SAGRES"},
    {EstadoPCASP::PI_SAGRES, "PI", 0, false, "SAGRES"},
    {EstadoPCASP::RR_SAGRES, "RR", 0, false, "SAGRES"},
    {EstadoPCASP::AP_SAGRES, "AP", 0, false, "SAGRES"},
    {EstadoPCASP::PB_SAGRES, "PB", 0, false, "SAGRES"},
    {EstadoPCASP::SE_SAGRES, "SE", 0, false, "SAGRES"},
    {EstadoPCASP::MS_SICOM, "MS", 0, false, "SICOM"},
    {EstadoPCASP::MG_SICOM, "MG", 0, true, "SICOM"},
    {EstadoPCASP::GO_SAEPC, "GO", 0, false, "SAEPC"},
    {EstadoPCASP::MA_SAEMA, "MA", 0, true, "SAEMA"},
    {EstadoPCASP::MT_APLIC, "MT", 0, false, "APLIC"},
    {EstadoPCASP::RJ_SIGFIS, "RJ", 0, false, "SIGFIS"},
    {EstadoPCASP::RS_SIAPC, "RS", 0, false, "SIAPC"},
    {EstadoPCASP::RN_SIAI, "RN", 0, false, "SIAI"},
    {EstadoPCASP::RO_SIGAP, "RO", 0, false, "SIGAP"},
    {EstadoPCASP::CE_SIM, "CE", 0, false, "SIM"},
    {EstadoPCASP::ES_CIDADES, "ES", 0, false, "CIDADES"},
    {EstadoPCASP::BA_SIGA, "BA", 0, true, "SIGA"},
};

// Unlike StrToInt this never raises: text that is not a number becomes 0 and so fails lower-bound
// tests such as ">= 2018".
int exercicioOuZero(const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Turns a base that was not installed into an exception, so callers can use the reference without
// testing it.
security::IBanco& banco() {
    if (!bancoPCASP())
        throw std::runtime_error("Conexão com o banco de dados não disponível.");
    return *bancoPCASP();
}

// The length of the revenue-code key of the chart base's revenue table, by the number of
// levels of the revenue code and whether the 2018 classification applies.
int tamanhoChaveReceita(int niveis, bool classificacao2018) {
    // For 8 to 11 levels the 2018 classification shortens the key by two digits: 10 levels give 12
    // with it and 14 without. Any other level count gives 8 in both cases. The length counts
    // digits, since the dots are removed before the code is cut.
    switch (niveis) {
    case 11:
        return classificacao2018 ? 14 : 16;
    case 10:
        return classificacao2018 ? 12 : 14;
    case 9:
        return classificacao2018 ? 10 : 12;
    case 8:
        return classificacao2018 ? 8 : 10;
    default:
        return 8;
    }
}

QString semPontos(QString codigo) {
    return codigo.remove(QLatin1Char('.'));
}

// The filter of a revenue row: the stored filter, else a LIKE on the stored account.
QString filtroOuConta(const QString& filtro, const QString& conta) {
    if (!filtro.trimmed().isEmpty())
        return filtro;
    if (!conta.trimmed().isEmpty())
        return QStringLiteral("/*CONTA*/ LIKE '") + conta + QStringLiteral("' ");
    return {};
}

} // namespace

void DefineClientePCASP(std::function<ClientePCASP()> p) {
    provedor() = std::move(p);
}
void DefineBancoPCASP(security::IBanco* b) {
    bancoPCASP() = b;
}
void DefineBancoChartPCASP(security::IBanco* b) {
    bancoChart() = b;
}
void DefineAvisoPCASP(std::function<void(const QString&, int)> a) {
    aviso() = std::move(a);
}
void DefineParametroPCASP(std::function<QString(const QString&, const QString&)> p) {
    parametro() = std::move(p);
}
// Without a provider this is a default row: empty texts and db -1. An empty exercise then makes
// the SP and PR predicates raise, because their bound converts it first.
ClientePCASP ClienteAtualPCASP() {
    return provedor() ? provedor()() : ClientePCASP{};
}

bool AvaliaEstadoPCASP(EstadoPCASP p, const QString& est, const QString& mexer, QString* sistema) {
    for (const Regra& r : kRegras) {
        if (r.p != p)
            continue;
        if (r.minimo && StrToInt(mexer) < r.minimo)
            return false;
        // A stored "sp" matches SP, but a stored "mg" does not match MG, whose row compares the
        // text as it stands.
        const QString uf = r.comoEsta ? est : est.toUpper();
        if (uf != QLatin1String(r.uf))
            return false;
        // AL is recorded as SICAP for 2021 and as SIAP for 2022. Its exercise is converted only
        // when the caller asks for the name, so a non-numeric one raises here only with a non-null
        // pointer.
        if (sistema) {
            if (p == EstadoPCASP::AL_SIAP && StrToInt(mexer) < 2022)
                *sistema = QStringLiteral("SICAP");
            else
                *sistema = QString::fromLatin1(r.sistema);
        }
        return true;
    }
    return false;
}

bool EstadoPCASP_(EstadoPCASP p) {
    // The row is copied once, so state and exercise come from the same reading of the client.
    const ClientePCASP c = ClienteAtualPCASP();
    QString sistema;
    if (!AvaliaEstadoPCASP(p, c.est, c.mexer, &sistema))
        return false;
    core::SistemaTCE() = sistema;
    return true;
}

#define ZALP_PREDICADO(nome, valor)                                                                \
    bool DMPCASP_Estado##nome() {                                                                  \
        return EstadoPCASP_(EstadoPCASP::valor);                                                   \
    }
ZALP_PREDICADO(SP_AUDESP, SP_AUDESP)
ZALP_PREDICADO(PR_SIMAM, PR_SIMAM)
ZALP_PREDICADO(AL_SIAP, AL_SIAP)
ZALP_PREDICADO(PA_ECONTAS, PA_ECONTAS)
ZALP_PREDICADO(AM_ECONTAS, AM_ECONTAS)
ZALP_PREDICADO(TO_SICAP, TO_SICAP)
ZALP_PREDICADO(PE_SAGRES, PE_SAGRES)
ZALP_PREDICADO(PI_SAGRES, PI_SAGRES)
ZALP_PREDICADO(RR_SAGRES, RR_SAGRES)
ZALP_PREDICADO(AP_SAGRES, AP_SAGRES)
ZALP_PREDICADO(PB_SAGRES, PB_SAGRES)
ZALP_PREDICADO(SE_SAGRES, SE_SAGRES)
ZALP_PREDICADO(MS_SICOM, MS_SICOM)
ZALP_PREDICADO(MG_SICOM, MG_SICOM)
ZALP_PREDICADO(GO_SAEPC, GO_SAEPC)
ZALP_PREDICADO(MA_SAEMA, MA_SAEMA)
ZALP_PREDICADO(MT_APLIC, MT_APLIC)
ZALP_PREDICADO(RJ_SIGFIS, RJ_SIGFIS)
ZALP_PREDICADO(RS_SIAPC, RS_SIAPC)
ZALP_PREDICADO(RN_SIAI, RN_SIAI)
ZALP_PREDICADO(RO_SIGAP, RO_SIGAP)
ZALP_PREDICADO(CE_SIM, CE_SIM)
ZALP_PREDICADO(ES_CIDADES, ES_CIDADES)
ZALP_PREDICADO(BA_SIGA, BA_SIGA)
#undef ZALP_PREDICADO

bool DMPCASP_UsaPCASP() {
    return ClienteAtualPCASP().pcasp == QLatin1String("S");
}

// True only for an entity without PCASP, outside the five listed states and with the standard plan
// marked "S". The state is compared as stored. A true answer replaces the recorded system with
// SIAFI, and a later true state predicate replaces it again.
bool DMPCASP_PlanoPadraoSIAFI() {
    if (DMPCASP_UsaPCASP())
        return false;
    const ClientePCASP c = ClienteAtualPCASP();
    for (const char* uf : {"SP", "RO", "MT", "PR", "PA"})
        if (c.est == QLatin1String(uf))
            return false;
    if (c.planoPadrao != QLatin1String("S"))
        return false;
    core::SistemaTCE() = QStringLiteral("SIAFI");
    return true;
}

bool DMPCASP_UsaTCEMSNovo() {
    ClientePCASP c;
    // Only this first reading of the client is guarded; errors from the state predicate or the
    // database below still reach the caller.
    try {
        c = ClienteAtualPCASP();
    } catch (const std::exception&) {
        return false;
    }
    if (!DMPCASP_EstadoMS_SICOM())
        return false;
    // From 2018 on the answer needs no database access.
    if (exercicioOuZero(c.mexer) >= 2018)
        return true;
    security::IBanco& b = banco();
    // Year bases may lack the TCEMS_NOVO column, and selecting a missing column is an SQL error,
    // so the system catalogue is asked first. No column means false.
    if (b.Abre(QStringLiteral("select * from rdb$relation_fields where "
                              "RDB$RELATION_FIELDS.rdb$relation_name = 'CADCLI' AND "
                              "RDB$RELATION_FIELDS.RDB$FIELD_NAME = 'TCEMS_NOVO' "))
            .isEmpty())
        return false;
    const auto l = b.Abre(QStringLiteral("SELECT TCEMS_NOVO FROM CADCLI ") +
                          core::FiltraDBTexto({}, QStringLiteral("WHERE"), c.db));
    return !l.isEmpty() && l.first().value(QStringLiteral("TCEMS_NOVO")).toString() == "S";
}

bool DMPCASP_UsaCodLocalReceita() {
    bool r = DMPCASP_EstadoGO_SAEPC() || DMPCASP_EstadoCE_SIM() ||
             (DMPCASP_EstadoMS_SICOM() && DMPCASP_UsaTCEMSNovo()) || DMPCASP_EstadoAL_SIAP();
    // RJ and PA qualify only from 2022, judged by the client object's exercise rather than MEXER.
    // An unreadable exercise counts as 0 and leaves the answer false.
    const bool rjOuPa = DMPCASP_EstadoRJ_SIGFIS() || DMPCASP_EstadoPA_ECONTAS();
    if (rjOuPa && exercicioOuZero(ClienteAtualPCASP().exercicio) >= 2022)
        r = true;
    return r;
}

// MG and MS always use the items; elsewhere the configuration decides, and without an installed
// parameter function the answer is false.
bool DMPCASP_UsaItensAditamento() {
    if (DMPCASP_EstadoMG_SICOM() || DMPCASP_EstadoMS_SICOM())
        return true;
    return parametro() && parametro()(QStringLiteral("CONTAS/COMPRAS"),
                                      QStringLiteral("ITENSADITAMENTO")) == QLatin1String("S");
}

bool DMPCASP_EstadoMG_Apos2020() {
    // The first exercise that qualifies is 2021. The conversion runs only for an MG client, so a
    // bad exercise text raises for no other state.
    return DMPCASP_EstadoMG_SICOM() && StrToInt(ClienteAtualPCASP().exercicio) > 2020;
}

TdmPCASP& TdmPCASP::instance() {
    static TdmPCASP m;
    return m;
}

bool TdmPCASP::Usa_Fonro() {
    const ClientePCASP c = ClienteAtualPCASP();
    // The exercise is compared as text here, so only exactly "2013" admits an MT entity without
    // PCASP.
    if (DMPCASP_EstadoMT_APLIC() && (DMPCASP_UsaPCASP() || c.mexer == QLatin1String("2013")))
        return true;
    // The parameter switches the fourth part on for any state. This return comes before the
    // predicates below, so SistemaTCE may stay unrecorded.
    if (parametro() &&
        parametro()(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO")) == QLatin1String("S"))
        return true;
    if (DMPCASP_EstadoRO_SIGAP() || DMPCASP_EstadoPA_ECONTAS() || DMPCASP_EstadoRS_SIAPC())
        return true;
    // PI and PE are judged by MEXER, while AL and MG below use the client object's exercise. Each
    // conversion follows its state test, so it runs only for that state.
    if (DMPCASP_EstadoPI_SAGRES() && StrToInt(c.mexer) >= 2020)
        return true;
    if (DMPCASP_EstadoPE_SAGRES() && StrToInt(c.mexer) >= 2021)
        return true;
    if (DMPCASP_EstadoSE_SAGRES() || DMPCASP_EstadoCE_SIM())
        return true;
    if (DMPCASP_EstadoAL_SIAP() && StrToInt(c.exercicio) >= 2022)
        return true;
    return DMPCASP_EstadoMG_SICOM() && StrToInt(c.exercicio) >= 2023;
}

bool TdmPCASP::AtivaNivelDetalha(const QString& varFicha) {
    if (!DMPCASP_EstadoMT_APLIC())
        return false;
    const ClientePCASP c = ClienteAtualPCASP();
    security::IBanco& b = banco();
    const QString nivel =
        b.Valor(QStringLiteral("SELECT TCEMT_NIVELDETALHA as nivel FROM CADCLI ") +
                core::FiltraDBTexto({}, QStringLiteral("WHERE"), c.db))
            .toString();
    const auto l = b.Abre(QStringLiteral("SELECT Coalesce(dotac, 0) dotac, credito FROM desdis "
                                         "where ficha = :FICHA ") +
                              core::FiltraDBTexto({}, QStringLiteral("AND"), c.db),
                          {{QStringLiteral("FICHA"), varFicha}});
    // An unknown budget line needs no detail.
    if (l.isEmpty())
        return false;
    const QString dotac = l.first().value(QStringLiteral("DOTAC")).toString();
    const QString credito = l.first().value(QStringLiteral("CREDITO")).toString();
    // The appropriation is read as text; any spelling of zero ("0", "0.0000") is zero.
    static const QRegularExpression zero(QStringLiteral("^\\s*0*([.,]0*)?\\s*$"));
    // The pattern also matches blank text and a decimal comma such as "0,00". At level "M",
    // 1500.00 needs detail whatever the credit, while 0.0000 needs it only when the credit is
    // "OR".
    const bool dotacZero = zero.match(dotac).hasMatch();
    return nivel == QLatin1String("M") && (!dotacZero || credito == QLatin1String("OR"));
}

bool TdmPCASP::MORVEX_OK_PCASP(bool msg) {
    constexpr int kScript = 18618;
    constexpr int kVersao = 2623;
    const QChar cr(13);
    bool ok = true;
    // This reading stands outside the try below, so a missing year base or a failed query raises
    // to the caller. A value that is not a number reads as 0 and counts as too old.
    const int script = banco().Valor(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")).toInt();
    if (script < kScript) {
        if (msg)
            avisa(QStringLiteral("Para utilizar essa versão do contas será necessário ATUALIZAR O "
                                 "MORVEX no mínimo para o script ") +
                      QString::number(kScript) + QStringLiteral(" !") + cr +
                      QStringLiteral("O script atual do seu banco de dados é ") +
                      QString::number(script) + QStringLiteral(".") + cr +
                      QStringLiteral("O módulo será finalizado."),
                  0);
        ok = false;
    }
    // Runs only when the script is recent enough, so the user gets one message at a time.
    if (ok && DMPCASP_UsaPCASP()) {
        try {
            if (!bancoChart())
                throw std::runtime_error("Base do plano de contas do TCE não disponível.");
            const int versao =
                bancoChart()->Valor(QStringLiteral("select NROVERSAO from versao")).toInt();
            if (versao < kVersao) {
                if (msg)
                    avisa(QStringLiteral("Para utilizar esse módulo! É necessário ATUALIZAR OS "
                                         "\"Eventos Contábeis\" no mínimo para a Versão 8.21.0.") +
                              QString::number(kVersao) + QStringLiteral(" !") + cr +
                              QStringLiteral("A versão atual é 8.21.0.") + QString::number(versao) +
                              QStringLiteral(".") + cr +
                              QStringLiteral("O módulo será finalizado!"),
                          0);
                ok = false;
            }
        } catch (const std::exception&) {
            avisa(QStringLiteral("Para utilizar a versão desse módulo! É necessário ATUALIZAR O "
                                 "\"Eventos Contábeis\" no mínimo para a Versão 8.21.0. ") +
                      QString::number(kVersao) + QStringLiteral(" !") + cr +
                      QStringLiteral("O módulo será finalizado!"),
                  2);
            // A chart base that is missing or cannot be read counts as out of date, so the method
            // answers false instead of raising.
            ok = false;
        }
    }
    return ok;
}

QString TdmPCASP::RETORNA_FILTRO_PCASP(const QString& Tipo, const QString& tpfiltro,
                                       const QString& Codigo,
                                       const QString& _FichaReceitaDedutora) {
    core::TDM* dm = core::DM;
    TFDQuery* cds = nullptr;
    // Whatever happens below, the shared data set is closed and the chart base disconnected.
    auto fecha = qScopeGuard([&] {
        if (cds)
            cds->Close();
        if (dm && dm->ConexaoPCASP->Connected())
            dm->ConexaoPCASP->Close();
    });
    QString resultado;
    try {
        // The missing data module is raised inside the try so that it ends in the same message and
        // empty result as a database failure.
        if (!dm)
            throw std::runtime_error("Módulo de dados principal não criado.");
        dm->ConexaoPCASP->Close();
        if (!PCASP_OBJ)
            throw std::runtime_error("Regras do plano de contas não disponíveis.");
        const int tamanho =
            tamanhoChaveReceita(PCASP_OBJ->NiveisReceita(), PCASP_OBJ->UsaClassificacao2018());
        const ClientePCASP c = ClienteAtualPCASP();
        TFDConnection& conexao = dm->AbreConexaoPCASP();
        cds = &dm->Query(QStringLiteral("CdsPcasp"));
        // The query object is shared by name, so a result left open by earlier use is closed
        // before connection and SQL change.
        cds->Close();
        cds->setConnection(&conexao);

        if (Tipo == QLatin1String("R") && !Codigo.trimmed().isEmpty()) {
            cds->setSQL(QStringLiteral(
                "SELECT FILTRO_VARIACAO, CONTA_VARIACAO, FILTRO_COMPETEN, CONTA_COMPETEN "
                "FROM TABRECEITA WHERE CODRE = :CODRE AND UF = :UF AND ANO = :ANO"));
            // Dots go first and the cut comes second, as the key length counts digits only.
            cds->ParamByName(QStringLiteral("CODRE")).setValue(semPontos(Codigo).left(tamanho));
            cds->ParamByName(QStringLiteral("UF")).setValue(PCASP_OBJ->GetUF_RECEITA());
            cds->ParamByName(QStringLiteral("ANO")).setValue(c.mexer);
            cds->Open();
            auto campo = [&](const char* nome) {
                return cds->FieldByName(QString::fromLatin1(nome)).AsString();
            };
            // The fixed account is tested before IsEmpty, so it applies even when the table has no
            // row for the code. For exercise 2023, code "1321.04.01" and a deduction record
            // starting "9910" give the 46511% filter. The prefix is compared with the dotted code,
            // not the key.
            if (tpfiltro == QLatin1String("V")) {
                // Deduction records of this revenue post to a fixed account from 2023.
                if (exercicioOuZero(c.exercicio) >= 2023 &&
                    Codigo.startsWith(QLatin1String("1321.04")) &&
                    _FichaReceitaDedutora.startsWith(QLatin1String("9910")))
                    resultado = QStringLiteral(" /*CONTA*/ LIKE '46511%' ");
                else if (!cds->IsEmpty())
                    resultado = filtroOuConta(campo("FILTRO_VARIACAO"), campo("CONTA_VARIACAO"));
            } else if (tpfiltro == QLatin1String("C") && !cds->IsEmpty()) {
                resultado = filtroOuConta(campo("FILTRO_COMPETEN"), campo("CONTA_COMPETEN"));
            }
        } else if (Tipo == QLatin1String("D") && !Codigo.trimmed().isEmpty()) {
            // These states look the expense up by its full code. The others keep eight digits and
            // end in "00": "3.3.90.39.05.12" becomes "3390390512" and then "3390390500".
            const bool codigoInteiro = DMPCASP_EstadoRO_SIGAP() || DMPCASP_EstadoPR_SIMAM() ||
                                       DMPCASP_EstadoTO_SICAP() || DMPCASP_EstadoMT_APLIC() ||
                                       DMPCASP_EstadoAL_SIAP() || DMPCASP_EstadoRS_SIAPC();
            const QString chave = codigoInteiro ? semPontos(Codigo)
                                                : semPontos(Codigo).left(8) + QStringLiteral("00");
            cds->setSQL(QStringLiteral(
                "SELECT EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN "
                "FROM TABCATEC WHERE CATEC = :CATEC AND UF = :UF AND ANO = :ANO"));
            cds->ParamByName(QStringLiteral("CATEC")).setValue(chave);
            cds->ParamByName(QStringLiteral("UF")).setValue(PCASP_OBJ->GetUF_DESPESA());
            cds->ParamByName(QStringLiteral("ANO")).setValue(c.mexer);
            cds->Open();
            // Maps the filter kind to its column; a kind not listed here leaves the result empty.
            static const QMap<QString, QString> colunas = {
                {QStringLiteral("ED"), QStringLiteral("EMPENHO_DEBITO")},
                {QStringLiteral("EC"), QStringLiteral("EMPENHO_CREDITO")},
                {QStringLiteral("DD"), QStringLiteral("CONTA_VARIACAO")},
                {QStringLiteral("CD"), QStringLiteral("CONTA_COMPETEN")}};
            if (colunas.contains(tpfiltro) && !cds->IsEmpty())
                resultado = cds->FieldByName(colunas.value(tpfiltro)).AsString();
        }
    } catch (const std::exception&) {
        resultado.clear();
        avisa(QStringLiteral("Não foi possível retornar o filtro do PCASP."), 2);
    }
    return resultado;
}

} // namespace zalp::rules
