/*
 * Maintains the revenue code table through bound controls and a read-only grid, both over the
 * module's CdsRectab dataset. The data module does the reading and writing; the form then checks
 * the dataset state or a returned result and goes back to browsing through Navega(). The two type
 * check boxes are not bound: MostraTipo() copies TIPO into them whenever the data changes. Adding
 * a code is left to a function installed from outside through Orcamentario(), and the form is
 * opened by a factory registered with the shell.
 */
#include "budget/FrmReceitaPcasp.h"

#include "budget/CadastroReceitaDm.h"
#include "core/CadCli.h"
#include "core/Dm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"
#include "shell/EntryPoints.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zalp::budget {

// Holds one function shared by all instances of the form, empty until someone assigns to the
// returned reference. Install it before a form is created: the constructor tests it once to decide
// on the include button, and a form already open won't notice a later change.
std::function<void(TFrmReceitaPcasp&)>& TFrmReceitaPcasp::Orcamentario() {
    static std::function<void(TFrmReceitaPcasp&)> fn;
    return fn;
}

TFrmReceitaPcasp::TFrmReceitaPcasp(QWidget* parent, TFDConnection& conexao, core::TCadCli& cadcli)
    : TFormBase(parent, QStringLiteral("FrmReceitaPcasp")), cadcli_(cadcli) {
    setCaption(QStringLiteral("Tabela da Receita"));
    // The module comes first because the data source below is built on its dataset.
    DMCadastro = new TDMCadastro(this, conexao, cadcli);
    DMCadastro->DefineFormulario(this);
    fonte_ = new TDataSource(this, DMCadastro->CdsRectab);
    auto* corpo = new QVBoxLayout(Corpo());

    auto* dados = new QGridLayout;
    PNINCLUIR = new QFrame(Corpo());
    PNINCLUIR->setObjectName(QStringLiteral("PNINCLUIR"));
    auto* caixas = new QHBoxLayout(PNINCLUIR);
    caixas->setContentsMargins(0, 0, 0, 0);
    // Boxes N1 to N4 take one character and N5 to N11 take two, which makes 4 + 14 = 18 in total.
    // Caixas() finds them by these names.
    for (int k = 1; k <= 11; ++k) {
        auto* e = new QLineEdit(PNINCLUIR);
        e->setObjectName(QStringLiteral("N%1").arg(k));
        e->setMaxLength(k <= 4 ? 1 : 2);
        e->setFixedWidth(k <= 4 ? 24 : 32);
        caixas->addWidget(e);
    }
    caixas->addStretch();
    auto* codigo = new TDBEdit(Corpo(), QStringLiteral("Edtcodreceita"));
    fonte_->Bind(*codigo, QStringLiteral("CODRE"));
    auto* nivel = new TDBComboBox(Corpo(), QStringLiteral("EdtNivel"));
    QStringList niveis;
    for (int k = 1; k <= 11; ++k)
        niveis << QString::number(k);
    nivel->setItems(niveis, niveis);
    fonte_->Bind(*nivel, QStringLiteral("NIVEL"));
    auto* nome = new TDBEdit(Corpo(), QStringLiteral("Edtreceita"));
    fonte_->Bind(*nome, QStringLiteral("NOMRE"));
    auto* detalhe = new TDBEdit(Corpo(), QStringLiteral("EdtNomrec"));
    fonte_->Bind(*detalhe, QStringLiteral("NOMREC"));
    sintetica_ = new QCheckBox(QStringLiteral("Sintética"), Corpo());
    sintetica_->setObjectName(QStringLiteral("cksintetica"));
    analitica_ = new QCheckBox(QStringLiteral("Analítica"), Corpo());
    analitica_->setObjectName(QStringLiteral("ckanalitica"));
    // Writes TIPO only while the record is being edited or inserted. In browsing mode the click is
    // undone: on a record of type A, ticking "Sintética" changes no data, and MostraTipo() puts
    // the tick back on "Analítica".
    auto tipo = [this](const QString& t) {
        TClientDataSet* ds = DMCadastro->CdsRectab;
        if (ds->State() == dsEdit || ds->State() == dsInsert)
            ds->FieldByName(QStringLiteral("TIPO")).setAsString(t);
        MostraTipo();
    };
    // Uses clicked, which setChecked() does not emit, so the refresh in MostraTipo() can't set off
    // another write.
    connect(sintetica_, &QCheckBox::clicked, this, [tipo] { tipo(QStringLiteral("S")); });
    connect(analitica_, &QCheckBox::clicked, this, [tipo] { tipo(QStringLiteral("A")); });
    fonte_->OnDataChange = [this](TDataSource&) { MostraTipo(); };

    int l = 0;
    dados->addWidget(new QLabel(QStringLiteral("Código da Receita"), Corpo()), l, 0);
    dados->addWidget(PNINCLUIR, l, 1);
    // Each ++l opens a new row, and calls with a plain l add to the row already open, so the order
    // of these calls fixes the layout.
    dados->addWidget(codigo, ++l, 1);
    dados->addWidget(new QLabel(QStringLiteral("Nível"), Corpo()), ++l, 0);
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(nivel);
    tipos->addWidget(sintetica_);
    tipos->addWidget(analitica_);
    tipos->addStretch();
    dados->addLayout(tipos, l, 1);
    dados->addWidget(new QLabel(QStringLiteral("Descrição"), Corpo()), ++l, 0);
    dados->addWidget(nome, l, 1);
    dados->addWidget(new QLabel(QStringLiteral("Descrição detalhada"), Corpo()), ++l, 0);
    dados->addWidget(detalhe, l, 1);
    corpo->addLayout(dados);

    GridReceita = new TDBGrid(Corpo(), QStringLiteral("GridReceita"));
    zalp::setTag(GridReceita, 66);
    modelo_ = new DataSetModel(DMCadastro->CdsRectab, this);
    GridReceita->setSourceModel(modelo_);
    GridReceita->setColumns({{"CODRE", "Codigo Rec", 140},
                             {"NOMRE", "Discriminacao", 420},
                             {"NIVEL", "Nível", 50},
                             {"TIPO", "Tipo", 40}});
    GridReceita->setReadOnly(true);
    GridReceita->setRowSelect(true);
    corpo->addWidget(GridReceita, 1);

    // With no function installed the button would have nothing to run, so it is disabled and its
    // tooltip says why.
    if (!Orcamentario()) {
        BtnIncluir->setEnabled(false);
        BtnIncluir->setToolTip(
            QStringLiteral("A inclusão de desdobramento da receita ainda não está disponível."));
        zalp::setTag(BtnIncluir, 2);
    }
    resize(900, 600);
}

