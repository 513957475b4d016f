/*
 * Builds the main window, connects its actions to the entries of EntryPoints and opens their
 * screens as MDI children or modal forms. Rights act at two levels: AplicaPermissoesMenu hides
 * actions, then the submenus, buttons and groups left with nothing to show, while passoPermissao
 * hides panels inside a form about to open. The centre row and the MDI area take turns in the same
 * space. Entries are looked up while the window is constructed to enable or disable actions, and
 * again when an action runs.
 */
#include "shell/FrmPrincipal.h"

#include "common/Criptografa.h"
#include "common/Mensagens.h"
#include "core/Config.h"
#include "platform/ui/Form.h"
#include "security/Permissao.h"
#include "shell/EntryPoints.h"
#include "shell/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zalp::shell {
namespace {

// Ties an action's component name to the EntryPoints name of its form. A null mensagemRS means
// that the action is not refused for any state. The fields point to string literals, so ligaAcoes
// can keep the bare pointer in a handler.
struct Registro {
    const char* acao;
    const char* form;
    const char* mensagemRS; // refusal for state RS
};

// The register actions of the expense-table and funding-source menus.
const Registro kRegistros[] = {
    {"acTABDespCodLocalPoderOrgao", "TfrmDespesa_Poder", nullptr},
    {"acTABDespCodLocalOrgaoUnidade", "TfrmDespesa_Orgao", nullptr},
    {"acTABDespCodLocalUnidSubUnidade", "TfrmDespesa_Unidade", nullptr},
    {"acTABDespFuncProgFuncao", "TfrmDespesa_Funcao",
     "Função não pode ser cadastrada manualmente conforme portaria 42."},
    {"acTABDespFuncProgSubfuncao", "TfrmDespesa_SubFuncao",
     "Sub Função não pode ser cadastrada manualmente conforme portaria 42."},
    {"acTABDespFuncProgPrograma", "TfrmDespesa_Programa", nullptr},
    {"acTABDespFuncProgSubprograma", "TfrmDespesa_SubPrograma", nullptr},
    {"acTABDespFuncProgAcao", "TfrmDespesa_Acao", nullptr},
    {"acTABDespNatDespCategoriaEco", "TfrmDespesa_Categoria", nullptr},
    {"acTABDespNatDespGrupoNatureza", "TfrmDespesa_Grupo", nullptr},
    {"acTABDespNatDespModalidadeApli", "TfrmDespesa_Modalidade", nullptr},
    {"acTABDespNatDespElementoDesp", "TfrmDespesa_Elemento", nullptr},
    {"acTABDespNatDespDiscrimAnexo", "TfrmDespesa_Catec", nullptr},
    {"FonteRecIduso", "TfrmFonRecIduso", nullptr},
    {"FonteRecGrupo", "TfrmFonRecGrupos", nullptr},
    {"FonteRecCod", "TfrmFonRecCod", nullptr},
    {"FonteRecursoRO", "TfrmFonRecTCE", nullptr},
};

// Budget and report screens that open as maximised MDI children.
const std::pair<const char*, const char*> kFilhos[] = {
    {"actyOrcamento_Despesa", "OrcDespesa"},
    {"actOrcamentoReceita", "OrcReceita"},
    {"actEntidadesContabeis", "TFrmEmpresa"},
};

} // namespace

// Keeps the data-conversion lock triggers off from FormCreate until FormShow switches them
// on again; whatever ends the start-up early (a refusal, an error) switches them on too.
struct TFrmPrincipalQtv8::Gatilhos {
    // ativo_ records whether a hook was there to switch the triggers off; if not, the destructor
    // has nothing to undo.
    explicit Gatilhos(QWidget* janela) : janela_(janela) {
        ativo_ = EntryPoints::instance().call(QStringLiteral("DesativaTriggersBloqConversao"),
                                              {janela_, {}, {}});
    }
    ~Gatilhos() {
        if (!ativo_)
            return;
        // An exception leaving a destructor ends the program, and this one may run while another
        // error is already unwinding the stack, so a failure of the hook stops here.
        try {
            EntryPoints::instance().call(QStringLiteral("AtivaTriggersBloqConversao"),
                                         {janela_, {}, {}});
        } catch (...) {
        }
    }
    QWidget* janela_;
    bool ativo_ = false;
};

