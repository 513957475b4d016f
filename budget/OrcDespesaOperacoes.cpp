// The operations of the expense budget data module that the entry form calls: set-up,
// include, alter, save and cancel.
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
#include <QLabel>

namespace zalp::budget {

using core::AvaliaEstado;
using core::PredicadoEstado;

namespace {

using campos::conflitoDeNumero;
using campos::define;
using campos::texto;

// Grava hands this one list to gravacao::valores and to both insere and altera, so a new stored
// column has to be added here as well as to the query. PK_DESORC is not in it: the key goes to
// those calls as a separate argument.
const QStringList kColunas = {"DB",
                              "FICHA",
                              "EMPRESA",
                              "ESFERA",
                              "PODER",
                              "ORGAO",
                              "UNIDADE",
                              "FUNCAO",
                              "SUBFUNCAO",
                              "PROGRAMA",
                              "PROJATIV",
                              "ACAO",
                              "CATEGORIA",
                              "GRUPO",
                              "MODALIDADE",
                              "ELEMENTO",
                              "DESDOBRO",
                              "DOTAC",
                              "TIPO",
                              "TIPO_ZALP",
                              "TIPO_MSC",
                              "INCI",
                              "VINGRUPO",
                              "VINCODIGO",
                              "VINTIPO",
                              "FONINDUSO",
                              "FONGRUPO",
                              "FONCODIGO",
                              "FONRO",
                              "FONTE_STN",
                              "COMPFR_STN",
                              "CATEC_STN",
                              "ANO_SUPERAVIT",
                              "BLOCO_FNAS",
                              "FUNDO",
                              "OCA_GRUPO",
                              "OCA_AREA",
                              "OCA_SUBAREA",
                              "COMP_EP",
                              "FK_EP_EMENDA",
                              "CLASSIF_FISCAL",
                              "COD_RELACIONAMENTO_TCE",
                              "FICHA_IMPORTADA"};

// The fields the save checks may write back into the record.
void escreve(TDataSet& ds, const FichaDespesa& antes, const FichaDespesa& f) {
    // Only a value the checks really changed is assigned. If DESDOBRO came in as "" and left as
    // "00" it is written; if it was "00" before and after, the field is not touched. A check that
    // starts to alter another field of FichaDespesa needs a line below, otherwise its change stays
    // in the struct.
    auto w = [&](const char* nome, const QString& a, const QString& b) {
        if (a != b)
            define(ds, QString::fromLatin1(nome), b);
    };
    w("DESDOBRO", antes.DESDOBRO, f.DESDOBRO);
    w("BLOCO_FNAS", antes.BLOCO_FNAS, f.BLOCO_FNAS);
    w("COMPFR_STN", antes.COMPFR_STN, f.COMPFR_STN);
    w("COMP_EP", antes.COMP_EP, f.COMP_EP);
    w("TIPO_MSC", antes.TIPO_MSC, f.TIPO_MSC);
    w("FONGRUPO", antes.FONGRUPO, f.FONGRUPO);
    w("VINGRUPO", antes.VINGRUPO, f.VINGRUPO);
    w("VINCODIGO", antes.VINCODIGO, f.VINCODIGO);
    w("CATEC_STN", antes.CATEC_STN, f.CATEC_STN);
    w("FONRO", antes.FONRO, f.FONRO);
    w("FK_EP_EMENDA", antes.FK_EP_EMENDA, f.FK_EP_EMENDA);
}

} // namespace

// The year of the exercise decides which type controls the form starts with: 2018 shows the older
// panel and its labels, 2019 hides them. PntipoApos2018 starts hidden in both cases.
void TdmOrcDespesa::FormCreate() {
    const int y = Contexto().exercicio();
    Mostra(QStringLiteral("PnTipoAte2018"), y < 2019);
    Mostra(QStringLiteral("PntipoApos2018"), false);
    Mostra(QStringLiteral("lbltipo"), y < 2019);
    Mostra(QStringLiteral("dbtexttipo"), y < 2019);
}

// Fills the entity combo with two lists built in the same loop, so that position i of the labels
// and of the codes is the same row. A row with EMPRESA 1 and NOME "Saúde" gives the label "1 -
// Saúde" and the value "1". Without the combo on the form no query is run.
void TdmOrcDespesa::CarregaComboEmpresa() {
    auto* combo = Controle_<TComboBox>(QStringLiteral("DBENTIDADE"));
    if (!combo)
        return;
    TFDQuery q;
    q.setConnection(&conexao_);
    q.setSQL(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA T WHERE T.DB = :DB ORDER BY "
                            "EMPRESA"));
    q.ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    q.Open();
    QStringList itens, valores;
    for (q.First(); !q.Eof(); q.Next()) {
        itens << texto(q, "EMPRESA") + QStringLiteral(" - ") + texto(q, "NOME");
        valores << texto(q, "EMPRESA");
    }
    combo->setItems(itens, valores);
}

