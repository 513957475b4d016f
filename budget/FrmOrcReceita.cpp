/*
 * Builds the revenue budget screen: grouped input rows for one record, a grid of the existing
 * records and a running total, all over one dataset reached through a single data source. The
 * constructor creates the data module, lays out the controls and gives them object names; those
 * names are then the only link used by the exit checks, the search buttons and the combo filling.
 * FormShow puts the form in browsing mode, lets the module prepare itself and loads the entity and
 * fund lists. The button handlers switch between browsing and editing, and where the module
 * returns a result, that result decides which mode the form ends in.
 */
#include "budget/FrmOrcReceita.h"

#include "budget/LinhasForm.h"
#include "budget/OrcReceitaDm.h"
#include "budget/PesquisasForm.h"
#include "budget/RegistroForm.h"
#include "common/Mensagens.h"
#include "common/Pesquisas.h"
#include "core/CadCli.h"
#include "platform/data/Abort.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "registers/Validacao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zalp::budget {

namespace {

// Adds the bound text and edit rows used here to the shared row builder. Each instance has its own
// parent, grid and row counter, so one group can gain a row without moving the rows of another.
struct Linhas : LinhasForm {
    using LinhasForm::LinhasForm;

    // The object name is derived from the field, so NOMRE becomes "txtNOMRE". Showing the same
    // field twice under one parent would give two controls the same name.
    TDBText* texto(const QString& campo) {
        auto* t = new TDBText(pai, QStringLiteral("txt") + campo);
        ds->Bind(*t, campo);
        return t;
    }
    // Lays out one row: caption in column 0, edit in column 1, optional button in column 2,
    // optional description in column 3. The counter moves only after all of them are placed, so
    // code that adds something to the row just built must use linha - 1.
    TDBEdit* edit(const QString& legenda, const QString& nome, const QString& campo,
                  const QString& botaoNome = {}, const QString& dica = {},
                  const QString& descricao = {}, const QString& rotuloNome = {}) {
        auto* e = new TDBEdit(pai, nome);
        ds->Bind(*e, campo);
        grid->addWidget(rotulo(legenda, rotuloNome), linha, 0);
        grid->addWidget(e, linha, 1);
        // An empty name leaves its column blank instead of shifting the rest. VINCODIGO, for
        // example, has no button, yet its description still lines up in column 3 with the one for
        // VINGRUPO above it.
        if (!botaoNome.isEmpty())
            grid->addWidget(botao(botaoNome, dica), linha, 2);
        if (!descricao.isEmpty())
            grid->addWidget(texto(descricao), linha, 3);
        ++linha;
        return e;
    }
};

// Caption and stored code of each revenue class, in the order the combo lists them. The captions
// have accents and are read as UTF-8, while the codes are read as Latin-1, so keep the codes plain
// ASCII.
const char* kTipos[][2] = {{"NV ( Não Vinculada )", "NV"},
                           {"ED ( Educação )", "ED"},
                           {"EI ( Ensino Infantil )", "EI"},
                           {"EF ( Ensino Fundamental )", "EF"},
                           {"FU ( FUNDEB (Munic. do ensino) )", "FU"},
                           {"QE (Quese)", "QE"},
                           {"TI ( Receita Transferência Intragovernamental )", "TI"},
                           {"CE ( Contribuição Patronal )", "CE"},
                           {"CS ( Contribuição de Servidores )", "CS"},
                           {"CF ( Compensação Financeira )", "CF"},
                           {"CI ( Contribuição Servidores Inativos )", "CI"},
                           {"CP ( Contribuição dos Pensionistas )", "CP"},
                           {"PR ( Previdência )", "PR"},
                           {"PV ( Receitas de Privatizações )", "PV"},
                           {"RP ( Receitas Anulação de Restos à Pagar )", "RP"},
                           {"RD ( Refinanciamento da Dívida )", "RD"},
                           {"RO ( Retorno de Operação de Crédito )", "RO"},
                           {"AR ( Antecipação de Receita )", "AR"},
                           {"SD ( Convênio Saúde )", "SD"}};

} // namespace

