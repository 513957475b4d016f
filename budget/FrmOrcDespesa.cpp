/*
 * Builds the expense budget window and drives its two pages: an edit page of data-bound controls
 * and a view page with a summary panel and a grid, stacked in Notebook over one data source on
 * cdsDesOrc. The constructor creates the data module first, then the pages, then the focus and
 * search wiring, because the wiring finds controls by object name. The button handlers switch
 * between navigation and edit state and change the page to match, while the data module does the
 * inserting, altering, confirming and cancelling. Object names therefore act as keys: renaming a
 * control here breaks its lookup.
 */
#include "budget/FrmOrcDespesa.h"

#include "budget/LinhasForm.h"
#include "budget/OrcDespesaDm.h"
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

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zalp::budget {

namespace {

// Row builder for one container: it holds the parent, the data source, the grid and the next free
// row (linha). Each group or frame gets its own instance, so row numbers restart at 0 in every
// one, and the fixed positions used further down count from there.
struct Construtor : LinhasForm {
    using LinhasForm::LinhasForm;

    // Creates the bound text but does not place it; the caller adds it to a grid. Without an
    // explicit name it is called "txt" plus the field, so DESCRICAO becomes txtDESCRICAO, the name
    // by which ligaSaidas later finds it.
    TDBText* texto(const QString& campo, const QString& nome = {}) {
        auto* t = new TDBText(pai, nome.isEmpty() ? QStringLiteral("txt") + campo : nome);
        ds->Bind(*t, campo);
        t->setMinimumWidth(160);
        return t;
    }
    // One line: caption, edit, search button and the looked-up name.
    TDBEdit* codigo(const QString& legenda, const QString& nome, const QString& campo,
                    const QString& botaoNome = {}, const QString& dica = {},
                    const QString& nomeCampo = {}, const QString& nomeTexto = {}) {
        // Columns are fixed: caption 0, edit 1, button 2, looked-up name 3. A row without a button
        // or a name leaves that column empty, so the others stay aligned.
        auto* e = new TDBEdit(pai, nome);
        ds->Bind(*e, campo);
        e->setMaximumWidth(110);
        grid->addWidget(rotulo(legenda), linha, 0);
        grid->addWidget(e, linha, 1);
        // The button and the name text are independent: the application code row has a name but no
        // button, and the STN nature row has a button but no name.
        if (!botaoNome.isEmpty())
            grid->addWidget(botao(botaoNome, dica), linha, 2);
        if (!nomeCampo.isEmpty())
            grid->addWidget(texto(nomeCampo, nomeTexto), linha, 3);
        // The counter moves on before returning, so a caller that wants the row just built must
        // use linha - 1.
        ++linha;
        return e;
    }
};

// With no name given, the object name stays unset and the group cannot be found by name; the OCA
// group passes one.
QGroupBox* grupo(QWidget* pai, const QString& titulo, const QString& nome = {}) {
    auto* g = new QGroupBox(titulo, pai);
    if (!nome.isEmpty())
        g->setObjectName(nome);
    return g;
}

} // namespace

// The order of steps matters here: data module, data source, pages, total label, wiring, and last
// FormCreate. Moving a step up can make it use a pointer or a named control that does not exist
// yet.
TFrmOrcDespesa::TFrmOrcDespesa(QWidget* parent, TFDConnection& conexao, core::TCadCli& cadcli)
    : TFormBase(parent, QStringLiteral("FrmOrcDespesa")), cadcli_(cadcli) {
    setCaption(QStringLiteral("Zideduzod da Despesa"));
    PnTitulo->setText(QStringLiteral("   ZIDEDUZOD DA DESPESA"));
    dmOrcDespesa = new TdmOrcDespesa(this, conexao, cadcli);
    dmOrcDespesa->DefineFormulario(this);
    // Both pages bind to this single source, so the view panel, the grid and the edit controls
    // follow the same current record of cdsDesOrc. It needs the data module, and must exist before
    // either page is built.
    fonte_ = new TDataSource(this, dmOrcDespesa->cdsDesOrc);

    auto* corpo = new QVBoxLayout(Corpo());
    auto* barra = new QHBoxLayout;
    for (const auto& [nome, texto] :
         {std::pair{"BtnAlterarPorGrid", "Alterar por Grid"},
          std::pair{"BtnVinc", "Relac. Vínculos"}, std::pair{"BtnCCusto", "Relac. C.Custo"},
          std::pair{"btnConsorcio", "Relac. Consórcio"}}) {
        auto* b = new QPushButton(QString::fromUtf8(texto), Corpo());
        b->setObjectName(QString::fromLatin1(nome));
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("Disponível em uma próxima versão"));
        zalp::setTag(b, 66);
        barra->addWidget(b);
    }
    auto* selecionado =
        new QCheckBox(QStringLiteral("Incluir novo com dados da ficha selecionada"), Corpo());
    selecionado->setObjectName(QStringLiteral("selecionado"));
    auto* ultimo = new QCheckBox(QStringLiteral("Incluir novo com dados do último"), Corpo());
    ultimo->setObjectName(QStringLiteral("ultimo"));
    zalp::setTag(selecionado, 99);
    zalp::setTag(ultimo, 99);
    // The two options exclude each other, yet both may be off. The handler listens to clicked,
    // which Qt does not emit for setChecked, so clearing the other box never triggers that box's
    // own handler.
    connect(selecionado, &QCheckBox::clicked, this, [=](bool on) {
        if (on)
            ultimo->setChecked(false);
    });
    // Mirror of the handler above. Each lambda copies both pointers, so both boxes have to be
    // created before either connection is made.
    connect(ultimo, &QCheckBox::clicked, this, [=](bool on) {
        if (on)
            selecionado->setChecked(false);
    });
    barra->addWidget(selecionado);
    barra->addWidget(ultimo);
    barra->addStretch();
    corpo->addLayout(barra);

    // Must exist before the two page methods run, since they create their pages as its children
    // and add them to it.
    Notebook = new QStackedWidget(Corpo());
    Notebook->setObjectName(QStringLiteral("Notebook"));
    corpo->addWidget(Notebook, 1);
    montaEdicao();
    montaVisualizacao();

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
    refaz->setToolTip(QStringLiteral("Disponível em uma próxima versão"));
    zalp::setTag(refaz, 66);
    rodape->addWidget(refaz);
    rodape->addStretch();
    corpo->addLayout(rodape);
    // Recalculates the whole total from zero whenever the rows are reset, rather than adjusting it
    // by differences. It reads the visible rows by index, so the current record is not moved: rows
    // of 100.50 and 200.25 give 300.75. With no rows, or no DOTAC field, the total shown is zero.
    // It is connected before FormCreate, so a reset raised during that call is already counted.
    connect(dmOrcDespesa->cdsDesOrc, &TDataSet::rowsReset, this, [this, total] {
        Currency soma;
        TDataSet& d = *dmOrcDespesa->cdsDesOrc;
        if (TField* f = d.FindField(QStringLiteral("DOTAC")))
            for (int i = 0; i < d.visibleCount(); ++i)
                soma += d.valueAt(i, *f).value<Currency>();
        total->setText(soma.toBrazilian(2));
    });

    // Runs after both pages are built: findChild returns null for a control that has not been
    // created.
    ligaSaidas();
    dmOrcDespesa->FormCreate();
    // A QStackedWidget makes the first page added its current one, which here is the edit page;
    // the window has to open on the view page instead.
    Notebook->setCurrentWidget(visualiza);
}

