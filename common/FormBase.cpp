/*
 * Gives forms a shared frame of title, action buttons, body and confirmation row, and works on
 * whatever controls are placed in them. Two recursive walks do the latter: percorre sorts controls
 * by kind to enable or disable them for editing or browsing, and controles picks the inputs that
 * SalvaTela saves to an INI file, restores or clears. Object names and Tag values steer this, so
 * changing one changes how a control is treated. The menu callback and the INI path are shared,
 * each behind its own mutex. TKepJanelas separately keeps one button per listed window.
 */
#include "common/FormBase.h"

#include "core/Config.h"
#include "platform/data/IniFile.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMutex>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zalp {

namespace {

QFrame* painel(QWidget* pai, const QString& nome) {
    auto* p = new QFrame(pai);
    p->setObjectName(nome);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    return p;
}

QPushButton* botao(QFrame* pnl, const QString& nome, const QString& legenda) {
    auto* b = new QPushButton(legenda, pnl);
    b->setObjectName(nome);
    // Keeps Enter from pressing the button through a dialog's auto-default handling.
    b->setAutoDefault(false);
    pnl->layout()->addWidget(b);
    return b;
}

} // namespace

TFormBase::TFormBase(QWidget* parent, const QString& name) : TForm(parent, name) {
    setFormClassName(QStringLiteral("TFormBase"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    PnTitulo = new QLabel(this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setFrameShape(QFrame::Panel);
    PnTitulo->setAlignment(Qt::AlignCenter);
    QFont f = PnTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    PnTitulo->setFont(f);
    raiz->addWidget(PnTitulo);

    PnInc = painel(this, QStringLiteral("PnInc"));
    pnlBtnIncluir = painel(PnInc, QStringLiteral("pnlBtnIncluir"));
    pnlBtnAlterar = painel(PnInc, QStringLiteral("pnlBtnAlterar"));
    pnlBtnExcluir = painel(PnInc, QStringLiteral("pnlBtnExcluir"));
    pnlBtnLocalizar = painel(PnInc, QStringLiteral("pnlBtnLocalizar"));
    pnlBtnImprimir = painel(PnInc, QStringLiteral("pnlBtnImprimir"));
    for (QFrame* p : {pnlBtnIncluir, pnlBtnAlterar, pnlBtnExcluir, pnlBtnLocalizar, pnlBtnImprimir})
        PnInc->layout()->addWidget(p);
    // A stretch after the buttons packs them to the left; in PnConf it is added before them, which
    // packs them to the right.
    static_cast<QHBoxLayout*>(PnInc->layout())->addStretch();
    BtnIncluir = botao(pnlBtnIncluir, QStringLiteral("BtnIncluir"), QStringLiteral("&Inserir"));
    BtnAlterar = botao(pnlBtnAlterar, QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"));
    BtnExcluir = botao(pnlBtnExcluir, QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"));
    BtnLocalizar =
        botao(pnlBtnLocalizar, QStringLiteral("BtnLocalizar"), QStringLiteral("&Localizar"));
    BtnImprimir = botao(pnlBtnImprimir, QStringLiteral("BtnImprimir"), QStringLiteral("Im&primir"));
    raiz->addWidget(PnInc);

    corpo_ = new QWidget(this);
    corpo_->setObjectName(QStringLiteral("PnCorpo"));
    raiz->addWidget(corpo_, 1);

    PnConf = painel(this, QStringLiteral("PnConf"));
    static_cast<QHBoxLayout*>(PnConf->layout())->addStretch();
    pnlBtnOk = painel(PnConf, QStringLiteral("pnlBtnOk"));
    pnlBtnCancel = painel(PnConf, QStringLiteral("pnlBtnCancel"));
    pnlBtnSair = painel(PnConf, QStringLiteral("pnlBtnSair"));
    for (QFrame* p : {pnlBtnOk, pnlBtnCancel, pnlBtnSair})
        PnConf->layout()->addWidget(p);
    BtnOk = botao(pnlBtnOk, QStringLiteral("BtnOk"), QStringLiteral("&Confirmar"));
    BtnCancel = botao(pnlBtnCancel, QStringLiteral("BtnCancel"), QStringLiteral("Cancela&r"));
    BtnSair = botao(pnlBtnSair, QStringLiteral("BtnSair"), QStringLiteral("Sair (Esc)"));
    // Hidden at the start, which also keeps BtnSair out of reach of Esc until a form shows this
    // panel.
    pnlBtnSair->hide();
    raiz->addWidget(PnConf);

    connect(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnLocalizar, &QPushButton::clicked, this, [this] { BtnLocalizarClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    // BtnSairClick runs before the form closes. A modal form then ends through its modal result,
    // others through Close; BtnCancel has no such step and calls only its handler.
    connect(BtnSair, &QPushButton::clicked, this, [this] {
        BtnSairClick();
        if (IsModal())
            setModalResult(mrCancel);
        else
            Close();
    });
}

// Esc presses the first of BtnCancel and BtnSair that is enabled and shown within the form, so
// BtnCancel wins when both qualify. With neither, or with a modifier held, the key goes on to
// TForm.
void TFormBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        for (QPushButton* b : {BtnCancel, BtnSair}) {
            if (b->isEnabled() && b->isVisibleTo(this)) {
                b->click();
                e->accept();
                return;
            }
        }
    }
    TForm::keyPressEvent(e);
}

// --- browse and edit states -------------------------------------------------------------

namespace {

QMutex& travaMenu() {
    static QMutex m;
    return m;
}
std::function<void(bool, TForm*)>& menuPrincipal() {
    static std::function<void(bool, TForm*)> fn;
    return fn;
}

void avisaMenu(bool habilitado, QWidget* form) {
    // Copied under the lock and called outside it, so the callback may itself call
    // DefineHabilitaMenuPrincipal. It receives null when form is not a TForm.
    std::function<void(bool, TForm*)> fn;
    {
        QMutexLocker l(&travaMenu());
        fn = menuPrincipal();
    }
    if (fn)
        fn(habilitado, qobject_cast<TForm*>(form));
}

// Names are compared in lower case. These buttons follow enabling rules of their own in both
// states, so renaming one changes when it is enabled.
bool especial(const QWidget* w) {
    const QString n = w->objectName().toLower();
    return n == u"btnok" || n == u"btncancel" || n == u"btaux";
}

enum class Tipo { Outro, Entrada, Grade, Botao, Ignorar };

// The order of tests matters: navigators and tab bars are set aside first, so the walk leaves them
// alone and does not reach the scroll buttons inside a tab bar, which are QToolButton and would
// count as inputs.
Tipo tipoDe(const QWidget* w) {
    if (QString::fromLatin1(w->metaObject()->className()).contains(u"Navigator") ||
        qobject_cast<const QTabBar*>(w))
        return Tipo::Ignorar;
    if (qobject_cast<const QPushButton*>(w))
        return Tipo::Botao;
    if (qobject_cast<const QAbstractItemView*>(w))
        return Tipo::Grade;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w) || qobject_cast<const QToolButton*>(w))
        return Tipo::Entrada;
    return Tipo::Outro;
}

// Walks the form's controls; composite controls (combo, spin, grid) are not entered.
void percorre(QWidget* pai, const std::function<void(QWidget*, Tipo)>& fn) {
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        // Tag 99 leaves out the control and everything inside it.
        if (Tag(w) == 99)
            continue;
        const Tipo t = tipoDe(w);
        if (t == Tipo::Ignorar)
            continue;
        // A container is entered but not passed to fn; disabling it would disable its children
        // too, whatever their own rule.
        if (t == Tipo::Outro) {
            percorre(w, fn);
            continue;
        }
        fn(w, t);
    }
}

} // namespace

void DefineHabilitaMenuPrincipal(std::function<void(bool, TForm*)> fn) {
    QMutexLocker l(&travaMenu());
    menuPrincipal() = std::move(fn);
}

// An ordinary button is on while editing with Tag 2, 3 or 66; browsing turns off 2 and 66 and
// turns on the rest, so 3 stays on in both. The buttons named in especial are on while editing
// unless their Tag is 2. BtnSair with Tag 0 is therefore off during an edit, and Esc passes it
// over.
void HabilitaEdicao(QWidget* form) {
    if (!form)
        return;
    avisaMenu(false, form);
    percorre(form, [](QWidget* w, Tipo t) {
        switch (t) {
        case Tipo::Entrada:
            w->setEnabled(true);
            w->setProperty("zalpCinza", false);
            break;
        case Tipo::Grade:
            w->setEnabled(false);
            break;
        case Tipo::Botao: {
            const int tag = Tag(w);
            w->setEnabled(especial(w) ? tag != 2 : (tag == 2 || tag == 3 || tag == 66));
            break;
        }
        default:
            break;
        }
    });
}

// The counterpart of HabilitaEdicao over the same controls, so a kind or Tag added to one needs a
// matching case in the other. With Tag 0, BtnCancel is off here and Esc falls to BtnSair when that
// is shown.
void HabilitaNavegacao(QWidget* form) {
    if (!form)
        return;
    avisaMenu(true, form);
    percorre(form, [](QWidget* w, Tipo t) {
        switch (t) {
        case Tipo::Entrada:
            w->setEnabled(false);
            w->setProperty("zalpCinza", true);
            break;
        case Tipo::Grade:
            w->setEnabled(true);
            break;
        case Tipo::Botao: {
            const int tag = Tag(w);
            w->setEnabled(especial(w) ? tag == 2 : (tag != 2 && tag != 66));
            break;
        }
        default:
            break;
        }
    });
}

// --- saved form state ---------------------------------------------------------------------

namespace {

QMutex& travaArquivo() {
    static QMutex m;
    return m;
}
QString& arquivoSalvaTela() {
    static QString c;
    return c;
}

// Visits named inputs only, since the name becomes part of the INI section. Unlike percorre it
// ignores Tag, so a control tagged 99 is included. A matched input is not entered, which keeps the
// inner editor of a combo or spin box from counting as a field.
void controles(QWidget* pai, const std::function<void(QWidget*)>& fn) {
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QRadioButton*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QTextEdit*>(w)) {
            if (!w->objectName().isEmpty())
                fn(w);
            continue;
        }
        controles(w, fn);
    }
}

// Form name "Busca" and control "EdNome" give "Busca_EdNome", so control names must be unique
// within a form.
QString secao(const QString& nome, const QWidget* w) {
    return nome + u'_' + w->objectName();
}

// Found by caption, not by name: "&Salvar Pesquisa" matches in any letter case. With another
// caption, mode C finds no mark and restores nothing.
bool ehSalvarPesquisa(const QWidget* w) {
    const auto* c = qobject_cast<const QCheckBox*>(w);
    return c && QString(c->text()).remove(u'&').trimmed().compare(u"Salvar Pesquisa",
                                                                  Qt::CaseInsensitive) == 0;
}

void grava(TIniFile& ini, const QString& nome, QWidget* w) {
    const QString s = secao(nome, w);
    // QDateEdit comes first because it is also a QAbstractSpinBox; otherwise it would be saved as
    // displayed text instead of an ISO date, which does not depend on the display format.
    if (auto* d = qobject_cast<QDateEdit*>(w))
        ini.WriteString(s, QStringLiteral("Data"), d->date().toString(Qt::ISODate));
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        ini.WriteString(s, QStringLiteral("Texto"), e->text());
    else if (auto* sp = qobject_cast<QAbstractSpinBox*>(w))
        ini.WriteString(s, QStringLiteral("Texto"), sp->text());
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        ini.WriteInteger(s, QStringLiteral("Indice"), c->currentIndex());
        ini.WriteString(s, QStringLiteral("Texto"), c->currentText());
    } else if (auto* ab = qobject_cast<QAbstractButton*>(w))
        ini.WriteBool(s, QStringLiteral("Marcado"), ab->isChecked());
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        ini.WriteString(s, QStringLiteral("Texto"), pt->toPlainText());
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        ini.WriteString(s, QStringLiteral("Texto"), te->toPlainText());
}