// The order of construction matters: first the module, then the data source over its dataset, then
// the controls bound to that source, and last the wiring that finds the controls by name.
TFrmOrcReceita::TFrmOrcReceita(QWidget* parent, TFDConnection& conexao, core::TCadCli& cadcli)
    : TFormBase(parent, QStringLiteral("FrmOrcReceita")), cadcli_(cadcli) {
    setCaption(QStringLiteral("Zideduzod da Receita"));
    dmOrcReceita = new TdmOrcReceita(this, conexao, cadcli);
    dmOrcReceita->DefineFormulario(this);
    fonte_ = new TDataSource(this, dmOrcReceita->cdsrecorc);
    TDataSource* ds = fonte_;
    auto* corpo = new QVBoxLayout(Corpo());
    auto* barra = new QHBoxLayout;
    for (const auto& [nome, texto] : {std::pair{"btnTabelaReceita", "Tabela da Receita"},
                                      std::pair{"btnAlterarPorGrid", "Alterar por Grid"},
                                      std::pair{"btnConsorcio", "Relacionar Consórcio"},
                                      std::pair{"btnConfigRepasse", "Configurar Transf."}}) {
        auto* b = new QPushButton(QString::fromUtf8(texto), Corpo());
        b->setObjectName(QString::fromLatin1(nome));
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("Disponível em uma próxima versão"));
        zalp::setTag(b, 66);
        barra->addWidget(b);
    }
    barra->addStretch();
    corpo->addLayout(barra);

    auto* ficha = new QWidget(Corpo());
    auto* lay = new QGridLayout(ficha);
    auto* gRec = new QGroupBox(QStringLiteral("Receita"), ficha);
    Linhas r{gRec, ds, new QGridLayout(gRec)};
    r.edit(QStringLiteral("Código da Receita"), QStringLiteral("DBEditCodre"),
           QStringLiteral("CODRE"), QStringLiteral("btnPesqReceita"),
           QStringLiteral("Consulta tabela da Receita"), QStringLiteral("NOMRE"));
    // Row 0 is the revenue code row built just above; column 4 is the first one free after its
    // description.
    r.grid->addWidget(r.botao(QStringLiteral("btndeduz"), QStringLiteral("Receitas Deduzidas")), 0,
                      4);
    // Value and percentage need a numeric control, so these rows are placed by hand instead of
    // through edit(). They must therefore advance the counter themselves: the increment sits in
    // the last call of each row, so that caption and control share it.
    auto* valor = new TDBNumEdit(gRec, QStringLiteral("DBedttotorc"));
    ds->Bind(*valor, QStringLiteral("TOTOR"));
    r.grid->addWidget(r.rotulo(QStringLiteral("Valor Previsto")), r.linha, 0);
    r.grid->addWidget(valor, r.linha++, 1);
    auto* perc = new TDBNumEdit(gRec, QStringLiteral("DBPercen"));
    ds->Bind(*perc, QStringLiteral("PERCE"));
    r.grid->addWidget(r.rotulo(QStringLiteral("Perc."), QStringLiteral("lblPerc")), r.linha, 0);
    r.grid->addWidget(perc, r.linha++, 1);
    QStringList tipos, tiposV;
    // Splits the table into two parallel lists. The position ties them together, so caption and
    // code must be appended in the same pass.
    for (const auto& t : kTipos) {
        tipos << QString::fromUtf8(t[0]);
        tiposV << QString::fromLatin1(t[1]);
    }
    r.combo(QStringLiteral("Classificação ZALP"), QStringLiteral("DBClasZALP"),
            QStringLiteral("TIPO"), tipos, tiposV, QStringLiteral("lblClasZALP"));
    r.edit(QStringLiteral("Legislação"), QStringLiteral("EdLegislacao"), QStringLiteral("LEGIS"));
    // This combo and the fund combo start without items; FormShow() fills both, finding them by
    // the names given here.
    r.combo(QStringLiteral("Entidade Contábil"), QStringLiteral("dbentidade"),
            QStringLiteral("EMPRESA"), {}, {});
    r.combo(QStringLiteral("Fundo Especial:"), QStringLiteral("DBFUNDO"), QStringLiteral("FUNDO"),
            {}, {});
    r.combo(QStringLiteral("Tipo de Zideduzod"), QStringLiteral("DBESFERA"),
            QStringLiteral("ESFERA"),
            {QStringLiteral("10 - FISCAL"), QStringLiteral("20- SEGURIDADE SOCIAL"),
             QStringLiteral("30 - INVESTIMENTO")},
            {"10", "20", "30"});
    // The combo has already moved the counter on, hence the minus one to put the help button on
    // the combo's own row.
    r.grid->addWidget(r.botao(QStringLiteral("btnhelpesfera"), QStringLiteral("Tipo de Zideduzod")),
                      r.linha - 1, 4);
    r.combo(QStringLiteral("Efetuar Reconhecimento da Variação Patrimonial Aumentativa (VPA) ..."),
            QStringLiteral("DbVariacao"), QStringLiteral("CONTR_VARIACAO"),
            {QStringLiteral("Antes da Ocorrência da Arrecadação (manual pelo Usuário)"),
             QStringLiteral("Junto com a Ocorrência da Arrecadação (Automática)")},
            {"C", "V"}, QStringLiteral("lblVariacao"));
    auto* fnas = r.combo(
        QStringLiteral("Bloco FNAS"), QStringLiteral("cbBlocoFNAS"), QStringLiteral("BLOCO_FNAS"),
        {QStringLiteral("0 – Não se Aplica"),
         QStringLiteral("I – Bloco da Proteção Social Básica; "),
         QStringLiteral("II – Bloco da Proteção Social Especial de Média Complexidade;  "),
         QStringLiteral("III – Bloco da Proteção Social Especial de Alta Complexidade;  "),
         QStringLiteral("IV – Bloco da Gestão do SUAS; "),
         QStringLiteral("V – Bloco da Gestão do Programa Bolsa Família e do Cadastro Único")},
        {"0", "1", "2", "3", "4", "5"}, QStringLiteral("lblBlocoFNAS"));
    fnas->setEnabled(false);
    fnas->hide();
    // The caption has no variable of its own, so it is fetched from column 0 of the row just
    // added. Keep this directly after the combo: a row added in between would make it hide the
    // wrong caption.
    r.grid->itemAtPosition(r.linha - 1, 0)->widget()->hide();
    r.complementoEmenda();
    // Spans two rows, so that this group stands beside both the resource sources in row 0 and the
    // application code in row 1.
    lay->addWidget(gRec, 0, 0, 2, 1);

    auto* gFon = new QGroupBox(QStringLiteral("Fontes de Recurso"), ficha);
    Linhas f{gFon, ds, new QGridLayout(gFon)};
    f.edit(QStringLiteral("Iduso:"), QStringLiteral("Edinduso"), QStringLiteral("FONINDUSO"),
           QStringLiteral("btnInduso"), {}, QStringLiteral("DESCRICAO"));
    f.edit(QStringLiteral("Grupo:"), QStringLiteral("dbfongrupo"), QStringLiteral("FONGRUPO"),
           QStringLiteral("btnfongrupo"), {}, QStringLiteral("FONGRUPODESC"));
    f.edit(QStringLiteral("Código:"), QStringLiteral("dbfoncodigo"), QStringLiteral("FONCODIGO"),
           QStringLiteral("btnfoncodigo"), {}, QStringLiteral("FONCODIGODESC"),
           QStringLiteral("lblFonCodigo"));
    // The RO detail has its own named frame and inner grid, so caption, edit, button and
    // description can be shown or hidden as one unit.
    auto* pnRo = new QFrame(gFon);
    pnRo->setObjectName(QStringLiteral("pn_RO"));
    Linhas ro{pnRo, ds, new QGridLayout(pnRo)};
    ro.edit(QStringLiteral("Detalh. RO:"), QStringLiteral("DBFONRO"), QStringLiteral("FONRO"),
            QStringLiteral("BtnFonRO"), {}, QStringLiteral("FONRONOME"),
            QStringLiteral("lblFonRo"));
    // The frame takes one row of the outer grid and covers columns 0 to 3, the same four that
    // edit() uses.
    f.grid->addWidget(pnRo, f.linha++, 0, 1, 4);
    lay->addWidget(gFon, 0, 1);

    auto* gVin = new QGroupBox(QStringLiteral("Código de Aplicação"), ficha);
    Linhas v{gVin, ds, new QGridLayout(gVin)};
    v.edit(QStringLiteral("Grupo:"), QStringLiteral("editVinGrupo"), QStringLiteral("VINGRUPO"),
           QStringLiteral("btnPesqVinculo"), {}, QStringLiteral("VINGRUPONOME"));
    v.edit(QStringLiteral("Código:"), QStringLiteral("editVinCodigo"), QStringLiteral("VINCODIGO"),
           {}, {}, QStringLiteral("VINCODIGONOME"));
    lay->addWidget(gVin, 1, 1);

    auto* pnLocal = new QGroupBox(QStringLiteral("Poder/Orgão/Unidade"), ficha);
    pnLocal->setObjectName(QStringLiteral("pnLocal"));
    Linhas lo{pnLocal, ds, new QGridLayout(pnLocal)};
    lo.edit(QStringLiteral("Unidade"), QStringLiteral("edcodlo"), QStringLiteral("CODLOREC"),
            QStringLiteral("btnPesqCodlo"), {}, QStringLiteral("CODLONOME"));
    // Hiding the group box hides its whole row; the controls inside stay bound to the record.
    pnLocal->hide();
    lay->addWidget(pnLocal, 2, 0);

    auto* pnStn = new QFrame(ficha);
    pnStn->setObjectName(QStringLiteral("pnFonteStn"));
    Linhas s{pnStn, ds, new QGridLayout(pnStn)};
    s.edit(QStringLiteral("Fonte de Recurso STN p/ preenchimento da MSC"),
           QStringLiteral("EdFonteSTN"), QStringLiteral("FONTE_STN"),
           QStringLiteral("BtnLocFonteStn"), {}, QStringLiteral("NOMEFONTESTN"));
    auto* comp =
        s.combo(QStringLiteral("Complemento da Fonte STN"), QStringLiteral("EdtCompFR_STN"),
                QStringLiteral("COMPFR_STN"), {}, {}, QStringLiteral("lblCompFonteSTN"));
    comp->hide();
    // Row 1 is fixed here because the STN source edit took row 0 and the combo came second.
    // Inserting a row before the combo means changing this number too, or another caption
    // disappears and this one stays.
    s.grid->itemAtPosition(1, 0)->widget()->hide();
    lay->addWidget(pnStn, 2, 1);
    corpo->addWidget(ficha);

    gridpesquisa = new TDBGrid(Corpo(), QStringLiteral("gridpesquisa"));
    zalp::setTag(gridpesquisa, 66);
    gridpesquisa->setToolTip(QStringLiteral("Fichas da Receita Cadastradas"));
    // The model reads the same dataset the controls are bound to, so the grid and the input area
    // work on one set of records.
    modelo_ = new DataSetModel(ds->DataSet(), this);
    gridpesquisa->setSourceModel(modelo_);
    const QList<TColumn> colunas = {{"FICHA", "Ficha", 50},
                                    {"EMPRESA", "Entidade", 60},
                                    {"FUNDO", "Fundo", 50},
                                    {"ESFERA", "Tipo Orcam.", 70},
                                    {"CODRE", "Cód.Receita", 110},
                                    {"NOMRE", "Descrição da Receita", 260},
                                    {"TOTOR", "Valor Previsto", 100},
                                    {"PERCE", "Perc.", 50},
                                    {"TIPO", "Tipo", 40},
                                    {"FONINDUSO", "Ident.Uso", 60},
                                    {"FONGRUPO", "Fonte Grupo", 70},
                                    {"FONCODIGO", "Fonte Código", 80},
                                    {"VINGRUPO", "Vinc.Grupo", 70},
                                    {"VINCODIGO", "Vinc.Código", 70},
                                    {"FONRO", "F.R. Detalhamento RO", 120}};
    gridpesquisa->setColumns(colunas);
    // The grid is for choosing a record only; changes go through the bound controls above it.
    gridpesquisa->setReadOnly(true);
    gridpesquisa->setRowSelect(true);
    gridpesquisa->setAlternatingColors(ColorFromBGR(0xEFEFE6), ColorFromBGR(0xF7F7EF));
    gridpesquisa->setSelectedColor(ColorFromBGR(0xF7DE9C));
    corpo->addWidget(gridpesquisa, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("TOTAL ORÇADO"), Corpo()));
    auto* total = new QLabel(Corpo());
    total->setObjectName(QStringLiteral("lblTotal"));
    total->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    rodape->addWidget(total);
    auto* refaz = new QPushButton(QStringLiteral("Refaz N.º das Fichas"), Corpo());
    refaz->setObjectName(QStringLiteral("Refaz"));
    refaz->hide();
    refaz->setEnabled(false);
    zalp::setTag(refaz, 66);
    rodape->addWidget(refaz);
    rodape->addStretch();
    corpo->addLayout(rodape);
    TDataSet* registros = ds->DataSet();
    // The total is added up again at each rowsReset and covers just the rows the dataset exposes
    // at that moment: two rows of 1000.00 and 250.50 give 1250.50. If there is no TOTOR field
    // nothing is added. Passing the form as context ends the connection when the form is
    // destroyed, so the lambda can't touch a deleted label.
    connect(registros, &TDataSet::rowsReset, this, [registros, total] {
        Currency soma;
        if (TField* t = registros->FindField(QStringLiteral("TOTOR")))
            for (int i = 0; i < registros->visibleCount(); ++i)
                soma += registros->valueAt(i, *t).value<Currency>();
        total->setText(soma.toBrazilian(2));
    });
    // Has to come after all controls exist, since it looks them up by object name.
    ligaSaidas();
}

