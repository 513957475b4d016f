#include "core/Avisos.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGlobal>

namespace zalp::core {
namespace {

MostraAvisoFn& avisoFn() {
    static MostraAvisoFn f;
    return f;
}
PerguntaFn& perguntaFn() {
    static PerguntaFn f;
    return f;
}

bool podeMostrar() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

} // namespace

void DefineMostraAviso(MostraAvisoFn fn) {
    avisoFn() = std::move(fn);
}
void DefinePergunta(PerguntaFn fn) {
    perguntaFn() = std::move(fn);
}

void MostraAviso(const QString& titulo, const QString& texto, TipoAviso tipo) {
    if (avisoFn()) {
        avisoFn()(titulo, texto, tipo);
        return;
    }
    if (!podeMostrar()) {
        qWarning().noquote() << titulo << ":" << texto;
        return;
    }
    switch (tipo) {
    case TipoAviso::Erro:
        QMessageBox::critical(QApplication::activeWindow(), titulo, texto);
        break;
    case TipoAviso::Informacao:
        QMessageBox::information(QApplication::activeWindow(), titulo, texto);
        break;
    case TipoAviso::Aviso:
        QMessageBox::warning(QApplication::activeWindow(), titulo, texto);
        break;
    }
}

bool Pergunta(const QString& titulo, const QString& texto, bool respostaPadrao) {
    if (perguntaFn())
        return perguntaFn()(titulo, texto, respostaPadrao);
    if (!podeMostrar()) {
        qWarning().noquote() << titulo << ":" << texto << "->" << (respostaPadrao ? "Sim" : "Não");
        return respostaPadrao;
    }
    return QMessageBox::question(
               QApplication::activeWindow(), titulo, texto, QMessageBox::Yes | QMessageBox::No,
               respostaPadrao ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

} // namespace zalp::core
