/*
 * Data module behind the expense record form: it owns the queries, fills the defaults of a new
 * record, checks a record before it is posted and sets masks and row order after opening. The
 * handlers hang on cdsDesOrc, so they run from the data set's own events and not from calls by the
 * form. LeFicha and LeTela copy the current row and the state of the controls into plain structs,
 * and the functions in Servicos give rule code access to tables and questions without knowing this
 * class. State and exercise come from cadcli_ through Contexto.
 */
#include "budget/OrcDespesaDm.h"

#include "budget/CamposRegistro.h"
#include "budget/GravacaoRegistro.h"
#include "common/Documentos.h"
#include "common/Mensagens.h"
#include "core/CadCli.h"
#include "core/ErroBanco.h"
#include "core/Estados.h"
#include "platform/data/Abort.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Controls.h"
#include "rules/CodeRules.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace zalp::budget {

using core::AvaliaEstado;
using core::PredicadoEstado;

// One instance for the whole program, created on the first call; every caller gets a reference to
// the same object, so a change made through one is seen by the others.
UltimaFichaDespesa& UltimaFicha() {
    static UltimaFichaDespesa u;
    return u;
}

// The tests run from the longest mask to the shortest, and a state may appear in both lists, so
// their order matters. PB gets four digits from 2022, three from 2018 to 2021 and two before that;
// RN gets four from 2021 and three earlier. `plano` forces four digits whatever the state.
QString MascaraFonCodigoDespesa(const QString& uf, int y, bool plano) {
    auto is = [&](const char* s) { return uf == QLatin1String(s); };
    if ((is("SP") && y > 2006) || is("RS") || plano || is("RJ") || (is("RN") && y >= 2021) ||
        ((is("RR") || is("PB") || is("TO") || is("PE")) && y >= 2022) || (is("MS") && y >= 2023) ||
        (is("AM") && y >= 2025))
        return QStringLiteral("9999;1;_");
    if (is("MS") || is("AM") || is("RN") || is("RO") || is("AP") || (is("PB") && y >= 2018) ||
        (is("PA") && y >= 2020) || (is("MT") && y >= 2022) || (is("MG") && y >= 2023))
        return QStringLiteral("999;1;_");
    return QStringLiteral("99;1;_");
}

// Exercises 2019 to 2021 take eight digits (1+3+4); years before and after take four (1+3).
QString MascaraFonteSTN(int y) {
    return (y >= 2019 && y <= 2021) ? QStringLiteral("9.999.9999;1;") : QStringLiteral("9.999;1;");
}

namespace {

using campos::define;
using campos::texto;

} // namespace