TFrmPrincipalQtv8::TFrmPrincipalQtv8(AmbientePrincipal ambiente, QWidget* parent)
    : QMainWindow(parent), ambiente_(std::move(ambiente)) {
    setObjectName(QStringLiteral("FrmPrincipalQtv8"));
    setWindowTitle(QStringLiteral("Zideduzod"));
    // The starter is a replaceable function. The default starts the program detached, so it keeps
    // running after this window closes.
    IniciaProcesso = [](const QString& p, const QStringList& args) {
        return QProcess::startDetached(p, args);
    };
    // The order matters: ligaAcoes comes last because it looks up actions and menu items by name
    // and links btnFechar_, which the earlier steps must have created.
    montaJanela();
    montaMenus();
    montaBarraLateral();
    ligaAcoes();
}

// Defined here because destroying gatilhos_ needs the complete type Gatilhos, which this source
// file defines.
TFrmPrincipalQtv8::~TFrmPrincipalQtv8() = default;

// Call it only while gatilhos_ is empty. The new guard switches the triggers off before the
// assignment destroys an old one, whose destructor would switch them on again.
void TFrmPrincipalQtv8::desligaGatilhos() {
    gatilhos_ = std::make_unique<Gatilhos>(this);
}

// Destroying the guard is what switches the triggers on; a second call finds none and does
// nothing.
void TFrmPrincipalQtv8::religaGatilhos() {
    gatilhos_.reset();
}