TFrmOrcReceita::~TFrmOrcReceita() = default;

// Attaches a check to leaving each coded field and a search to each lookup button. The strings
// must match the object names given in the constructor: findChild returns null for an unknown
// name, and the exit handlers use the result without testing it. A rename therefore has to be made
// in both places.
void TFrmOrcReceita::ligaSaidas() {
    auto* fc = FocusController::of(this);
    // The handlers run long after this method has returned, so these helpers are captured by value
    // and hold nothing but the form pointer. The names may be kept as plain pointers because they
    // are string literals.
    auto edit = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n)); };
    auto botao = [this](const char* n) {
        return findChild<QAbstractButton*>(QString::fromLatin1(n));
    };
    using registers::TValidacao;
    // Wraps a check so that it is skipped when the field is empty or holds only blanks; the user
    // can pass through an unfilled field without triggering it.
    auto quandoPreenchido = [=](const char* nome, std::function<void()> f) {
        fc->OnExit(edit(nome), [=] {
            if (!edit(nome)->text().trimmed().isEmpty())
                f();
        });
    };
    quandoPreenchido("Edinduso", [=] {
        TValidacao::VALIDA_IDUSO(edit("Edinduso"), nullptr, botao("btnInduso"));
    });
    quandoPreenchido("dbfongrupo", [=] {
        TValidacao::VALIDA_FONGRUPO(edit("dbfongrupo"), nullptr, botao("btnfongrupo"));
    });
    quandoPreenchido("dbfoncodigo", [=] {
        TValidacao::VALIDA_FONCODIGO(edit("dbfoncodigo"), nullptr, botao("btnfoncodigo"));
    });
    quandoPreenchido(
        "DBFONRO", [=] { TValidacao::VALIDA_FONRO(edit("DBFONRO"), nullptr, botao("BtnFonRO")); });
    quandoPreenchido("EdFonteSTN", [=] {
        // Needed only as an argument of the call; nothing here reads it afterwards.
        bool retorno = false;
        TValidacao::VALIDA_FONTE_STN(retorno, edit("EdFonteSTN"), botao("BtnLocFonteStn"));
    });
    quandoPreenchido("editVinGrupo", [=] {
        TValidacao::VALIDA_VINGRUPO(edit("editVinGrupo"), nullptr, botao("btnPesqVinculo"));
    });
    // This check takes the group as well as the code, so it runs only when both are filled and
    // can't use the single-field wrapper. With a code typed but no group, leaving the field does
    // nothing.
    fc->OnExit(edit("editVinCodigo"), [=] {
        if (edit("editVinGrupo")->text().trimmed().isEmpty() ||
            edit("editVinCodigo")->text().trimmed().isEmpty())
            return;
        TValidacao::VALIDA_VINCODIGO(edit("editVinGrupo"), edit("editVinCodigo"), nullptr,
                                     botao("btnPesqVinculo"));
    });
    // Pairs each button name with the search it starts. The edits are looked up at click time, so
    // the RO search receives the source code as it stands then, and the application code search is
    // given both the group and the code edit.
    const std::pair<const char*, std::function<void()>> pesquisas[] = {
        {"btnInduso", [=] { TPesquisa::PESQUISA_IDUSO(edit("Edinduso")); }},
        {"btnfongrupo", [=] { TPesquisa::PESQUISA_FONGRUPO(edit("dbfongrupo")); }},
        {"btnfoncodigo", [=] { TPesquisa::PESQUISA_FONCODIGO(edit("dbfoncodigo")); }},
        {"BtnFonRO",
         [=] { TPesquisa::PESQUISA_FONRO(edit("DBFONRO"), edit("dbfoncodigo")->text()); }},
        {"BtnLocFonteStn", [=] { TPesquisa::PESQUISA_FONTE_STN(edit("EdFonteSTN")); }},
        {"btnPesqVinculo",
         [=] { TPesquisa::PESQUISA_VINCODIGO(edit("editVinGrupo"), edit("editVinCodigo")); }},
    };
    ligaPesquisas(this, pesquisas);
}