void restaura(const TIniFile& ini, const QString& nome, QWidget* w) {
    const QString s = secao(nome, w);
    // With no saved section the control keeps what it has, instead of being blanked by the
    // defaults below.
    if (!ini.SectionExists(s))
        return;
    const auto texto = [&] { return ini.ReadString(s, QStringLiteral("Texto"), QString()); };
    if (auto* d = qobject_cast<QDateEdit*>(w)) {
        const QDate data =
            QDate::fromString(ini.ReadString(s, QStringLiteral("Data"), QString()), Qt::ISODate);
        if (data.isValid())
            d->setDate(data);
    } else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(texto());
    else if (auto* sp = qobject_cast<QAbstractSpinBox*>(w)) {
        // QAbstractSpinBox has no common setter for its value, so the text goes into its inner
        // editor and interpretText turns it into the value.
        if (auto* le = sp->findChild<QLineEdit*>())
            le->setText(texto());
        sp->interpretText();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The index wins when it still fits the list. With 5 saved and 3 items now, an editable
        // combo gets the saved text and a fixed one stays as it is.
        const int i = ini.ReadInteger(s, QStringLiteral("Indice"), -1);
        if (i >= 0 && i < c->count())
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(texto());
    } else if (auto* ab = qobject_cast<QAbstractButton*>(w))
        ab->setChecked(ini.ReadBool(s, QStringLiteral("Marcado"), false));
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        pt->setPlainText(texto());
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->setPlainText(texto());
}