// Lays out the side bar on the left and, to its right, the banner, the centre row and the MDI area
// from top to bottom. The object names are more than labels: Botao and Grupo find widgets by them,
// and the style sheet of Panel3 selects by them.
void TFrmPrincipalQtv8::montaJanela() {
    auto* central = new QWidget(this);
    auto* h = new QHBoxLayout(central);
    h->setContentsMargins(0, 0, 0, 0);
    grupoBar_ = new QWidget(central);
    grupoBar_->setObjectName(QStringLiteral("RzGroupBar1"));
    grupoBar_->setFixedWidth(126);
    h->addWidget(grupoBar_);
    auto* direita = new QWidget(central);
    auto* v = new QVBoxLayout(direita);
    v->setContentsMargins(0, 0, 0, 0);
    auto* panel3 = new QFrame(direita);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setFixedHeight(69);
    // The selector #Panel3 limits the background to this panel; renaming the object would lose the
    // colour.
    panel3->setStyleSheet(
        QStringLiteral("#Panel3 { background: #1f4e79; } QLabel { color: white; }"));
    auto* ph = new QHBoxLayout(panel3);
    auto* banner = new QLabel(QStringLiteral("<b style='font-size:20pt'>Zideduzod</b>"), panel3);
    banner->setObjectName(QStringLiteral("Image2"));
    ph->addWidget(banner);
    ph->addStretch(1);
    labelAtualiza_ = new QLabel(QStringLiteral("Atualizando Rodezu..."), panel3);
    labelAtualiza_->setObjectName(QStringLiteral("labelatualiza"));
    labelAtualiza_->setVisible(false);
    ph->addWidget(labelAtualiza_);
    btnFechar_ = new QToolButton(panel3);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    btnFechar_->setText(QStringLiteral("Sair"));
    ph->addWidget(btnFechar_);
    v->addWidget(panel3);

    auto* meio = new QWidget(direita);
    auto* mh = new QHBoxLayout(meio);
    mh->setContentsMargins(0, 0, 0, 0);
    pLeft_ = new QWidget(meio);
    pLeft_->setObjectName(QStringLiteral("PLeft"));
    pRight_ = new QWidget(meio);
    pRight_->setObjectName(QStringLiteral("PRight"));
    pCenter_ = new QWidget(meio);
    pCenter_->setObjectName(QStringLiteral("PCenter"));
    auto* cv = new QVBoxLayout(pCenter_);
    pnerro_ = new QFrame(pCenter_);
    pnerro_->setObjectName(QStringLiteral("pnerro"));
    auto* ev = new QVBoxLayout(pnerro_);
    memo_ = new QTextEdit(pnerro_);
    memo_->setObjectName(QStringLiteral("MEMO1"));
    memo_->setReadOnly(true);
    ev->addWidget(memo_);
    auto* botoes = new QHBoxLayout;
    auto* imprime = new QPushButton(QStringLiteral("&Imprimir"), pnerro_);
    imprime->setObjectName(QStringLiteral("btnimprime"));
    auto* sair = new QPushButton(QStringLiteral("&Fechar"), pnerro_);
    sair->setObjectName(QStringLiteral("btnsair"));
    auto* correlaciona = new QPushButton(QStringLiteral("Correlacionar receitas com TCE"), pnerro_);
    correlaciona->setObjectName(QStringLiteral("RzBitBtn1"));
    botoes->addWidget(imprime);
    botoes->addWidget(sair);
    botoes->addWidget(correlaciona);
    ev->addLayout(botoes);
    cv->addWidget(pnerro_);
    connect(sair, &QPushButton::clicked, this, [this] { btnsairClick(); });
    connect(correlaciona, &QPushButton::clicked, this,
            [this] { AbreComoModal(QStringLiteral("TfrmRelacionamento"), {}, false); });
    // The entry is checked once, here. One registered after the window is built does not enable
    // this button.
    correlaciona->setEnabled(EntryPoints::instance().has(QStringLiteral("TfrmRelacionamento")));
    correlaciona->setToolTip(
        EntryPoints::instance().pendingReason(QStringLiteral("TfrmRelacionamento")));
    mh->addWidget(pLeft_);
    mh->addWidget(pCenter_, 1);
    mh->addWidget(pRight_);
    v->addWidget(meio, 1);

    mdi_ = new QMdiArea(direita);
    mdi_->setObjectName(QStringLiteral("AreaMdi"));
    mdi_->setVisible(false);
    v->addWidget(mdi_, 1);
    // The signal carries null when no child is active, which can happen while children still
    // exist. The list is therefore checked too, and the centre row returns only when no child is
    // left.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this, meio](QMdiSubWindow* w) {
        const bool filho = w != nullptr || !mdi_->subWindowList().isEmpty();
        mdi_->setVisible(filho);
        meio->setVisible(!filho); // FormPaint: no child shows the centre again
    });
    h->addWidget(direita, 1);
    setCentralWidget(central);

    // The status bar takes these labels over; the stretch of 1 gives rzClient_ the width that the
    // other two leave.
    rzVersao_ = new QLabel(this);
    rzVersao_->setObjectName(QStringLiteral("RzVersao"));
    rzExerc_ = new QLabel(this);
    rzExerc_->setObjectName(QStringLiteral("RzExerc"));
    rzClient_ = new QLabel(this);
    rzClient_->setObjectName(QStringLiteral("RzClient"));
    statusBar()->setObjectName(QStringLiteral("RzStatusBar1"));
    statusBar()->addWidget(rzVersao_);
    statusBar()->addWidget(rzExerc_);
    statusBar()->addWidget(rzClient_, 1);
}

