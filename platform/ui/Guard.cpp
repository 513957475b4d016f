/*
 * Runs event handlers so that standard exceptions end in a replaceable error handler, by default a
 * message box, and a boolean result.
 */
#include "platform/ui/Guard.h"
#include "platform/data/Abort.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>

namespace zalp {

// Returned by reference so that callers can install another handler; with an empty one, RunGuarded
// drops the error silently.
std::function<void(const std::exception&)>& ApplicationExceptionHandler() {
    static std::function<void(const std::exception&)> h = [](const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    };
    return h;
}

bool RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
        // EAbort cancels without a message.
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        if (auto& h = ApplicationExceptionHandler())
            h(e);
        return false;
    }
}

QMetaObject::Connection OnClick(QAbstractButton* button, std::function<void()> handler) {
    return QObject::connect(button, &QAbstractButton::clicked, button,
                            [handler = std::move(handler)] { RunGuarded(handler); });
}

} // namespace zalp