// Has to run before Incluir, which relies on the INTEGRA_LDO read here. It binds each lookup query
// to the current entity and sets the controls by exercise and by the entity's parameters before
// the user can start an edit.
void TdmOrcDespesa::FormShow() {
    const int y = Contexto().exercicio();
    cdsFundos->Close();
    cdsFundos->ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    cdsFundos->Open();
    ALTERAR_FONCODIGO = Parametro(QStringLiteral("ALTERAR_FONCODIGO")) == QLatin1String("S");
    INTEGRA_LDO = Parametro(QStringLiteral("INTEGRA_LDO")) == QLatin1String("S");
    // The two year limits overlap: from 2018 to 2021 both the STN source panels and the MSC type
    // are shown, in 2022 only the STN panels remain.
    Mostra(QStringLiteral("PnVerFrStn"), y >= 2018);
    Mostra(QStringLiteral("pnFonteStn"), y >= 2018);
    Mostra(QStringLiteral("lbltipomsc"), y <= 2021);
    Mostra(QStringLiteral("CbTipoMSC"), y <= 2021);
    // An empty UsaFonro means not in use. It is tested before the call because calling an empty
    // std::function throws.
    const bool fonro = UsaFonro && UsaFonro();
    for (const char* n :
         {"LBLFONRO", "DBFONRO", "LBLFONRO2", "DBFONRO2", "DBFONRONOME", "btnfonro", "pnro"})
        Mostra(QString::fromLatin1(n), fonro);
    Controle = Parametro(QStringLiteral("DOTACAO"));
    Mostra(QStringLiteral("Pcatec"), Controle != QLatin1String("M"));
    Mostra(QStringLiteral("mod1"), Controle != QLatin1String("M"));
    Mudou = false;
    // Each lookup is closed before its parameter changes, so that Open runs with the code of the
    // current entity and not with that of an earlier show.
    for (TFDQuery* q : {cdsCatec, cdsFongrupo}) {
        q->Close();
        q->ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
        q->Open();
    }
    CarregaComboEmpresa();
    Habilita(QStringLiteral("BtnOk"), false);
    Habilita(QStringLiteral("ultimo"), true);
    Habilita(QStringLiteral("selecionado"), true);
    // With no record number given, the list opens on its first record, and Reabre also sets the
    // alter and delete buttons.
    Reabre({});
    Mostra(QStringLiteral("Refaz"),
           Parametro(QStringLiteral("RENUMERA_FICHA")).trimmed() == QLatin1String("S"));
    for (const char* n :
         {"EdAnoSuperavit", "lblanosuperavit", "dbcatecstn", "lblnaturezastn", "BtnCatecSTN"})
        Mostra(QString::fromLatin1(n), false);
}

// Reloads the list and goes back to the given number. An empty number, or one Locate does not
// find, leaves the first record current. Confirmar passes the number just saved, FormShow passes
// none. The alter and delete buttons follow whether the list has rows.
void TdmOrcDespesa::Reabre(const QString& ficha) {
    cdsDesOrc->Close();
    cdsDesOrc->setSQL(SqlLista());
    cdsDesOrc->ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    cdsDesOrc->Open();
    if (ficha.isEmpty() || !cdsDesOrc->Locate(QStringLiteral("FICHA"), QVariant(ficha.toInt())))
        cdsDesOrc->First();
    const bool vazio = cdsDesOrc->IsEmpty();
    Habilita(QStringLiteral("BtnAlterar"), !vazio);
    Habilita(QStringLiteral("BtnExcluir"), !vazio);
}