// The inner join means a record whose EMPRESA has no row in TABEMPRESA for the same DB drops out
// of the list; the other tables are left joins, so a missing one just leaves its name null. NO is
// quoted because it is an SQL keyword. NOMEESFERA is null for a sphere other than 10, 20 or 30.
// There is no ORDER BY: AposAbrir sets the order.
QString TdmOrcDespesa::SqlLista() {
    return QStringLiteral(
        "SELECT D.PK_DESORC, D.DB, D.FICHA, D.EMPRESA, D.ESFERA, D.PODER, D.ORGAO, D.UNIDADE, "
        "D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEGORIA, D.GRUPO, "
        "D.MODALIDADE, D.ELEMENTO, D.DESDOBRO, D.DOTAC, D.TIPO, D.TIPO_ZALP, D.TIPO_MSC, D.INCI, "
        "D.VINGRUPO, D.VINCODIGO, D.VINTIPO, D.FONINDUSO, D.FONGRUPO, D.FONCODIGO, D.FONRO, "
        "D.FONTE_STN, D.COMPFR_STN, D.CATEC_STN, D.ANO_SUPERAVIT, D.BLOCO_FNAS, D.FUNDO, "
        "D.OCA_GRUPO, D.OCA_AREA, D.OCA_SUBAREA, D.COMP_EP, D.FK_EP_EMENDA, D.CLASSIF_FISCAL, "
        "D.COD_RELACIONAMENTO_TCE, D.FICHA_IMPORTADA, D.CODLO, D.CFPRO, D.CATEC, "
        "VC.CLASSE, VC.TIPO AS TIPVINC, VG.VINGRUPONOME, VC.VINCODIGONOME, E.NOME, "
        "FG.FONGRUPODESC, FC.FONCODIGODESC, FI.DESCRICAO, FR.DESCRICAO AS FONRONOME, "
        "FS.NOME AS NOMEFONTESTN, CF.NOMEABREVIADO, CF.NOMEFUNDO, "
        "CASE D.ESFERA WHEN '10' THEN 'FISCAL' WHEN '20' THEN 'SEGURIDADE SOCIAL' "
        "WHEN '30' THEN 'INVESTIMENTO' END AS NOMEESFERA, "
        "P.NOME AS NP, O.NOME AS \"NO\", U.NOME AS NU, F.NOME AS NF, S.NOME AS NS, PR.NOME AS NPR, "
        "PA.NOME AS NPA, A.NOME AS NAC, CT.NOME AS NC, G.NOME AS NG, M.NOME AS NM, "
        "EL.NOME AS NE, TC.NOME AS NCATEC "
        "FROM DESORC D "
        "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.DB = D.DB "
        "LEFT JOIN VINCODIGO VC ON VC.PK_VINCODIGO = D.FK_VINCODIGO "
        "LEFT JOIN VINGRUPO VG ON VG.PK_VINGRUPO = VC.FK_VINGRUPO "
        "LEFT JOIN FONINDUSO FI ON FI.PK_FONINDUSO = D.FK_FONINDUSO "
        "LEFT JOIN FONGRUPO FG ON FG.PK_FONGRUPO = D.FK_FONGRUPO "
        "LEFT JOIN FONCODIGO FC ON FC.PK_FONCODIGO = D.FK_FONCODIGO "
        "LEFT JOIN FONRO FR ON FR.PK_FONRO = D.FK_FONRO "
        "LEFT JOIN FONTE_STN FS ON FS.PK_FONTE_STN = D.FK_FONTE_STN "
        "LEFT JOIN CADFUNDO CF ON CF.PK_CADFUNDO = D.FK_CADFUNDO "
        "LEFT JOIN TABUNIDADE U ON U.PK_TABUNIDADE = D.FK_TABUNIDADE "
        "LEFT JOIN TABORGAO O ON O.DB = D.DB AND O.PODER = D.PODER AND O.ORGAO = D.ORGAO "
        "LEFT JOIN TABPODER P ON P.DB = D.DB AND P.PODER = D.PODER "
        "LEFT JOIN TABFUNCAO F ON F.PK_TABFUNCAO = D.FK_TABFUNCAO "
        "LEFT JOIN TABSUBFUNCAO S ON S.PK_TABSUBFUNCAO = D.FK_TABSUBFUNCAO "
        "LEFT JOIN TABPROGRAMA PR ON PR.PK_TABPROGRAMA = D.FK_TABPROGRAMA "
        "LEFT JOIN TABACAO A ON A.PK_TABACAO = D.FK_TABACAO "
        "LEFT JOIN TABPROJATIV PA ON PA.DB = D.DB AND PA.PROJATIV = D.PROJATIV "
        "LEFT JOIN TABCATEC TC ON TC.PK_TABCATEC = D.FK_TABCATEC "
        "LEFT JOIN TABCATEGORIA CT ON CT.DB = D.DB AND CT.CATEGORIA = D.CATEGORIA "
        "LEFT JOIN TABGRUPO G ON G.DB = D.DB AND G.GRUPO = D.GRUPO "
        "LEFT JOIN TABMODALIDADE M ON M.DB = D.DB AND M.MODALIDADE = D.MODALIDADE "
        "LEFT JOIN TABELEMENTO EL ON EL.DB = D.DB AND EL.ELEMENTO = D.ELEMENTO "
        "WHERE D.DB = :DB");
}

