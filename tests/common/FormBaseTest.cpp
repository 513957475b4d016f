/*
 * Checks the base form and the window helpers around it. A form is in either browse or edit state;
 * HabilitaNavegacao and HabilitaEdicao switch its controls according to their kind and tag, and
 * report to a main-menu callback. Buttons and Esc reach the form through overridable click
 * methods, which the test form uses to count calls and change state. Further tests cover saving a
 * form's controls to an INI file, the list of open windows and drawing pictures in grid cells. The
 * menu callback and the INI path are process-wide, so each test that sets one clears it.
 */
#include "common/FormBase.h"
#include "platform/data/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zalp;

namespace {

// A small register form: two data edits, a search edit tagged 99, a grid, a search button
// and two extra buttons tagged 2 and 66.
class FrmCadastroTeste : public TFormBase {
public:
    FrmCadastroTeste() : TFormBase(nullptr, "frmCadastroTeste") {
        auto* l = new QVBoxLayout(Corpo());
        // Component<> finds a widget by this name, and the tag decides whether it departs from the
        // usual rule for its kind when the state changes; 0 keeps the usual rule.
        auto add = [&](QWidget* w, const char* nome, int tag = 0) {
            w->setObjectName(nome);
            zalp::setTag(w, tag);
            l->addWidget(w);
            return w;
        };
        add(new QLineEdit(Corpo()), "DBEdtNome");
        add(new QComboBox(Corpo()), "cbTipo");
        add(new QLineEdit(Corpo()), "edtPesquisa", 99);
        add(new QTableView(Corpo()), "DBGrid1");
        add(new QToolButton(Corpo()), "btnPesqFornecedor");
        add(new QPushButton(Corpo()), "btnRecalcular", 2);
        add(new QPushButton(Corpo()), "btnExportar", 66);
        add(new QPushButton(Corpo()), "btnAjuda", 3);
    }
    int incluir = 0, cancelar = 0, sair = 0;
    // Switches the state itself, as a real register form would, so clicking the inherited button
    // is enough to move the form into editing.
    void BtnIncluirClick() override {
        ++incluir;
        HabilitaEdicao(this);
    }
    void BtnCancelClick() override {
        ++cancelar;
        HabilitaNavegacao(this);
    }
    // Only counts, yet the Esc test finds the form hidden afterwards, so closing it is the base
    // form's work and not the override's.
    void BtnSairClick() override { ++sair; }
};

// isEnabled() is also false when a parent is disabled, so switching off a button's panel counts as
// switching off the button.
bool ativo(const TForm& f, const char* nome) {
    return f.Component<QWidget>(nome)->isEnabled();
}

} // namespace

TEST(FormBase, ComponentesELegendas) {
    TFormBase f;
    struct Caso {
        const char* painel;
        const char* botao;
        const char* legenda;
    } casos[] = {
        {"pnlBtnIncluir", "BtnIncluir", "&Inserir"},
        {"pnlBtnAlterar", "BtnAlterar", "&Alterar"},
        {"pnlBtnExcluir", "BtnExcluir", "&Excluir"},
        {"pnlBtnLocalizar", "BtnLocalizar", "&Localizar"},
        {"pnlBtnImprimir", "BtnImprimir", "Im&primir"},
        {"pnlBtnOk", "BtnOk", "&Confirmar"},
        {"pnlBtnCancel", "BtnCancel", "Cancela&r"},
        {"pnlBtnSair", "BtnSair", "Sair (Esc)"},
    };
    for (const auto& c : casos) {
        auto* b = f.Component<QPushButton>(c.botao);
        EXPECT_EQ(b->text(), c.legenda);
        EXPECT_EQ(b->parentWidget(), f.Component<QFrame>(c.painel));
    }
    EXPECT_EQ(f.Component<QFrame>("pnlBtnIncluir")->parentWidget(), f.Component<QFrame>("PnInc"));
    EXPECT_EQ(f.Component<QFrame>("pnlBtnOk")->parentWidget(), f.Component<QFrame>("PnConf"));
    EXPECT_NE(f.FindComponent<QWidget>("PnTitulo"), nullptr);
    // isVisibleTo tells whether the panel would appear if the form were shown, so the form can
    // stay hidden here.
    EXPECT_FALSE(f.pnlBtnSair->isVisibleTo(&f));
}