// Confirmar calls this after the Post of a new record. The copy lives in UltimaFicha(), outside
// this instance, and CopiaUltimaFicha reads it at a later include.
void TdmOrcDespesa::GuardaUltimaFicha() {
    UltimaFichaDespesa& u = UltimaFicha();
    const TDataSet& d = *cdsDesOrc;
    // A null field leaves the value already kept: if one record had FONRO 5 and the next has none,
    // the copy still holds 5. CATEC_STN and FK_EP_EMENDA, at the end, are assigned without this
    // test, so they follow the latest record.
    auto guarda = [&](QString& alvo, const char* nome) {
        TField* f = d.FindField(QString::fromLatin1(nome));
        if (f && !f->IsNull())
            alvo = f->AsString();
    };
    guarda(u.EMPRESA, "EMPRESA");
    guarda(u.PODER, "PODER");
    guarda(u.ORGAO, "ORGAO");
    guarda(u.UNIDADE, "UNIDADE");
    guarda(u.FUNCAO, "FUNCAO");
    guarda(u.SUBFUNCAO, "SUBFUNCAO");
    guarda(u.PROGRAMA, "PROGRAMA");
    guarda(u.PROJATIV, "PROJATIV");
    guarda(u.ACAO, "ACAO");
    guarda(u.CATEGORIA, "CATEGORIA");
    guarda(u.GRUPO, "GRUPO");
    guarda(u.MODALIDADE, "MODALIDADE");
    guarda(u.ELEMENTO, "ELEMENTO");
    guarda(u.DESDOBRO, "DESDOBRO");
    guarda(u.INCI, "INCI");
    guarda(u.VINGRUPO, "VINGRUPO");
    guarda(u.VINCODIGO, "VINCODIGO");
    guarda(u.TIPO, "TIPO");
    guarda(u.ESFERA, "ESFERA");
    guarda(u.FONINDUSO, "FONINDUSO");
    guarda(u.FONGRUPO, "FONGRUPO");
    guarda(u.FONCODIGO, "FONCODIGO");
    guarda(u.FONRO, "FONRO");
    guarda(u.FONTE_STN, "FONTE_STN");
    guarda(u.COMPFR_STN, "COMPFR_STN");
    guarda(u.COMP_EP, "COMP_EP");
    u.CATEC_STN = texto(d, "CATEC_STN");
    u.FK_EP_EMENDA = texto(d, "FK_EP_EMENDA");
}

// Writes the kept copy over the new record. The fields in the table are written even when the copy
// is empty, while the ones after the loop have a condition of their own.
void TdmOrcDespesa::CopiaUltimaFicha() {
    const UltimaFichaDespesa& u = UltimaFicha();
    TDataSet& d = *cdsDesOrc;
    const std::pair<const char*, const QString*> campos[] = {
        {"EMPRESA", &u.EMPRESA},     {"PODER", &u.PODER},         {"ORGAO", &u.ORGAO},
        {"UNIDADE", &u.UNIDADE},     {"FUNCAO", &u.FUNCAO},       {"SUBFUNCAO", &u.SUBFUNCAO},
        {"PROGRAMA", &u.PROGRAMA},   {"PROJATIV", &u.PROJATIV},   {"ACAO", &u.ACAO},
        {"CATEGORIA", &u.CATEGORIA}, {"GRUPO", &u.GRUPO},         {"MODALIDADE", &u.MODALIDADE},
        {"ELEMENTO", &u.ELEMENTO},   {"DESDOBRO", &u.DESDOBRO},   {"INCI", &u.INCI},
        {"VINGRUPO", &u.VINGRUPO},   {"VINCODIGO", &u.VINCODIGO}, {"TIPO", &u.TIPO},
        {"ESFERA", &u.ESFERA},       {"FONINDUSO", &u.FONINDUSO}, {"FONGRUPO", &u.FONGRUPO},
        {"FONCODIGO", &u.FONCODIGO}, {"FONTE_STN", &u.FONTE_STN}, {"CATEC_STN", &u.CATEC_STN}};
    for (const auto& [nome, valor] : campos)
        define(d, QString::fromLatin1(nome), *valor);
    // isVisibleTo asks whether the control would show if the form did, so the answer holds even
    // while the form itself is not on screen. A non-null control also proves that _Form is set.
    if (QWidget* w = Controle_(QStringLiteral("DBFONRO")); w && w->isVisibleTo(_Form))
        define(d, QStringLiteral("FONRO"), u.FONRO);
    // A blank copy is skipped here and in the two tests that follow, so what the new record
    // already holds in these fields stays.
    if (!u.COMPFR_STN.trimmed().isEmpty())
        define(d, QStringLiteral("COMPFR_STN"), u.COMPFR_STN);
    if (!u.COMP_EP.trimmed().isEmpty())
        define(d, QStringLiteral("COMP_EP"), u.COMP_EP);
    if (!u.FK_EP_EMENDA.trimmed().isEmpty())
        define(d, QStringLiteral("FK_EP_EMENDA"), u.FK_EP_EMENDA);
}

