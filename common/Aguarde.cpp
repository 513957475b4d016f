/*
 * Shows the program's wait windows and error lists, and runs long tasks off the GUI thread. The
 * two TWait::Start overloads form a chain: the database one wraps the task with a private
 * connection and hands it to the plain one, which runs it on a pool thread behind a modal window
 * and brings its exception back to the caller. The global references frmAguardeVista and frmerros
 * are cleared by the destructors of the forms they point to.
 */
#include "common/Aguarde.h"

#include "common/Conexao.h"
#include "platform/data/Connection.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace zalp {

TfrmAguardeVista* frmAguardeVista = nullptr;
Tfrmerros* frmerros = nullptr;

namespace {
// The position depends on the widget's size, so the size must be fixed before the call: a 400 x
// 100 window on a free area of 1920 x 1040 at 0,0 goes to 959-199, 519-49, that is 760,470.
// Without a primary screen the window is not moved.
void centraNaTela(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}
} // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : TForm(parent, QStringLiteral("frmAguardeVista")) {
    setFormClassName(QStringLiteral("TfrmAguardeVista"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(400, 100);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setFixedSize(48, 48);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(48, 48);
    Image1->hide();
    auto* textos = new QVBoxLayout;
    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont f = lblCaption->font();
    f.setBold(true);
    lblCaption->setFont(f);
    lblCaption->setAlignment(Qt::AlignCenter);
    Lmens1 = new QLabel(QStringLiteral("..."), this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setAlignment(Qt::AlignCenter);
    textos->addWidget(lblCaption);
    textos->addWidget(Lmens1);
    topo->addWidget(Img);
    topo->addWidget(Image1);
    topo->addLayout(textos, 1);
    layout->addLayout(topo);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->hide();
    layout->addWidget(Progress);
    centraNaTela(this);
}

// A form deleted while still visible must give the cursor back here, because by the time the base
// class hides it this class's hideEvent can no longer be reached.
TfrmAguardeVista::~TfrmAguardeVista() {
    if (cursorPosto_)
        QApplication::restoreOverrideCursor();
    // Other instances exist beside the global one, such as the local window in TWait::Start, and
    // their end must not clear a reference to a different form.
    if (frmAguardeVista == this)
        frmAguardeVista = nullptr;
}

// User input stays queued while the pending events run, so a click cannot start another operation
// in the middle of the caller's loop; timers and posted events can still run here.
void TfrmAguardeVista::Atualiza() {
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardeVista::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Override cursors stack in Qt, so the flag pairs each set with one restore.
    if (!cursorPosto_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorPosto_ = true;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardeVista::hideEvent(QHideEvent* e) {
    if (cursorPosto_) {
        QApplication::restoreOverrideCursor();
        cursorPosto_ = false;
    }
    TForm::hideEvent(e);
}

void LiberaAguardeVista() {
    if (TfrmAguardeVista* f = frmAguardeVista) {
        f->hide();
        delete f; // the destructor clears the reference
    }
}

// A pointer already in janela is overwritten, not freed, so an earlier window has to be released
// first.
void MostraAguarde(TForm*& janela, const QString& titulo, const QString& texto) {
    janela = new TForm(nullptr, QStringLiteral("frmMostraAguarde"));
    janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint);
    janela->setCaption(titulo);
    janela->setFixedSize(300, 80);
    auto* rotulo = new QLabel(texto, janela);
    rotulo->setObjectName(QStringLiteral("lblTexto"));
    QFont f = rotulo->font();
    f.setPointSize(14);
    rotulo->setFont(f);
    rotulo->move(90, 10);
    rotulo->adjustSize();
    centraNaTela(janela);
    janela->Show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TFrmAguarde::TFrmAguarde(QWidget* owner) : TForm(owner, QStringLiteral("FrmAguarde")) {
    setFormClassName(QStringLiteral("TFrmAguarde"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(250, 60);
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Aguarde"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSize(14);
    f.setBold(true);
    Label1->setFont(f);
    l->addWidget(Label1);
    centraNaTela(this);
}

TWait::TWait(const QString& titulo) : titulo_(titulo) {}

// Call it from the GUI thread, since it builds a window; the task runs on another thread and must
// not touch widgets. The lambda holds tarefa and erro by reference, which works only because this
// method waits for the task before it returns.
void TWait::Start(std::function<void()> tarefa) {
    std::exception_ptr erro;
    TfrmAguardeVista janela;
    janela.setObjectName(QStringLiteral("frmWait"));
    janela.lblCaption->setText(titulo_);
    janela.setWindowModality(Qt::ApplicationModal); // the other windows take no input
    QFutureWatcher<void> vigia;
    QEventLoop laco;
    QObject::connect(&vigia, &QFutureWatcher<void>::finished, &laco, &QEventLoop::quit);
    vigia.setFuture(QtConcurrent::run([&tarefa, &erro] {
        try {
            tarefa();
        } catch (...) {
            // The exception is kept here because QtConcurrent would pass on one not derived from
            // QException as a QUnhandledException, losing its type.
            erro = std::current_exception();
        }
    }));
    janela.Show();
    // Showing the window processes events, so finished may already have been delivered; quit has
    // no effect on a loop that is not running, and exec would then wait forever.
    if (!vigia.isFinished())
        laco.exec();
    vigia.waitForFinished();
    janela.hide();
    if (erro)
        std::rethrow_exception(erro);
}

// The settings are read on the calling thread, so the worker does not touch modelo. When modelo is
// null and there is no main connection, ConexaoPrincipal throws before the window shows. Empty
// parameters are left unset on the new connection.
void TWait::Start(std::function<void(TFDConnection&)> tarefa, TFDConnection* modelo) {
    TFDConnection& m = modelo ? *modelo : ConexaoPrincipal();
    const QString banco = m.Database();
    QList<QPair<QString, QString>> params;
    for (const char* nome : {"User_Name", "Password", "DriverID", "CharacterSet", "Role"})
        if (!m.Param(QString::fromLatin1(nome)).isEmpty())
            params << qMakePair(QString::fromLatin1(nome), m.Param(QString::fromLatin1(nome)));
    Start([tarefa, banco, params] {
        TFDConnection propria;
        propria.setDatabase(banco);
        for (const auto& p : params)
            propria.setParam(p.first, p.second);
        propria.Open();
        try {
            tarefa(propria);
        } catch (...) {
            // What the failed task left uncommitted is undone before the connection closes; the
            // exception then travels through the plain Start to the caller.
            if (propria.InTransaction())
                propria.Rollback();
            propria.Close();
            throw;
        }
        if (propria.InTransaction())
            propria.Rollback(); // a task commits what it means to keep
        propria.Close();
    });
}

Tfrmerros::Tfrmerros(QWidget* parent) : TForm(parent, QStringLiteral("frmerros")) {
    setFormClassName(QStringLiteral("Tfrmerros"));
    setCaption(QStringLiteral("Inconsistências"));
    resize(640, 420);
    auto* l = new QVBoxLayout(this);
    ppLabel10 = new QLabel(QStringLiteral("Inconsistências"), this);
    ppLabel10->setObjectName(QStringLiteral("ppLabel10"));
    ppLabel10->hide(); // the printed list's title
    MEMO1 = new QTextEdit(this);
    MEMO1->setObjectName(QStringLiteral("MEMO1"));
    MEMO1->setReadOnly(true);
    l->addWidget(MEMO1, 1);
    auto* botoes = new QHBoxLayout;
    btnverifica = new QPushButton(QStringLiteral("&Verificar"), this);
    btnverifica->setObjectName(QStringLiteral("btnverifica"));
    btnImprimir = new QPushButton(QStringLiteral("Im&primir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnverifica);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(fechar);
    l->addLayout(botoes);
    // OnVerifica is read at click time, so it can be set after the form is built; while it is
    // empty the button does nothing.
    QObject::connect(btnverifica, &QPushButton::clicked, this, [this] {
        if (OnVerifica)
            OnVerifica();
    });
    QObject::connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    bindModalResult(fechar, mrOk);
}

Tfrmerros::~Tfrmerros() {
    if (frmerros == this)
        frmerros = nullptr;
}

void Tfrmerros::Imprime() {
    QPrinter impressora;
    QPrintDialog dlg(&impressora, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QTextDocument doc;
    // The title is plain text and needs escaping, while MEMO1 already supplies HTML.
    doc.setHtml(QStringLiteral("<h3>%1</h3>").arg(ppLabel10->text().toHtmlEscaped()) +
                MEMO1->toHtml());
    doc.print(&impressora);
}

// The form has no parent and lives until it is deleted; the next call then builds a new one, so do
// not keep the reference across a deletion.
Tfrmerros& FrmErros() {
    if (!frmerros)
        frmerros = new Tfrmerros();
    return *frmerros;
}

TFormDeErros::TFormDeErros(QWidget* parent) : TForm(parent, QStringLiteral("FormDeErros")) {
    setFormClassName(QStringLiteral("TFormDeErros"));
    setCaption(QStringLiteral("Erros"));
    resize(600, 380);
    auto* l = new QVBoxLayout(this);
    MemoErros = new QPlainTextEdit(this);
    MemoErros->setObjectName(QStringLiteral("MemoErros"));
    MemoErros->setReadOnly(true);
    l->addWidget(MemoErros, 1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    l->addWidget(ok, 0, Qt::AlignRight);
    bindModalResult(ok, mrOk);
}

// Each call counts as one error, however many lines the text has; text written directly to
// MemoErros leaves the counter as it was.
void TFormDeErros::AdicionaErro(const QString& linha) {
    MemoErros->appendPlainText(linha);
    ++iCountErros;
}

TEvGauge::TEvGauge(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setFormat(QStringLiteral("%p%"));
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

// Values outside the range are clamped because QProgressBar ignores them: 130 shows as 100 and -5
// as 0.
void TEvGauge::setProgress(int p) {
    setValue(qBound(0, p, 100));
}

} // namespace zalp
