#pragma once
// The main window: an MDI parent that carries the numbered main menu, the side bar of tool
// buttons, the status bar and the inconsistency panel, finishes the start-up (FormCreate,
// FormShow), applies the signed-in user's rights to menus, side bar and popups, and opens
// every feature form: registers as modal dialogs, budget and report forms as maximised MDI
// children (one at a time).
//
// Screens and services of other subsystems are reached through shell/EntryPoints.h; an
// action whose entry is still empty stays in the menu, disabled, with the reason as tooltip.

#include "security/Banco.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTextEdit;
class QToolButton;
class QFrame;

namespace zalp {
class TForm;
class TFDConnection;
class TDataSet;
} // namespace zalp

namespace zalp::shell {

// What the main window needs of the run (the application core fills it from its data module).
struct AmbientePrincipal {
    security::IBanco* base = nullptr;         // the year's database (TDM.Conexao)
    security::IBanco* baseAnterior = nullptr; // the previous year's, when it opened
    QString login, codigo, usuario, pkSenha;  // the launcher's hand-off
    bool design = false;                      // second argument "design"
    bool modoDesenvolvedor = false;           // ZALP.INI [ZALP] MODO_DESENVOLVEDOR = "S"
    int db = -1;                              // entity database number
    int anoIni = 0;                           // ZALP.INI [ZALP] ano
    QString versao;                           // VersaoExecutavel
    QString pastaPrograma;                    // where the family's programs are
    TFDConnection* conexao = nullptr;         // the connection behind base (scoped transactions)
    TDataSet* qrCliente = nullptr;            // TDM.QrCliente
    TDataSet* cdsLogo = nullptr;              // TDM.cdsLogo
    // RECTAB has rows without levels; empty: the core's ExisteReceitaSemNivel.
    std::function<bool()> existeReceitaSemNivel;
    // Asks for the state (input box); nullopt when cancelled.
    std::function<std::optional<QString>(const QString& titulo, const QString& texto)> pergunta;
};

class TFrmPrincipalQtv8 : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipalQtv8(AmbientePrincipal ambiente, QWidget* parent = nullptr);
    ~TFrmPrincipalQtv8() override;

    // The two halves of the start-up; the factory runs FormCreate, then shows the window
    // and runs FormShow.
    void FormCreate();
    void FormShow();

    void AplicaPermissoesMenu();
    void AjustaBotoesGrupos();
    void CriandoPopUpMenuDespesa();
    void CriandoPopUpMenuFonteRecurso();
    void Numera_menu();
    // Starts another program of the installation with an argument vector.
    void ABRE_MODULO(const QString& programa, const QString& janela, const QString& parametros,
                     bool checkJaAberto);
    void VERIFICA_INCONSISTENCIAS_AUDESP();

    // Start-up upkeep of the entity's revenue code table and of the files the budget uses.
    // The revenue table by INI year, for clients without the chart of accounts.
    void AtualizaTabelaReceita(int ano);
    // Inserts a revenue code of the entity (values bound).
    void INSERE(const QString& codigo, const QString& nome, const QString& nivel);
    // Exercise 2019 with the SP revenue tables: codes "9999..." back to the table's layout,
    // in one transaction.
    void CorrigeCodigosReceitaSP2019();
    // "MENPRO.rvf" copied to the data folder from the reference folder when missing.
    void VerificaModeloMensagem();
    // QrCliente and the entity's logo open (the logo filtered by the client's entity).
    void AbreClienteLogo();

    // Components by name.
    QAction* Acao(const QString& nome) const;
    QAction* ItemMenu(const QString& nome) const; // a named menu item (RECEITA1, Per1 ...)
    QToolButton* Botao(const QString& nome) const;
    QWidget* Grupo(const QString& nome) const; // side-bar group Rz1 ... Rz6
    QMenuBar* MainMenu1() const;
    QMenu* PopUpMenuDespesa() const { return popDespesa_; }
    QMenu* PopUpFonteRecurso() const { return popFonte_; }
    QMdiArea* AreaMdi() const { return mdi_; }
    QFrame* Pnerro() const { return pnerro_; }
    QWidget* PLeft() const { return pLeft_; }
    QWidget* PRight() const { return pRight_; }
    QTextEdit* MEMO1() const { return memo_; }
    QString UsuarioRun() const { return ambiente_.usuario; }
    bool Terminado() const { return terminado_; }
    bool DestaqueHabilitado() const { return destaque_; }
    QString AnoIni() const { return QString::number(ambiente_.anoIni); }

    // Launches a program: (program path, arguments). Tests replace it.
    std::function<bool(const QString&, const QStringList&)> IniciaProcesso;
    // The family's launch token, the first argument of every program started from here.
    static QString TokenLancamento();

    // Opening steps (the vocabulary of every action handler).
    void SaiPainelInconsistencias();
    void FechaJanelaAtual();
    TForm* AbreComoMdi(const QString& entrada, const QString& acao);
    int AbreComoModal(const QString& entrada, const QString& acao, bool passoPermissao = true,
                      const QVariantMap& argumentos = {});

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Gatilhos;
    void desligaGatilhos();
    void religaGatilhos();
    void montaJanela();
    void montaMenus();
    void montaBarraLateral();
    void ligaAcoes();
    void termina(const QString& mensagem, const QString& titulo, int tipo);
    void passoPermissao(QWidget* form, const QString& acao);
    void btnFecharClick();
    void btnsairClick();
    void mostraPainelErros(bool mostra);
    void carregaRelatorioErros();
    void desabilitaPendente(QAction* a, const QString& entrada);
    QAction* acao(const QString& nome, QMenu* menu, const QString& item = {},
                  const QString& legenda = {});
    QString valorCliente(const QString& coluna) const;
    void recarregaCliente();
    void atualizaVersoes();

    AmbientePrincipal ambiente_;
    std::map<QString, QAction*> acoes_;
    std::map<QString, QAction*> itens_;
    std::vector<QAction*> listaAcoes_;
    std::vector<QAction*> comTratador_;
    QMenu* popDespesa_ = nullptr;
    QMenu* popFonte_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QFrame* pnerro_ = nullptr;
    QWidget* pLeft_ = nullptr;
    QWidget* pRight_ = nullptr;
    QWidget* pCenter_ = nullptr;
    QWidget* grupoBar_ = nullptr;
    QTextEdit* memo_ = nullptr;
    QLabel* labelAtualiza_ = nullptr;
    QLabel* rzVersao_ = nullptr;
    QLabel* rzExerc_ = nullptr;
    QLabel* rzClient_ = nullptr;
    QToolButton* btnFechar_ = nullptr;
    QPointer<TForm> filhoAtual_;
    std::unique_ptr<Gatilhos> gatilhos_;
    bool terminado_ = false;
    bool destaque_ = true;
    bool aberturaAnterior_ = false;
    bool criado_ = false;
    bool exibido_ = false;
    security::Linha cliente_;
};

} // namespace zalp::shell
