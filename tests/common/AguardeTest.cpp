/*
 * Covers the waiting windows, the background task runner and the error lists shown to the user.
 * The tests build real widgets, so they need a running QApplication. Two of the windows are
 * reached through global pointers, frmAguardeVista and frmerros, and the tests leave both null.
 * TWait runs its task on another thread while the caller waits inside Start and the main thread
 * goes on handling events.
 */
#include "common/Aguarde.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace zalp;

TEST(Aguarde, ReferenciaGlobalLiberadaUmaVez) {
    // A window left over from another test would make the later checks meaningless, so the test
    // stops here.
    ASSERT_EQ(frmAguardeVista, nullptr);
    frmAguardeVista = new TfrmAguardeVista();
    EXPECT_EQ(frmAguardeVista->size(), QSize(400, 100));
    // The same label is reached by component name here and through the lblCaption member below.
    EXPECT_EQ(frmAguardeVista->Component<QLabel>("lblCaption")->text(), "Aguarde...");
    EXPECT_NE(frmAguardeVista->FindComponent<QLabel>("Lmens1"), nullptr);
    EXPECT_NE(frmAguardeVista->FindComponent<QLabel>("Img"), nullptr);
    EXPECT_NE(frmAguardeVista->FindComponent<QLabel>("Image1"), nullptr);
    EXPECT_NE(frmAguardeVista->FindComponent<QProgressBar>("Progress"), nullptr);
    frmAguardeVista->lblCaption->setText("Aguarde... Gerando XML");
    frmAguardeVista->Show();
    // Show puts a wait cursor on the application's override stack, and the release has to take it
    // off again.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    LiberaAguardeVista(); // the failure path of a line block
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    LiberaAguardeVista(); // the export's own release at the end: nothing
    EXPECT_EQ(frmAguardeVista, nullptr);
}

TEST(Aguarde, MostraAguarde) {
    TForm* janela = nullptr;
    // The pointer is passed by reference and filled in; the caller then owns the window and
    // deletes it at the end.
    MostraAguarde(janela, "Processando", "Aguarde...");
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->Caption(), "Processando");
    EXPECT_EQ(janela->size(), QSize(300, 80));
    EXPECT_TRUE(janela->windowFlags() & Qt::WindowStaysOnTopHint);
    auto* l = janela->Component<QLabel>("lblTexto");
    EXPECT_EQ(l->font().pointSize(), 14);
    EXPECT_EQ(l->pos(), QPoint(90, 10));
    delete janela;
}

TEST(Aguarde, TWaitExecutaEmOutraLinhaSemTravarAJanela) {
    // Atomic because the task's thread writes it and the main thread reads it.
    std::atomic<bool> fim{false};
    std::thread::id linhaTarefa;
    int tiques = 0;
    // Lives on the main thread, so it ticks only if Start keeps processing events while the task
    // sleeps.
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    relogio.start(5);
    TWait::Create("Importando...").Start([&] {
        linhaTarefa = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        fim = true;
    });
    // Read straight after Start, which shows that Start returns only once the task has finished.
    EXPECT_TRUE(fim);
    EXPECT_NE(linhaTarefa, std::this_thread::get_id());
    // A 5 ms timer could tick about 30 times in 150 ms; asking for more than 3 leaves room for a
    // slow machine.
    EXPECT_GT(tiques, 3); // the main thread kept running its events
    // An exception thrown in the task's thread reaches the caller of Start with its type kept.
    EXPECT_THROW(TWait("x").Start([] { throw std::runtime_error("falhou"); }), std::runtime_error);
}

TEST(Aguarde, ListasDeErros) {
    // The first call creates the window and sets frmerros. The reference f is no longer valid
    // after the delete below.
    Tfrmerros& f = FrmErros();
    EXPECT_EQ(&f, frmerros);
    EXPECT_EQ(&FrmErros(), &f); // one global instance
    f.MEMO1->clear();
    f.MEMO1->append("Ficha 10 sem dotação");
    f.btnverifica->hide();
    f.ppLabel10->setText("Inconsistências na Reimplantação");
    EXPECT_EQ(f.Component<QTextEdit>("MEMO1")->toPlainText(), "Ficha 10 sem dotação");
    EXPECT_NE(f.FindComponent<QPushButton>("btnverifica"), nullptr);
    delete frmerros;
    // Destroying the window also clears the global pointer.
    EXPECT_EQ(frmerros, nullptr);

    TFormDeErros e;
    e.AdicionaErro("linha 1");
    e.AdicionaErro("linha 2");
    EXPECT_EQ(e.iCountErros, 2);
    EXPECT_EQ(e.Component<QPlainTextEdit>("MemoErros")->toPlainText(), "linha 1\nlinha 2");

    TEvGauge g;
    // Progress is held to 100 at most: 140 reads back as 100, while 42 is kept and shown as "42%".
    g.setProgress(140);
    EXPECT_EQ(g.Progress(), 100);
    g.setProgress(42);
    EXPECT_EQ(g.text(), "42%");
}