void TFrmOrcReceita::FormShow() {
    PnTitulo->setText(QStringLiteral("   ZIDEDUZOD DA RECEITA "));
    // A year that can't be read as a number becomes 0 and so hides the panel. The STN source
    // appears from 2018 on: 2017 hides it, 2018 shows it.
    const int y = cadcli_.Exercicio().toInt();
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("pnFonteStn")))
        w->setVisible(y >= 2018);
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("btnConsorcio")))
        w->setVisible(false);
    HabilitaNavegacao(this);
    dmOrcReceita->FrmOrcReceita_FormShow();
    // entity and fund combos
    auto enche = [this](const char* combo, const QString& sql) {
        // Loads one combo from a query that must have a :DB parameter and return the code first
        // and the name second. The code serves as both value and start of the caption: code 1 with
        // name "Centro" is listed as "1 - Centro" and has the value "1". The queries run at each
        // FormShow(), which replaces the earlier items.
        auto* c = findChild<TComboBox*>(QString::fromLatin1(combo));
        if (!c)
            return;
        TFDQuery q;
        q.setConnection(&cadcli_.Conexao());
        q.setSQL(sql);
        q.ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
        q.Open();
        QStringList itens, valores;
        for (q.First(); !q.Eof(); q.Next()) {
            itens << q.Fields()[0]->AsString() + QStringLiteral(" - ") + q.Fields()[1]->AsString();
            valores << q.Fields()[0]->AsString();
        }
        c->setItems(itens, valores);
    };
    enche("dbentidade", QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE DB = :DB "
                                       "ORDER BY EMPRESA"));
    enche("DBFUNDO", QStringLiteral("SELECT FUNDO, NOMEFUNDO FROM CADFUNDO WHERE DB = :DB ORDER "
                                    "BY FUNDO"));
    // Focus moves only to a button the user can actually press; otherwise it stays where it is.
    if (pnlBtnIncluir->isVisible() && BtnIncluir->isEnabled())
        BtnIncluir->setFocus();
}

