/*
 * Builds a modal message box from a DialogRequest and keeps the result of the button pressed. The
 * constructor does nearly all the work: it lifts the acknowledgement element out of a copy of the
 * HTML, renders what is left and then adds the requested buttons in a fixed order. Buttons are
 * found again by object name, which carries their result number, so that name ties the
 * constructor, button() and updateButtons() together.
 */
#include "platform/ui/HtmlMessageDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zalp {

namespace {

// The order of the buttons on screen, which also decides the one that stands in when the requested
// default is not offered.
const TMsgDlgBtn kOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                             mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};

// Takes the acknowledgement element out of the body; returns its text.
QString takeAcknowledgement(QString& html) {
    // The lazy group ends at the first closing label tag, and the dot also matches line breaks, so
    // an element spread over several lines is taken whole.
    static const QRegularExpression re(
        QStringLiteral("<label[^>]*class=\"[^\"]*zalp-msg__ciencia[^\"]*\"[^>]*>(.*?)</label>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(html);
    if (!m.hasMatch())
        return {};
    const QString text = HtmlToPlainText(m.captured(1)).trimmed();
    html.remove(m.capturedStart(), m.capturedLength());
    return text;
}

} // namespace

HtmlMessageDialog::HtmlMessageDialog(const DialogRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName(QStringLiteral("ZALPMsgDlgHTML"));
    setWindowTitle(request.title.isEmpty() ? MsgTypeTitle(request.type) : request.title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    resize(560, 360);

    QString html = request.html;
    const QString ackText = takeAcknowledgement(html);

    auto* layout = new QVBoxLayout(this);
    body_ = new QTextBrowser(this);
    body_->setObjectName(QStringLiteral("txtMensagem"));
    body_->setOpenExternalLinks(false);
    body_->setOpenLinks(false);
    // The style sheet has to be set before setHtml(), because the document applies it only to HTML
    // loaded afterwards.
    if (!request.css.isEmpty())
        body_->document()->setDefaultStyleSheet(request.css);
    body_->setHtml(html);
    layout->addWidget(body_, 1);

    ack_ = new QCheckBox(ackText.isEmpty() ? QStringLiteral("Estou ciente") : ackText, this);
    ack_->setObjectName(QStringLiteral("chkCiencia"));
    ack_->setVisible(request.acknowledgement);
    layout->addWidget(ack_);

    auto* row = new QHBoxLayout;
    copy_ = new QLabel(QStringLiteral("<a href=\"copiar\">Copiar mensagem</a>"), this);
    copy_->setObjectName(QStringLiteral("lnkCopiar"));
    copy_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(copy_, &QLabel::linkActivated, this, [this] {
        QGuiApplication::clipboard()->setText(
            request_.text.isEmpty() ? HtmlToPlainText(request_.html) : request_.text);
    });
    row->addWidget(copy_);
    row->addStretch(1);

    TMsgDlgBtn def = request.defaultButton;
    for (TMsgDlgBtn b : kOrder) {
        if (!(request.buttons & b))
            continue;
        // With No and Cancel offered and Yes as default, the first pass makes No the default;
        // later passes keep it, since it is among the offered buttons.
        if (def == mbNone || !(request.buttons & def))
            def = b;
        auto* pb = new QPushButton(ButtonCaption(b), this);
        const int r = ButtonResult(b);
        pb->setObjectName(QStringLiteral("btn%1").arg(r));
        // Otherwise a focused button would take Enter away from the default one.
        pb->setAutoDefault(false);
        connect(pb, &QPushButton::clicked, this, [this, r] {
            result_ = r;
            done(r);
        });
        row->addWidget(pb);
    }
    layout->addLayout(row);
    if (QPushButton* d = button(ButtonResult(def))) {
        d->setDefault(true);
        d->setFocus();
    }
    connect(ack_, &QCheckBox::toggled, this, [this] { updateButtons(); });
    // The check box emits nothing for its initial state, so the first enabling is done by hand.
    updateButtons();
}

bool HtmlMessageDialog::Acknowledged() const {
    return ack_->isChecked();
}

QPushButton* HtmlMessageDialog::button(int modalResult) const {
    return findChild<QPushButton*>(QStringLiteral("btn%1").arg(modalResult));
}

void HtmlMessageDialog::updateButtons() {
    if (!request_.acknowledgement)
        return;
    for (int r : {int(mrOk), int(mrYes)})
        if (QPushButton* b = button(r))
            b->setEnabled(ack_->isChecked());
}

} // namespace zalp