TEST(FormBase, EstadosDeNavegacaoEEdicao) {
    FrmCadastroTeste f;
    int menuLigado = -1;
    // Starting from -1 proves that the callback ran at all. It captures a local by reference, so
    // it has to be cleared before the test returns.
    DefineHabilitaMenuPrincipal([&](bool h, TForm*) { menuLigado = h; });
    HabilitaNavegacao(&f);
    EXPECT_EQ(menuLigado, 1);
    struct Esperado {
        const char* nome;
        bool navegacao, edicao;
    } tabela[] = {
        {"DBEdtNome", false, true},     {"cbTipo", false, true},
        {"DBGrid1", true, false},       {"btnPesqFornecedor", false, true},
        {"BtnIncluir", true, false},    {"BtnAlterar", true, false},
        {"BtnExcluir", true, false},    {"BtnLocalizar", true, false},
        {"BtnImprimir", true, false},   {"BtnSair", true, false},
        {"BtnOk", false, true},         {"BtnCancel", false, true},
        {"btnRecalcular", false, true}, // tag 2: the inverse
        {"btnExportar", false, true},   // tag 66: only while editing
        {"btnAjuda", true, true},       // tag 3: both
    };
    for (const auto& e : tabela)
        EXPECT_EQ(ativo(f, e.nome), e.navegacao) << "navegação " << e.nome;
    // The search edit (tag 99) keeps whatever it had.
    f.Component<QLineEdit>("edtPesquisa")->setEnabled(false);
    // click() does nothing on a disabled button, so this relies on the browse state having enabled
    // BtnIncluir, just as the click on BtnCancel relies on the edit state.
    f.BtnIncluir->click();
    EXPECT_EQ(f.incluir, 1);
    EXPECT_EQ(menuLigado, 0);
    for (const auto& e : tabela)
        EXPECT_EQ(ativo(f, e.nome), e.edicao) << "edição " << e.nome;
    EXPECT_FALSE(ativo(f, "edtPesquisa"));
    f.BtnCancel->click();
    for (const auto& e : tabela)
        EXPECT_EQ(ativo(f, e.nome), e.navegacao) << "de volta " << e.nome;
    DefineHabilitaMenuPrincipal({});
}

TEST(FormBase, EscCancelaAEdicaoOuSai) {
    FrmCadastroTeste f;
    f.pnlBtnSair->show();
    f.Show();
    HabilitaEdicao(&f);
    // While editing, Esc ends in BtnCancelClick, whose override returns the form to browse state;
    // that is why the same key leaves the form the second time.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.cancelar, 1);
    EXPECT_EQ(f.sair, 0);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape); // now in browse state: leaves
    EXPECT_EQ(f.sair, 1);
    EXPECT_FALSE(f.isVisible());
}

