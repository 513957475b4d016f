#pragma once
// Menu machinery of the main window: the link between an action of the action list and the
// controls that show it (menu items, tool buttons), the outline numbering of the menu
// captions, and the menu-group pass that hides top-level entries and submenus without a
// visible command.
//
// Link rule: a linked control takes the action's caption (unless it keeps its own) and
// follows a change of the action's visibility only while its own visibility equals the
// action's previous value; so a control that start-up hid directly stays hidden whatever
// the permissions say.

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace zalp::shell {

class TActionLink : public QObject {
    Q_OBJECT
public:
    // A menu item (an item QAction of a menu) linked to `acao`.
    TActionLink(QAction* acao, QAction* item, bool legendaPropria = false);
    // A tool button or any widget linked to `acao`.
    TActionLink(QAction* acao, QWidget* controle, bool legendaPropria = false);

    QAction* Acao() const { return acao_; }

private:
    void segue();
    bool controleVisivel() const;
    void mostraControle(bool v);

    QPointer<QAction> acao_;
    QPointer<QAction> item_;
    QPointer<QWidget> controle_;
    bool ultimoVisivel_;
};

// The link of a control (nullptr when it has none).
TActionLink* LinkDe(QObject* controle);

// A menu item caption as the numbering sees it ("-" for a separator).
QString Legenda(const QAction* item);

// Prefixes every caption of the menu bar with its outline number ("02.01.01.01 - Poder ou
// Orgão"); hidden items are numbered like visible ones.
void Numera_menu(QMenuBar* menu);

// Hides every top-level entry and shows again each one (and each submenu up to depth 3) that
// holds a visible command without sub-items whose caption is not "-".
void AjustaGruposMenu(QMenuBar* menu);

} // namespace zalp::shell