// comTratador_ gathers the actions that are dealt with here, and the closing loop disables the
// rest of listaAcoes_. A newly connected action must be added to it, through desabilitaPendente or
// directly, or that loop switches it off again.
void TFrmPrincipalQtv8::ligaAcoes() {
    EntryPoints& e = EntryPoints::instance();
    for (const Registro& r : kRegistros) {
        // The result is used without a null check, so each name in the table must exist in acoes_.
        QAction* a = Acao(QString::fromLatin1(r.acao));
        const QString form = QString::fromLatin1(r.form);
        const QString nome = a->objectName();
        const char* msg = r.mensagemRS;
        connect(a, &QAction::triggered, this, [this, form, nome, msg] {
            // The state is read when the action runs, not when it is connected. For a client in
            // RS, acTABDespFuncProgFuncao shows its message and returns before the error panel or
            // the open child is touched.
            if (msg && valorCliente(QStringLiteral("EST")) == QLatin1String("RS")) {
                ExibeMensagem(QString::fromUtf8(msg), mtInformation, mbOK);
                return;
            }
            SaiPainelInconsistencias();
            FechaJanelaAtual();
            AbreComoModal(form, nome);
        });
        desabilitaPendente(a, form);
    }
    // These handlers clear the space first: the error panel is dismissed and the current child
    // closed before the new child opens.
    for (auto [acaoNome, entrada] : kFilhos) {
        QAction* a = Acao(QString::fromLatin1(acaoNome));
        const QString ent = QString::fromLatin1(entrada);
        const QString nome = a->objectName();
        connect(a, &QAction::triggered, this, [this, ent, nome] {
            SaiPainelInconsistencias();
            FechaJanelaAtual();
            AbreComoMdi(ent, nome);
        });
        desabilitaPendente(a, ent);
    }
    QAction* perm = Acao(QStringLiteral("Permissoes"));
    // Opens without an action name and without the permission step, so the form's panels stay as
    // the form set them. The current MDI child stays open behind it.
    connect(perm, &QAction::triggered, this,
            [this] { AbreComoModal(QStringLiteral("TFrmUsuarios"), {}, false); });
    desabilitaPendente(perm, QStringLiteral("TFrmUsuarios"));
    QAction* tabela = Acao(QStringLiteral("actTabelaReceita"));
    connect(tabela, &QAction::triggered, this, [this] {
        SaiPainelInconsistencias();
        FechaJanelaAtual();
        AbreComoModal(QStringLiteral("TabelaReceita"), QStringLiteral("actTabelaReceita"));
    });
    desabilitaPendente(tabela, QStringLiteral("TabelaReceita"));
    for (const char* n : {"actImplantar", "actReimplantar"}) {
        QAction* a = Acao(QString::fromLatin1(n));
        // Skipping three characters drops "act": "actImplantar" gives the hook name "Implantar". A
        // name added to this loop needs the same prefix.
        const QString hook = QString::fromLatin1(n + 3);
        connect(a, &QAction::triggered, this, [this, hook] {
            EntryPoints::instance().call(hook, {this, {}, {}});
        });
        desabilitaPendente(a, hook);
    }
    // These three depend on no entry, so they are recorded by hand to escape the closing loop.
    for (const char* n : {"actVerificarInconsistencia", "act_TabelaDespesa", "actFontesRecurso"})
        comTratador_.push_back(Acao(QString::fromLatin1(n)));
    connect(Acao(QStringLiteral("actVerificarInconsistencia")), &QAction::triggered, this,
            [this] { VERIFICA_INCONSISTENCIAS_AUDESP(); });
    connect(Acao(QStringLiteral("act_TabelaDespesa")), &QAction::triggered, this, [this] {
        // The menu opens 20 pixels right of and 10 below the button's top left corner; popup takes
        // screen coordinates, hence the mapping. It returns at once, without waiting for a choice.
        popDespesa_->popup(Botao(QStringLiteral("RzToolButton4"))->mapToGlobal(QPoint(20, 10)));
    });
    connect(Acao(QStringLiteral("actFontesRecurso")), &QAction::triggered, this, [this] {
        popFonte_->popup(Botao(QStringLiteral("RzToolButton15"))->mapToGlobal(QPoint(20, 10)));
    });
    // This item comes from itens_, not from acoes_, so its state and tooltip are set directly.
    QAction* indice = ItemMenu(QStringLiteral("ndicedeEstacionalidade1"));
    connect(indice, &QAction::triggered, this,
            [this] { AbreComoModal(QStringLiteral("TfrmIndice"), {}, false); });
    indice->setEnabled(e.has(QStringLiteral("TfrmIndice")));
    indice->setToolTip(e.pendingReason(QStringLiteral("TfrmIndice")));
    // The "Sair" button follows act_TabelaDespesa's visibility but keeps its own caption
    // and handler.
    new TActionLink(Acao(QStringLiteral("act_TabelaDespesa")), btnFechar_, true);
    // Null receiver and slot drop all connections of clicked, including one the link may have
    // made. It must stand between the link and the next connect: earlier it would miss the link's
    // connection, later it would remove btnFecharClick.
    disconnect(btnFechar_, &QToolButton::clicked, nullptr, nullptr);
    connect(btnFechar_, &QToolButton::clicked, this, [this] { btnFecharClick(); });
    // Every other action whose screen belongs to a later subsystem waits for its handler.
    for (QAction* a : listaAcoes_)
        if (std::find(comTratador_.begin(), comTratador_.end(), a) == comTratador_.end()) {
            a->setEnabled(false);
            a->setToolTip(QStringLiteral("Recurso ainda não disponível nesta versão."));
        }
}

