/*
 * Builds the dialog that manages a report's stored layouts and carries out its buttons and menu
 * entries. Preenche reads the layouts from TdmRelatorios into itens_ and rebuilds the tree in the
 * same order, so one row number serves both. Seleciona applies a row to the shared report and
 * notes in carregado_ whether that worked. Actions on a chosen layout fetch it through atual, and
 * those that change the store end in Preenche, which drops the selection, so a row must be picked
 * again before the next one.
 */
#include "shell/GerenciadorLayout.h"

#include "common/Mensagens.h"
#include "platform/report/Layout.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zalp::shell {
namespace {

// Shared by the list column and the status line, so both show the same text for such a layout.
QString naoSuportado() {
    return QStringLiteral("Formato do Windows não suportado");
}

} // namespace

// Both reports are held by reference and must outlive the dialog; selecting a row changes
// relatorio, while original serves as the source for new layouts. The three question functions get
// their dialogs here and are public members, so a caller can replace them after construction.
TFRelatorio::TFRelatorio(QString formulario, QString arquivo, report::TppReport& relatorio,
                         report::TppReport& original, QWidget* parent)
    : TForm(parent, QStringLiteral("FRelatorio")), formulario_(std::move(formulario)),
      arquivo_(std::move(arquivo)), relatorio_(relatorio), original_(original) {
    setCaption(QStringLiteral("ZALP 8.0"));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   GERENCIADOR DE RELATÓRIOS"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(titulo);
    auto* barra = new QHBoxLayout;
    // Returns the button so that "Opções" can be given its menu. Passing this as the context
    // object ends the connection when the dialog is destroyed.
    auto botao = [&](const QString& texto, const char* nome, auto fn) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, fn);
        barra->addWidget(b);
        return b;
    };
    botao(QStringLiteral("Incluir"), "btnIncluir", [this] { Incluir(); });
    botao(QStringLiteral("Alterar"), "btnAlterar", [this] { Alterar(); });
    botao(QStringLiteral("Excluir"), "btnExcluir", [this] { Excluir(); });
    // The click handler is empty because a button with a menu opens it by itself when pressed.
    QPushButton* opcoes = botao(QStringLiteral("Opções"), "btnOpcoes", [] {});
    auto* menu = new QMenu(opcoes);
    menu->setObjectName(QStringLiteral("popFerramentas"));
    menu->addAction(QStringLiteral("Renomear"), this, [this] { Renomear(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copiar"), this, [this] { Copiar(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Salvar em Arquivo"), this, [this] { SalvarEmArquivo(); });
    menu->addAction(QStringLiteral("Carregar de Arquivo"), this, [this] { CarregarDeArquivo(); });
    opcoes->setMenu(menu);
    barra->addStretch(1);
    botao(QStringLiteral("Padrão"), "btnPadrao", [this] { Padrao(); });
    botao(QStringLiteral("Original"), "btnOriginal", [this] { Original(); });
    v->addLayout(barra);
    v->addWidget(new QLabel(QStringLiteral("Selecione o Relatório Abaixo"), this));
    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora"),
                                   QStringLiteral("Padrão")});
    lvRelatorios->header()->resizeSection(0, 420);
    lvRelatorios->header()->resizeSection(1, 140);
    lvRelatorios->setRootIsDecorated(false);
    connect(lvRelatorios, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { Seleciona(lvRelatorios->indexOfTopLevelItem(i)); });
    // In a double click Qt reports the single click first, so Seleciona has already tried to load
    // the row when Alterar checks carregado_.
    connect(lvRelatorios, &QTreeWidget::itemDoubleClicked, this, [this] { Alterar(); });
    v->addWidget(lvRelatorios, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ppStatus"));
    v->addWidget(status_);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    bindModalResult(sair, mrCancel);
    v->addWidget(sair, 0, Qt::AlignRight);

    PerguntaNome = [this](const QString& prompt, const QString& inicial) -> std::optional<QString> {
        // getText returns an empty string on cancel as well as for an empty entry; ok tells them
        // apart, and callers rely on that to stop or to complain about the name.
        bool ok = false;
        const QString r = QInputDialog::getText(this, QStringLiteral("Gerador de Relatórios"),
                                                prompt, QLineEdit::Normal, inicial, &ok);
        if (!ok)
            return std::nullopt;
        return r;
    };
    ArquivoSalvar = [this](const QString& sugestao) {
        return QFileDialog::getSaveFileName(this, {}, sugestao,
                                            QStringLiteral("Zembrani Relatorio (*.RTM)"));
    };
    ArquivoAbrir = [this] {
        return QFileDialog::getOpenFileName(
            this, {}, {},
            QStringLiteral("Zembrani Relatórios (RTM,EMP) (*.RTM *.EMP);;Todos (*.*)"));
    };
    resize(760, 520);
    // Comes last because it fills lvRelatorios, which must exist by then.
    Preenche();
}

