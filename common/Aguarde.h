#pragma once
// Wait windows, error lists and the progress gauge shared by the long operations.
//
// frmAguardeVista is the program's one reference to the wait form: the form's destruction
// clears it, so releasing through it twice (the export's failure path, then its own end)
// releases the form once and never reaches a destroyed window.
//
//   frmAguardeVista = new TfrmAguardeVista();
//   frmAguardeVista->lblCaption->setText("Aguarde... Gerando XML");
//   frmAguardeVista->Show();                 // wait cursor while shown
//   ... frmAguardeVista->Lmens1->setText("Anexo 35 ...");
//   LiberaAguardeVista();                    // hides (default cursor) and destroys; no-op if none

#include "platform/ui/Form.h"

#include <QProgressBar>
#include <functional>

class QLabel;
class QTextEdit;
class QPlainTextEdit;
class QPushButton;

namespace zalp {

class TfrmAguardeVista : public TForm {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);
    ~TfrmAguardeVista() override; // FormDestroy: clears frmAguardeVista when it is this form

    QLabel* lblCaption = nullptr;     // bold first line, "Aguarde..."
    QLabel* Lmens1 = nullptr;         // message line, "..."
    QLabel* Img = nullptr;            // picture the caller repaints
    QLabel* Image1 = nullptr;         // second picture (refreshed before long loops)
    QProgressBar* Progress = nullptr; // hidden until the caller sets its maximum

    // Repaints the window at once (the caller's work keeps the main thread busy).
    void Atualiza();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool cursorPosto_ = false;
};

extern TfrmAguardeVista* frmAguardeVista;
// Releases the form the reference holds (hide, then destroy); nothing when it holds none.
void LiberaAguardeVista();

// A non-modal, stay-on-top 300 x 80 wait window (dialog border, no border icons, centred)
// titled `titulo` with `texto` in a 14-point label; the caller frees it.
void MostraAguarde(TForm*& janela, const QString& titulo, const QString& texto);

// The small "Aguarde" form: created with an owner, shown, freed by the caller.
class TFrmAguarde : public TForm {
    Q_OBJECT
public:
    explicit TFrmAguarde(QWidget* owner = nullptr);
    QLabel* Label1 = nullptr;
};

// Runs a task on the thread pool while a wait window titled `titulo` shows; the window and
// the rest of the program keep repainting (input to the other windows is blocked). Start
// returns when the task has ended and raises again whatever the task raised. A task that
// needs the database opens its own connection on its worker thread.
class TFDConnection;

class TWait {
public:
    explicit TWait(const QString& titulo);
    static TWait Create(const QString& titulo) { return TWait(titulo); }
    void Start(std::function<void()> tarefa);
    // The task gets a connection of its own, opened on the worker to the same database as
    // `modelo` (the main connection when none is given) and closed when the task ends.
    void Start(std::function<void(TFDConnection&)> tarefa, TFDConnection* modelo = nullptr);
    QString Titulo() const { return titulo_; }

private:
    QString titulo_;
};

// The error-list form: rich text MEMO1 (one inconsistency per line), the verify button
// btnverifica, the print button btnImprimir and the report title ppLabel10.
class Tfrmerros : public TForm {
    Q_OBJECT
public:
    explicit Tfrmerros(QWidget* parent = nullptr);
    ~Tfrmerros() override;
    QTextEdit* MEMO1 = nullptr;
    QPushButton* btnverifica = nullptr;
    QPushButton* btnImprimir = nullptr;
    QLabel* ppLabel10 = nullptr; // title of the printed list
    std::function<void()> OnVerifica;
    void Imprime();
};

extern Tfrmerros* frmerros;
// The global error list, created on first use.
Tfrmerros& FrmErros();

// Modal list dialog: the caller adds lines to MemoErros and counts them in iCountErros.
class TFormDeErros : public TForm {
    Q_OBJECT
public:
    explicit TFormDeErros(QWidget* parent = nullptr);
    QPlainTextEdit* MemoErros = nullptr;
    int iCountErros = 0;
    void AdicionaErro(const QString& linha);
};

// The progress gauge: an integer Progress 0..100 drawn as a bar with its percentage.
class TEvGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit TEvGauge(QWidget* parent = nullptr);
    int Progress() const { return value(); }
    void setProgress(int p);
};

} // namespace zalp