TFrmReceitaPcasp::~TFrmReceitaPcasp() = default;

// The result has eleven entries in box order, so entry 0 is N1 and entry 10 is N11. A box that
// isn't found gives an empty string, which keeps the later positions from shifting.
QStringList TFrmReceitaPcasp::Caixas() const {
    QStringList r;
    for (int k = 1; k <= 11; ++k) {
        auto* e = findChild<QLineEdit*>(QStringLiteral("N%1").arg(k));
        r << (e ? e->text() : QString());
    }
    return r;
}

// A closed or empty dataset, or a type other than S or A, leaves both boxes unticked.
void TFrmReceitaPcasp::MostraTipo() {
    TClientDataSet* ds = DMCadastro->CdsRectab;
    const QString t = ds->Active() && !ds->IsEmpty()
                          ? ds->FieldByName(QStringLiteral("TIPO")).AsString()
                          : QString();
    sintetica_->setChecked(t == QLatin1String("S"));
    analitica_->setChecked(t == QLatin1String("A"));
}

// The common way back to browsing: the code boxes are hidden and the bound code edit is shown in
// their place.
void TFrmReceitaPcasp::Navega() {
    HabilitaNavegacao(this);
    PNINCLUIR->setVisible(false);
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("Edtcodreceita")))
        w->setVisible(true);
}

void TFrmReceitaPcasp::FormShow() {
    PnTitulo->setText(QStringLiteral("   TABELA DA RECEITA "));
    const QVariant alt = cadcli_.Conexao().ExecSQLScalar(
        QStringLiteral("SELECT ALTNOMRE FROM PARAMORC WHERE DB = :DB"), {{"DB", cadcli_.DB()}});
    // Only an exact "S" switches this on; a missing row, a null or any other text counts as "N".
    // It is set before Abre() so the module has it when it opens.
    DMCadastro->ALTNOMRE =
        alt.toString() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    DMCadastro->Abre();
    Navega();
    MostraTipo();
}

void TFrmReceitaPcasp::BtnIncluirClick() {
    // Calling an empty std::function throws, hence the test. RN6 is cleared first so that nothing
    // from an earlier inclusion carries over.
    if (Orcamentario()) {
        DMCadastro->RN6.clear();
        Orcamentario()(*this);
    }
}

void TFrmReceitaPcasp::BtnAlterarClick() {
    DMCadastro->ALTERAR();
    // ALTERAR() is judged by the dataset state: anything but dsEdit means editing did not start,
    // so the form returns to browsing.
    if (DMCadastro->CdsRectab->State() != dsEdit)
        Navega();
}

void TFrmReceitaPcasp::BtnExcluirClick() {
    DMCadastro->EXCLUIR();
}

void TFrmReceitaPcasp::BtnImprimirClick() {
    DMCadastro->IMPRIMIR();
}

void TFrmReceitaPcasp::BtnOkClick() {
    auto* codigo = findChild<QLineEdit*>(QStringLiteral("Edtcodreceita"));
    // Both the separate boxes and the code edit are passed on. If saving is refused, the form
    // keeps its mode and input for another try.
    if (DMCadastro->SALVAR(Caixas(), codigo ? codigo->text() : QString()))
        Navega();
}

void TFrmReceitaPcasp::BtnCancelClick() {
    DMCadastro->CANCELAR();
    Navega();
}

void RegistraFormReceitaPcasp() {
    shell::EntryPoints::instance().set(
        QStringLiteral("TabelaReceita"), [](const shell::EntryContext& c) -> TForm* {
            // Tested at each opening, not at registration, so the form can be registered before
            // the connection exists. A null result means no form is opened. The form keeps a
            // reference to the Cadcli object, which must therefore outlive it.
            if (!core::DM || !core::DM->Conexao || !core::UsaPCASP())
                return nullptr;
            return new TFrmReceitaPcasp(c.parent, *core::DM->Conexao, core::DM->Cadcli());
        });
}

} // namespace zalp::budget