// Fills the new record from a stored one: the given number when selecionada is true, otherwise the
// entity's highest number, in which case ficha is ignored. Both ways copy the classification, but
// only the first also copies the funding columns.
void TdmOrcDespesa::CopiaDeRegistro(const QString& ficha, bool selecionada) {
    TFDQuery q;
    q.setConnection(&conexao_);
    QString sql = QStringLiteral(
        "SELECT EMPRESA, FICHA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "ACAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO, VINGRUPO, VINCODIGO, INCI, "
        "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FONTE_STN, COMPFR_STN, CATEC_STN, COMP_EP "
        "FROM DESORC WHERE DB = :DB");
    // The :FICHA marker exists only in this branch, which is why its value is set further down
    // under the same condition.
    if (selecionada)
        sql += QStringLiteral(" AND FICHA = :FICHA");
    else
        sql += QStringLiteral(" ORDER BY FICHA DESC ROWS 1");
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    if (selecionada)
        q.ParamByName(QStringLiteral("FICHA")).setValue(ficha.toInt());
    q.Open();
    TDataSet& d = *cdsDesOrc;
    // The entity has no record to copy, so only the type is set and the user starts at the agency
    // field.
    if (q.IsEmpty()) {
        Foca(QStringLiteral("edorgao"));
        define(d, QStringLiteral("TIPO"), QStringLiteral("NV"));
        return;
    }
    for (const char* n : {"PODER", "ORGAO", "UNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA",
                          "PROJATIV", "ACAO", "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO",
                          "DESDOBRO", "INCI", "VINGRUPO", "VINCODIGO"})
        define(d, QString::fromLatin1(n), texto(q, QString::fromLatin1(n)));
    // Blank source values are passed over, so they do not wipe what the new record already has.
    if (selecionada)
        for (const char* n : {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "FONTE_STN",
                              "COMPFR_STN", "CATEC_STN", "COMP_EP"})
            if (!texto(q, QString::fromLatin1(n)).trimmed().isEmpty())
                define(d, QString::fromLatin1(n), texto(q, QString::fromLatin1(n)));
    if (!texto(q, "EMPRESA").isEmpty())
        define(d, QStringLiteral("EMPRESA"), texto(q, "EMPRESA"));
    define(d, QStringLiteral("TIPO"), QStringLiteral("NV"));
    // The amount is not part of the SELECT: the new record starts from a default Currency instead
    // of the amount of the record it was copied from.
    d.FieldByName(QStringLiteral("DOTAC")).setValue(QVariant::fromValue(Currency()));
    // The comparison is on two-character text, so "08" sets ESFERA to "20" and "8" would not. It
    // reads the record after the copy, so the copied FUNCAO decides.
    const QString f = texto(d, "FUNCAO");
    if (f == QLatin1String("08") || f == QLatin1String("09") || f == QLatin1String("10"))
        define(d, QStringLiteral("ESFERA"), QStringLiteral("20"));
    Foca(QStringLiteral("edtcategoria"));
}

