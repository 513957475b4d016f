/*
 * Shows search forms modally and hands the chosen row back to the caller. A form's Procura builds
 * a statement with PesquisaGenericaSql, abre runs it on the form's query and mostra puts the
 * result in the grid; confirming moves that query's cursor to the selected grid row. The TPesquisa
 * functions and PesquisaConsorcio go through escolhe, which runs a temporary generic picker by
 * ExecutaModal and copies the row out before the form is destroyed. The modal executor and the STN
 * validation rule are process-wide, each guarded by its own mutex.
 */
#include "common/Pesquisas.h"

#include "common/Conexao.h"
#include "common/Contexto.h"
#include "common/Mensagens.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/Grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QVBoxLayout>

namespace zalp {

namespace {
// The mutexes and the objects they guard are function-local statics, created at first use, so the
// Define functions also work while other globals are still being initialised.
QMutex& travaExec() {
    static QMutex m;
    return m;
}
ExecutorModal& executor() {
    static ExecutorModal e;
    return e;
}
QMutex& travaValida() {
    static QMutex m;
    return m;
}
std::function<bool(const QString&)>& validaFonte() {
    static std::function<bool(const QString&)> v;
    return v;
}
// A DbError supplies its own message; for other exceptions what() is read as UTF-8.
QString textoErro(const std::exception& e) {
    if (auto* d = dynamic_cast<const DbError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}
} // namespace

void DefineExecutorModal(ExecutorModal e) {
    QMutexLocker l(&travaExec());
    executor() = std::move(e);
}

// The executor is copied under the lock and called after the lock is released. A modal form can
// stay open for long and open another picker, which would deadlock on this non-recursive mutex if
// it were still held.
int ExecutaModal(TForm& form) {
    ExecutorModal e;
    {
        QMutexLocker l(&travaExec());
        e = executor();
    }
    // An empty executor means the form's own ShowModal.
    return e ? e(form) : form.ShowModal();
}

TfrmPesquisaBase::TfrmPesquisaBase(QWidget* parent, const QString& nome, const QString& titulo)
    : TForm(parent, nome) {
    setCaption(titulo);
    resize(640, 460);
    auto* raiz = new QVBoxLayout(this);
    PnTitulo = new QLabel(titulo, this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(PnTitulo);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("PESQUISAR POR..."), this));
    editcodigo = new TMaskEdit(this, QStringLiteral("editcodigo"));
    editcodigo->setPlaceholderText(QStringLiteral("Codigo"));
    Editnome = new TEdit(this, QStringLiteral("Editnome"));
    Editnome->setPlaceholderText(QStringLiteral("Descrição"));
    btnprocura = new QPushButton(QStringLiteral("&Procurar"), this);
    btnprocura->setObjectName(QStringLiteral("btnprocura"));
    busca->addWidget(editcodigo);
    busca->addWidget(Editnome, 1);
    busca->addWidget(btnprocura);
    raiz->addLayout(busca);
    gridpesquisa = new TDBGrid(this, QStringLiteral("gridpesquisa"));
    gridpesquisa->setReadOnly(true);
    gridpesquisa->setRowSelect(true);
    raiz->addWidget(gridpesquisa, 1);
    stspn1 = new QLabel(QStringLiteral(" Registro 0 de 0"), this);
    stspn1->setObjectName(QStringLiteral("stspn1"));
    raiz->addWidget(stspn1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    raiz->addLayout(botoes);

    connect(btnprocura, &QPushButton::clicked, this, [this] { Procura(); });
    // The cursor is moved before the modal result is set, so the caller finds the data set on the
    // selected row. With no rows SelecionaLinha does nothing and the result is still mrOk, so
    // callers must check for an empty data set themselves.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        SelecionaLinha(gridpesquisa->CurrentSourceRow());
        setModalResult(mrOk);
    });
    bindModalResult(BtnCancel, mrCancel);
    // A double click goes through the button, so both ways of confirming place the cursor alike.
    connect(gridpesquisa, &QAbstractItemView::doubleClicked, this, [this] { BtnOk->click(); });
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& agora) {
                // Before the first search atual_ is null, and after a failed one its query may be
                // closed; both count as 0 records. Rows are 0-based, so row 4 of 10 reads
                // "Registro 5 de 10".
                const int total = atual_ && atual_->Active() ? atual_->RecordCount() : 0;
                stspn1->setText(QStringLiteral(" Registro %1 de %2")
                                    .arg(total && agora.isValid() ? agora.row() + 1 : 0)
                                    .arg(total));
            });
    // Leaving the code clears the description and the other way round.
    connect(editcodigo, &QLineEdit::editingFinished, this, [this] {
        // Points and blanks alone, as an unfilled mask leaves them, do not count as a typed code
        // and keep the description.
        if (!editcodigo->Text().remove(u'.').trimmed().isEmpty())
            Editnome->clear();
    });
    // textEdited fires for typing only, so the clear() in the handler above does not come back
    // here. While a description is present the code edit stays disabled, since Monta would let a
    // code win over it.
    connect(Editnome, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty())
            editcodigo->clear();
        editcodigo->setEnabled(t.trimmed().isEmpty());
    });
}

