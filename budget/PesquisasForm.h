#pragma once
// Ties a budget form's search buttons to their searches. A tool button with no search of its
// own (the classification pickers belong to the registers, not part of the program yet) is
// disabled and says so in its tooltip.

#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QSet>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <utility>

namespace zalp::budget {

// `pesquisas` holds pairs of button name and search.
template <class Pesquisas> void ligaPesquisas(QWidget* form, const Pesquisas& pesquisas) {
    QSet<QAbstractButton*> ligados;
    for (const auto& [nome, acao] : pesquisas)
        if (auto* b = form->findChild<QAbstractButton*>(QString::fromLatin1(nome))) {
            QObject::connect(b, &QAbstractButton::clicked, form, acao);
            ligados.insert(b);
        }
    for (QToolButton* b : form->findChildren<QToolButton*>()) {
        if (ligados.contains(b))
            continue;
        b->setEnabled(false);
        b->setToolTip(b->toolTip() + QStringLiteral(" (pesquisa indisponível nesta versão)"));
        zalp::setTag(b, 2);
    }
}

} // namespace zalp::budget
