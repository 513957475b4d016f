#pragma once
// What the user does on a budget form, for the form tests: typing into edits and picking
// combo items, each control found by its component name.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <utility>

namespace zalp::test {

using Digitos = std::initializer_list<std::pair<const char*, const char*>>;
using Escolhas = std::initializer_list<std::pair<const char*, int>>;

// Types each text into its edit, focusing it first (which leaves the one before).
inline void digita(TForm& form, Digitos digitos) {
    for (const auto& [nome, texto] : digitos) {
        auto* e = form.Component<QLineEdit>(QString::fromLatin1(nome));
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(texto));
    }
}

// Picks an item of each combo as the user does (the combo writes its field at once);
// `depois` runs after each pick.
inline void escolhe(TForm& form, Escolhas escolhas,
                    const std::function<void(const char*)>& depois = {}) {
    for (const auto& [nome, indice] : escolhas) {
        auto* c = form.Component<TComboBox>(QString::fromLatin1(nome));
        c->setCurrentIndex(indice);
        emit c->activated(indice);
        if (depois)
            depois(nome);
    }
}

} // namespace zalp::test