TEST(FormBase, SalvaTela) {
    // ZALP_TEST_TMP can move the scratch folder elsewhere; XXXXXX is replaced to make its name
    // unique.
    QTemporaryDir dir(qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()) + "/telaXXXXXX");
    ASSERT_TRUE(dir.isValid());
    DefineArquivoSalvaTela(dir.filePath("SALVA_TELA.ini"));
    // Each form built here gets the same object names. Together with the "frmPesquisa" argument
    // they make up the section names, which is how values saved from one form reach another.
    auto monta = [](TForm& f) {
        auto* l = new QVBoxLayout(&f);
        auto* e = new QLineEdit(&f);
        e->setObjectName("edtNome");
        auto* d = new QDateEdit(&f);
        d->setObjectName("dtInicio");
        auto* c = new QComboBox(&f);
        c->setObjectName("cbOrdem");
        c->addItems({"Código", "Nome", "Data"});
        auto* s = new QCheckBox("Salvar Pesquisa", &f);
        s->setObjectName("chkSalvar");
        for (QWidget* w : std::initializer_list<QWidget*>{e, d, c, s})
            l->addWidget(w);
    };
    TForm a;
    monta(a);
    a.Component<QLineEdit>("edtNome")->setText("PREFEITURA");
    a.Component<QDateEdit>("dtInicio")->setDate(QDate(2026, 3, 15));
    a.Component<QComboBox>("cbOrdem")->setCurrentIndex(2);
    // "S" saves the controls even though chkSalvar is not ticked; the tick matters when reading
    // back.
    SalvaTela(&a, "frmPesquisa", "S");
    EXPECT_TRUE(TIniFile(dir.filePath("SALVA_TELA.ini")).SectionExists("frmPesquisa_edtNome"));

    TForm b;
    monta(b);
    SalvaTela(&b, "frmPesquisa", "C"); // "Salvar Pesquisa" was not ticked: nothing
    EXPECT_EQ(b.Component<QLineEdit>("edtNome")->text(), "");
    // "L" restores regardless of the saved tick, where "C" does so only if the box was ticked when
    // saving.
    SalvaTela(&b, "frmPesquisa", "L");
    EXPECT_EQ(b.Component<QLineEdit>("edtNome")->text(), "PREFEITURA");
    EXPECT_EQ(b.Component<QDateEdit>("dtInicio")->date(), QDate(2026, 3, 15));
    EXPECT_EQ(b.Component<QComboBox>("cbOrdem")->currentIndex(), 2);

    a.Component<QCheckBox>("chkSalvar")->setChecked(true);
    a.Component<QLineEdit>("edtNome")->setText("CAMARA");
    SalvaTela(&a, "frmPesquisa", "S");
    TForm c;
    monta(c);
    SalvaTela(&c, "frmPesquisa", "C");
    EXPECT_EQ(c.Component<QLineEdit>("edtNome")->text(), "CAMARA");
    // "LC" leaves the edit empty and the box unticked. "LI" below works on the file instead, and
    // no section remains in it.
    SalvaTela(&c, "frmPesquisa", "LC");
    EXPECT_EQ(c.Component<QLineEdit>("edtNome")->text(), "");
    EXPECT_FALSE(c.Component<QCheckBox>("chkSalvar")->isChecked());
    SalvaTela(&c, "frmPesquisa", "LI");
    EXPECT_TRUE(TIniFile(dir.filePath("SALVA_TELA.ini")).ReadSections().isEmpty());
    DefineArquivoSalvaTela({});
}

TEST(FormBase, KepJanelas) {
    TKepJanelas lista;
    auto* a = new TForm(nullptr, "frmA");
    auto* b = new TForm(nullptr, "frmB");
    lista.Adicionar(a);
    lista.Adicionar(b);
    EXPECT_EQ(lista.Quantidade(), 2);
    // Finds the window by object name, checks its button, unchecks the other one and maximizes the
    // window. An unknown name returns false.
    EXPECT_TRUE(lista.Ativar("frmB"));
    EXPECT_TRUE(lista.Botao("frmB")->isChecked());
    EXPECT_FALSE(lista.Botao("frmA")->isChecked());
    EXPECT_TRUE(b->isMaximized());
    EXPECT_FALSE(lista.Ativar("frmX"));
    // Takes the form off the list without deleting it, so a still belongs to the test, which
    // deletes it at the end.
    lista.Excluir(a);
    EXPECT_EQ(lista.Quantidade(), 1);
    delete b; // a closed window leaves the list by itself
    EXPECT_EQ(lista.Quantidade(), 0);
    delete a;
}

TEST(FormBase, DesenhaImagemGrid) {
    QImage tela(40, 20, QImage::Format_ARGB32);
    tela.fill(Qt::white);
    QPixmap vermelho(4, 4);
    vermelho.fill(Qt::red);
    QPainter p(&tela);
    // The picture is centred at its own size: (20 - 4) / 2 = 8, so it covers x 28 to 31 and y 8 to
    // 11. Pixel (29, 9) is therefore red, while (22, 9), in the same cell, stays white because
    // nothing is stretched.
    DesenhaImagemGrid(&p, QRect(20, 0, 20, 20), 0, {vermelho});
    DesenhaImagemGrid(&p, QRect(0, 0, 20, 20), 5, {vermelho}); // no such picture
    p.end();
    EXPECT_EQ(tela.pixelColor(29, 9), QColor(Qt::red));
    EXPECT_EQ(tela.pixelColor(9, 9), QColor(Qt::white));
    EXPECT_EQ(tela.pixelColor(22, 9), QColor(Qt::white));
}