TdmOrcDespesa::TdmOrcDespesa(QObject* owner, TFDConnection& conexao, core::TCadCli& cadcli)
    : QObject(owner), conexao_(conexao), cadcli_(cadcli) {
    cdsDesOrc = new TFDQuery(this);
    gravacao::preparaTabela(*cdsDesOrc, QStringLiteral("cdsDesOrc"), conexao_,
                            QStringLiteral("DESORC"), QStringLiteral("PK_DESORC"));
    cdsDesOrc->OnNewRecord = [this](TDataSet& ds) { NovoRegistro(ds); };
    cdsDesOrc->BeforePost = [this](TDataSet& ds) { AntesDeGravar(ds); };
    cdsDesOrc->AfterOpen = [this](TDataSet& ds) { AposAbrir(ds); };
    // Prepares a query without opening it; the :DB parameter still has to be set before Open, as
    // primeiroFonGrupo does for its own query.
    auto consulta = [this](const char* nome, const QString& sql) {
        auto* q = new TFDQuery(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setConnection(&conexao_);
        q->setSQL(sql);
        return q;
    };
    cdsFundos = consulta("cdsFundos", QStringLiteral("SELECT * FROM CADFUNDO WHERE DB = :DB"));
    cdsCatec = consulta("cdsCatec",
                        QStringLiteral("SELECT CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, "
                                       "NOME, CATEC, TIPO_CAT, VALIDO, IMPORTADO, CATEC_ORIGEM "
                                       "FROM TABCATEC WHERE DB = :DB ORDER BY 1, 2, 3, 4, 5"));
    cdsFongrupo = consulta(
        "cdsFongrupo", QStringLiteral("SELECT * FROM FONGRUPO WHERE DB = :DB ORDER BY FONGRUPO"));

    // The values must stay in the order of the field names in the Locate call. While cdsCatec is
    // closed the answer is false, the same as for a nature that doesn't exist, so open it before
    // running rules that ask.
    Servicos.existeNatureza = [this](const FichaDespesa& f, const QString& desdobro) {
        if (!cdsCatec->Active())
            return false;
        return cdsCatec->Locate(
            QStringLiteral("CATEGORIA;GRUPO;MODALIDADE;ELEMENTO;DESDOBRO"),
            QVariantList{f.CATEGORIA, f.GRUPO, f.MODALIDADE, f.ELEMENTO, desdobro});
    };
    // Opens cdsFongrupo on first use and keeps it open for later calls. Right after opening, the
    // current row is the lowest FONGRUPO because of the ORDER BY; an entity without groups gives
    // an empty string.
    Servicos.primeiroFonGrupo = [this]() -> QString {
        if (!cdsFongrupo->Active()) {
            cdsFongrupo->ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
            cdsFongrupo->Open();
        }
        return cdsFongrupo->IsEmpty() ? QString() : texto(*cdsFongrupo, QStringLiteral("FONGRUPO"));
    };
    // Only an explicit Yes counts; any other result is taken as a refusal.
    Servicos.pergunta = [](const QString& t) {
        return MensagemResposta(t, mtConfirmation, mbYesNo) == mrYes;
    };
}

TdmOrcDespesa::~TdmOrcDespesa() = default;

// Built afresh on each call, so a change of entity or exercise in cadcli_ shows at the next call.
ContextoDespesa TdmOrcDespesa::Contexto() const {
    ContextoDespesa c;
    c.regras.uf = cadcli_.Estado();
    c.regras.mexer = cadcli_.Exercicio();
    const QString plano = cadcli_.Valor(QStringLiteral("PLANO_PADRAO")).toString();
    const QString uf = c.regras.uf;
    // Needs all three: an entity outside PCASP, PLANO_PADRAO equal to "S", and a state other than
    // SP, RO, MT and PA. A non-PCASP entity in MG with "S" gives true, while the same settings in
    // SP give false.
    c.planoPadraoSIAFI = !cadcli_.PCASP() && plano == QLatin1String("S") &&
                         uf != QLatin1String("SP") && uf != QLatin1String("RO") &&
                         uf != QLatin1String("MT") && uf != QLatin1String("PA");
    c.regras.utilizaPlanoPadrao = c.planoPadraoSIAFI;
    return c;
}

// Empty text shows nothing, so a caller can pass on a rule's message without testing it first.
void TdmOrcDespesa::Avisa(const QString& t) const {
    if (!t.isEmpty())
        ExibeMensagem(t, mtWarning, mbOK);
}

// A name with no matching control is ignored, here and in Habilita and Foca, so callers needn't
// know which boxes the form has built.
void TdmOrcDespesa::Mostra(const QString& nome, bool v) const {
    if (QWidget* w = Controle_(nome))
        w->setVisible(v);
}

void TdmOrcDespesa::Habilita(const QString& nome, bool on) const {
    if (QWidget* w = Controle_(nome))
        w->setEnabled(on);
}

// A disabled control is skipped, leaving the focus where it was.
void TdmOrcDespesa::Foca(const QString& nome) const {
    if (QWidget* w = Controle_(nome))
        if (w->isEnabled())
            w->setFocus();
}

// The column name is spliced into the SQL text, since a bound parameter can't stand for an
// identifier. That is why it must be on this list; another name returns an empty string without a
// query. A new parameter column has to be added here before it can be read.
QString TdmOrcDespesa::Parametro(const QString& coluna) const {
    static const QStringList permitidas = {"DOTACAO",           "OCA",         "TAMORGAO",
                                           "ALTERAR_FONCODIGO", "INTEGRA_LDO", "RENUMERA_FICHA"};
    if (!permitidas.contains(coluna))
        return {};
    return conexao_
        .ExecSQLScalar(QStringLiteral("SELECT FIRST 1 %1 FROM PARAMORC WHERE DB = :DB").arg(coluna),
                       {{QStringLiteral("DB"), cadcli_.DB()}})
        .toString();
}

// Runs as OnNewRecord, giving the record its starting values before the user edits it. The key -1
// is a placeholder for the one the table's trigger assigns.
void TdmOrcDespesa::NovoRegistro(TDataSet& ds) {
    const ContextoDespesa c = Contexto();
    const int y = c.exercicio();
    ds.FieldByName(QStringLiteral("PK_DESORC")).setValue(qlonglong(-1));
    ds.FieldByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    ds.FieldByName(QStringLiteral("FICHA")).setValue(0);
    ds.FieldByName(QStringLiteral("FONINDUSO")).setValue(0);
    ds.FieldByName(QStringLiteral("DOTAC")).setValue(QVariant::fromValue(Currency()));
    const QString uf = c.regras.uf;
    // Sets the group and code as a pair, with the code put through FormataCodigoAplicacao for the
    // exercise, so the literals below are not necessarily what gets stored.
    auto codigo = [&](const char* g, const char* v) {
        define(ds, QStringLiteral("VINGRUPO"), QString::fromLatin1(g));
        define(ds, QStringLiteral("VINCODIGO"), FormataCodigoAplicacao(QString::fromLatin1(v), y));
    };
    // The first match wins: a GO entity on the standard plan gets 110/000, not 999/000. RR from
    // 2019 receives a FONCODIGO and no VINGRUPO or VINCODIGO from this method, whereas RR in 2018,
    // off the plan, falls through to 001/001.
    if (AvaliaEstado(PredicadoEstado::SP_AUDESP, uf, y) || c.planoPadraoSIAFI)
        codigo("110", "000");
    else if (uf == QLatin1String("GO") || uf == QLatin1String("PI"))
        codigo("999", "000");
    else if (uf == QLatin1String("RR") && y >= 2019)
        define(ds, QStringLiteral("FONCODIGO"), QStringLiteral("00"));
    else
        codigo("001", "001");
}

// Runs as BeforePost. Tag 99 on the data set skips just the duplicate search, which costs a query;
// the clean-up of CATEC_STN and TIPO_ZALP further down still happens.
void TdmOrcDespesa::AntesDeGravar(TDataSet& ds) {
    // 1. uniqueness of the appropriation among the entity's other records
    if (zalp::Tag(&ds) != 99) {
        const FichaDespesa atual = LeFicha();
        const QString chave = ChaveDotacao(atual);
        TFDQuery q;
        q.setConnection(&conexao_);
        // CODLO narrows the search to records of the same unit, and the FICHA test leaves out the
        // record being saved. The remaining fields are compared in code, through ChaveDotacao.
        q.setSQL(QStringLiteral(
            "SELECT PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, "
            "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, "
            "FONRO, FONTE_STN, TIPO_ZALP, TIPO_MSC, VINGRUPO, VINCODIGO, COMP_EP, FK_EP_EMENDA "
            "FROM DESORC WHERE DB = :DB AND FICHA <> :FICHA AND CODLO = :CODLO"));
        q.ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
        q.ParamByName(QStringLiteral("FICHA")).setValue(atual.FICHA);
        // CODLO is the three codes joined without a separator: PODER "01", ORGAO "02" and UNIDADE
        // "03" look for "010203".
        q.ParamByName(QStringLiteral("CODLO")).setValue(atual.PODER + atual.ORGAO + atual.UNIDADE);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            // Holds the fields to be compared as ChaveDotacao takes them. A field newly used by
            // that key must be added to the SELECT and copied here too, or it would be blank on
            // this side and real duplicates would no longer match.
            FichaDespesa o;
            o.PODER = texto(q, "PODER");
            o.ORGAO = texto(q, "ORGAO");
            o.UNIDADE = texto(q, "UNIDADE");
            o.FUNCAO = texto(q, "FUNCAO");
            o.SUBFUNCAO = texto(q, "SUBFUNCAO");
            o.PROGRAMA = texto(q, "PROGRAMA");
            o.PROJATIV = texto(q, "PROJATIV");
            o.ACAO = texto(q, "ACAO");
            o.CATEGORIA = texto(q, "CATEGORIA");
            o.GRUPO = texto(q, "GRUPO");
            o.MODALIDADE = texto(q, "MODALIDADE");
            o.ELEMENTO = texto(q, "ELEMENTO");
            o.DESDOBRO = texto(q, "DESDOBRO");
            o.FONINDUSO = texto(q, "FONINDUSO");
            o.FONGRUPO = texto(q, "FONGRUPO");
            o.FONCODIGO = texto(q, "FONCODIGO");
            o.FONRO = texto(q, "FONRO");
            o.FONTE_STN = texto(q, "FONTE_STN");
            o.TIPO_ZALP = texto(q, "TIPO_ZALP");
            o.TIPO_MSC = texto(q, "TIPO_MSC");
            o.VINGRUPO = texto(q, "VINGRUPO");
            o.VINCODIGO = texto(q, "VINCODIGO");
            // The amendment columns are compared apart from the key, so two records with equal
            // keys but different COMP_EP or FK_EP_EMENDA are both accepted.
            if (ChaveDotacao(o) == chave && texto(q, "COMP_EP") == atual.COMP_EP &&
                texto(q, "FK_EP_EMENDA") == atual.FK_EP_EMENDA) {
                Avisa(QStringLiteral("Já existe outra ficha com essa dotação!"));
                // Leaves the handler before the post goes through; the user has already been told
                // by Avisa.
                Abort();
            }
        }
    }
    // 2. blank STN nature to null, 3. ZALP class in upper case
    if (texto(ds, QStringLiteral("CATEC_STN")).trimmed().isEmpty())
        ds.FieldByName(QStringLiteral("CATEC_STN")).Clear();
    // An empty class is left untouched, so a null stays null.
    const QString zalp = texto(ds, QStringLiteral("TIPO_ZALP"));
    if (!zalp.isEmpty())
        define(ds, QStringLiteral("TIPO_ZALP"), zalp.toUpper());
}