// The action is recorded even when its entry is empty; otherwise the closing loop of ligaAcoes
// would replace the specific reason with the general one. An empty reason enables the action and
// clears its tooltip.
void TFrmPrincipalQtv8::desabilitaPendente(QAction* a, const QString& entrada) {
    comTratador_.push_back(a);
    const QString motivo = EntryPoints::instance().pendingReason(entrada);
    a->setEnabled(motivo.isEmpty());
    a->setToolTip(motivo);
}

// Null for an unknown name; several callers use the result unchecked, so a renamed action must be
// renamed there too.
QAction* TFrmPrincipalQtv8::Acao(const QString& nome) const {
    auto it = acoes_.find(nome);
    return it == acoes_.end() ? nullptr : it->second;
}

QAction* TFrmPrincipalQtv8::ItemMenu(const QString& nome) const {
    auto it = itens_.find(nome);
    return it == itens_.end() ? nullptr : it->second;
}

// Searches the whole window at any depth and gives null when no button has the name.
QToolButton* TFrmPrincipalQtv8::Botao(const QString& nome) const {
    return findChild<QToolButton*>(nome);
}

// Looks only at direct children of the bar, so a widget nested inside a group is not taken for a
// group.
QWidget* TFrmPrincipalQtv8::Grupo(const QString& nome) const {
    return grupoBar_->findChild<QWidget*>(nome, Qt::FindDirectChildrenOnly);
}

QMenuBar* TFrmPrincipalQtv8::MainMenu1() const {
    return menuBar();
}

void TFrmPrincipalQtv8::Numera_menu() {
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // argument.
    shell::Numera_menu(menuBar());
}

// Settles each action's visibility by the first case that fits. The developer switch or MASTER
// leaves the actions as they are, and a blank user code hides them all. Otherwise the PERMISSAO
// rows decide, or, when there are none, only the Permissoes action is set from the decoded SENHA
// text.
void TFrmPrincipalQtv8::AplicaPermissoesMenu() {
    security::Sessao s = security::SessaoAtual();
    if (security::ChaveDesenvolvedor(s) || ambiente_.usuario == QLatin1String("MASTER")) {
        // With the developer switch the user is renamed too, so later tests of ambiente_.usuario
        // also see MASTER.
        ambiente_.usuario = QStringLiteral("MASTER");
        return;
    }
    if (ambiente_.codigo.trimmed().isEmpty()) {
        for (QAction* a : listaAcoes_)
            a->setVisible(false);
        AjustaGruposMenu(menuBar());
        return;
    }
    // The user's SENHA row: by the scrambled code, else by the key the launcher handed over.
    const QString chave = security::ChaveUsuario();
    QString direitos;
    QList<security::Linha> linhas;
    if (!chave.isEmpty()) {
        const auto senha = ambiente_.base->Abre(
            QStringLiteral("SELECT CODIGO, PERMISSAO FROM SENHA WHERE PK_SENHA = :PK"),
            {{QStringLiteral("PK"), chave.toLongLong()}});
        if (!senha.isEmpty()) {
            // A text that cannot be decoded counts as no rights: direitos stays empty and the
            // start-up goes on.
            try {
                TEvCriptografa c;
                c.setCriptoHex(senha.first().value(QStringLiteral("PERMISSAO")).toString());
                direitos = c.Text();
            } catch (const std::exception&) {
                direitos.clear();
            }
        }
        linhas = ambiente_.base->Abre(
            QStringLiteral("SELECT SUBSTRING(OPCAO FROM 1 FOR 30) AS OPCAO, CAD, INC, ALT, EXC "
                           "FROM PERMISSAO WHERE FK_SENHA = :FK_SENHA AND MODULO IN "
                           "('ORCAMENTO','ORCA_ENT','ORCA_UNI')"),
            {{QStringLiteral("FK_SENHA"), chave.toLongLong()}});
    }
    if (!linhas.isEmpty()) {
        for (QAction* a : listaAcoes_) {
            // Both sides are cut to 30 characters so that long names still match.
            // acTABDespCodLocalUnidSubUnidade has 31 and is compared as
            // acTABDespCodLocalUnidSubUnidad. Two actions alike in their first 30 characters would
            // share one row.
            const QString op = a->objectName().left(30);
            // Once the user has rows, an action without one of its own is hidden. The first
            // matching row decides, and only "S" in CAD shows the action.
            bool achou = false, visivel = false;
            for (const security::Linha& l : linhas)
                if (l.value(QStringLiteral("OPCAO")).toString() == op) {
                    achou = true;
                    visivel = l.value(QStringLiteral("CAD")).toString() == QLatin1String("S");
                    break;
                }
            a->setVisible(achou && visivel);
        }
    } else {
        // Without rows the other actions keep their visibility. This one needs "S" as the ninth
        // character of the decoded text; the length test comes first, so a text of eight
        // characters hides it instead of being read past its end.
        Acao(QStringLiteral("Permissoes"))
            ->setVisible(direitos.size() >= 9 && direitos.at(8) == QLatin1Char('S'));
    }
    // The buttons and groups are derived from the visibility of the actions, so this has to follow
    // the loops above.
    AjustaBotoesGrupos();
    AjustaGruposMenu(menuBar());
}

