#pragma once
// The base of the register forms and the browse/edit states every register switches between.
//
// TFormBase components (found by name): PnTitulo (title), PnInc with pnlBtnIncluir/BtnIncluir
// "&Inserir", pnlBtnAlterar/BtnAlterar "&Alterar", pnlBtnExcluir/BtnExcluir "&Excluir",
// pnlBtnLocalizar/BtnLocalizar "&Localizar", pnlBtnImprimir/BtnImprimir "Im&primir"; PnConf
// with pnlBtnOk/BtnOk "&Confirmar", pnlBtnCancel/BtnCancel "Cancela&r", pnlBtnSair/BtnSair
// "Sair (Esc)" (its panel hidden unless the form shows it). The opener shows or hides the
// include, alter and delete panels by the user's rights. BtnSair closes the form after
// BtnSairClick; Esc presses BtnCancel while it is enabled (edit state) and BtnSair otherwise,
// so Esc never leaves a form with an edit under way.

#include "platform/ui/Form.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class QPainter;

namespace zalp {

class TFormBase : public TForm {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr, const QString& name = {});

    QLabel* PnTitulo = nullptr;
    QFrame* PnInc = nullptr;
    QFrame* pnlBtnIncluir = nullptr;
    QFrame* pnlBtnAlterar = nullptr;
    QFrame* pnlBtnExcluir = nullptr;
    QFrame* pnlBtnLocalizar = nullptr;
    QFrame* pnlBtnImprimir = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnLocalizar = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QFrame* PnConf = nullptr;
    QFrame* pnlBtnOk = nullptr;
    QFrame* pnlBtnCancel = nullptr;
    QFrame* pnlBtnSair = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSair = nullptr;

    // Where a derived form puts its own controls (between the button bars).
    QWidget* Corpo() const { return corpo_; }

    // The handlers a register form overrides; BtnSairClick runs before the form closes.
    virtual void BtnIncluirClick() {}
    virtual void BtnAlterarClick() {}
    virtual void BtnExcluirClick() {}
    virtual void BtnLocalizarClick() {}
    virtual void BtnImprimirClick() {}
    virtual void BtnOkClick() {}
    virtual void BtnCancelClick() {}
    virtual void BtnSairClick() {}

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* corpo_ = nullptr;
};

// The main window's menu groups (and an MDI child's speed buttons) follow the form states:
// the main window registers here what it enables and disables. Until it does, nothing.
void DefineHabilitaMenuPrincipal(std::function<void(bool habilitado, TForm* form)> fn);

// Edit state: menu groups disabled; data-entry controls (data-aware and plain edits, spin and
// date edits, combos, memos, check boxes, radio buttons, search buttons) enabled in their
// normal colour; grids disabled; buttons disabled except BtnOk/BtnCancel/BtAux, and those
// tagged 2, 3 or 66 enabled (BtnOk, BtnCancel, BtAux: enabled unless tagged 2). Controls
// tagged 99 are left as they are; navigators too.
void HabilitaEdicao(QWidget* form);
// Browse state, the mirror: menu groups enabled; data-entry controls disabled and greyed
// (tag 99 exempt); grids enabled; buttons enabled unless tagged 2 or 66 (BtnOk, BtnCancel,
// BtAux: enabled only when tagged 2).
void HabilitaNavegacao(QWidget* form);

// Per-user form state in "SALVA_TELA.ini" (configuration folder): "S" saves text, date,
// check state and item index of every named control under the section `nome`; "C" restores
// them only when the check box "Salvar Pesquisa" was saved ticked; "L" restores always; "LI"
// erases the saved section; "LC" clears the controls.
void SalvaTela(QWidget* form, const QString& nome, const QString& modo);
// The file SalvaTela uses (tests point it elsewhere).
void DefineArquivoSalvaTela(const QString& caminho);
QString ArquivoSalvaTela();

// The task list of open windows: one checkable button per window.
class TKepJanelas : public QFrame {
    Q_OBJECT
public:
    explicit TKepJanelas(QWidget* parent = nullptr);
    void Adicionar(TForm* form);
    // Presses the named window's button, releases the others and maximises the window when it
    // is not maximised. False when no such window is listed.
    bool Ativar(const QString& nomeForm);
    void Excluir(TForm* form);
    int Quantidade() const;
    QToolButton* Botao(const QString& nomeForm) const;

private:
    struct Item {
        QPointer<TForm> form;
        QToolButton* botao;
    };
    std::vector<Item> itens_;
};

// Draws picture `indice` of the list centred in the cell rectangle.
void DesenhaImagemGrid(QPainter* painter, const QRect& celula, int indice,
                       const QList<QPixmap>& imagens);

} // namespace zalp