// The list is filled as soon as the form appears, already narrowed by whatever the caller put into
// the edits beforehand.
void TfrmPesquisaBase::FormShow() {
    Procura();
}

void TfrmPesquisaBase::mostra(TFDQuery& q) {
    // The model is rebuilt only when another query is shown; repeated searches on the same query
    // keep the model and its link to the grid.
    if (atual_ != &q || !modelo_) {
        atual_ = &q;
        delete modelo_;
        modelo_ = new DataSetModel(&q, this);
        gridpesquisa->setSourceModel(modelo_);
        gridpesquisa->setDataSet(&q);
    }
    if (q.RecordCount() > 0) {
        q.First();
        gridpesquisa->setCurrentSourceRow(0);
    }
    // Set here as well because an empty result selects no row, and the text must then go back to 0
    // of 0.
    stspn1->setText(
        QStringLiteral(" Registro %1 de %2").arg(q.RecordCount() ? 1 : 0).arg(q.RecordCount()));
}

bool TfrmPesquisaBase::abre(TFDQuery& q, const PesquisaGenericaSql::Comando& c) {
    try {
        // A connection chosen by the caller beforehand is kept; the main one is only the default.
        if (!q.Connection())
            q.setConnection(&ConexaoPrincipal());
        // The query is closed before its text changes, and the values are bound to the new
        // statement before it opens.
        q.Close();
        q.setSQL(c.sql);
        for (auto it = c.parametros.begin(); it != c.parametros.end(); ++it)
            q.ParamByName(it.key()).setValue(it.value());
        q.Open();
    } catch (const std::exception& e) {
        // The user first gets a general notice and then the error text. mostra is skipped, so the
        // grid is not set up again for the failed statement and the caller sees false.
        MessageBox(QStringLiteral("Erro ao montar sql da pesquisa. Entre em contato com o "
                                  "Suporte do sistema!"),
                   QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING);
        ExibeMensagem(QStringLiteral("O seguinte erro ocorreu:") + QuebraLinha() + textoErro(e),
                      mtError, mbOK);
        return false;
    }
    mostra(q);
    return true;
}

// Grid rows count from 0 and record numbers from 1, so row 0 becomes RecNo 1. A negative row, one
// past the end, or a query that is missing or closed leaves everything as it was.
void TfrmPesquisaBase::SelecionaLinha(int linha) {
    if (!atual_ || !atual_->Active() || linha < 0 || linha >= atual_->RecordCount())
        return;
    gridpesquisa->setCurrentSourceRow(linha);
    atual_->setRecNo(linha + 1);
}

// --- generic picker -------------------------------------------------------------------------