// Works from the inside out: visible items decide their submenu or button, and visible buttons
// decide their group. Run it again after changing the visibility of an action, or buttons may stay
// that lead to empty menus.
void TFrmPrincipalQtv8::AjustaBotoesGrupos() {
    auto algumVisivel = [](QMenu* m, bool contaSeparador) {
        for (QAction* it : m->actions())
            if ((contaSeparador || !it->isSeparator()) && !it->isSeparator() && it->isVisible())
                return true;
        return false;
    };
    bool algumDespesa = false;
    // Only entries with a submenu are examined; a plain entry of the menu is neither changed nor
    // counted for the button. One submenu with a visible item is enough to keep RzToolButton4.
    for (QAction* it : popDespesa_->actions())
        if (it->menu()) {
            it->setVisible(false);
            const bool v = algumVisivel(it->menu(), false);
            it->setVisible(v);
            algumDespesa = algumDespesa || v;
        }
    Botao(QStringLiteral("RzToolButton4"))->setVisible(algumDespesa);
    // A missing item, or one without a submenu, counts as having nothing to show, so its button is
    // hidden.
    auto algumItem = [](QAction* submenu) {
        if (!submenu || !submenu->menu())
            return false;
        for (QAction* it : submenu->menu()->actions())
            if (!it->isSeparator() && it->isVisible())
                return true;
        return false;
    };
    Botao(QStringLiteral("RzToolButton15"))
        ->setVisible(algumItem(ItemMenu(QStringLiteral("FontesdeRecurso1"))));
    Botao(QStringLiteral("RzToolButton16"))
        ->setVisible(algumItem(ItemMenu(QStringLiteral("ANEXOSOBRIGATRIOSDALEIORAMENTRIA1"))));
    CriandoPopUpMenuFonteRecurso();
    // isHidden reads the button's own state. isVisible would also need the group and the window to
    // be showing, so before the first show, or inside a hidden group, each button would count as
    // absent and its group could not come back.
    auto algum = [this](std::initializer_list<const char*> botoes) {
        for (const char* b : botoes)
            if (!Botao(QString::fromLatin1(b))->isHidden())
                return true;
        return false;
    };
    Grupo(QStringLiteral("Rz3"))
        ->setVisible(algum({"BtnPlanejamento", "RzToolButton1", "RzToolButton2", "RzToolButton3"}));
    Grupo(QStringLiteral("Rz1"))
        ->setVisible(algum({"RzToolButton4", "RzToolButton5", "RzToolButton6", "RzToolButton7"}));
    Grupo(QStringLiteral("Rz4"))
        ->setVisible(
            algum({"RzToolButton9", "RzToolButton10", "RzToolButton11", "RzToolButton12"}));
    Grupo(QStringLiteral("Rz2"))
        ->setVisible(algum({"RzToolButton13", "RzToolButton14", "RzToolButton15"}));
    Grupo(QStringLiteral("Rz5"))->setVisible(algum({"RzToolButton16"}));
    // Text that is not a number gives 0 and so passes the year limit. For a client in MS, 2019 can
    // still show the group and 2020 hides it; one of its two buttons must be showing as well.
    const int mexer = valorCliente(QStringLiteral("MEXER")).toInt();
    Grupo(QStringLiteral("Rz6"))
        ->setVisible(valorCliente(QStringLiteral("EST")) == QLatin1String("MS") && mexer <= 2019 &&
                     algum({"RzToolButton17", "RzToolButton18"}));
}