// Runs after each open, when the fields exist to receive their masks; a field absent from the
// query is skipped. The masks follow the entity's state and exercise.
void TdmOrcDespesa::AposAbrir(TDataSet& ds) {
    const ContextoDespesa c = Contexto();
    if (TField* f = ds.FindField(QStringLiteral("FONCODIGO")))
        f->EditMask = MascaraFonCodigoDespesa(c.regras.uf, c.exercicio(), c.planoPadraoSIAFI);
    if (TField* f = ds.FindField(QStringLiteral("FONTE_STN")))
        f->EditMask = MascaraFonteSTN(c.exercicio());
    ds.setIndexFieldNames(QStringLiteral(
        "CODLO;CFPRO;CATEC;EMPRESA;FONINDUSO;FONGRUPO;FONCODIGO;VINGRUPO;VINCODIGO"));
}

// Copies the current row of cdsDesOrc, including edits not yet posted, so AntesDeGravar can check
// what is about to be saved. Changing the returned struct doesn't alter the data set.
FichaDespesa TdmOrcDespesa::LeFicha() const {
    const TDataSet& d = *cdsDesOrc;
    FichaDespesa f;
    // Blank or non-numeric text gives 0, the same value NovoRegistro puts in a new record.
    f.FICHA = texto(d, "FICHA").toInt();
    f.EMPRESA = texto(d, "EMPRESA");
    f.ESFERA = texto(d, "ESFERA");
    f.PODER = texto(d, "PODER");
    f.ORGAO = texto(d, "ORGAO");
    f.UNIDADE = texto(d, "UNIDADE");
    f.FUNCAO = texto(d, "FUNCAO");
    f.SUBFUNCAO = texto(d, "SUBFUNCAO");
    f.PROGRAMA = texto(d, "PROGRAMA");
    f.PROJATIV = texto(d, "PROJATIV");
    f.ACAO = texto(d, "ACAO");
    f.CATEGORIA = texto(d, "CATEGORIA");
    f.GRUPO = texto(d, "GRUPO");
    f.MODALIDADE = texto(d, "MODALIDADE");
    f.ELEMENTO = texto(d, "ELEMENTO");
    f.DESDOBRO = texto(d, "DESDOBRO");
    // Read as Currency rather than through text, which avoids a trip through number formatting; a
    // missing or null field leaves the struct's default.
    if (TField* dot = d.FindField(QStringLiteral("DOTAC")); dot && !dot->IsNull())
        f.DOTAC = dot->AsCurrency();
    f.FONINDUSO = texto(d, "FONINDUSO");
    f.FONGRUPO = texto(d, "FONGRUPO");
    f.FONCODIGO = texto(d, "FONCODIGO");
    f.FONRO = texto(d, "FONRO");
    f.FONTE_STN = texto(d, "FONTE_STN");
    f.COMPFR_STN = texto(d, "COMPFR_STN");
    f.COMP_EP = texto(d, "COMP_EP");
    f.VINGRUPO = texto(d, "VINGRUPO");
    f.VINCODIGO = texto(d, "VINCODIGO");
    f.BLOCO_FNAS = texto(d, "BLOCO_FNAS");
    f.OCA_GRUPO = texto(d, "OCA_GRUPO");
    f.OCA_AREA = texto(d, "OCA_AREA");
    f.OCA_SUBAREA = texto(d, "OCA_SUBAREA");
    f.ANO_SUPERAVIT = texto(d, "ANO_SUPERAVIT");
    f.TIPO_ZALP = texto(d, "TIPO_ZALP");
    f.TIPO_MSC = texto(d, "TIPO_MSC");
    f.CATEC_STN = texto(d, "CATEC_STN");
    f.FK_EP_EMENDA = texto(d, "FK_EP_EMENDA");
    // These names come from the joined tables in SqlLista and are not columns of DESORC.
    f.NF = texto(d, "NF");
    f.NS = texto(d, "NS");
    f.NM = texto(d, "NM");
    f.NE = texto(d, "NE");
    f.VINGRUPONOME = texto(d, "VINGRUPONOME");
    return f;
}

