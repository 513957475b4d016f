/*
 * Decides, for one state, exercise and entity, which state's key the revenue, expense and chart
 * tables are read under, how many levels the revenue code has and, for MG, how the funding source
 * is built in SQL. Create reads the client row from the year base, then CarregaPlanosPadrao reads
 * the state's choices from the chart base and fixes the keys. Later answers come from those
 * fields, except that UtilizaPcasp may query once and keeps the result. The CNPJ setting is shared
 * by the whole process and must be defined before Create, which reads it for MG.
 */
#include "rules/PCASP.h"

#include "common/SqlTexto.h"
#include "common/Texto.h"
#include "core/Config.h"

#include <QStringList>
#include <stdexcept>

namespace zalp::rules {
namespace {

QString& cnpjFonte() {
    static QString c;
    return c;
}
// Tells a CNPJ set to empty text from one that was not set; just the latter falls back to the INI
// file.
bool& cnpjDefinido() {
    static bool d = false;
    return d;
}

// Without a column name this takes the map's first value, and QVariantMap orders by key, not by
// SELECT position. Use that form for single-column queries. No row gives empty text.
QString primeiro(const QList<LinhaPCASP>& l, const QString& coluna = {}) {
    if (l.isEmpty() || l.first().isEmpty())
        return {};
    return coluna.isEmpty() ? l.first().first().toString() : l.first().value(coluna).toString();
}

// Closes the data access's connections when the construction ends, also on a failure.
struct Desconecta {
    // Borrowed pointer: the data access must outlive this guard.
    IPCASPDataAccess* a;
    ~Desconecta() {
        if (a)
            a->Desconecta();
    }
};

} // namespace

// The order must match TPCASPUF, since the index is the enum value: "sp" gives 25, UfSP.
int RetornaPCASPUF(const QString& uf) {
    static const QStringList ufs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                    "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                    "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return ufs.indexOf(uf.toUpper());
}

// The array position is the stored value, so a new caption goes at the end. Values 16 and 17 fall
// outside the array and give empty text.
QString DescricaoDestinacaoRecurso(int valor) {
    static const char* const d[] = {
        "Ensino Infantil - Creche (R.Próprios-25%)",
        "Ensino Infantil - Pré-Escola (R.Próprios-25%)",
        "Ensino Fundamental (R.Próprios-25%)",
        "Ensino Vinculado (100%)",
        "Fundeb Prof. Educação Básica - Infantil - Creche",
        "Fundeb Prof. Educação Básica - Infantil - Pré-Escola",
        "Fundeb Prof .Educação Básica - Fundamental",
        "Fundeb Outros - Infantil - Creche",
        "Fundeb Outros - Infantil - Pré-Escola",
        "Fundeb Outros - Fundamental",
        "COVID-19",
        "Saúde (R.Próprios-15%)",
        "Saúde Vínculado(100%)",
        "Recurso não Vinculado",
        "Transf.União Emenda Parlam. individual",
        "Transf.União Emenda Parlam. bancada",
    };
    if (valor < 0 || valor >= int(std::size(d)))
        return {};
    return QString::fromUtf8(d[valor]);
}

void TPCASP::DefineCnpjFonteGrupoCodigo(const QString& cnpj) {
    cnpjFonte() = cnpj.trimmed();
    cnpjDefinido() = true;
}

QString TPCASP::CnpjFonteGrupoCodigo() {
    if (!cnpjDefinido())
        return core::ZalpIni()
            .ReadString(QStringLiteral("PCASP"), QStringLiteral("CNPJ_FONTE_GRUPO_CODIGO"), {})
            .trimmed();
    return cnpjFonte();
}

int TPCASP::exercicioInt() const {
    return StrToInt(exercicio_);
}

// A negative DB gives no filter, so the query reads the whole table. The blanks around the text
// let it be appended directly: alias "c", prefix "WHERE" and DB 1 give WHERE c.DB = 1.
QString TPCASP::MontaFiltroDB(const QString& alias, const QString& prefixo) const {
    if (db_ < 0)
        return {};
    QString s = QStringLiteral(" ");
    if (!prefixo.trimmed().isEmpty())
        s += QStringLiteral(" ") + prefixo.trimmed() + QStringLiteral(" ");
    if (!alias.trimmed().isEmpty())
        s += alias.trimmed() + QLatin1Char('.');
    return s + QStringLiteral("DB = ") + QString::number(db_) + QStringLiteral(" ");
}

IPCASP TPCASP::Create(const QString& estado, const QString& exercicio,
                      std::shared_ptr<IPCASPDataAccess> dataAccess, int db) {
    auto o = std::make_shared<TPCASP>();
    o->estado_ = estado;
    o->exercicio_ = exercicio;
    o->db_ = db;
    o->dataAccess_ = dataAccess;
    // Makes the first UtilizaPcasp call work out its answer; a bare object has this false and
    // returns the stored field.
    o->consultaUtilizaPcasp_ = true;
    IPCASPDataAccess& a = *dataAccess;

    // Without an entity number the queries below run unfiltered, which is unambiguous only while
    // cadcli holds at most one row. DB 0 counts as given.
    if (db < 0) {
        const QList<LinhaPCASP> l =
            a.ConsultaBase(QStringLiteral("select count(CGC) from cadcli "));
        if (primeiro(l).toLongLong() > 1)
            throw std::runtime_error(
                "Necessário informar o DB no construtor da classe “TPCASP” do Projeto!");
    }
    const QString filtro = o->MontaFiltroDB({}, QStringLiteral("WHERE"));
    o->pcaspAtivo_ =
        primeiro(a.ConsultaBase(QStringLiteral("select pcasp from cadcli ") + filtro)) ==
        QLatin1String("S");

    if (estado == QLatin1String("MG")) {
        const QString cgc =
            primeiro(a.ConsultaBase(QStringLiteral("select cgc from cadcli ") + filtro),
                     QStringLiteral("CGC"));
        const QString cnpj = CnpjFonteGrupoCodigo();
        const int e = o->exercicioInt();
        // The branch order matters: the entity with the configured CNPJ uses group||code up to
        // 2017 and joins the other MG entities from 2018 on. In the second form, foncodigo 5 and
        // vingrupo 7 are padded to 05 and 007 and give 507; an empty column turns the whole
        // expression null.
        if (!cnpj.isEmpty() && cgc == cnpj && e <= 2017)
            o->filtroFonte_ = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
        else if (e <= 2022)
            o->filtroFonte_ = QStringLiteral(
                "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
        else
            o->filtroFonte_ =
                QStringLiteral(" CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ");
    }
    // Needs the state, exercise and data access already set, and disconnects the data access when
    // it ends.
    o->CarregaPlanosPadrao();
    return o;
}

void TPCASP::CarregaPlanosPadrao() {
    Desconecta fim{dataAccess_.get()};
    const QList<LinhaPCASP> l = dataAccess_->ConsultaPCASP(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                       "from ESTADOS_PCASP where uf = ") +
        QuotedStr(estado_));
    // A state without a row reads as not "S" and so keeps its own key unless a rule below decides
    // otherwise.
    auto flag = [&](const char* c) {
        return primeiro(l, QString::fromLatin1(c)) == QLatin1String("S");
    };
    const int e = exercicioInt();
    const QString& uf = estado_;
    const bool rrPiPb = uf == "RR" || uf == "PI" || uf == "PB";

    // Exercise rules come before the table's flag: RJ reads SP's tables in 2024 and its own in
    // 2025, whatever the flag says.
    auto chaveTabela = [&](bool padrao) -> QString {
        if (uf == "MA")
            return e >= 2020 ? QStringLiteral("MA") : QStringLiteral("SP");
        if (uf == "RJ")
            return e >= 2025 ? QStringLiteral("RJ") : QStringLiteral("SP");
        if (rrPiPb && e < 2014)
            return QStringLiteral("SP");
        return padrao ? QStringLiteral("SP") : uf;
    };
    ufReceita_ = chaveTabela(flag("UTILIZA_RECEITA_PADRAO"));
    ufDespesa_ = chaveTabela(flag("UTILIZA_DESPESA_PADRAO"));

    // The chart follows its own rules: PE before 2014 is sent to SP here, while its revenue and
    // expense keys still depend on their flags.
    if (uf == "MA" && e >= 2020) {
        ufPlano_ = QStringLiteral("MA");
        utilizaPlanoPadrao_ = false;
    } else if (uf == "MA" || ((rrPiPb || uf == "PE") && e < 2014) || (uf == "RJ" && e < 2025)) {
        ufPlano_ = QStringLiteral("SP");
        utilizaPlanoPadrao_ = true;
    } else if (uf == "RJ") {
        ufPlano_ = QStringLiteral("RJ");
        utilizaPlanoPadrao_ = false;
    } else if (flag("UTILIZA_PLANO_PADRAO")) {
        ufPlano_ = QStringLiteral("SP");
        utilizaPlanoPadrao_ = true;
    } else {
        ufPlano_ = uf;
        utilizaPlanoPadrao_ = false;
    }
}

bool TPCASP::UtilizaPcasp() {
    if (!consultaUtilizaPcasp_)
        return utilizaPcasp_;
    if (exercicio_ == QLatin1String("2014") && estado_ == QLatin1String("PA") && pcaspAtivo_) {
        utilizaPcasp_ = true;
    } else {
        const QString inicial = primeiro(dataAccess_->ConsultaPCASP(
            QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ") +
            QuotedStr(estado_)));
        // Compared as text, which agrees with number order for four-digit years. An empty
        // exerc_inicial sorts first and answers true.
        utilizaPcasp_ = inicial <= exercicio_;
    }
    // Cleared after the query, so a query that throws is tried again on the next call.
    consultaUtilizaPcasp_ = false;
    return utilizaPcasp_;
}

// TO moves to the new classification in 2019, one exercise after the other states.
bool TPCASP::UsaClassificacao2018() const {
    const int e = exercicioInt();
    if (e < 2018)
        return false;
    return !(estado_ == QLatin1String("TO") && e == 2018);
}

int TPCASP::NiveisReceita() const {
    const QString& uf = estado_;
    auto em = [&uf](std::initializer_list<const char*> ufs) {
        for (const char* u : ufs)
            if (uf == QLatin1String(u))
                return true;
        return false;
    };
    const int e = exercicioInt();
    if (UsaClassificacao2018()) {
        if (em({"RS", "MT", "TO", "RO", "PR", "AL"}))
            return 11;
        if (uf == QLatin1String("BA") || (uf == QLatin1String("MS") && e >= 2021))
            return 10;
        // Tests the revenue table's key, not the state: a state reading SP's table has 8 levels in
        // 2018 and 9 from 2019 on, unless an earlier branch has answered.
        const bool chave9 = ufReceita_ == QLatin1String("SP") ||
                            ufReceita_ == QLatin1String("RJ") ||
                            ufReceita_ == QLatin1String("ES") || ufReceita_ == QLatin1String("MA");
        if (em({"AC", "CE", "PA", "RN"}) || (chave9 && e >= 2019))
            return 9;
        return 8;
    }
    if (em({"TO", "AL"}))
        return 11;
    if (em({"RO", "RS"}))
        return 10;
    if (uf == QLatin1String("PR"))
        return 9;
    if (em({"MT", "PA", "AC"}))
        return 8;
    return 7;
}

void TPCASP::Assign(IPCASP& pObj) const {
    if (!pObj)
        pObj = std::make_shared<TPCASP>();
    // Writes into the existing object, so other holders of the same pointer see the new settings.
    TPCASP& t = *pObj;
    t.dataAccess_ = dataAccess_;
    t.pcaspAtivo_ = pcaspAtivo_;
    t.exercicio_ = exercicio_;
    t.db_ = db_;
    t.cdsNMSC_.clear();
    t.estado_ = estado_;
    t.filtroFonte_ = filtroFonte_;
    t.utilizaPcasp_ = utilizaPcasp_;
    t.utilizaPlanoPadrao_ = utilizaPlanoPadrao_;
    // Copied along with utilizaPcasp_, so the copy either keeps the known answer or runs its own
    // query later.
    t.consultaUtilizaPcasp_ = consultaUtilizaPcasp_;
    t.ufReceita_ = ufReceita_;
    t.ufDespesa_ = ufDespesa_;
    t.ufPlano_ = ufPlano_;
}

} // namespace zalp::rules
