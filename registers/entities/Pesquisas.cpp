/*
 * Shows query results in a modal grid from which the user picks one row. The base form owns the
 * query, the model and the buttons; moving the selection moves the dataset's current row, and
 * Codigo() and Nome() read from that row. The derived forms supply the texts and column names,
 * open a first list, and then hand the permission object a callback through which it can reopen
 * the list with another statement.
 */
#include "registers/entities/Pesquisas.h"

#include "platform/data/Connection.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "security/UserPermission.h"
#include "shell/EntryPoints.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zalp::registers {
namespace {

// Odd records 15134703, even 15726583 (BGR values of the register grids); black text.
class Listrado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base call comes first because it fills the option from the model and would overwrite
    // these colours. Row 0 is record 1, hence odd: 15134703 is E6EFEF in hexadecimal, read as blue
    // 230, green 239, red 239, which gives QColor(239, 239, 230).
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        const bool impar = (i.row() + 1) % 2 == 1;
        o->backgroundBrush = impar ? QColor(239, 239, 230) : QColor(247, 247, 239);
        o->palette.setColor(QPalette::Text, Qt::black);
        o->palette.setColor(QPalette::Highlight, QColor(156, 222, 247));
        o->palette.setColor(QPalette::HighlightedText, Qt::black);
    }
};

} // namespace

TFrmListaPesquisa::TFrmListaPesquisa(TFDConnection* conexao, const QString& nome,
                                     const QString& titulo, const QString& campoCodigo,
                                     const QString& campoNome, QWidget* parent)
    : TForm(parent, nome), lista_(std::make_unique<TFDQuery>()), campoCodigo_(campoCodigo),
      campoNome_(campoNome) {
    lista_->setConnection(conexao);
    auto* v = new QVBoxLayout(this);
    auto* t = new QLabel(titulo, this);
    t->setObjectName(QStringLiteral("PnTitulo"));
    t->setStyleSheet(QStringLiteral("font-weight: bold; padding: 6px;"));
    v->addWidget(t);
    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->setItemDelegate(new Listrado(gridpesquisa));
    gridpesquisa->horizontalHeader()->setStretchLastSection(true);
    gridpesquisa->verticalHeader()->hide();
    modelo_ = new DataSetModel(lista_.get(), this);
    gridpesquisa->setModel(modelo_);
    // Connected after setModel(), which gives the view a new selection model; a connection made
    // earlier would be to the old one. This link keeps the dataset on the highlighted row, so that
    // the caller reads what the user picked.
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid())
                    modelo_->setCurrentRow(i.row());
            });
    // Ends the form with the same result as BtnOk; the clicks before it have already made the row
    // current.
    connect(gridpesquisa, &QTableView::doubleClicked, this, [this] { setModalResult(mrOk); });
    v->addWidget(gridpesquisa, 1);
    barra_ = new QWidget(this);
    auto* h = new QHBoxLayout(barra_);
    h->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), barra_);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), barra_);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    h->addWidget(BtnOk);
    h->addWidget(btncancel);
    bindModalResult(BtnOk, mrOk);
    bindModalResult(btncancel, mrCancel);
    v->addWidget(barra_);
    resize(560, 420);
}

// Closes the query while the model still exists: the model is a child of the form, and Qt deletes
// children only after members such as lista_ are gone.
TFrmListaPesquisa::~TFrmListaPesquisa() {
    if (lista_->Active())
        lista_->Close();
}

void TFrmListaPesquisa::Reabre(const QString& sql) {
    lista_->Close();
    lista_->setSQL(sql);
    lista_->Open();
    // Selecting the first row also makes it current, so confirming straight away returns that
    // record. An empty result leaves nothing selected.
    if (lista_->RecordCount() > 0)
        gridpesquisa->selectRow(0);
}

// A closed or empty list has no current record to read, so both cases give an empty text.
QString TFrmListaPesquisa::Codigo() const {
    if (!lista_->Active() || lista_->IsEmpty())
        return {};
    return lista_->FieldByName(campoCodigo_).AsString();
}

QString TFrmListaPesquisa::Nome() const {
    if (!lista_->Active() || lista_->IsEmpty())
        return {};
    return lista_->FieldByName(campoNome_).AsString();
}

int TFrmListaPesquisa::Linhas() const {
    return lista_->Active() ? lista_->RecordCount() : 0;
}

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(TFDConnection* conexao, QWidget* parent)
    : TFrmListaPesquisa(conexao, QStringLiteral("FrmPesquisaEmpresa"),
                        QStringLiteral("   PESQUISA DE ENTIDADES"), QStringLiteral("EMPRESA"),
                        QStringLiteral("NOME"), parent) {
    setCaption(QStringLiteral("Pesquisa de Empresas"));
    BtnIncluir = new QPushButton(QStringLiteral("&Incluir"), barra_);
    BtnIncluir->setObjectName(QStringLiteral("BtnIncluir"));
    // Position 0 lies before the stretch, which puts this button at the left edge, apart from the
    // other two. The cast holds because the base constructor gives barra_ a QHBoxLayout.
    static_cast<QHBoxLayout*>(barra_->layout())->insertWidget(0, BtnIncluir);
    const QString motivo =
        shell::EntryPoints::instance().pendingReason(QStringLiteral("TFrmEmpresa"));
    // A non-empty reason disables the button and is shown as its tooltip.
    BtnIncluir->setEnabled(motivo.isEmpty());
    BtnIncluir->setToolTip(motivo);
    connect(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    // Opens the complete list first; the callback below can then replace it through Reabre(), so
    // this call has to come before the permission step.
    Reabre(QStringLiteral("select EMPRESA, NOME from TABEMPRESA order by NOME"));
    security::TUserPermission::New()
        ->ActionName(QStringLiteral("actEntidadesContabeis"))
        .ClientDataSetEmpresa([this](const QString& sql) { Reabre(sql); })
        .Insert(BtnIncluir)
        .Execute();
}

void TFrmPesquisaEmpresa::BtnIncluirClick() {
    shell::FormOpener abre = shell::EntryPoints::instance().form(QStringLiteral("TFrmEmpresa"));
    // Without a registered opener there is nothing to show, and the list stays untouched.
    if (!abre)
        return;
    // The picker is passed to the opener, but the pointer owns the form and deletes it on return
    // from this method, before the picker itself can go.
    std::unique_ptr<TForm> f(abre({this, QStringLiteral("actEntidadesContabeis"), {}}));
    if (f)
        f->ShowModal();
    // An entity just included is listed when the user may see it.
    security::TUserPermission::New()
        ->ClientDataSetEmpresa([this](const QString& sql) { Reabre(sql); })
        .Execute();
}

// Works in the same two steps as the entity picker: the full list of groups is opened, then the
// permission object may reopen it with its own statement. It adds no button, so only the list
// depends on the user's rights.
TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(TFDConnection* conexao, QWidget* parent)
    : TFrmListaPesquisa(conexao, QStringLiteral("FLocalizaEmpGrupo"),
                        QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"),
                        QStringLiteral("GRUPO"), QStringLiteral("DESCRICAO"), parent) {
    setCaption(QStringLiteral("Entidades Contábeis Grupo"));
    Reabre(QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO\r\norder by GRUPO"));
    security::TUserPermission::New()
        ->ClientDataSetGrupoEnt([this](const QString& sql) { Reabre(sql); })
        .Execute();
}

} // namespace zalp::registers