// Call it after each change to the store. The report itself is not touched and keeps the design
// last put into it.
void TFRelatorio::Preenche() {
    itens_ = TdmRelatorios::instance().Layouts(formulario_, relatorio_.Name, false);
    lvRelatorios->clear();
    for (const LayoutArmazenado& l : itens_) {
        auto* it = new QTreeWidgetItem(
            lvRelatorios, {l.nome, l.suportado ? l.DataHora() : naoSuportado(), l.padrao});
        if (!l.suportado)
            it->setToolTip(0, QStringLiteral("Layout gravado pelo gerador de relatórios do "
                                             "Windows: não pode ser usado nesta versão."));
    }
    // Both numbers refer to rows of the old list, which may have moved or gone, so they are reset
    // together.
    selecionado_ = -1;
    carregado_ = -1;
}

// Returns false and leaves *l alone when no valid row is selected. The caller gets a copy, which
// stays usable after Preenche has replaced itens_. Names act as the key: with rows A, B, A and the
// last one selected, the key and the bytes come from the first.
bool TFRelatorio::atual(LayoutArmazenado* l) const {
    if (selecionado_ < 0 || selecionado_ >= itens_.size())
        return false;
    // Every action by name reaches the first layout of that name.
    const QString nome = itens_.at(selecionado_).nome;
    for (const LayoutArmazenado& i : itens_)
        if (i.nome == nome) {
            *l = i;
            return true;
        }
    return false;
}

// selecionado_ follows the click even when loading fails, while carregado_ takes the row only
// after success. The two differ for a layout that could not be loaded, and Alterar tests exactly
// that.
void TFRelatorio::Seleciona(int linha) {
    selecionado_ = linha;
    LayoutArmazenado l;
    if (!atual(&l))
        return;
    // Stops before ApplyLayout, so the report keeps the design it had.
    if (!l.suportado) {
        status_->setText(naoSuportado());
        carregado_ = -1;
        return;
    }
    const report::LayoutResult r = report::ApplyLayout(relatorio_, l.layout);
    status_->setText(r.ok() ? QString() : r.message);
    carregado_ = r.ok() ? linha : -1;
    // Goes over all rows so that the previously loaded one loses its bold font; after a failed
    // load carregado_ is -1 and no row matches.
    for (int i = 0; i < lvRelatorios->topLevelItemCount(); ++i) {
        QFont f = lvRelatorios->topLevelItem(i)->font(0);
        f.setBold(i == carregado_);
        lvRelatorios->topLevelItem(i)->setFont(0, f);
    }
}

// Repeats the question until the name has a character other than white space or the user cancels.
// The name is returned as typed: trimming serves the test alone, so " X " keeps its spaces.
std::optional<QString> TFRelatorio::perguntaNomeValido() {
    for (;;) {
        std::optional<QString> n = PerguntaNome(QStringLiteral("Nome do Relatório"), {});
        if (!n) {
            MessageBox(QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"),
                       QStringLiteral("Atenção"), MB_OK);
            return std::nullopt;
        }
        if (!n->trimmed().isEmpty())
            return n;
        MessageBox(QStringLiteral("Nome de Relatório Inválido"), QStringLiteral("Validação"),
                   MB_ICONWARNING);
    }
}

// A new layout starts from the original design, not from the selected row. The design has to be
// copied into relatorio_ before SaveLayout, because the bytes are taken from there.
void TFRelatorio::Incluir() {
    relatorio_.AssignDesign(original_);
    const QByteArray bytes = report::SaveLayout(relatorio_);
    const std::optional<QString> nome = perguntaNomeValido();
    if (!nome)
        return;
    TdmRelatorios::instance().Inclui(formulario_, relatorio_.Name, *nome, bytes);
    Preenche();
}

// Ends in a message whichever way it goes and changes neither the store nor the report. Protection
// is tested before loading, so a protected layout gets the advice to copy it.
void TFRelatorio::Alterar() {
    LayoutArmazenado l;
    if (!atual(&l))
        return;
    if (l.protegido) {
        MessageBox(QStringLiteral("Esse Relatório não Pode Sofrer Alteração\r\nSe Desejar "
                                  "Altera-lo Clique em \"Opções\" >> \"Copiar\" e Salve com "
                                  "outro nome!"),
                   QStringLiteral("Atenção"), MB_ICONINFORMATION);
        return;
    }
    // For example, if row 2 failed to load, selecionado_ is 2 and carregado_ is -1, and the user
    // is asked to select it again.
    if (carregado_ != selecionado_) {
        MessageBox(QStringLiteral("Selecionar o relatório e aguardar o carregamento do layout !"),
                   QStringLiteral("Atenção"), MB_ICONINFORMATION);
        return;
    }
    // The report designer is not part of this version: the layout keeps its design.
    MessageBox(QStringLiteral("O editor de layout não está disponível nesta versão. Use "
                              "\"Carregar de Arquivo\" para trazer um layout alterado."),
               QStringLiteral("Atenção"), MB_ICONINFORMATION);
}