// Opens the new record and fills it in layers: fixed values first, then the copy the user asked
// for, then the rules by state, so a later layer replaces an earlier one. Rights are not asked
// here; Confirmar does that.
void TdmOrcDespesa::Incluir() {
    const ContextoDespesa c = Contexto();
    const int y = c.exercicio();
    Mostra(QStringLiteral("PntipoApos2018"), false);
    NovaFicha.clear();
    ModoEdicao = QStringLiteral("Incluindo");
    Mostra(QStringLiteral("cbBlocoFNAS"), false);
    Mostra(QStringLiteral("lblBlocoFNAS"), false);
    Habilita(QStringLiteral("btnhelpesfera"), true);
    const QString dotacao = Parametro(QStringLiteral("DOTACAO"));
    Mostra(QStringLiteral("PnOrcCrianca"), Parametro(QStringLiteral("OCA")) == QLatin1String("S"));
    // Read before Append, because afterwards the current row is the new one and the number the
    // user had selected can no longer be reached.
    const QString selecionada =
        cdsDesOrc->IsEmpty() ? QString() : texto(*cdsDesOrc, QStringLiteral("FICHA"));
    cdsDesOrc->Append();
    TDataSet& d = *cdsDesOrc;
    if (dotacao == QLatin1String("M")) {
        Mostra(QStringLiteral("Pcatec"), false);
        Mostra(QStringLiteral("mod1"), false);
        Habilita(QStringLiteral("btnpesqdesdobramento"), false);
        define(d, QStringLiteral("ELEMENTO"), QStringLiteral("00"));
        define(d, QStringLiteral("DESDOBRO"), QStringLiteral("00"));
    }
    Foca(QStringLiteral("edpoder"));
    define(d, QStringLiteral("TIPO"), QStringLiteral("NV"));
    auto* ultimo = Controle_<QCheckBox>(QStringLiteral("ultimo"));
    auto* sel = Controle_<QCheckBox>(QStringLiteral("selecionado"));
    // The boxes are read before they are disabled for the length of the edit. A box missing from
    // the form counts as not ticked.
    const bool porUltimo = ultimo && ultimo->isChecked();
    const bool porSelecionado = sel && sel->isChecked();
    Habilita(QStringLiteral("ultimo"), false);
    Habilita(QStringLiteral("selecionado"), false);
    if (INTEGRA_LDO) {
        // The budget-guidelines action picker is not part of this program yet: no action can
        // be taken, as when the LDO holds none.
        Avisa(QStringLiteral("Não há registros na LDO para inserir as fichas de Despesa!!!\rEntre "
                             "no Módulo PPA/LDO e efetue os Lançamentos da LDO!!!"));
        // The row was already appended, so it is cancelled first. Abort then leaves by EAbort, and
        // nothing after it runs.
        Cancelar();
        Abort();
    }
    // "ultimo" wins when both boxes are ticked. An empty EMPRESA in the kept copy is taken as
    // nothing included yet in this run, and the entity's highest stored number is used instead.
    if (porUltimo) {
        if (!UltimaFicha().EMPRESA.isEmpty())
            CopiaUltimaFicha();
        else
            CopiaDeRegistro({}, false);
    } else if (porSelecionado && !selecionada.isEmpty()) {
        CopiaDeRegistro(selecionada, true);
    }
    const QString uf = c.regras.uf;
    // Only when neither box is ticked, so the sources of the first record do not replace copied
    // ones.
    if (uf == QLatin1String("MA") && !porUltimo && !porSelecionado) {
        campos::copiaFontesDaPrimeiraFicha(d, conexao_, QStringLiteral("DESORC"), cadcli_.DB());
    }
    // Comes after the copies on purpose: in RR from 2019 the value is "1" whatever the source
    // record held. The RN rule for 2019 and 2020 works the same way.
    if (uf == QLatin1String("RR") && y > 2018)
        define(d, QStringLiteral("FONINDUSO"), QStringLiteral("1"));
    if (uf == QLatin1String("RN") && y >= 2019 && y <= 2020) {
        define(d, QStringLiteral("FONGRUPO"), QStringLiteral("01"));
        define(d, QStringLiteral("FONCODIGO"), QStringLiteral("00"));
    }
}

// An empty list returns before the mode is set, so ModoEdicao does not claim an edit that never
// started.
void TdmOrcDespesa::Alterar() {
    if (cdsDesOrc->IsEmpty())
        return;
    ModoEdicao = QStringLiteral("Alterando");
    NovaFicha.clear();
    cdsDesOrc->Edit();
}

// Cancel drops the edit still open. CancelUpdates also drops a row already posted to the cache but
// not saved, as happens when Grava fails after the Post.
void TdmOrcDespesa::Cancelar() {
    if (cdsDesOrc->State() == dsInsert || cdsDesOrc->State() == dsEdit)
        cdsDesOrc->Cancel();
    cdsDesOrc->CancelUpdates();
    ModoEdicao.clear();
    Habilita(QStringLiteral("ultimo"), true);
    Habilita(QStringLiteral("selecionado"), true);
}