// Once the budget is implanted no record may be added. The test comes before the mode change, so a
// refusal leaves the form browsing.
void TFrmOrcReceita::BtnIncluirClick() {
    if (cadcli_.Implantado()) {
        ExibeMensagem(QStringLiteral("Zideduzod já foi implantado! Operação Cancelada"), mtWarning,
                      mbOK);
        return;
    }
    HabilitaEdicao(this);
    dmOrcReceita->Incluir();
}

// Editing mode is switched on first and taken back if the module declines, so a refused change
// ends with the form browsing again.
void TFrmOrcReceita::BtnAlterarClick() {
    HabilitaEdicao(this);
    if (!dmOrcReceita->Alterar())
        HabilitaNavegacao(this);
}

// Deleting involves no input, so the form mode is left as it is.
void TFrmOrcReceita::BtnExcluirClick() {
    dmOrcReceita->Excluir();
}

void TFrmOrcReceita::BtnOkClick() {
    // Comes before Confirmar() so that what is still pending in the focused control is in the
    // record when the module handles it.
    FocusController::of(this)->UpdateRecord();
    // On refusal the form stays in editing mode with the input in place, so the user can correct
    // it and confirm again.
    if (!dmOrcReceita->Confirmar())
        return;
    HabilitaNavegacao(this);
    if (BtnIncluir->isEnabled())
        BtnIncluir->setFocus();
}

// Unlike confirming, this can't be refused: the form goes back to browsing whatever the state of
// the record.
void TFrmOrcReceita::BtnCancelClick() {
    HabilitaNavegacao(this);
    dmOrcReceita->Cancelar();
}

// The member pointer gives the shared helper both the form class and the place of its data module,
// so dmOrcReceita has to remain publicly accessible.
void RegistraFormOrcReceita() {
    registraFormOrcamento(QStringLiteral("OrcReceita"), &TFrmOrcReceita::dmOrcReceita);
}

} // namespace zalp::budget