void limpa(QWidget* w) {
    // A QDateEdit cannot be empty, so it goes to its minimum date. Further down, a fixed combo
    // returns to its first item and an editable one to no item.
    if (auto* d = qobject_cast<QDateEdit*>(w))
        d->setDate(d->minimumDate());
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* sp = qobject_cast<QAbstractSpinBox*>(w))
        sp->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(c->isEditable() ? -1 : (c->count() ? 0 : -1));
    else if (auto* ab = qobject_cast<QAbstractButton*>(w))
        ab->setChecked(false);
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        pt->clear();
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->clear();
}

} // namespace

void DefineArquivoSalvaTela(const QString& caminho) {
    QMutexLocker l(&travaArquivo());
    arquivoSalvaTela() = caminho;
}

QString ArquivoSalvaTela() {
    {
        QMutexLocker l(&travaArquivo());
        if (!arquivoSalvaTela().isEmpty())
            return arquivoSalvaTela();
    }
    return core::CaminhoArquivoConfiguracao(QStringLiteral("SALVA_TELA.ini")) +
           QStringLiteral("SALVA_TELA.ini");
}

// Modes, after trimming and upper-casing: S saves, L restores, C restores only if the search box
// was saved as ticked, LI erases the form's sections, LC clears the controls without opening the
// file. Another mode changes nothing.
void SalvaTela(QWidget* form, const QString& nome, const QString& modo) {
    if (!form)
        return;
    const QString m = modo.trimmed().toUpper();
    if (m == u"LC") {
        controles(form, limpa);
        return;
    }
    TIniFile ini(ArquivoSalvaTela());
    if (m == u"S") {
        controles(form, [&](QWidget* w) { grava(ini, nome, w); });
    } else if (m == u"LI") {
        const QString prefixo = (nome + u'_').toLower();
        for (const QString& s : ini.ReadSections())
            if (s.toLower().startsWith(prefixo))
                ini.EraseSection(s);
    } else if (m == u"L" || m == u"C") {
        if (m == u"C") {
            bool marcado = false;
            controles(form, [&](QWidget* w) {
                if (ehSalvarPesquisa(w))
                    marcado = ini.ReadBool(secao(nome, w), QStringLiteral("Marcado"), false);
            });
            if (!marcado)
                return;
        }
        controles(form, [&](QWidget* w) { restaura(ini, nome, w); });
    }
}