// Does nothing when the panel is already hidden, so handlers can call it unconditionally.
void TFrmPrincipalQtv8::SaiPainelInconsistencias() {
    if (!pnerro_->isHidden())
        btnsairClick();
}

// close lets the form handle its close event; the delete then removes the window at once instead
// of leaving it to the event loop, so the next screen opens in an area without it.
void TFrmPrincipalQtv8::FechaJanelaAtual() {
    QMdiSubWindow* w = mdi_->activeSubWindow();
    if (w && w->isVisible()) {
        w->close();
        delete w;
    }
}

// Finds the panels by object name at any depth, so a form takes part simply by using these names;
// a panel it lacks is skipped. acao is the option whose rights are asked, one question for each
// panel found.
void TFrmPrincipalQtv8::passoPermissao(QWidget* form, const QString& acao) {
    using security::TPermissaoUser;
    if (auto* p = form->findChild<QWidget*>(QStringLiteral("pnlBtnIncluir")))
        p->setVisible(TPermissaoUser::PodeIncluir(acao));
    if (auto* p = form->findChild<QWidget*>(QStringLiteral("pnlBtnAlterar")))
        p->setVisible(TPermissaoUser::PodeAlterar(acao));
    if (auto* p = form->findChild<QWidget*>(QStringLiteral("pnlBtnExcluir")))
        p->setVisible(TPermissaoUser::PodeExcluir(acao));
}

// Returns null, with the centre row and MDI area unchanged, when the entry is empty or its opener
// creates nothing.
TForm* TFrmPrincipalQtv8::AbreComoMdi(const QString& entrada, const QString& acao) {
    FormOpener abre = EntryPoints::instance().form(entrada);
    if (!abre)
        return nullptr;
    // Painting is held back until the form is placed and the areas are swapped, which avoids
    // showing the steps between. It must be switched on again on the way out, or the window stops
    // repainting.
    setUpdatesEnabled(false);
    TForm* f = abre({this, acao, {{QStringLiteral("acao"), acao}}});
    if (f) {
        // The rights are applied before the form is shown, so a forbidden panel does not appear
        // even briefly.
        if (!acao.isEmpty())
            passoPermissao(f, acao);
        f->ShowAsMdiChild(mdi_, true, true);
        filhoAtual_ = f;
        mdi_->setVisible(true);
        // The parent of pCenter_ is the centre row, which montaJanela keeps only in a local
        // variable.
        pCenter_->parentWidget()->setVisible(false);
    }
    setUpdatesEnabled(true);
    return f;
}

// Gives the modal result of the form, or mrNone when no form could be opened. The permission step
// needs both comPermissao and an action name.
int TFrmPrincipalQtv8::AbreComoModal(const QString& entrada, const QString& acao, bool comPermissao,
                                     const QVariantMap& argumentos) {
    FormOpener abre = EntryPoints::instance().form(entrada);
    if (!abre)
        return mrNone;
    QVariantMap args = argumentos;
    // Replaces an "acao" that the caller may have put into argumentos.
    args.insert(QStringLiteral("acao"), acao);
    // The form is owned here and freed when the function ends, also when ShowModal throws; nothing
    // may keep a pointer to it afterwards.
    std::unique_ptr<TForm> f(abre({this, acao, args}));
    if (!f)
        return mrNone;
    if (comPermissao && !acao.isEmpty())
        passoPermissao(f.get(), acao);
    return f->ShowModal();
}

