#pragma once
// The program's application object with the global exception handler: an exception that
// escapes an event handler abandons that operation only; the user sees the Portuguese
// advice (database errors by their Firebird code, other errors by their message) and the
// form stays usable. A silent abort (zalp::EAbort) shows nothing.

#include <QApplication>
#include <exception>

namespace zalp::core {

class TfrmAppException {
public:
    // Shows the advice for an exception that nobody caught.
    static void AppException(const std::exception& e);
    static void AppExceptionDesconhecida();
};

// The same advice for the guarded handlers of the interface layer (RunGuarded, OnClick).
void InstalaTratamentoExcecoes();

class TAplicacao : public QApplication {
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zalp::core