TfrmPesquisaGenerica::TfrmPesquisaGenerica(QWidget* parent)
    : TfrmPesquisaBase(parent, QStringLiteral("frmPesquisaGenerica"), QStringLiteral("Pesquisa")) {
    setFormClassName(QStringLiteral("TfrmPesquisaGenerica"));
}

// The pieces are gathered anew for each search, so a field changed between two searches takes
// effect at the next Procura.
PesquisaGenericaSql TfrmPesquisaGenerica::Pecas() const {
    PesquisaGenericaSql p;
    p._sqlCampos = _sqlCampos;
    p._sqlTabela = _sqlTabela;
    p._sqlInnerJoin = _sqlInnerJoin;
    p._sqlLeftJoin = _sqlLeftJoin;
    p._sqlFiltro = _sqlFiltro;
    p._sqlFiltroPadrao = _sqlFiltroPadrao;
    p._FiltroCodigo = _FiltroCodigo;
    p._FiltroDescricao = _FiltroDescricao;
    p._sqlOrdem = _sqlOrdem;
    p._parametros = _parametros;
    return p;
}

bool TfrmPesquisaGenerica::Procura() {
    return abre(cdsPesq, Pecas().Monta(editcodigo->Text(), Editnome->text()));
}

// --- national treasury sources --------------------------------------------------------------

TFrmFonteSTN::TFrmFonteSTN(QWidget* parent)
    : TfrmPesquisaBase(parent, QStringLiteral("FrmFonteSTN"),
                       QStringLiteral("Fontes de Recursos da STN")) {
    setFormClassName(QStringLiteral("TFrmFonteSTN"));
    chkValidas = new QCheckBox(QStringLiteral("Somente fontes válidas"), this);
    chkValidas->setObjectName(QStringLiteral("chkValidas"));
    // The base layout holds the title at 0, the search row at 1 and the grid at 2, so the check
    // box lands between the search row and the grid. Changing the order of the base layout moves
    // it, and the cast relies on that layout being a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, chkValidas);
    QMutexLocker l(&travaValida());
    // The rule is looked up once, at construction: a form built before DefineValidacao was called
    // keeps its check box disabled.
    if (!validaFonte()) {
        chkValidas->setEnabled(false);
        chkValidas->setToolTip(QStringLiteral(
            "A validação das fontes da STN do exercício ainda não está disponível."));
    }
    connect(chkValidas, &QCheckBox::toggled, this, [this] { Procura(); });
}

void TFrmFonteSTN::DefineValidacao(std::function<bool(const QString&)> valida) {
    QMutexLocker l(&travaValida());
    validaFonte() = std::move(valida);
}

bool TFrmFonteSTN::Procura() {
    PesquisaGenericaSql p;
    p._sqlCampos = QStringLiteral("FONTE_STN, NOME, PK_FONTE_STN");
    p._sqlTabela = QStringLiteral("FONTE_STN");
    p._sqlFiltro = QStringLiteral("DB = :DB");
    p._parametros.insert(QStringLiteral("DB"), ClienteAtual().db);
    p._FiltroCodigo = QStringLiteral("FONTE_STN");
    p._FiltroDescricao = QStringLiteral("UPPER(NOME)");
    p._sqlOrdem = QStringLiteral("FONTE_STN");
    // The column is compared as UPPER(NOME), so the typed text is raised too: "rec" is bound as
    // REC% and finds "Recursos".
    PesquisaGenericaSql::Comando c = p.Monta(editcodigo->Text(), Editnome->text().toUpper());
    if (!abre(CDSFonteSTN, c))
        return false;
    std::function<bool(const QString&)> valida;
    {
        // Copied under the lock, so the rule runs for each record without holding the mutex.
        QMutexLocker l(&travaValida());
        valida = validaFonte();
    }
    if (valida && chkValidas->isChecked()) {
        CDSFonteSTN.setFilter({});
        // The filter holds its own copy of the rule, so a later DefineValidacao does not affect a
        // list already filtered. The code is trimmed before the test because the rule expects no
        // padding blanks.
        CDSFonteSTN.OnFilterRecord = [valida](TDataSet& ds, bool& aceita) {
            aceita = valida(ds.FieldByName(QStringLiteral("FONTE_STN")).AsString().trimmed());
        };
        CDSFonteSTN.setFiltered(true);
        // abre has already shown the unfiltered result; showing it again puts the cursor and the
        // status line on the first accepted record.
        mostra(CDSFonteSTN);
    }
    return true;
}