// Read from the configuration for each launch, so a changed setting counts from the next program
// started.
QString TFrmPrincipalQtv8::TokenLancamento() {
    return core::ZalpIni()
        .ReadString(QStringLiteral("ZALP"), QStringLiteral("TOKEN_LANCAMENTO"),
                    QStringLiteral("ZALPFAM"))
        .trimmed();
}

// Starts another program of the family from the configured folder, or from this program's own
// folder when none is set. An absolute path in programa is used as it stands. When the file does
// not exist the user gets a message and nothing is started.
void TFrmPrincipalQtv8::ABRE_MODULO(const QString& programa, const QString& janela,
                                    const QString& parametros, bool checkJaAberto) {
    Q_UNUSED(janela);
    Q_UNUSED(checkJaAberto); // a window of another program is not looked up on this system
    const QString pasta =
        ambiente_.pastaPrograma.isEmpty() ? core::PastaPrograma() : ambiente_.pastaPrograma;
    const QString caminho = QDir(pasta).filePath(programa);
    if (!QFileInfo::exists(caminho)) {
        MessageBox(QStringLiteral("O arquivo \"") + caminho +
                       QStringLiteral("\" não foi localizado no diretório!\r\rPor favor, faça "
                                      "atualização do sistema!"),
                   QStringLiteral("Atualização do Sistema"), MB_ICONINFORMATION);
        return;
    }
    // An argument vector: the login is one argument whatever it holds.
    QStringList args{TokenLancamento()};
    // This one program gets no login, whatever the case of its name, so its parameters directly
    // follow the first argument.
    if (programa.compare(QLatin1String("editorzembraniorvane.exe"), Qt::CaseInsensitive) != 0)
        args << ambiente_.login;
    // The parameters go as one argument, inner spaces included: " 12 A " arrives as "12 A". Blank
    // text adds no argument.
    if (!parametros.trimmed().isEmpty())
        args << parametros.trimmed();
    IniciaProcesso(caminho, args);
}

// Shared by the panel's own button, the Sair button, Escape and the handlers that open a screen:
// hides the error panel and brings the side panels back.
void TFrmPrincipalQtv8::btnsairClick() {
    pLeft_->setVisible(true);
    pRight_->setVisible(true);
    pnerro_->setVisible(false);
}

// Undoes one layer at a time: the error panel, then the active child, then the window itself. With
// a child open and no error panel, the first click closes the child and the second the program's
// window.
void TFrmPrincipalQtv8::btnFecharClick() {
    if (!pnerro_->isHidden()) {
        btnsairClick();
    } else if (mdi_->activeSubWindow() && mdi_->activeSubWindow()->isVisible()) {
        FechaJanelaAtual();
    } else {
        close();
    }
}

// Escape acts like the Sair button and goes no further; other keys keep their normal handling.
void TFrmPrincipalQtv8::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        btnFecharClick();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TFrmPrincipalQtv8::closeEvent(QCloseEvent* e) {
    // Switches the triggers on now rather than at destruction, in case the window closes before
    // start-up is finished. If that has already happened, nothing is left to reset.
    gatilhos_.reset();
    EntryPoints::instance().call(QStringLiteral("AnalyticsEndSession"), {this, {}, {}});
    QMainWindow::closeEvent(e);
}

void TFrmPrincipalQtv8::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A show event comes again whenever the window is hidden and shown, so the flags decide:
    // FormShow runs only with criado_ set and with exibido_ and terminado_ both clear.
    if (criado_ && !exibido_ && !terminado_)
        FormShow();
}

void TFrmPrincipalQtv8::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The side panels share what the window has beyond 1024 pixels (none when narrower).
    const int w = std::max(0, (width() - 1024) / 2);
    // At a width of 1280 each side gets 128 pixels; at 1000 the negative result is raised to 0,
    // because a width cannot be negative.
    pLeft_->setFixedWidth(w);
    pRight_->setFixedWidth(w);
}

} // namespace zalp::shell
