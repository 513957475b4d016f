/*
 * Builds the two complement pickers on a shared modal list form and turns the chosen row into a
 * four-character code. On show, the treasury picker asks a registered line provider for the lines
 * of its exercise, while the amendment picker loads a fixed set. Both pass through carrega, which
 * keeps the "not applicable" line at row 0, and CodigoSelecionado depends on that position. The
 * provider is process-wide state behind a mutex, so it has to be registered before the form is
 * shown for its lines to appear.
 */
#include "common/Complementos.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QVBoxLayout>

namespace zalp {

namespace {
const QString naoSeAplica = QStringLiteral("0000 - Não se Aplica");

QMutex& trava() {
    static QMutex m;
    return m;
}
// Being a function-local static, it is built on first use, so registration works even during
// another unit's static initialisation.
std::function<QStringList(int)>& provedor() {
    static std::function<QStringList(int)> p;
    return p;
}
} // namespace

TfrmComplementoBase::TfrmComplementoBase(const QString& nome, const QString& titulo)
    : TForm(nullptr, nome) {
    setCaption(titulo);
    resize(520, 360);
    auto* l = new QVBoxLayout(this);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    l->addWidget(ListView1, 1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addWidget(btnOK);
    b->addWidget(btnCancelar);
    l->addLayout(b);
    bindModalResult(btnOK, mrOk);
    bindModalResult(btnCancelar, mrCancel);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { setModalResult(mrOk); });
}

// Incoming "0000" lines are dropped so that the fixed one appears once: {"0000 - X", "1001 - Y"}
// gives two rows.
void TfrmComplementoBase::carrega(const QStringList& linhas) {
    ListView1->clear();
    ListView1->addItem(naoSeAplica);
    for (const QString& s : linhas)
        if (!s.startsWith(QStringLiteral("0000")))
            ListView1->addItem(s);
    ListView1->setCurrentRow(0);
}

int TfrmComplementoBase::ItemIndex() const {
    return ListView1->currentRow();
}

QString TfrmComplementoBase::ItemSelecionado() const {
    const QListWidgetItem* i = ListView1->currentItem();
    return i ? i->text() : QString();
}

// Index -1 (nothing chosen) and index 0 both give an empty code; "1120 - ..." gives "1120".
QString TfrmComplementoBase::CodigoSelecionado() const {
    if (ItemIndex() <= 0)
        return {};
    return ItemSelecionado().left(4);
}

TfrmCompFteSTN::TfrmCompFteSTN()
    : TfrmComplementoBase(QStringLiteral("frmCompFteSTN"),
                          QStringLiteral("Complemento da Fonte STN")) {
    setFormClassName(QStringLiteral("TfrmCompFteSTN"));
}

void TfrmCompFteSTN::DefineProvedorLinhas(std::function<QStringList(int)> p) {
    QMutexLocker l(&trava());
    provedor() = std::move(p);
}

void TfrmCompFteSTN::FormShow() {
    std::function<QStringList(int)> p;
    {
        // Copied under the lock and called after its release, so a provider that registers another
        // one does not deadlock on this non-recursive mutex.
        QMutexLocker l(&trava());
        p = provedor();
    }
    carrega(p ? p(exercicio) : QStringList());
}

TfrmCompEP::TfrmCompEP()
    : TfrmComplementoBase(QStringLiteral("frmCompEP"),
                          QStringLiteral("Complemento - Emenda Parlamentar")) {
    setFormClassName(QStringLiteral("TfrmCompEP"));
    ListView1->setSortingEnabled(true);
}

void TfrmCompEP::FormShow() {
    carrega({QStringLiteral("1110 - Identificação das Emendas Individuais"),
             QStringLiteral("1120 - Identificação das Emendas de Bancada"),
             QStringLiteral("1130 - Identificação das Emendas de Comissão"),
             QStringLiteral("1140 - Identificação das Emendas de Relator"),
             QStringLiteral("1190 - Identificação de Outras Emendas")});
    // "0000" sorts before the "11xx" codes, so row 0 remains the line without a complement.
    ListView1->sortItems();
    ListView1->setCurrentRow(0);
}

} // namespace zalp