// --- expense budget records -----------------------------------------------------------------

Tfrmlocalizafichades::Tfrmlocalizafichades(QWidget* parent)
    : TfrmPesquisaBase(parent, QStringLiteral("frmlocalizafichades"),
                       QStringLiteral("Localizar Ficha de Despesa")) {
    setFormClassName(QStringLiteral("Tfrmlocalizafichades"));
}

bool Tfrmlocalizafichades::Procura() {
    PesquisaGenericaSql p;
    p._sqlCampos = QStringLiteral("FICHA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                  "PROJATIV, ACAO");
    p._sqlTabela = QStringLiteral("DESORC");
    p._sqlFiltro = QStringLiteral("DB = :DB");
    p._parametros.insert(QStringLiteral("DB"), ClienteAtual().db);
    // The record number is matched as text, so typing 12 finds 12, 112 and 120 alike.
    p._FiltroCodigo = QStringLiteral("CAST(FICHA AS VARCHAR(12))");
    p._sqlOrdem = QStringLiteral("FICHA");
    // No description column exists here, so text in the description edit has no effect on the
    // search.
    return abre(Query1, p.Monta(editcodigo->Text(), {}));
}

// --- register pickers -----------------------------------------------------------------------

namespace {

void escreve(QLineEdit* edit, const QVariant& valor) {
    if (!edit)
        return;
    // An edit bound to a field gets the value through the field, keeping its type; only an unbound
    // edit is given the text directly.
    if (auto* dc = dynamic_cast<DataControl*>(edit); dc && dc->Field())
        dc->Field()->SetValue(valor);
    else
        edit->setText(valor.toString());
    // Focus goes to the edit written last, which matters when several are filled in a row.
    edit->setFocus();
}

// Holds a copy of the chosen row, keyed by upper-case field name, because the picker and its query
// are gone once escolhe returns.
struct Escolha {
    bool ok = false;
    QVariantMap linha;
};

Escolha escolhe(const QString& titulo, const PesquisaGenericaSql& p) {
    TfrmPesquisaGenerica f;
    f.setCaption(titulo);
    f.PnTitulo->setText(titulo);
    f._sqlCampos = p._sqlCampos;
    f._sqlTabela = p._sqlTabela;
    f._sqlInnerJoin = p._sqlInnerJoin;
    f._sqlLeftJoin = p._sqlLeftJoin;
    f._sqlFiltro = p._sqlFiltro;
    f._sqlFiltroPadrao = p._sqlFiltroPadrao;
    f._FiltroCodigo = p._FiltroCodigo;
    f._FiltroDescricao = p._FiltroDescricao;
    f._sqlOrdem = p._sqlOrdem;
    f._parametros = p._parametros;
    Escolha e;
    // Confirming an empty list also yields mrOk, so it is treated here as a cancel.
    if (ExecutaModal(f) != mrOk || !f.cdsPesq.Active() || f.cdsPesq.IsEmpty())
        return e;
    e.ok = true;
    // Reads the record on which the confirm button left the cursor. Aliased columns are stored
    // under their alias.
    for (TField* c : f.cdsPesq.Fields())
        e.linha.insert(c->FieldName().toUpper(), c->Value());
    return e;
}

// The codigo column serves both as search column and as sort order. An empty extra adds no
// condition, since Monta skips blank filters.
PesquisaGenericaSql pecas(const QString& campos, const QString& tabela, const QString& codigo,
                          const QString& descricao, const QString& extra = {}) {
    PesquisaGenericaSql p;
    p._sqlCampos = campos;
    p._sqlTabela = tabela;
    p._sqlFiltro = QStringLiteral("DB = :DB");
    p._parametros.insert(QStringLiteral("DB"), ClienteAtual().db);
    p._sqlFiltroPadrao = extra;
    p._FiltroCodigo = codigo;
    p._FiltroDescricao = descricao;
    p._sqlOrdem = codigo;
    return p;
}

} // namespace

bool TPesquisa::PESQUISA_IDUSO(QLineEdit* edit) {
    const Escolha e =
        escolhe(QStringLiteral("Identificador de Uso"),
                pecas(QStringLiteral("FONINDUSO, DESCRICAO"), QStringLiteral("FONINDUSO"),
                      QStringLiteral("FONINDUSO"), QStringLiteral("DESCRICAO")));
    if (e.ok)
        escreve(edit, e.linha.value(QStringLiteral("FONINDUSO")));
    return e.ok;
}

bool TPesquisa::PESQUISA_FONGRUPO(QLineEdit* edit) {
    const Escolha e =
        escolhe(QStringLiteral("Grupo de Fonte"),
                pecas(QStringLiteral("FONGRUPO, FONGRUPODESC"), QStringLiteral("FONGRUPO"),
                      QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPODESC")));
    if (e.ok)
        escreve(edit, e.linha.value(QStringLiteral("FONGRUPO")));
    return e.ok;
}

bool TPesquisa::PESQUISA_FONCODIGO(QLineEdit* edit) {
    const Escolha e =
        escolhe(QStringLiteral("Código de Fonte"),
                pecas(QStringLiteral("FONCODIGO, FONCODIGODESC"), QStringLiteral("FONCODIGO"),
                      QStringLiteral("FONCODIGO"), QStringLiteral("FONCODIGODESC")));
    if (e.ok)
        escreve(edit, e.linha.value(QStringLiteral("FONCODIGO")));
    return e.ok;
}

bool TPesquisa::PESQUISA_FONRO(QLineEdit* edit, const QString& fonteCodigo) {
    // Both conditions must hold. For state RS and source " 0540 " the WHERE clause becomes (DB =
    // :DB) AND (FONRO IN (0, 1070)); without a source code the whole list is offered.
    const bool restrito = ClienteAtual().estado == u"RS" && fonteCodigo.trimmed() == u"0540";
    const Escolha e = escolhe(QStringLiteral("Detalhamento da Fonte"),
                              pecas(QStringLiteral("FONRO, DESCRICAO"), QStringLiteral("FONRO"),
                                    QStringLiteral("FONRO"), QStringLiteral("DESCRICAO"),
                                    restrito ? QStringLiteral("FONRO IN (0, 1070)") : QString()));
    if (e.ok)
        escreve(edit, e.linha.value(QStringLiteral("FONRO")));
    return e.ok;
}

bool TPesquisa::PESQUISA_FONTE_STN(QLineEdit* edit, QLabel* nome) {
    const Escolha e = escolhe(QStringLiteral("Fontes de Recursos da STN"),
                              pecas(QStringLiteral("FONTE_STN, NOME"), QStringLiteral("FONTE_STN"),
                                    QStringLiteral("FONTE_STN"), QStringLiteral("NOME")));
    if (e.ok) {
        escreve(edit, e.linha.value(QStringLiteral("FONTE_STN")));
        if (nome)
            nome->setText(e.linha.value(QStringLiteral("NOME")).toString());
    }
    return e.ok;
}

bool TPesquisa::PESQUISA_VINCODIGO(QLineEdit* grupo, QLineEdit* codigo) {
    PesquisaGenericaSql p =
        pecas(QStringLiteral("VINGRUPO, VINCODIGO, VINCODIGONOME"), QStringLiteral("VINCODIGO"),
              QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGONOME"));
    // Replaces the order by code alone that pecas sets, so codes are listed group by group.
    p._sqlOrdem = QStringLiteral("VINGRUPO, VINCODIGO");
    const Escolha e = escolhe(QStringLiteral("Código de Aplicação"), p);
    if (e.ok) {
        // The code is written first and the group second, which leaves the focus on the group
        // edit.
        escreve(codigo, e.linha.value(QStringLiteral("VINCODIGO")));
        escreve(grupo, e.linha.value(QStringLiteral("VINGRUPO")));
    }
    return e.ok;
}

// --- consortia ------------------------------------------------------------------------------

PesquisaGenericaSql PecasPesquisaConsorcio(const QString& filtroExclusao, const QString& nomeForm,
                                           const QString& tabela, const QString& campo) {
    PesquisaGenericaSql p;
    // Form and table must match as a pair, ignoring case; the expense form with the revenue table
    // is refused and gets empty pieces.
    const bool despesa = nomeForm.compare(u"frmRelacionaConsFichaDesp", Qt::CaseInsensitive) == 0 &&
                         tabela.compare(u"DESORC_CONSORCIO", Qt::CaseInsensitive) == 0;
    const bool receita = nomeForm.compare(u"frmRelacionaConsFichaRec", Qt::CaseInsensitive) == 0 &&
                         tabela.compare(u"RECORC_CONSORCIO", Qt::CaseInsensitive) == 0;
    if ((!despesa && !receita) || campo.compare(u"CODIGO", Qt::CaseInsensitive) != 0)
        return p;
    p._sqlCampos = QStringLiteral("CONSORCIO.CODIGO, DESFOR.NOME, CONSORCIO.CONTRATO, "
                                  "CONSORCIO.CONS_SLDCONTRATO AS VALOR");
    p._sqlTabela = QStringLiteral(" CONSORCIO ");
    // The left join keeps consortia without a DESFOR row in the list, with a null name. The blanks
    // around the text are needed because Monta adds none.
    p._sqlLeftJoin = QStringLiteral(" LEFT JOIN DESFOR ON DESFOR.PK_DESFOR = CONSORCIO.FK_DESFOR ");
    // _parametros stays empty, so the exclusion condition must carry its values in its own text.
    p._sqlFiltroPadrao = filtroExclusao;
    p._FiltroCodigo = QStringLiteral("CONSORCIO.CODIGO");
    p._FiltroDescricao = QStringLiteral("DESFOR.NOME");
    p._sqlOrdem = QStringLiteral("CONSORCIO.CODIGO");
    return p;
}

bool PesquisaConsorcio(const QString& filtroExclusao, const QString& nomeForm,
                       const QString& tabela, const QString& campo, TDataSet& destino) {
    const PesquisaGenericaSql p = PecasPesquisaConsorcio(filtroExclusao, nomeForm, tabela, campo);
    // An empty table name marks a caller that was not recognised; no picker is shown and destino
    // stays untouched.
    if (p._sqlTabela.isEmpty())
        return false;
    const Escolha e = escolhe(QStringLiteral("Pesquisa de Consórcios"), p);
    if (!e.ok)
        return false;
    // Edit mode starts only after a choice, so cancelling changes nothing, and an insert or edit
    // already under way is continued.
    if (destino.State() != dsEdit && destino.State() != dsInsert)
        destino.Edit();
    // Fields that destino lacks are skipped, and VALOR is shown in the picker but not copied.
    // Nothing is posted here; that is left to the caller.
    for (const char* c : {"CODIGO", "CONTRATO", "NOME"})
        if (TField* f = destino.FindField(QString::fromLatin1(c)))
            f->setValue(e.linha.value(QString::fromLatin1(c)));
    return true;
}

} // namespace zalp