TFrmOrcDespesa::~TFrmOrcDespesa() = default;

// Lays the groups out on a two-column grid inside a scroll area: entity on row 0 across both
// columns, location and function on row 1, nature and appropriation on row 2, sources and
// application code on row 3, STN and classifications on row 4, OCA on row 5 across both. The page
// is added to Notebook at the end.
void TFrmOrcDespesa::montaEdicao() {
    auto* scroll = new QScrollArea(Notebook);
    scroll->setObjectName(QStringLiteral("digita"));
    scroll->setWidgetResizable(true);
    digita = scroll;
    auto* tela = new QWidget(scroll);
    tela->setObjectName(QStringLiteral("tela1"));
    scroll->setWidget(tela);
    auto* lay = new QGridLayout(tela);
    TDataSource* ds = fonte_;

    auto* gEnt = grupo(tela, QStringLiteral("ENTIDADE CONTÁBIL:"));
    Construtor e{gEnt, ds, new QGridLayout(gEnt)};
    // Created with no items or values; the list has to be filled elsewhere before the user can
    // choose an entity.
    e.combo(QStringLiteral("Entidade"), QStringLiteral("DBENTIDADE"), QStringLiteral("EMPRESA"), {},
            {});
    // The two lists pair by position: the third text, "30 - INVESTIMENTO", belongs to the value
    // "30". Adding an option means adding to both lists at the same index.
    e.combo(QStringLiteral("TIPO DE ZIDEDUZOD"), QStringLiteral("DBESFERA"),
            QStringLiteral("ESFERA"),
            {QStringLiteral("10 - FISCAL"), QStringLiteral("20- SEGURIDADE SOCIAL"),
             QStringLiteral("30 - INVESTIMENTO")},
            {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")});
    // Row 1 is the budget type combo, since the entity combo took row 0. A row inserted above it
    // would leave this button beside the wrong control.
    e.grid->addWidget(e.botao(QStringLiteral("btnhelpesfera"), QStringLiteral("Tipo de Zideduzod")),
                      1, 4);
    lay->addWidget(gEnt, 0, 0, 1, 2);

    auto* gLocal = grupo(tela, QStringLiteral("CODIGO LOCAL"));
    Construtor l{gLocal, ds, new QGridLayout(gLocal)};
    // No text name is passed here, so the looked-up name shows in a label called txtNP; the other
    // rows of this group and the next ones follow the same pattern.
    l.codigo(QStringLiteral("PODER / ORG"), QStringLiteral("edpoder"), QStringLiteral("PODER"),
             QStringLiteral("BTNPESQORGAO"), QStringLiteral("Consulta tabela da Poder/Orgão"),
             QStringLiteral("NP"));
    l.codigo(QStringLiteral("ORGÃO / UNID"), QStringLiteral("edorgao"), QStringLiteral("ORGAO"),
             QStringLiteral("btnpesqunid"), QStringLiteral("Consulta tabela da Orgão/Unidade"),
             QStringLiteral("NO"));
    l.codigo(QStringLiteral("UNID. / SUB"), QStringLiteral("edunidade"), QStringLiteral("UNIDADE"),
             QStringLiteral("btnpesqsubuni"),
             QStringLiteral("Consulta tabela da Unidade/SubUnidade"), QStringLiteral("NU"));
    lay->addWidget(gLocal, 1, 0);

    auto* gFun = grupo(tela, QStringLiteral("FUNCIONAL PROGRAMÁTICA"));
    Construtor f{gFun, ds, new QGridLayout(gFun)};
    f.codigo(QStringLiteral("FUNÇÃO"), QStringLiteral("edtfuncao"), QStringLiteral("FUNCAO"),
             QStringLiteral("btnpesqfuncao"), QStringLiteral("Consulta tabela de Função"),
             QStringLiteral("NF"));
    f.codigo(QStringLiteral("SUBFUNÇÃO"), QStringLiteral("edtsubfuncao"),
             QStringLiteral("SUBFUNCAO"), QStringLiteral("btnpesqsubfuncao"),
             QStringLiteral("Consulta tabela de SubFunção"), QStringLiteral("NS"));
    f.codigo(QStringLiteral("PROGRAMA"), QStringLiteral("edtprograma"), QStringLiteral("PROGRAMA"),
             QStringLiteral("btnpesqprograma"), QStringLiteral("Consulta tabela de Programas"),
             QStringLiteral("NPR"));
    f.codigo(QStringLiteral("PROJ/ATIV"), QStringLiteral("edtprojativ"), QStringLiteral("PROJATIV"),
             QStringLiteral("btnpesqprojativ"),
             QStringLiteral("Consulta tabela de Projeto/Atividade/Operação Especial"),
             QStringLiteral("NPA"));
    f.codigo(QStringLiteral("AÇÃO"), QStringLiteral("edtacao"), QStringLiteral("ACAO"),
             QStringLiteral("btnpesqacao"), QStringLiteral("Consulta tabela de Ações"),
             QStringLiteral("NAC"));
    lay->addWidget(gFun, 1, 1);

    auto* gNat = grupo(tela, QStringLiteral("NATUREZA DA DESPESA"));
    Construtor n{gNat, ds, new QGridLayout(gNat)};
    n.codigo(QStringLiteral("CATEG ECON "), QStringLiteral("edtcategoria"),
             QStringLiteral("CATEGORIA"), QStringLiteral("btnpesqCategoria"),
             QStringLiteral("Consulta tabela de Categoria"), QStringLiteral("NC"));
    n.codigo(QStringLiteral("GRUPO "), QStringLiteral("edtgrupo"), QStringLiteral("GRUPO"),
             QStringLiteral("btnpesqgrupo"), QStringLiteral("Consulta tabela de Grupo"),
             QStringLiteral("NG"));
    n.codigo(QStringLiteral("MODALIDADE"), QStringLiteral("edtmodalidade"),
             QStringLiteral("MODALIDADE"), QStringLiteral("btnpesqmodalidade"),
             QStringLiteral("Consulta tabela de Modalidade"), QStringLiteral("NM"));
    // Element and detail sit in a frame of their own, so hiding or showing Pcatec acts on both
    // rows at once, with their captions, buttons and names.
    auto* pcatec = new QFrame(gNat);
    pcatec->setObjectName(QStringLiteral("Pcatec"));
    Construtor pc{pcatec, ds, new QGridLayout(pcatec)};
    pc.codigo(QStringLiteral("ELEMENTO"), QStringLiteral("edtelemento"), QStringLiteral("ELEMENTO"),
              QStringLiteral("btnpesqelemento"), QStringLiteral("Consulta tabela de Elemento"),
              QStringLiteral("NE"));
    pc.codigo(QStringLiteral("DESDOBRO"), QStringLiteral("edtdesdobramento"),
              QStringLiteral("DESDOBRO"), QStringLiteral("btnpesqdesdobramento"),
              QStringLiteral("Consulta Categoria Econômica"), QStringLiteral("NCATEC"));
    // The frame takes the next free row, 3, after category, group and modality, and spans the four
    // columns of the outer grid. The post-increment keeps the counter right for a later row.
    n.grid->addWidget(pcatec, n.linha++, 0, 1, 4);
    lay->addWidget(gNat, 2, 0);

    auto* gDot = grupo(tela, QStringLiteral("DOTAÇÃO"));
    auto* dl = new QHBoxLayout(gDot);
    // Uses the numeric edit instead of the row builder, since the amount has no search button or
    // looked-up name.
    auto* dot = new TDBNumEdit(gDot, QStringLiteral("EDTDOT"));
    ds->Bind(*dot, QStringLiteral("DOTAC"));
    dl->addWidget(dot);
    lay->addWidget(gDot, 2, 1);

    auto* gFon = grupo(tela, QStringLiteral("FONTES DE RECURSO"));
    Construtor fo{gFon, ds, new QGridLayout(gFon)};
    fo.codigo(QStringLiteral("Iduso:"), QStringLiteral("edtInduso"), QStringLiteral("FONINDUSO"),
              QStringLiteral("btninduso"), QStringLiteral("Consulta Identificador de Uso da Fonte"),
              QStringLiteral("DESCRICAO"));
    fo.codigo(QStringLiteral("Grupo:"), QStringLiteral("editfongrupo"), QStringLiteral("FONGRUPO"),
              QStringLiteral("btnfongrupo"), QStringLiteral("Consulta Grupo da Fonte"),
              QStringLiteral("FONGRUPODESC"));
    // The name label gets an explicit object name, edtFonCodigoNome, which the exit check of this
    // field looks up; the default name would be txtFONCODIGODESC.
    fo.codigo(QStringLiteral("Código:"), QStringLiteral("editfoncodigo"),
              QStringLiteral("FONCODIGO"), QStringLiteral("btnfoncodigo"),
              QStringLiteral("Consulta Código da Fonte"), QStringLiteral("FONCODIGODESC"),
              QStringLiteral("edtFonCodigoNome"));
    // Captions are created without a name, so this one is reached by position: row 2 is the third
    // row built, after Iduso and Grupo. Reordering the rows would put the name on another caption.
    if (auto* lb = fo.grid->itemAtPosition(2, 0))
        lb->widget()->setObjectName(QStringLiteral("lblFonCodigo"));
    // The detail row has its own frame and grid, so it can be shown or hidden as a unit. Its
    // caption is at position 0, 0 of that inner grid, not of the group's.
    auto* pnro = new QFrame(gFon);
    pnro->setObjectName(QStringLiteral("pnro"));
    Construtor ro{pnro, ds, new QGridLayout(pnro)};
    ro.codigo(QStringLiteral("Detalh. RO:"), QStringLiteral("DBFONRO"), QStringLiteral("FONRO"),
              QStringLiteral("btnfonro"), QStringLiteral("Consulta Detalhamento da Fonte"),
              QStringLiteral("FONRONOME"), QStringLiteral("DBFONRONOME"));
    ro.grid->itemAtPosition(0, 0)->widget()->setObjectName(QStringLiteral("LBLFONRO"));
    fo.grid->addWidget(pnro, fo.linha++, 0, 1, 4);
    lay->addWidget(gFon, 3, 0);

    auto* gVin = grupo(tela, QStringLiteral("CÓDIGO DE APLICAÇÃO"));
    Construtor v{gVin, ds, new QGridLayout(gVin)};
    v.codigo(QStringLiteral("Grupo:"), QStringLiteral("editvincpre"), QStringLiteral("VINGRUPO"),
             QStringLiteral("btnconsultapre"), QStringLiteral("Consulta Código de Aplicação"),
             QStringLiteral("VINGRUPONOME"), QStringLiteral("VinGrupoText"));
    // This row has no button of its own: the search on the group row receives both edits, group
    // and code.
    v.codigo(QStringLiteral("Código:"), QStringLiteral("editvinccod"), QStringLiteral("VINCODIGO"),
             {}, {}, QStringLiteral("VINCODIGONOME"), QStringLiteral("VinCodText"));
    lay->addWidget(gVin, 3, 1);

    auto* pnStn = new QFrame(tela);
    pnStn->setObjectName(QStringLiteral("pnFonteStn"));
    Construtor s{pnStn, ds, new QGridLayout(pnStn)};
    s.codigo(QStringLiteral("Fonte Recurso STN"), QStringLiteral("EdFonteSTN"),
             QStringLiteral("FONTE_STN"), QStringLiteral("BtnLocFonteStn"),
             QStringLiteral("Consulta Tabela de Fonte STN"), QStringLiteral("NOMEFONTESTN"));
    s.codigo(QStringLiteral("Nat Despesa STN (MSC)"), QStringLiteral("dbcatecstn"),
             QStringLiteral("CATEC_STN"), QStringLiteral("BtnCatecSTN"),
             QStringLiteral("Consulta Tabela de Natureza da Despesa da STN"));
    // Row 1 is the STN nature row; row 0 holds the source and row 2 the complement combo.
    s.grid->itemAtPosition(1, 0)->widget()->setObjectName(QStringLiteral("lblnaturezastn"));
    auto* comp =
        s.combo(QStringLiteral("Complemento da Fonte STN"), QStringLiteral("EdtCompFR_STN"),
                QStringLiteral("COMPFR_STN"), {}, {}, QStringLiteral("lblCompCFonteSTN"));
    // The combo starts hidden. Its caption is a separate widget in column 0, so it has to be
    // hidden too, or it would stay on screen alone.
    comp->hide();
    s.grid->itemAtPosition(2, 0)->widget()->hide();
    lay->addWidget(pnStn, 4, 0);

    auto* gOutros = grupo(tela, QStringLiteral("CLASSIFICAÇÕES"));
    Construtor o{gOutros, ds, new QGridLayout(gOutros)};
    QStringList inc, incv;
    // Display text and stored code are kept side by side here so they cannot drift apart; the loop
    // below splits them into the two parallel lists the combo takes.
    const char* incisos[][2] = {
        {"I       - Remuneração do Magistério", "I"},
        {"II      - Aquisição, Manut., Contrução  e Conserv de Instal. e Equipam. necessários ao "
         "ensino",
         "II"},
        {"III     - Uso e manutenção de bens e serviços vinculados ao ensino", "III"},
        {"IV     - Levantamento  de estatísticas, estudos e pesquisas visando o aprimoramento a "
         "qualidade e expanção do ensino",
         "IV"},
        {"V      - Realização de atividades-meio necessário ao funcionamento dos sistemas de "
         "ensino",
         "V"},
        {"VI     - Concessão de Bolsas de estudo a alunos de escolas públicas e privadas", "VI"},
        {"VII    - Amortização e custeio de operações de crédito destinadas a atender ao disposto "
         "nos incisos",
         "VII"},
        {"VIII   - Aquisição de material didático-escolar e manutenção de programas de transporte "
         "escolar",
         "VIII"}};
    for (const auto& i : incisos) {
        // The texts carry accented letters and need UTF-8 decoding; the codes are plain ASCII
        // Roman numerals, for which Latin-1 is enough.
        inc << QString::fromUtf8(i[0]);
        incv << QString::fromLatin1(i[1]);
    }
    o.combo(QStringLiteral("INCISO - Art. 70, Lei 9.394"), QStringLiteral("COMBOINCISO"),
            QStringLiteral("INCI"), inc, incv);
    // The text shows Roman numerals but the record stores digits: "I" is kept as "1" and "V" as
    // "5", while "0" means not applicable. Code that reads BLOCO_FNAS must compare with the
    // digits.
    auto* fnas = o.combo(
        QStringLiteral("Bloco FNAS"), QStringLiteral("cbBlocoFNAS"), QStringLiteral("BLOCO_FNAS"),
        {QStringLiteral("0 – Não se Aplica"),
         QStringLiteral("I – Bloco da Proteção Social Básica; "),
         QStringLiteral("II – Bloco da Proteção Social Especial de Média Complexidade;  "),
         QStringLiteral("III – Bloco da Proteção Social Especial de Alta Complexidade;  "),
         QStringLiteral("IV – Bloco da Gestão do SUAS; "),
         QStringLiteral("V – Bloco da Gestão do Programa Bolsa Família e do Cadastro Único")},
        {"0", "1", "2", "3", "4", "5"}, QStringLiteral("lblBlocoFNAS"));
    fnas->hide();
    // Row 1 holds this combo's caption, because the INCISO combo took row 0.
    o.grid->itemAtPosition(1, 0)->widget()->hide();
    // Two frames hold the two sets of classification controls, this one bound to TIPO and the next
    // to TIPO_ZALP and TIPO_MSC. Keeping them apart lets one set be shown without the other.
    auto* ate = new QFrame(gOutros);
    ate->setObjectName(QStringLiteral("PnTipoAte2018"));
    Construtor a{ate, ds, new QGridLayout(ate)};
    a.combo(QStringLiteral("CLASSIFICAÇÃO ZALP"), QStringLiteral("DBTIPO"), QStringLiteral("TIPO"),
            {QStringLiteral("NV - NÃO VINCULADA"), QStringLiteral("EI - ENSINO INFANTIL"),
             QStringLiteral("EF - ENSINO FUNDAMENTAL"), QStringLiteral("FM - FUNDEB MAGISTÉRIO "),
             QStringLiteral("FO - FUNDEB OUTROS"), QStringLiteral("QE - QUESE"),
             QStringLiteral("RD - AMORT. REFINANC. DÍVIDA MOBILIÁRIA"),
             QStringLiteral("PR - REGIME PRÓP. PREVIDÊNCIA"), QStringLiteral("SD - SAÚDE")},
            {"NV", "EI", "EF", "FM", "FO", "QE", "RD", "PR", "SD"}, QStringLiteral("lbltipo"));
    o.grid->addWidget(ate, o.linha++, 0, 1, 4);
    auto* apos = new QFrame(gOutros);
    apos->setObjectName(QStringLiteral("PntipoApos2018"));
    Construtor ap{apos, ds, new QGridLayout(apos)};
    ap.combo(QStringLiteral("Classificação ZALP"), QStringLiteral("cbtipozalp"),
             QStringLiteral("TIPO_ZALP"),
             {QStringLiteral("CRECHE (ENSINO INFANTIL)"),
              QStringLiteral("PRÉ-ESCOLA (ENSINO INFANTIL)"), QStringLiteral("ENSINO FUNDAMENTAL")},
             {"CR", "PE", "EF"});
    // Starts with empty lists, unlike the combo above it, so its options must be supplied later.
    ap.combo(QStringLiteral("Classificação MSC"), QStringLiteral("CbTipoMSC"),
             QStringLiteral("TIPO_MSC"), {}, {}, QStringLiteral("lbltipomsc"));
    o.grid->addWidget(apos, o.linha++, 0, 1, 4);
    auto* ano = o.codigo(QStringLiteral("Ano Superávit"), QStringLiteral("EdAnoSuperavit"),
                         QStringLiteral("ANO_SUPERAVIT"));
    // The counter has already advanced, so linha - 1 is the row just built: rows 0 to 3 hold
    // INCISO, FNAS and the two frames, the year is on row 4, and linha is now 5.
    o.grid->itemAtPosition(o.linha - 1, 0)
        ->widget()
        ->setObjectName(QStringLiteral("lblanosuperavit"));
    ano->hide();
    // Built empty and found again by the name DBFUNDO in FormShow, which fills it from the funds
    // dataset.
    auto* fundo = new TDBComboBox(gOutros, QStringLiteral("DBFUNDO"));
    ds->Bind(*fundo, QStringLiteral("FUNDO"));
    o.grid->addWidget(o.rotulo(QStringLiteral("FUNDO ESPECIAL:")), o.linha, 0);
    // The caption was placed with linha unchanged and the increment comes here, so both land on
    // the same row; swapping the two statements would split them.
    o.grid->addWidget(fundo, o.linha++, 1, 1, 3);
    o.complementoEmenda();
    lay->addWidget(gOutros, 4, 1);

    // The whole OCA group starts hidden and is named so that it can be found and shown as one
    // block. Only the Grupo combo has fixed options; area and subarea start empty.
    auto* oca =
        grupo(tela, QStringLiteral("ZIDEDUZOD CRIANCA (OCA)"), QStringLiteral("PnOrcCrianca"));
    Construtor oc{oca, ds, new QGridLayout(oca)};
    oc.combo(QStringLiteral("Grupo"), QStringLiteral("ComboOCAGrupo"), QStringLiteral("OCA_GRUPO"),
             {QStringLiteral("EXCLUSIVO"), QStringLiteral("NÃO EXCLUSIVO"),
              QStringLiteral("NÃO APLICA")},
             {"EXC", "NEX", "NAP"});
    oc.combo(QStringLiteral("Área"), QStringLiteral("ComboOCAArea"), QStringLiteral("OCA_AREA"), {},
             {});
    oc.combo(QStringLiteral("Subárea"), QStringLiteral("ComboOCASubArea"),
             QStringLiteral("OCA_SUBAREA"), {}, {});
    oca->hide();
    lay->addWidget(oca, 5, 0, 1, 2);
    Notebook->addWidget(scroll);
}

// Builds the summary panel above and the record grid below. Nothing on this page is for typing:
// the panel uses bound texts and the grid is read-only, so changes go through the edit page.
void TFrmOrcDespesa::montaVisualizacao() {
    visualiza = new QWidget(Notebook);
    visualiza->setObjectName(QStringLiteral("visualiza"));
    auto* lay = new QVBoxLayout(visualiza);
    auto* painel = new QFrame(visualiza);
    painel->setObjectName(QStringLiteral("PAINEL"));
    TDataSource* ds = fonte_;
    Construtor p{painel, ds, new QGridLayout(painel)};
    int col = 0;
    for (const auto& [titulo, campo] :
         {std::pair{"FICHA", "FICHA"}, std::pair{"ENTIDADE CONTABIL", "NOME"},
          std::pair{"DOTAÇÃO", "DOTAC"}, std::pair{"TIPO DE ZIDEDUZOD", "NOMEESFERA"},
          std::pair{"CÓDIGO LOCAL", "CODLO"}, std::pair{"FUNCIONAL PROGRAMÁTICA", "CFPRO"},
          std::pair{"NATUREZA DA DESPESA", "CATEC"}, std::pair{"FONTE STN", "FONTE_STN"}}) {
        // Eight pairs are laid out four to a line, each caption above its value. Integer division
        // picks the line: for col 5, 5 / 4 * 2 is 2 and 5 % 4 is 1, so the caption goes to row 2,
        // column 1 and the value to row 3, column 1.
        p.grid->addWidget(p.rotulo(QString::fromUtf8(titulo)), col / 4 * 2, col % 4);
        // The "vis" prefix replaces the default "txt", keeping these panel names apart from the
        // labels of the edit page, since findChild searches the whole form.
        p.grid->addWidget(
            p.texto(QString::fromLatin1(campo), QStringLiteral("vis") + QString::fromLatin1(campo)),
            col / 4 * 2 + 1, col % 4);
        ++col;
    }
    auto* verStn = new QFrame(painel);
    verStn->setObjectName(QStringLiteral("PnVerFrStn"));
    auto* mod1 = new QFrame(painel);
    mod1->setObjectName(QStringLiteral("mod1"));
    auto* tipoTexto = p.texto(QStringLiteral("TIPO"), QStringLiteral("dbtexttipo"));
    // Row 4 is the first free one: the eight pairs above fill rows 0 to 3. A ninth pair would land
    // on this row.
    p.grid->addWidget(tipoTexto, 4, 0);
    auto* ro2 = p.texto(QStringLiteral("FONRO"), QStringLiteral("DBFONRO2"));
    p.grid->addWidget(ro2, 4, 1);
    auto* lro2 = p.rotulo(QStringLiteral("Detalh. RO"), QStringLiteral("LBLFONRO2"));
    p.grid->addWidget(lro2, 4, 2);
    lay->addWidget(painel);
    DBGrid1 = new TDBGrid(visualiza, QStringLiteral("DBGrid1"));
    // The model wraps the same dataset the data source uses, so the grid and the bound texts show
    // the same rows.
    modelo_ = new DataSetModel(ds->DataSet(), this);
    DBGrid1->setSourceModel(modelo_);
    // Each entry gives the field, the column title and the width. The field is the key into the
    // dataset, and the title may differ from it, as with EMPRESA shown as ENTIDADE.
    DBGrid1->setColumns({{"FICHA", "FICHA", 50},
                         {"EMPRESA", "ENTIDADE", 60},
                         {"FUNDO", "FUNDO", 50},
                         {"ESFERA", "TIPO ORCAM", 70},
                         {"CODLO", "LOCAL", 70},
                         {"CFPRO", "FUNCIONAL", 150},
                         {"CATEC", "NATUREZA", 90},
                         {"DOTAC", "DOTAÇÃO", 100},
                         {"TIPO", "TIPO", 40},
                         {"VINGRUPO", "GRUPO VINC", 70},
                         {"VINCODIGO", "SUB GRUPO", 70},
                         {"INCI", "INCI", 40},
                         {"FONINDUSO", "IDUSO", 50},
                         {"FONGRUPO", "FONGRUPO", 70},
                         {"FONCODIGO", "FONCODIGO", 70},
                         {"FONRO", "F.R. DETALHAMENTO RO", 120}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setAlternatingColors(ColorFromBGR(0xE6EFEF), ColorFromBGR(0xEFF7F7));
    DBGrid1->setSelectedColor(ColorFromBGR(0x9CDEF7));
    lay->addWidget(DBGrid1, 1);
    Notebook->addWidget(visualiza);
}

// Connects the leaving of an edit to its check, and the search buttons to the shared pickers. Both
// parts find controls by object name, so this method depends on the names given in montaEdicao.
void TFrmOrcDespesa::ligaSaidas() {
    auto* fc = FocusController::of(this);
    // These helpers search by name and type and give null when nothing matches. The handlers below
    // copy them and search again when they run, so a misspelt name shows up at that moment and not
    // while compiling.
    auto edit = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n)); };
    auto label = [this](const char* n) { return findChild<QLabel*>(QString::fromLatin1(n)); };
    // Searching for QAbstractButton accepts both push buttons and tool buttons, so the lookup does
    // not depend on which kind the row builder creates.
    auto botao = [this](const char* n) {
        return findChild<QAbstractButton*>(QString::fromLatin1(n));
    };
    using registers::TValidacao;
    fc->OnExit(edit("edtInduso"), [=] {
        TValidacao::VALIDA_IDUSO(edit("edtInduso"), label("txtDESCRICAO"), botao("btninduso"));
    });
    fc->OnExit(edit("editfongrupo"), [=] {
        TValidacao::VALIDA_FONGRUPO(edit("editfongrupo"), label("txtFONGRUPODESC"),
                                    botao("btnfongrupo"));
    });
    fc->OnExit(edit("editfoncodigo"), [=] {
        TValidacao::VALIDA_FONCODIGO(edit("editfoncodigo"), label("edtFonCodigoNome"),
                                     botao("btnfoncodigo"));
    });
    fc->OnExit(edit("DBFONRO"),
               [=] { TValidacao::VALIDA_FONRO(edit("DBFONRO"), nullptr, botao("btnfonro")); });
    // The check takes a flag argument, but nothing reads it after the call; leaving the field does
    // not depend on its value.
    fc->OnExit(edit("EdFonteSTN"), [=] {
        bool retorno = false;
        TValidacao::VALIDA_FONTE_STN(retorno, edit("EdFonteSTN"), botao("BtnLocFonteStn"));
    });
    // An empty group is left unchecked, so the user can pass through the field without being
    // stopped. Blanks alone count as empty because of the trim.
    fc->OnExit(edit("editvincpre"), [=] {
        if (!edit("editvincpre")->text().trimmed().isEmpty())
            TValidacao::VALIDA_VINGRUPO(edit("editvincpre"), nullptr, botao("btnconsultapre"));
    });
    // The code is checked together with its group, so the check waits until both are filled. With
    // group "100" and an empty code, leaving the field does nothing.
    fc->OnExit(edit("editvinccod"), [=] {
        QLineEdit* g = edit("editvincpre");
        QLineEdit* c = edit("editvinccod");
        if (g->text().trimmed().isEmpty() || c->text().trimmed().isEmpty())
            return;
        // Passes the button of the group row, since the code row has none.
        TValidacao::VALIDA_VINCODIGO(g, c, nullptr, botao("btnconsultapre"));
    });
    // the funding-source and application-code searches open the shared pickers
    const std::pair<const char*, std::function<void()>> pesquisas[] = {
        {"btninduso", [=] { TPesquisa::PESQUISA_IDUSO(edit("edtInduso")); }},
        {"btnfongrupo", [=] { TPesquisa::PESQUISA_FONGRUPO(edit("editfongrupo")); }},
        {"btnfoncodigo", [=] { TPesquisa::PESQUISA_FONCODIGO(edit("editfoncodigo")); }},
        {"btnfonro",
         [=] {
             // The detail search is given the source code of the current record, read from the
             // dataset and not from the edit. When the dataset is closed an empty text is passed
             // instead, so FieldByName is not called on it.
             TPesquisa::PESQUISA_FONRO(
                 edit("DBFONRO"), dmOrcDespesa->cdsDesOrc->Active()
                                      ? dmOrcDespesa->cdsDesOrc->FieldByName("FONCODIGO").AsString()
                                      : QString());
         }},
        {"BtnLocFonteStn", [=] { TPesquisa::PESQUISA_FONTE_STN(edit("EdFonteSTN")); }},
        {"btnconsultapre",
         [=] { TPesquisa::PESQUISA_VINCODIGO(edit("editvincpre"), edit("editvinccod")); }},
    };
    // Ties each button name in the table to its action. A new search button needs an entry here
    // with exactly the object name used when the row was built; the location, function and nature
    // buttons are not part of this table.
    ligaPesquisas(this, pesquisas);
}

// Sets the navigation state, lets the data module prepare itself, and only then reads the funds
// dataset, whose state is tested after that call.
void TFrmOrcDespesa::FormShow() {
    HabilitaNavegacao(this);
    dmOrcDespesa->FormShow();
    // With the funds dataset closed, the combo is left as it was.
    if (dmOrcDespesa->cdsFundos->Active()) {
        QStringList itens, valores;
        TDataSet& f = *dmOrcDespesa->cdsFundos;
        // Walks the dataset with its own cursor, which ends past the last row. Texts and values
        // grow together: fund "3" abbreviated "SAUDE" is shown as "3 - SAUDE" and has the value
        // "3".
        for (f.First(); !f.Eof(); f.Next()) {
            itens << f.FieldByName(QStringLiteral("FUNDO")).AsString() + QStringLiteral(" - ") +
                         f.FieldByName(QStringLiteral("NOMEABREVIADO")).AsString();
            valores << f.FieldByName(QStringLiteral("FUNDO")).AsString();
        }
        if (auto* c = findChild<TComboBox*>(QStringLiteral("DBFUNDO")))
            c->setItems(itens, valores);
    }
    // Qt does not give the focus to a disabled widget, and the insert button may be hidden or
    // disabled at this point, so both are tested first.
    if (BtnIncluir->isVisible() && BtnIncluir->isEnabled())
        BtnIncluir->setFocus();
}

// Refuses to insert once the budget is marked as implanted; the test comes before any change of
// state, so a refusal leaves the window untouched.
void TFrmOrcDespesa::BtnIncluirClick() {
    if (cadcli_.Implantado()) {
        ExibeMensagem(QStringLiteral("Zideduzod já foi implantado! Operação Cancelada"), mtWarning,
                      mbOK);
        return;
    }
    HabilitaEdicao(this);
    Notebook->setCurrentWidget(digita);
    // The edit state and page are set before the insert starts, so an abort raised by Incluir has
    // to undo both, returning to navigation and the view page. Only EAbort is caught; other
    // exceptions go on to the caller.
    try {
        dmOrcDespesa->Incluir();
    } catch (const EAbort&) {
        HabilitaNavegacao(this);
        Notebook->setCurrentWidget(visualiza);
    }
}

// Applies the same implanted test as the insert. Here the edit page is brought forward after
// Alterar returns, not before it as in the insert.
void TFrmOrcDespesa::BtnAlterarClick() {
    if (cadcli_.Implantado()) {
        ExibeMensagem(QStringLiteral("Zideduzod já foi implantado! Operação Cancelada"), mtWarning,
                      mbOK);
        return;
    }
    HabilitaEdicao(this);
    dmOrcDespesa->Alterar();
    Notebook->setCurrentWidget(digita);
}

void TFrmOrcDespesa::BtnOkClick() {
    // Comes before Confirmar so that a value still being typed in the focused control reaches the
    // record before it is confirmed.
    FocusController::of(this)->UpdateRecord();
    // A false answer leaves the window in edit state on the edit page, so the user can correct the
    // record and confirm again.
    if (!dmOrcDespesa->Confirmar())
        return;
    HabilitaNavegacao(this);
    Notebook->setCurrentWidget(visualiza);
    // Puts the focus back on the insert button, ready for the next record, unless the navigation
    // state left it disabled.
    if (BtnIncluir->isEnabled())
        BtnIncluir->setFocus();
}

// Anything but a Yes keeps the edit going with nothing changed. After a Yes, the buttons return to
// navigation, the data module cancels the pending record, and the view page comes back last.
void TFrmOrcDespesa::BtnCancelClick() {
    if (MensagemResposta(QStringLiteral("Cancelar Operação?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    HabilitaNavegacao(this);
    dmOrcDespesa->Cancelar();
    Notebook->setCurrentWidget(visualiza);
}

} // namespace zalp::budget

namespace zalp::budget {

// Makes the form known under the key "OrcDespesa". The pointer to member carries both the form's
// type and its data module's type, so neither has to be named separately. The key is a plain text,
// and whoever opens the form must use it exactly.
void RegistraFormOrcDespesa() {
    registraFormOrcamento(QStringLiteral("OrcDespesa"), &TFrmOrcDespesa::dmOrcDespesa);
}

} // namespace zalp::budget
