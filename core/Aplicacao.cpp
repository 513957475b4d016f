/*
 * Turns exceptions that nobody caught into a message box while the program keeps running. They
 * arrive by two routes, TAplicacao::notify around event delivery and the handler that
 * InstalaTratamentoExcecoes registers, and those derived from std::exception end in AppException.
 */
#include "core/Aplicacao.h"

#include "core/Avisos.h"
#include "core/ErroBanco.h"
#include "platform/ui/Guard.h"

#include "platform/data/Abort.h"

namespace zalp::core {

void TfrmAppException::AppException(const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e))
        return;
    ConselhoBanco c = ConselhoPara(e);
    // A database error of unknown kind skips this branch and still shows the advice from
    // ConselhoPara.
    if (c.tipo == TipoErroBanco::Desconhecido && !EhErroBanco(e)) {
        // A rule's own message: shown as it is.
        MostraAviso(QStringLiteral("Erro"), QString::fromUtf8(e.what()), TipoAviso::Erro);
        return;
    }
    MostraAviso(c.titulo, c.texto, TipoAviso::Erro);
}

void TfrmAppException::AppExceptionDesconhecida() {
    MostraAviso(QStringLiteral("Erro"),
                QStringLiteral("Ocorreu um erro inesperado. A operação foi cancelada."),
                TipoAviso::Erro);
}

void InstalaTratamentoExcecoes() {
    ApplicationExceptionHandler() = [](const std::exception& e) {
        TfrmAppException::AppException(e);
    };
}

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    InstalaTratamentoExcecoes();
}

bool TAplicacao::notify(QObject* receiver, QEvent* event) {
    // Qt does not support exceptions passing through its event loop, so they have to stop here.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        TfrmAppException::AppException(e);
    } catch (...) {
        TfrmAppException::AppExceptionDesconhecida();
    }
    return false;
}

} // namespace zalp::core