// Runs the save in a fixed order: rights, rule checks, Post to the cache, then Grava to the
// database. Every false return leaves ModoEdicao as it was, so the user can correct the record and
// confirm again.
bool TdmOrcDespesa::Confirmar() {
    // The save checks the rights and the implanted budget itself, not only the menus.
    const QString recusaInicial = campos::recusaDaGravacao(
        ModoEdicao, PodeIncluir, PodeAlterar, [this] { return cadcli_.Implantado(); },
        QStringLiteral("fichas de despesa"));
    if (!recusaInicial.isEmpty()) {
        Avisa(recusaInicial);
        return false;
    }
    const bool inclusao = ModoEdicao == QLatin1String("Incluindo");
    const bool alteracao = ModoEdicao == QLatin1String("Alterando");
    if (cdsDesOrc->State() != dsInsert && cdsDesOrc->State() != dsEdit)
        return false;
    const FichaDespesa antes = LeFicha();
    FichaDespesa f = antes;
    const auto recusa = VerificaFichaDespesa(Contexto(), LeTela(), f, Servicos);
    // Done before the refusal is looked at, so values the checks filled in reach the record even
    // when the save stops here.
    escreve(*cdsDesOrc, antes, f);
    if (recusa) {
        Avisa(recusa->mensagem);
        Foca(recusa->foco);
        // A refusal may name a search button; pressing it takes the user straight to the choice
        // that is needed.
        if (!recusa->botaoPesquisa.isEmpty())
            if (auto* b = Controle_<QAbstractButton>(recusa->botaoPesquisa))
                b->click();
        return false;
    }
    try {
        // Only EAbort is caught, and it ends the save with no message from here. Any other
        // exception goes on to the caller.
        cdsDesOrc->Post();
    } catch (const EAbort&) {
        return false;
    }
    // Taken while the posted row is still current, before Reabre reloads the list.
    if (inclusao)
        GuardaUltimaFicha();
    if (!Grava(inclusao))
        return false;
    if (alteracao && !cadcli_.Implantado())
        Mudou = true;
    Habilita(QStringLiteral("ultimo"), true);
    Habilita(QStringLiteral("selecionado"), true);
    // Grava fills NovaFicha for a new and for an altered record alike, so the list comes back on
    // the record just saved.
    QString ficha = NovaFicha;
    ModoEdicao.clear();
    Reabre(ficha);
    return true;
}

// Each attempt has its own transaction, and tx is destroyed before the catch block runs, so a
// retry reads the maximum afresh. With 41 as the highest number the record tries 42; if another
// station stored 42 first, the next attempt reads 42 and tries 43.
bool TdmOrcDespesa::Grava(bool inclusao) {
    // Read once for all attempts; for a new record only FICHA is replaced in the map on each turn.
    QVariantMap p = gravacao::valores(*cdsDesOrc, kColunas, cadcli_.DB());
    for (int tentativa = 1;; ++tentativa) {
        try {
            ScopedTransaction tx(conexao_);
            if (inclusao) {
                // The highest number of the entity plus one; the unique key on (DB, FICHA)
                // refuses a number another station took meanwhile, and the loop tries again.
                const int ficha =
                    conexao_
                        .ExecSQLScalar(QStringLiteral("SELECT COALESCE(MAX(FICHA), 0) + 1 FROM "
                                                      "DESORC WHERE DB = :DB"),
                                       {{QStringLiteral("DB"), cadcli_.DB()}})
                        .toInt();
                p.insert(QStringLiteral("FICHA"), ficha);
                if (AntesDeInserir)
                    AntesDeInserir(ficha);
                gravacao::insere(conexao_, QStringLiteral("DESORC"), QStringLiteral("PK_DESORC"),
                                 kColunas, p);
                tx.Commit();
                NovaFicha = QString::number(ficha);
            } else {
                gravacao::altera(conexao_, QStringLiteral("DESORC"), QStringLiteral("PK_DESORC"),
                                 kColunas, p, cdsDesOrc->FieldByName("PK_DESORC").Value());
                tx.Commit();
                NovaFicha = p.value(QStringLiteral("FICHA")).toString();
            }
            // Only after the commit: a failed save keeps its changes pending, so Cancelar can
            // still drop them.
            cdsDesOrc->MergeChangeLog();
            return true;
        } catch (const DbError& e) {
            // With the limit at 5, attempts 1 to 4 may go round again and a fifth conflict is
            // reported. Any other database error, or any error while altering, is reported at
            // once.
            if (inclusao && conflitoDeNumero(e) && tentativa < TentativasNumeracao)
                continue;
            core::TrataErroBanco(e);
            cdsDesOrc->Edit(); // the record stays in edit for correction
            return false;
        }
    }
}

} // namespace zalp::budget