void TFRelatorio::Excluir() {
    LayoutArmazenado l;
    if (!atual(&l))
        return;
    if (l.protegido) {
        MessageBox(QStringLiteral("Esse Relatório não Pode ser Excluído\r\nSe Desejar Altera-lo "
                                  "Clique em \"Opções\" >> \"Copiar\""),
                   QStringLiteral("Atenção"), MB_ICONINFORMATION);
        return;
    }
    // The question comes after the protection test, so nobody is asked to confirm a deletion that
    // would be refused. Any answer but yes keeps the layout.
    if (MessageBox(QStringLiteral("Confirma Exclusão do Relatório Selecionado?"),
                   QStringLiteral("Excluir Relatório"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    TdmRelatorios::instance().Exclui(l.pk);
    Preenche();
}

// Asks through PerguntaNome directly because it offers the present name as the starting text.
// Unlike perguntaNomeValido, a blank name ends the action instead of asking again.
void TFRelatorio::Renomear() {
    LayoutArmazenado l;
    if (!atual(&l))
        return;
    if (l.protegido) {
        MessageBox(QStringLiteral("Esse Relatório não Pode Sofre Alteração\r\nSe Desejar "
                                  "Altera-lo Clique em \"Opções\" >> \"Copiar\""),
                   QStringLiteral("Atenção"), MB_ICONINFORMATION);
        return;
    }
    const std::optional<QString> n = PerguntaNome(QStringLiteral("Novo nome do Relatório"), l.nome);
    if (!n)
        return;
    if (n->trimmed().isEmpty()) {
        MessageBox(QStringLiteral("Nome de Relatório Inválido"), QStringLiteral("Validação"),
                   MB_ICONWARNING);
        return;
    }
    TdmRelatorios::instance().Renomeia(l.pk, *n);
    Preenche();
}

// Has no protection test, since copying is the way to get a changeable version of a protected
// layout. The stored bytes are passed on without being loaded, so a layout in an unsupported
// format can be copied too.
void TFRelatorio::Copiar() {
    LayoutArmazenado l;
    if (!atual(&l))
        return;
    const std::optional<QString> nome = perguntaNomeValido();
    if (!nome)
        return;
    TdmRelatorios::instance().Inclui(formulario_, relatorio_.Name, *nome, l.layout);
    Preenche();
}

// Drops the listed punctuation and adds the extension: "Anexo 1/2 (A4)" becomes "Anexo 12 A4.RTM".
// Accented letters and spaces stay, and a name made up of listed characters alone leaves just
// ".RTM".
QString TFRelatorio::NomeArquivoSugerido(const QString& nome) {
    QString s = nome;
    s.remove(QRegularExpression(QStringLiteral("[,.:/\\\\*\\-´\"()\\[\\]{}|]")));
    return s + QStringLiteral(".RTM");
}

void TFRelatorio::SalvarEmArquivo() {
    LayoutArmazenado l;
    if (!atual(&l)) {
        MessageBox(QStringLiteral("Selecione um Relatório"), QStringLiteral("Validação"), MB_OK);
        return;
    }
    // The dialog's answer decides the path; the name passed in is a suggestion the user may
    // change.
    const QString caminho = ArquivoSalvar(NomeArquivoSugerido(l.nome));
    if (caminho.isEmpty())
        return;
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(l.layout);
}

// Reads the file and asks for the name before testing the content, so a cancelled name ends the
// action with the report and the store unchanged.
void TFRelatorio::CarregarDeArquivo() {
    const QString caminho = ArquivoAbrir();
    if (caminho.isEmpty())
        return;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    const std::optional<QString> nome = perguntaNomeValido();
    if (!nome)
        return;
    // The file must hold a design this program reads; nothing is stored otherwise.
    report::TppReport prova(relatorio_.Name);
    // The trial load goes into a separate report of the same name, so a file that cannot be read
    // leaves relatorio_ as it was.
    const report::LayoutResult r = report::LoadLayout(bytes, prova);
    if (!r.ok()) {
        MessageBox(r.message, QStringLiteral("Atenção"), MB_ICONWARNING);
        return;
    }
    relatorio_.AssignDesign(prova);
    // Stores the bytes of the file itself, not a new serialisation of the loaded design.
    TdmRelatorios::instance().Inclui(formulario_, relatorio_.Name, *nome, bytes);
    Preenche();
}

// Protected layouts can be made the default too, as only the mark changes. The list is read again
// so that its "Padrão" column shows the new state.
void TFRelatorio::Padrao() {
    LayoutArmazenado l;
    if (itens_.isEmpty() || !atual(&l))
        return;
    TdmRelatorios::instance().MarcaPadrao(l.pk);
    Preenche();
}

// Needs no selected row, because it clears the marks of the whole form and report pair. The design
// now in relatorio_ is not changed here, which is why the closing message asks the user to close
// the previous screen.
void TFRelatorio::Original() {
    if (itens_.isEmpty())
        return;
    if (MessageBox(QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"),
                   QStringLiteral("Atenção"), MB_YESNO) != IDYES)
        return;
    TdmRelatorios::instance().LimpaPadroes(formulario_, relatorio_.Name);
    Preenche();
    MessageBox(QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a "
                              "Tela Anterior..."),
               QStringLiteral("Atenção"), MB_OK);
}

} // namespace zalp::shell