// Takes a snapshot of the controls; later changes on the form need a new call.
TelaDespesa TdmOrcDespesa::LeTela() const {
    TelaDespesa t;
    // isVisibleTo asks whether the control would show once the form does, so the answer holds even
    // before the form is on screen. A control inside a hidden panel, or one that doesn't exist,
    // counts as not visible.
    auto visivel = [this](const char* n) {
        QWidget* w = Controle_(QString::fromLatin1(n));
        return w && w->isVisibleTo(_Form);
    };
    // In Qt a control inside a disabled parent also reports itself disabled.
    auto habilitado = [this](const char* n) {
        QWidget* w = Controle_(QString::fromLatin1(n));
        return w && w->isEnabled();
    };
    // No selection and no such combo both give an empty string, so the caller can't tell them
    // apart by the value.
    auto valor = [this](const char* n) -> QString {
        if (auto* c = Controle_<TComboBox>(QString::fromLatin1(n)))
            return c->currentIndex() < 0 ? QString() : c->Value();
        return {};
    };
    t.fnasVisivel = visivel("cbBlocoFNAS");
    // Selections are read even when the combo is hidden, so rules should look at the matching
    // visibility flag before relying on the value.
    t.fnasSelecionado = valor("cbBlocoFNAS");
    t.ocaVisivel = visivel("PnOrcCrianca");
    t.ocaGrupoHabilitado = habilitado("ComboOCAGrupo");
    t.ocaAreaHabilitada = habilitado("ComboOCAArea");
    t.ocaSubAreaHabilitada = habilitado("ComboOCASubArea");
    t.fonCodigoVisivel = visivel("editfoncodigo");
    t.fonRoVisivel = visivel("pnro");
    t.fonteStnVisivel = visivel("pnFonteStn");
    t.compFrStnVisivel = visivel("EdtCompFR_STN");
    t.compFrStnSelecionado = valor("EdtCompFR_STN");
    t.compEpVisivel = visivel("cbCompEP");
    t.compEpSelecionado = valor("cbCompEP");
    t.emendaVisivel = visivel("edEmenda");
    t.anoSuperavitVisivel = visivel("EdAnoSuperavit");
    t.tipoApos2018Visivel = visivel("PntipoApos2018");
    t.clasZalpHabilitado = habilitado("cbtipozalp");
    t.clasMscHabilitado = habilitado("CbTipoMSC");
    t.elementoVisivel = visivel("Pcatec");
    return t;
}

} // namespace zalp::budget