// --- window list -----------------------------------------------------------------------

TKepJanelas::TKepJanelas(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("KepJanelas"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
}

void TKepJanelas::Adicionar(TForm* form) {
    // Names identify windows without regard to case, so a second form with a listed name gets no
    // button.
    if (!form || Botao(form->objectName()))
        return;
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("btnJanela_") + form->objectName());
    b->setText(form->Caption().isEmpty() ? form->objectName() : form->Caption());
    b->setCheckable(true);
    // The index equals the number of buttons, which puts the new one after them and before the
    // closing stretch.
    static_cast<QHBoxLayout*>(layout())->insertWidget(int(itens_.size()), b);
    // The click carries the name, not the pointer, and Ativar looks the form up again. A form
    // renamed later is no longer reached by its button.
    const QString nome = form->objectName();
    connect(b, &QToolButton::clicked, this, [this, nome] { Ativar(nome); });
    // By the time destroyed is emitted the TForm part is gone, so the entry is found by button.
    // With b as context, the connection ends when Excluir deletes the button.
    connect(form, &QObject::destroyed, b, [this, b] {
        for (auto it = itens_.begin(); it != itens_.end(); ++it)
            if (it->botao == b) {
                itens_.erase(it);
                break;
            }
        b->deleteLater();
    });
    itens_.push_back({form, b});
}

