#pragma once
// The HTML message dialog: a rich-text body with its style sheet, the platform's buttons,
// an optional acknowledgement check box (Yes and OK stay disabled until it is ticked) and
// the "Copiar mensagem" link, which puts the plain text on the clipboard.
//
// Components: txtMensagem (QTextBrowser), chkCiencia (QCheckBox, hidden without an
// acknowledgement), lnkCopiar (QLabel link), and one QPushButton per button named
// "btn" + its result number (btn1 OK, btn2 Cancel, btn6 Yes, btn7 No, ...).
// An element of class "zalp-msg__ciencia" in the body gives the check box its text and is
// taken out of the rendered body (rich text cannot hold a live check box).

#include "platform/ui/Dialogs.h"

#include <QDialog>

class QTextBrowser;
class QCheckBox;
class QLabel;
class QPushButton;

namespace zalp {

class HtmlMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit HtmlMessageDialog(const DialogRequest& request, QWidget* parent = nullptr);
    int Result() const { return result_; }
    bool Acknowledged() const;
    QPushButton* button(int modalResult) const;

private:
    void updateButtons();
    DialogRequest request_;
    int result_ = mrNone;
    QTextBrowser* body_ = nullptr;
    QCheckBox* ack_ = nullptr;
    QLabel* copy_ = nullptr;
};

} // namespace zalp
