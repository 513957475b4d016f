/*
 * Ties menu items and widgets to shared actions, numbers the menu captions and hides empty menu
 * groups. A TActionLink copies the action's state once when built, then segue repeats the copy on
 * each change of the action, except for the caption, so a number added by Numera_menu stays. The
 * link is a child of its control, dies with it, and is found again by LinkDe through a property.
 * AjustaGruposMenu reads the visibility of the commands at the moment of the call, so it has to
 * run after they are set and again when they change.
 */
#include "shell/Menus.h"

#include <QMenu>
#include <QToolButton>

namespace zalp::shell {
namespace {

const char* kLink = "zalpActionLink";

QString numero(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void numeraFilhos(QMenu* menu, const QString& prefixo, int nivel) {
    if (!menu)
        return;
    int contador = 0;
    for (QAction* a : menu->actions()) {
        const QString l = Legenda(a);
        // From level 4 down only an exact "-" counts as a separator, so a caption such as " - " is
        // numbered there but skipped higher up.
        const bool semNumero =
            nivel >= 4 ? l == QLatin1String("-") : l.trimmed() == QLatin1String("-");
        if (semNumero)
            continue;
        // Skipped entries use up no number: with prefix "02", the first numbered item becomes
        // "02.01". The prefix is added to the current text, so a second run would number the
        // captions twice.
        const QString p = prefixo + QLatin1Char('.') + numero(++contador);
        a->setText(p + QStringLiteral(" - ") + a->text());
        numeraFilhos(a->menu(), p, nivel + 1);
    }
}

// Evaluates a submenu at `nivel` (1 = top-level entry); true when it ends up shown.
bool ajusta(QAction* entrada, int nivel) {
    entrada->setVisible(false);
    bool mostra = false;
    for (QAction* a : entrada->menu()->actions()) {
        if (a->menu() && !a->menu()->actions().isEmpty()) {
            if (nivel < 3) {
                // The loop does not stop at the first hit, because the call also sets the
                // visibility of the submenu and each one needs its turn.
                if (ajusta(a, nivel + 1))
                    mostra = true;
            } else if (a->isVisible()) {
                mostra = true;
            }
        } else if (Legenda(a) != QLatin1String("-") && a->isVisible()) {
            mostra = true;
        }
    }
    if (mostra)
        entrada->setVisible(true);
    return mostra;
}

} // namespace

TActionLink::TActionLink(QAction* acao, QAction* item, bool legendaPropria)
    : QObject(item), acao_(acao), item_(item), ultimoVisivel_(acao->isVisible()) {
    if (!legendaPropria)
        item->setText(acao->text());
    item->setVisible(acao->isVisible() && item->isVisible());
    item->setEnabled(acao->isEnabled());
    item->setToolTip(acao->toolTip());
    item->setProperty(kLink, QVariant::fromValue<QObject*>(this));
    connect(item, &QAction::triggered, acao, [a = acao_] {
        if (a && a->isEnabled())
            a->trigger();
    });
    connect(acao, &QAction::changed, this, &TActionLink::segue);
}

TActionLink::TActionLink(QAction* acao, QWidget* controle, bool legendaPropria)
    : QObject(controle), acao_(acao), controle_(controle), ultimoVisivel_(acao->isVisible()) {
    if (auto* b = qobject_cast<QToolButton*>(controle)) {
        if (!legendaPropria)
            b->setText(acao->text());
        connect(b, &QToolButton::clicked, acao, [a = acao_] {
            if (a && a->isEnabled())
                a->trigger();
        });
    }
    controle->setVisible(acao->isVisible() && !controle->isHidden());
    controle->setEnabled(acao->isEnabled());
    controle->setToolTip(acao->toolTip());
    controle->setProperty(kLink, QVariant::fromValue<QObject*>(this));
    connect(acao, &QAction::changed, this, &TActionLink::segue);
}

bool TActionLink::controleVisivel() const {
    if (item_)
        return item_->isVisible();
    // isHidden tells whether the widget itself was hidden; isVisible would also be false while its
    // window is not yet shown.
    return controle_ && !controle_->isHidden();
}

void TActionLink::mostraControle(bool v) {
    if (item_)
        item_->setVisible(v);
    else if (controle_)
        controle_->setVisible(v);
}

void TActionLink::segue() {
    if (!acao_)
        return;
    const bool v = acao_->isVisible();
    // QAction::changed also fires for text or enabled changes, so the stored value is what reveals
    // a real change of visibility. It is updated even when the control is left alone.
    if (v != ultimoVisivel_) {
        if (controleVisivel() == ultimoVisivel_)
            mostraControle(v);
        ultimoVisivel_ = v;
    }
    if (item_) {
        item_->setEnabled(acao_->isEnabled());
        item_->setToolTip(acao_->toolTip());
    } else if (controle_) {
        controle_->setEnabled(acao_->isEnabled());
        controle_->setToolTip(acao_->toolTip());
    }
}

TActionLink* LinkDe(QObject* controle) {
    return controle ? qobject_cast<TActionLink*>(controle->property(kLink).value<QObject*>())
                    : nullptr;
}

QString Legenda(const QAction* item) {
    return item->isSeparator() ? QStringLiteral("-") : item->text();
}

void Numera_menu(QMenuBar* menu) {
    int contador = 0;
    QString ultimo = numero(0);
    for (QAction* a : menu->actions()) {
        const QString l = Legenda(a).trimmed();
        // These entries keep their caption, and their items continue under the last number given:
        // after entry "05" they become "05.01" onwards, or "00.01" if nothing was numbered before.
        if (l == QLatin1String("-") || l == QLatin1String("?")) {
            numeraFilhos(a->menu(), ultimo, 2);
            continue;
        }
        ultimo = numero(++contador);
        a->setText(ultimo + QStringLiteral(" - ") + a->text());
        numeraFilhos(a->menu(), ultimo, 2);
    }
}

void AjustaGruposMenu(QMenuBar* menu) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            ajusta(a, 1);
        else
            a->setVisible(false);
    }
}

} // namespace zalp::shell