// Checks the target's button and unchecks the others, as a click on a checkable button only
// toggles that one. An unknown name leaves all unchecked and returns false.
bool TKepJanelas::Ativar(const QString& nomeForm) {
    TForm* alvo = nullptr;
    for (const Item& i : itens_) {
        const bool este =
            i.form && i.form->objectName().compare(nomeForm, Qt::CaseInsensitive) == 0;
        i.botao->setChecked(este);
        if (este)
            alvo = i.form;
    }
    if (!alvo)
        return false;
    // Inside an MDI area the form sits in a QMdiSubWindow, and that is the window to maximise and
    // raise.
    QWidget* janela = alvo;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(alvo->parentWidget()))
        janela = sub;
    if (!janela->isMaximized())
        janela->showMaximized();
    janela->raise();
    janela->activateWindow();
    return true;
}

// Removes the button but does not close the form. The button is deleted at once, so this must not
// run from its own click.
void TKepJanelas::Excluir(TForm* form) {
    for (auto it = itens_.begin(); it != itens_.end(); ++it) {
        if (it->form == form) {
            delete it->botao;
            itens_.erase(it);
            return;
        }
    }
}

int TKepJanelas::Quantidade() const {
    return int(itens_.size());
}

QToolButton* TKepJanelas::Botao(const QString& nomeForm) const {
    for (const Item& i : itens_)
        if (i.form && i.form->objectName().compare(nomeForm, Qt::CaseInsensitive) == 0)
            return i.botao;
    return nullptr;
}

void DesenhaImagemGrid(QPainter* painter, const QRect& celula, int indice,
                       const QList<QPixmap>& imagens) {
    if (!painter || indice < 0 || indice >= imagens.size())
        return;
    const QPixmap& p = imagens.at(indice);
    // Centres the image: in a cell starting at 10 and 24 wide, a 16-wide image starts at 10 + 8 /
    // 2 = 14. A larger image sticks out on both sides.
    const QPoint canto(celula.left() + (celula.width() - p.width()) / 2,
                       celula.top() + (celula.height() - p.height()) / 2);
    painter->drawPixmap(canto, p);
}

} // namespace zalp
