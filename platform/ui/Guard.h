#pragma once
// Event handlers run guarded, as the program's event loop runs them: a silent abort
// (zalp::EAbort) ends the handler quietly, any other exception is shown through the
// application's exception handler, and nothing escapes into Qt's event loop.
//
//   OnClick(BtnOk, [&] { dm.Confirmar(); });       // QAbstractButton::clicked, guarded
//   RunGuarded([&] { ... });                        // false when it ended by an exception
//   ApplicationExceptionHandler() = [](const std::exception& e) { advice(e); };
//
// The default handler shows the exception's text in an error message dialog; the
// application core replaces it with its database-error advice.

#include <QMetaObject>
#include <exception>
#include <functional>

class QAbstractButton;
class QObject;

namespace zalp {

std::function<void(const std::exception&)>& ApplicationExceptionHandler();
bool RunGuarded(const std::function<void()>& handler);
QMetaObject::Connection OnClick(QAbstractButton* button, std::function<void()> handler);

} // namespace zalp
