/*
 * Keeps the revenue budget records of one entity in a cached query and carries them from the entry
 * form to the RECORC table. Incluir or Alterar sets CondicaoRecorc and opens the edit. Confirmar
 * then reads the record and the screen into plain structs, has the rules check them, writes the
 * corrected values back, posts to the cache and calls Grava for the transaction. CondicaoRecorc is
 * the state they share: it tells the checks, the duplicate count and the save whether the record
 * is new, and it is cleared after a save or a cancel. Controls are found by name, and one that is
 * missing is passed over.
 */
#include "budget/OrcReceitaDm.h"

#include "budget/CamposRegistro.h"
#include "budget/GravacaoRegistro.h"
#include "common/Documentos.h"
#include "common/Mensagens.h"
#include "core/CadCli.h"
#include "core/ErroBanco.h"
#include "platform/data/Abort.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Controls.h"

#include <QLineEdit>

namespace zalp::budget {

namespace {

using campos::conflitoDeNumero;
using campos::define;
using campos::texto;

// No value clears the field to null, which stays different from a stored zero. A name the dataset
// does not have is ignored.
void defineValor(TDataSet& ds, const QString& nome, const std::optional<Currency>& v) {
    if (TField* f = ds.FindField(nome)) {
        if (v)
            f->setValue(QVariant::fromValue(*v));
        else
            f->Clear();
    }
}

// The columns Grava reads from the record and writes to RECORC. The list query also brings
// descriptive names from joined tables; they are left out here and so are not saved. PK_RECORC is
// passed to the save calls separately.
const QStringList kColunas = {"DB",
                              "FICHA",
                              "CODRE",
                              "FONINDUSO",
                              "FONGRUPO",
                              "FONCODIGO",
                              "FONRO",
                              "VINGRUPO",
                              "VINCODIGO",
                              "VINTIPO",
                              "FONTE_STN",
                              "COMPFR_STN",
                              "COMP_EP",
                              "TOTOR",
                              "PERCE",
                              "TIPO",
                              "EMPRESA",
                              "FUNDO",
                              "ESFERA",
                              "CONTR_VARIACAO",
                              "BLOCO_FNAS",
                              "LEGIS",
                              "TIPOLEGIS",
                              "DTLEGIS",
                              "PODERREC",
                              "ORGAOREC",
                              "UNIDADEREC",
                              "CODLOREC",
                              "COD_RELACIONAMENTO_TCE"};

} // namespace

// Gives the width of the source code, and the first rule that matches wins, so the order of the
// tests matters. RN gets four digits in 2021 but falls to the three-digit rule in 2020. PB gets
// two digits in 2017, three in 2018 and four in 2022.
QString MascaraFonCodigoReceita(const QString& uf, int y, bool plano) {
    auto is = [&](const char* s) { return uf == QLatin1String(s); };
    if (is("SP") || is("RS") || is("RJ") || plano)
        return QStringLiteral("9999;1;_");
    // These states change width from a given year. The test must stay above the next one, which
    // names MS, AM and RN for three digits with no year at all.
    if ((is("RN") && y > 2020) || ((is("RR") || is("PB") || is("TO") || is("PE")) && y > 2021) ||
        (is("MS") && y > 2022) || (is("AM") && y > 2024))
        return QStringLiteral("9999;1;_");
    if (is("MS") || is("AM") || is("RO") || is("RN") || is("AP"))
        return QStringLiteral("999;1;_");
    // States that leave the two-digit default from a given year on: MG has two digits in 2022 and
    // three in 2023.
    if ((is("PB") && y > 2017) || (is("PA") && y > 2019) || (is("MG") && y > 2022) ||
        (is("MT") && y > 2021))
        return QStringLiteral("999;1;_");
    return QStringLiteral("99;1;_");
}

// The joins are LEFT so that a record with an empty or unmatched reference still appears, only
// without its description. VINGRUPO is reached through VINCODIGO, so its name is missing whenever
// that row is. The aliases CODLONOME and FONRONOME keep those names apart from NOME and DESCRICAO
// of other tables.
QString TdmOrcReceita::SqlLista() {
    return QStringLiteral(
        "SELECT RECORC.PK_RECORC, RECORC.FICHA, RECORC.DB, RECORC.CODRE, RECORC.FONINDUSO, "
        "RECORC.FONGRUPO, RECORC.FONCODIGO, RECORC.FONRO, RECORC.VINGRUPO, RECORC.VINCODIGO, "
        "RECORC.VINTIPO, RECORC.FONTE_STN, RECORC.COMPFR_STN, RECORC.COMP_EP, RECORC.TOTOR, "
        "RECORC.PERCE, RECORC.TIPO, RECORC.EMPRESA, RECORC.FUNDO, RECORC.ESFERA, "
        "RECORC.CONTR_VARIACAO, RECORC.BLOCO_FNAS, RECORC.LEGIS, RECORC.TIPOLEGIS, "
        "RECORC.DTLEGIS, RECORC.PODERREC, RECORC.ORGAOREC, RECORC.UNIDADEREC, RECORC.CODLOREC, "
        "RECORC.COD_RELACIONAMENTO_TCE, "
        "FONTE_STN.NOME AS NOMEFONTESTN, RECTAB.NOMRE, RECTAB.NOMREC, RECTAB.NIVEL, "
        "VINGRUPO.VINGRUPONOME, VINCODIGO.VINCODIGONOME, TABEMPRESA.NOME, "
        "FONGRUPO.FONGRUPODESC, FONCODIGO.FONCODIGODESC, FONINDUSO.DESCRICAO, "
        "TABUNIDADE.NOME AS CODLONOME, FONRO.DESCRICAO AS FONRONOME, "
        "VINCODTIPO.DESCRICAO AS VINTIPONOME "
        "FROM RECORC "
        "LEFT JOIN RECTAB ON RECTAB.PK_RECTAB = RECORC.FK_RECTAB "
        "LEFT JOIN VINCODIGO ON VINCODIGO.PK_VINCODIGO = RECORC.FK_VINCODIGO "
        "LEFT JOIN VINGRUPO ON VINGRUPO.PK_VINGRUPO = VINCODIGO.FK_VINGRUPO "
        "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = RECORC.EMPRESA AND TABEMPRESA.DB = RECORC.DB "
        "LEFT JOIN FONGRUPO ON FONGRUPO.PK_FONGRUPO = RECORC.FK_FONGRUPO "
        "LEFT JOIN FONCODIGO ON FONCODIGO.PK_FONCODIGO = RECORC.FK_FONCODIGO "
        "LEFT JOIN FONINDUSO ON FONINDUSO.PK_FONINDUSO = RECORC.FK_FONINDUSO "
        "LEFT JOIN FONTE_STN ON FONTE_STN.PK_FONTE_STN = RECORC.FK_FONTE_STN "
        "LEFT JOIN TABUNIDADE ON TABUNIDADE.PK_TABUNIDADE = RECORC.FK_TABUNIDADE "
        "LEFT JOIN FONRO ON FONRO.PK_FONRO = RECORC.FK_FONRO "
        "LEFT JOIN VINCODTIPO ON VINCODTIPO.PK_VINCODTIPO = RECORC.FK_VINCODTIPO "
        "WHERE RECORC.DB = :DB ORDER BY RECORC.FICHA");
}

// Prepares the query and hooks its events before anything opens it, since the first open already
// needs the masks of AposAbrir. It also gives the rule checks their services; some of those
// lambdas capture this, so a copy of Servicos must not outlive the module.
TdmOrcReceita::TdmOrcReceita(QObject* owner, TFDConnection& conexao, core::TCadCli& cadcli)
    : QObject(owner), conexao_(conexao), cadcli_(cadcli) {
    cdsrecorc = new TFDQuery(this);
    gravacao::preparaTabela(*cdsrecorc, QStringLiteral("cdsrecorc"), conexao_,
                            QStringLiteral("RECORC"), QStringLiteral("PK_RECORC"));
    cdsrecorc->OnNewRecord = [this](TDataSet& ds) { NovoRegistro(ds); };
    cdsrecorc->AfterOpen = [this](TDataSet& ds) { AposAbrir(ds); };
    Servicos.pergunta = [](const QString& t) {
        return MensagemResposta(t, mtConfirmation, mbYesNo) == mrYes;
    };
    Servicos.informa = [](const QString& t) { ExibeMensagem(t, mtInformation, mbOK); };
    Servicos.admEntidade = [this](const QString& empresa) {
        // the administration kind is kept by the entity register when it carries one
        Q_UNUSED(empresa);
        return QString();
    };
    // Counts the stored records with the same code, entity, sources and links as f. FONRO takes
    // part only when the caller asks for it.
    Servicos.contaIguais = [this](const FichaReceita& f, bool comFonro) {
        // In SQL null never equals null, so both sides are brought to a common value first: two
        // records without FONGRUPO compare as '' = '' and count as equal.
        QString sql = QStringLiteral(
            "SELECT COUNT(*) FROM RECORC WHERE DB = :DB AND CODRE = :CODRE AND "
            "COALESCE(EMPRESA, -1) = COALESCE(CAST(:EMPRESA AS INTEGER), -1) AND "
            "COALESCE(CAST(FONINDUSO AS VARCHAR(12)), '') = :FONINDUSO AND "
            "COALESCE(FONGRUPO, '') = :FONGRUPO AND COALESCE(FONCODIGO, '') = :FONCODIGO AND "
            "COALESCE(VINGRUPO, '') = :VINGRUPO AND COALESCE(VINCODIGO, '') = :VINCODIGO");
        // An empty EMPRESA is sent as null, which the SQL turns into -1 on both sides. Converting
        // the empty text with toInt would give 0 and look for entity 0.
        QVariantMap p = {
            {"DB", cadcli_.DB()},
            {"CODRE", f.CODRE},
            {"EMPRESA", f.EMPRESA.isEmpty() ? QVariant() : QVariant(f.EMPRESA.toInt())},
            {"FONINDUSO", f.FONINDUSO},
            {"FONGRUPO", f.FONGRUPO},
            {"FONCODIGO", f.FONCODIGO},
            {"VINGRUPO", f.VINGRUPO},
            {"VINCODIGO", f.VINCODIGO}};
        if (comFonro) {
            sql += QStringLiteral(" AND COALESCE(CAST(FONRO AS VARCHAR(12)), '') = :FONRO");
            p.insert(QStringLiteral("FONRO"), f.FONRO);
        }
        // While altering, the record's own stored row would count as its duplicate, so its number
        // is left out. A new record has no stored row yet and needs no exception.
        if (f.FICHA > 0 && CondicaoRecorc == QLatin1String("Alterando")) {
            sql += QStringLiteral(" AND FICHA <> :FICHA");
            p.insert(QStringLiteral("FICHA"), f.FICHA);
        }
        return conexao_.ExecSQLScalar(sql, p).toInt();
    };
}

TdmOrcReceita::~TdmOrcReceita() = default;

// Built anew at each call, so it follows the current state and exercise. The standard plan counts
// only when the entity is not on PCASP, its PLANO_PADRAO is "S" and its state is not one of the
// four named: GO can have it, SP cannot.
ContextoDespesa TdmOrcReceita::Contexto() const {
    ContextoDespesa c;
    c.regras.uf = cadcli_.Estado();
    c.regras.mexer = cadcli_.Exercicio();
    const QString uf = c.regras.uf;
    c.planoPadraoSIAFI = !cadcli_.PCASP() &&
                         cadcli_.Valor(QStringLiteral("PLANO_PADRAO")).toString() == "S" &&
                         uf != "SP" && uf != "RO" && uf != "MT" && uf != "PA";
    c.regras.utilizaPlanoPadrao = c.planoPadraoSIAFI;
    return c;
}

// A control the form lacks is skipped, so the module also works with a reduced form or with none.
void TdmOrcReceita::Mostra(const QString& nome, bool v) const {
    if (QWidget* w = Controle_(nome))
        w->setVisible(v);
}

// A disabled control is passed over, as Qt does not give it the focus.
void TdmOrcReceita::Foca(const QString& nome) const {
    if (QWidget* w = Controle_(nome))
        if (w->isEnabled())
            w->setFocus();
}

void TdmOrcReceita::Avisa(const QString& t) const {
    if (!t.isEmpty())
        ExibeMensagem(t, mtWarning, mbOK);
}

// The column name goes into the SQL text, because a parameter can only stand for a value. Names
// outside the list return an empty string without a query, so a new parameter must be added to the
// list before it can be read.
QString TdmOrcReceita::Parametro(const QString& coluna) const {
    static const QStringList permitidas = {"RENUMERA_FICHA", "DOTACAO"};
    if (!permitidas.contains(coluna))
        return {};
    return conexao_
        .ExecSQLScalar(QStringLiteral("SELECT FIRST 1 %1 FROM PARAMORC WHERE DB = :DB").arg(coluna),
                       {{QStringLiteral("DB"), cadcli_.DB()}})
        .toString();
}

// COALESCE makes the first number 1 when MAX finds no row; with 57 as the highest the result is
// 58. The number is not reserved: another station can read the same one, and Grava deals with that
// clash.
int TdmOrcReceita::ProximaFicha() const {
    return conexao_.ExecSQLScalar(QStringLiteral("SELECT COALESCE(MAX(FICHA), 0) + 1 FROM RECORC"))
        .toInt();
}

// Runs from OnNewRecord during Append, so these defaults are in place before Incluir sets its own
// values. The number is given here already, so the user sees it while typing, and Grava may still
// replace it.
void TdmOrcReceita::NovoRegistro(TDataSet& ds) {
    const ContextoDespesa c = Contexto();
    const int y = c.exercicio();
    ds.FieldByName(QStringLiteral("FICHA")).setValue(ProximaFicha());
    const QString uf = c.regras.uf;
    // Sets the group and its code together. The code goes through FormataCodigoAplicacao, since
    // its written form depends on the exercise.
    auto codigo = [&](const char* g, const char* v) {
        define(ds, QStringLiteral("VINGRUPO"), QString::fromLatin1(g));
        define(ds, QStringLiteral("VINCODIGO"), FormataCodigoAplicacao(QString::fromLatin1(v), y));
    };
    if (uf == QLatin1String("SP") || c.planoPadraoSIAFI)
        codigo("110", "000");
    else if (uf == QLatin1String("GO"))
        codigo("999", "000");
    else
        codigo("001", "001");
    if (uf == QLatin1String("RR") && y > 2018)
        define(ds, QStringLiteral("FONCODIGO"), QStringLiteral("00"));
    // The -1 stays in the dataset: kColunas has no PK_RECORC, so it is not among the values Grava
    // collects.
    ds.FieldByName(QStringLiteral("PK_RECORC")).setValue(qlonglong(-1));
    ds.FieldByName(QStringLiteral("DB")).setValue(cadcli_.DB());
}

// Hooked to AfterOpen, so each reopening by Reabre sets the masks again for the state and exercise
// then current. A field the query does not bring is skipped.
void TdmOrcReceita::AposAbrir(TDataSet& ds) {
    const ContextoDespesa c = Contexto();
    const QString mascara = cadcli_.Valor(QStringLiteral("MASCARA_RECEITA")).toString().trimmed();
    // The entity's own mask wins, and the fixed one is for an entity without any. In it the
    // backslash makes the dot a literal character.
    if (TField* f = ds.FindField(QStringLiteral("CODRE")))
        f->EditMask = mascara.isEmpty() ? QStringLiteral("0000\\.00\\.00\\.00;1;_") : mascara;
    if (TField* f = ds.FindField(QStringLiteral("FONCODIGO")))
        f->EditMask = MascaraFonCodigoReceita(c.regras.uf, c.exercicio(), c.planoPadraoSIAFI);
    // The code has eight digits from 2019 to 2021 and four in the other years.
    if (TField* f = ds.FindField(QStringLiteral("FONTE_STN")))
        f->EditMask = (c.exercicio() >= 2019 && c.exercicio() <= 2021)
                          ? QStringLiteral("9.999.9999;1;")
                          : QStringLiteral("9.999;1;");
}

// An empty number does not reach Locate and leaves the first record current, and so does a number
// that is not found. The SQL is set before the parameter because :DB belongs to that text.
void TdmOrcReceita::Reabre(const QString& ficha) {
    cdsrecorc->Close();
    cdsrecorc->setSQL(SqlLista());
    cdsrecorc->ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    cdsrecorc->Open();
    if (ficha.isEmpty() || !cdsrecorc->Locate(QStringLiteral("FICHA"), QVariant(ficha.toInt())))
        cdsrecorc->First();
}

// Prepares the form by entity and exercise, loads the list and ends with a notice of the records
// whose forecast is zero. Mudou starts false, so it tells only of saves made since this show.
void TdmOrcReceita::FrmOrcReceita_FormShow() {
    const ContextoDespesa c = Contexto();
    const int y = c.exercicio();
    const bool fonro = UsaFonro && UsaFonro();
    for (const char* n : {"pn_RO", "DBFONRO", "BtnFonRO", "lblFonRo", "txtFONRONOME"})
        Mostra(QString::fromLatin1(n), fonro);
    Mudou = false;
    Reabre({});
    if (auto* g = Controle_(QStringLiteral("gridpesquisa")))
        g->setEnabled(true);
    Mostra(QStringLiteral("DbVariacao"), cadcli_.PCASP());
    Mostra(QStringLiteral("lblVariacao"), cadcli_.PCASP());
    // As with UsaFonro, an empty function means not in use and is tested before the call.
    Mostra(QStringLiteral("pnLocal"), UsaCodLocalReceita && UsaCodLocalReceita());
    Mostra(QStringLiteral("Refaz"),
           Parametro(QStringLiteral("RENUMERA_FICHA")).trimmed() == QLatin1String("S"));
    // This only hides: before 2019 the controls stay as the form has them.
    if (y >= 2019)
        for (const char* n : {"DBClasZALP", "lblClasZALP", "DBPercen", "lblPerc"})
            Mostra(QString::fromLatin1(n), false);
    // records without a forecast value
    TFDQuery q;
    q.setConnection(&conexao_);
    // The cast rounds to two decimals before comparing, so an amount of 0.004 is listed as zero
    // too.
    q.setSQL(QStringLiteral("SELECT FICHA, RECORC.CODRE, NOMRE FROM RECORC INNER JOIN RECTAB ON "
                            "RECTAB.PK_RECTAB = RECORC.FK_RECTAB WHERE CAST(RECORC.TOTOR AS "
                            "NUMERIC(14,2)) = 0 AND RECORC.DB = :DB ORDER BY FICHA"));
    q.ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    q.Open();
    if (!q.IsEmpty()) {
        // All records go into a single message, one line each, so the count shown is the number of
        // lines gathered.
        QStringList linhas;
        for (q.First(); !q.Eof(); q.Next())
            linhas << QStringLiteral("Ficha: ") + texto(q, "FICHA") +
                          QStringLiteral(" - Código: ") + texto(q, "CODRE") +
                          QStringLiteral(" - ") + texto(q, "NOMRE");
        ExibeMensagem(QStringLiteral("Atenção!\r\rForam encontradas fichas da receita sem "
                                     "informação de valor previsto.\rQuantidade encontrada: ") +
                          QString::number(linhas.size()) + QStringLiteral("\r\r") +
                          linhas.join(QLatin1Char('\r')) +
                          QStringLiteral("\r\rVerifique o cadastro das fichas da receita."),
                      mtInformation, mbOK);
    }
}

// The mode is set before Append, and Append fires NovoRegistro, so what follows here adds to or
// replaces its defaults. The rights are asked only in Confirmar.
bool TdmOrcReceita::Incluir() {
    CondicaoRecorc = QStringLiteral("Incluindo");
    Mostra(QStringLiteral("cbBlocoFNAS"), false);
    cdsrecorc->Append();
    TDataSet& d = *cdsrecorc;
    define(d, QStringLiteral("TIPO"), QStringLiteral("NV"));
    d.FieldByName(QStringLiteral("PERCE")).setValue(QVariant::fromValue(Currency()));
    Foca(QStringLiteral("DBEditCodre"));
    Mostra(QStringLiteral("btndeduz"), false);
    const ContextoDespesa c = Contexto();
    // Completes the RR rule of NovoRegistro: from 2019 that method sets FONCODIGO "00" and this
    // line sets FONINDUSO "1".
    if (c.regras.uf == QLatin1String("RR") && c.exercicio() > 2018)
        define(d, QStringLiteral("FONINDUSO"), QStringLiteral("1"));
    if (c.regras.uf == QLatin1String("MA")) {
        campos::copiaFontesDaPrimeiraFicha(d, conexao_, QStringLiteral("RECORC"), cadcli_.DB());
    }
    return true;
}

// Keeps the stored values before the edit opens, as the user's typing replaces them in the record.
// LeTela later sets them beside the current ones for the checks.
bool TdmOrcReceita::Alterar() {
    if (cdsrecorc->IsEmpty())
        return false;
    CondicaoRecorc = QStringLiteral("Alterando");
    const TDataSet& d = *cdsrecorc;
    Codre = texto(d, "CODRE");
    _FRI = texto(d, "FONINDUSO");
    _FRG = texto(d, "FONGRUPO");
    _FRC = texto(d, "FONCODIGO");
    _FDT = texto(d, "FONRO");
    _VG = texto(d, "VINGRUPO");
    _VC = texto(d, "VINCODIGO");
    _Ent = texto(d, "EMPRESA");
    cdsrecorc->Edit();
    return true;
}

// Cancel ends the edit still open, and CancelUpdates drops a row that was posted to the cache but
// not saved by Grava.
bool TdmOrcReceita::Cancelar() {
    if (cdsrecorc->State() == dsInsert || cdsrecorc->State() == dsEdit)
        cdsrecorc->Cancel();
    cdsrecorc->CancelUpdates();
    CondicaoRecorc.clear();
    return true;
}

// False means that nothing could be deleted: an empty list, a budget already implanted or a
// database error. Answering no to the question returns true, so a caller cannot tell it from a
// deletion.
bool TdmOrcReceita::Excluir() {
    if (cdsrecorc->IsEmpty())
        return false;
    if (cadcli_.Implantado()) {
        Avisa(QStringLiteral("Zideduzod já foi implantado! Operação Cancelada"));
        return false;
    }
    if (MensagemResposta(QStringLiteral("Deseja excluir o registro selecionado"), mtConfirmation,
                         mbYesNo) != mrYes)
        return true;
    // The code and the key are taken from the current row first, as both statements need them.
    const QString codre = texto(*cdsrecorc, "CODRE");
    const QVariant pk = cdsrecorc->FieldByName(QStringLiteral("PK_RECORC")).Value();
    try {
        ScopedTransaction tx(conexao_);
        // A code that begins with 9 also has rows in RECORC_DEDUCOES to remove: "9111" takes those
        // whose CODRE_REF starts with 9111, when MODULO is 'O' or null. Both deletions share the
        // transaction, so a failure of the second does not leave the first one done.
        if (codre.startsWith(QLatin1Char('9')))
            conexao_.ExecSQL(
                QStringLiteral("DELETE FROM RECORC_DEDUCOES WHERE DB = :DB AND "
                               "CODRE_REF STARTING WITH CAST(:CODRE AS VARCHAR(25)) "
                               "AND (MODULO = 'O' OR MODULO IS NULL)"),
                {{QStringLiteral("DB"), cadcli_.DB()}, {QStringLiteral("CODRE"), codre}});
        conexao_.ExecSQL(QStringLiteral("DELETE FROM RECORC WHERE PK_RECORC = :PK AND DB = :DB"),
                         {{QStringLiteral("PK"), pk}, {QStringLiteral("DB"), cadcli_.DB()}});
        tx.Commit();
    } catch (const DbError& e) {
        core::TrataErroBanco(e);
        return false;
    }
    Reabre({});
    return true;
}

// Copies the current row into a plain struct so the rules can work without the dataset. An empty
// FICHA becomes 0, which contaIguais takes as no number to leave out.
FichaReceita TdmOrcReceita::LeFicha() const {
    const TDataSet& d = *cdsrecorc;
    FichaReceita f;
    f.FICHA = texto(d, "FICHA").toInt();
    f.CODRE = texto(d, "CODRE");
    f.EMPRESA = texto(d, "EMPRESA");
    f.ESFERA = texto(d, "ESFERA");
    f.TIPO = texto(d, "TIPO");
    // A null amount is not assigned, so the checks can tell a missing value from a typed zero.
    if (TField* t = d.FindField(QStringLiteral("TOTOR")); t && !t->IsNull())
        f.TOTOR = t->AsCurrency();
    if (TField* p = d.FindField(QStringLiteral("PERCE")); p && !p->IsNull())
        f.PERCE = p->AsCurrency();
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
    f.CONTR_VARIACAO = texto(d, "CONTR_VARIACAO");
    f.CODLOREC = texto(d, "CODLOREC");
    return f;
}

// Describes the screen for the checks. With no form set, the source code counts as visible and the
// texts of CODRE and FONTE_STN come from the record, so those checks still have values to work on.
TelaReceita TdmOrcReceita::LeTela() const {
    TelaReceita t;
    auto visivel = [this](const char* n) {
        QWidget* w = Controle_(QString::fromLatin1(n));
        return w && w->isVisibleTo(_Form);
    };
    // Tries a line edit first and then a combo, so the form may use either under the same name. A
    // combo with nothing chosen gives an empty text.
    auto textoDe = [this](const char* n) -> QString {
        if (auto* e = Controle_<QLineEdit>(QString::fromLatin1(n)))
            return e->text();
        if (auto* c = Controle_<TComboBox>(QString::fromLatin1(n)))
            return c->currentIndex() < 0 ? QString() : c->currentText();
        return {};
    };
    // Unlike textoDe, this gives the stored value of the chosen item and not the label the user
    // sees.
    auto valor = [this](const char* n) -> QString {
        if (auto* c = Controle_<TComboBox>(QString::fromLatin1(n)))
            return c->currentIndex() < 0 ? QString() : c->Value();
        return {};
    };
    const FichaReceita f = LeFicha();
    t.fnasVisivel = visivel("cbBlocoFNAS");
    t.fnasTexto = textoDe("cbBlocoFNAS");
    t.fonCodigoVisivel = _Form ? visivel("dbfoncodigo") : true;
    t.fonRoVisivel = visivel("pn_RO");
    t.fonteStnVisivel = visivel("pnFonteStn");
    t.fonteStnTexto = _Form ? textoDe("EdFonteSTN") : f.FONTE_STN;
    t.compFrStnVisivel = visivel("EdtCompFR_STN");
    t.compFrStnSelecionado = valor("EdtCompFR_STN");
    t.compEpVisivel = visivel("cbCompEP");
    t.compEpSelecionado = valor("cbCompEP");
    t.usaPcasp = cadcli_.PCASP();
    t.variacaoVisivel = visivel("DbVariacao");
    t.localVisivel = visivel("pnLocal");
    t.localTexto = textoDe("edcodlo");
    t.codreTexto = _Form ? textoDe("DBEditCodre") : f.CODRE;
    t.alterando = CondicaoRecorc == QLatin1String("Alterando");
    // The two arrays are matched by position: a field added to one must go at the same place in
    // the other, and the size and the loop limit change with them. The old values are filled only
    // by Alterar.
    const QString antes[7] = {Codre, _FRI, _FRG, _FRC, _FDT, _VG, _VC};
    const QString agora[7] = {f.CODRE, f.FONINDUSO, f.FONGRUPO, f.FONCODIGO,
                              f.FONRO, f.VINGRUPO,  f.VINCODIGO};
    for (int i = 0; i < 7; ++i) {
        t.antes[i] = antes[i];
        t.agora[i] = agora[i];
    }
    return t;
}

// Goes from rights to checks, adjustment, Post and Grava. Each false return keeps CondicaoRecorc,
// so the user can correct the record and confirm again in the same mode.
bool TdmOrcReceita::Confirmar() {
    const QString recusaInicial = campos::recusaDaGravacao(
        CondicaoRecorc, PodeIncluir, PodeAlterar, [this] { return cadcli_.Implantado(); },
        QStringLiteral("fichas de receita"));
    if (!recusaInicial.isEmpty()) {
        Avisa(recusaInicial);
        return false;
    }
    const bool inclusao = CondicaoRecorc == QLatin1String("Incluindo");
    if (cdsrecorc->State() != dsInsert && cdsrecorc->State() != dsEdit)
        return false;
    // This copy is changed in place, first by the checks and then by AjustaReceitaParaGravar.
    FichaReceita f = LeFicha();
    const TelaReceita tela = LeTela();
    const auto recusa = VerificaFichaReceita(Contexto(), tela, f, Servicos);
    TDataSet& d = *cdsrecorc;
    // Captures f by reference, so each call writes the values f holds at that moment: after a
    // refusal those of the checks, otherwise those after the final adjustment as well. Text fields
    // are assigned only when they differ; the two amounts are always assigned.
    auto escreve = [&] {
        for (const auto& [nome, valor] :
             {std::pair{"VINGRUPO", &f.VINGRUPO}, std::pair{"VINCODIGO", &f.VINCODIGO},
              std::pair{"TIPO", &f.TIPO}, std::pair{"BLOCO_FNAS", &f.BLOCO_FNAS},
              std::pair{"COMPFR_STN", &f.COMPFR_STN}, std::pair{"COMP_EP", &f.COMP_EP},
              std::pair{"FONRO", &f.FONRO}})
            if (texto(d, QString::fromLatin1(nome)) != *valor)
                define(d, QString::fromLatin1(nome), *valor);
        defineValor(d, QStringLiteral("PERCE"), f.PERCE);
        defineValor(d, QStringLiteral("TOTOR"), f.TOTOR);
    };
    if (recusa) {
        escreve();
        Avisa(recusa->mensagem);
        Foca(recusa->foco);
        return false;
    }
    // Without the combo, the type already in the record is used.
    QString tipoCombo;
    if (auto* c = Controle_<TComboBox>(QStringLiteral("DBClasZALP")))
        tipoCombo = c->currentText();
    else
        tipoCombo = f.TIPO;
    // Has to come before escreve and Post, because Grava reads the values from the dataset and not
    // from f.
    AjustaReceitaParaGravar(f, tela.codreTexto, tipoCombo, inclusao);
    escreve();
    try {
        cdsrecorc->Post();
    } catch (const EAbort&) {
        return false;
    }
    if (!Grava(inclusao))
        return false;
    // A new record always counts as a change; an altered one only while the budget is not
    // implanted.
    Mudou = inclusao ? true : !cadcli_.Implantado();
    // Read before Reabre closes the query. After an alteration the list returns to the same
    // record, after an include it goes to the first one.
    const QString ficha = texto(*cdsrecorc, "FICHA");
    CondicaoRecorc.clear();
    Reabre(inclusao ? QString() : ficha);
    return true;
}

// The first attempt uses the number given at the include; only a conflict makes it ask for
// another. If the record was shown as 58 and another station saved 58 meanwhile, the second
// attempt reads the maximum again and tries 59.
bool TdmOrcReceita::Grava(bool inclusao) {
    QVariantMap p = gravacao::valores(*cdsrecorc, kColunas, cadcli_.DB());
    for (int tentativa = 1;; ++tentativa) {
        try {
            ScopedTransaction tx(conexao_);
            if (inclusao) {
                if (tentativa > 1) {
                    // the number taken at the include went to another station: the next free one
                    const int ficha = ProximaFicha();
                    // The new number goes both into the map that feeds the insert and into the
                    // cached row, so the record on screen shows the number that is really stored.
                    p.insert(QStringLiteral("FICHA"), ficha);
                    cdsrecorc->Edit();
                    cdsrecorc->FieldByName(QStringLiteral("FICHA")).setValue(ficha);
                    cdsrecorc->Post();
                }
                if (AntesDeInserir)
                    AntesDeInserir(p.value(QStringLiteral("FICHA")).toInt());
                gravacao::insere(conexao_, QStringLiteral("RECORC"), QStringLiteral("PK_RECORC"),
                                 kColunas, p);
            } else {
                gravacao::altera(conexao_, QStringLiteral("RECORC"), QStringLiteral("PK_RECORC"),
                                 kColunas, p, cdsrecorc->FieldByName("PK_RECORC").Value());
            }
            // The commit comes first: if it fails, the changes are still pending in the cache and
            // Cancelar can drop them.
            tx.Commit();
            cdsrecorc->MergeChangeLog();
            return true;
        } catch (const DbError& e) {
            // Another turn is only for a number conflict on a new record with attempts left. Every
            // other error is shown to the user.
            if (inclusao && conflitoDeNumero(e) && tentativa < TentativasNumeracao)
                continue;
            core::TrataErroBanco(e);
            // Confirmar accepts only a record in insert or edit, so without this a second try
            // after the correction would return false. CondicaoRecorc is unchanged, so a new
            // record is still inserted and not updated.
            cdsrecorc->Edit();
            return false;
        }
    }
}

} // namespace zalp::budget
