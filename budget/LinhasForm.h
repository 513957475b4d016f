#pragma once
// Builds a budget form's boxes line by line in a grid: captions, search buttons and combos
// bound to the record's data source. Each form adds its own edit lines on top.

#include "platform/ui/DataSource.h"
#include "platform/ui/DbControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

namespace zalp::budget {

struct LinhasForm {
    LinhasForm(QWidget* pai_, TDataSource* ds_, QGridLayout* grid_)
        : pai(pai_), ds(ds_), grid(grid_) {}

    QWidget* pai;
    TDataSource* ds;
    QGridLayout* grid;
    int linha = 0;

    QLabel* rotulo(const QString& texto, const QString& nome = {}) {
        auto* l = new QLabel(texto, pai);
        if (!nome.isEmpty())
            l->setObjectName(nome);
        return l;
    }
    QToolButton* botao(const QString& nome, const QString& dica) {
        auto* b = new QToolButton(pai);
        b->setObjectName(nome);
        b->setText(QStringLiteral("..."));
        b->setToolTip(dica);
        return b;
    }
    // One line: caption and a combo over the whole width.
    TDBComboBox* combo(const QString& legenda, const QString& nome, const QString& campo,
                       const QStringList& itens, const QStringList& valores,
                       const QString& rotuloNome = {}) {
        auto* c = new TDBComboBox(pai, nome);
        c->setItems(itens, valores);
        ds->Bind(*c, campo);
        grid->addWidget(rotulo(legenda, rotuloNome), linha, 0);
        grid->addWidget(c, linha, 1, 1, 3);
        ++linha;
        return c;
    }
    // The parliamentary amendment complement (COMP_EP): a line kept hidden, caption and all,
    // until the rules that show it apply.
    TDBComboBox* complementoEmenda() {
        auto* c = combo(QStringLiteral("Complemento - Emenda Parlamentar"),
                        QStringLiteral("cbCompEP"), QStringLiteral("COMP_EP"),
                        {QStringLiteral("0000 – Não se Aplica"),
                         QStringLiteral("1110 – Identificação das Emendas Individuais"),
                         QStringLiteral("1120 – Identificação das Emendas de Bancada"),
                         QStringLiteral("1130 – Identificação das Emendas de Comissão"),
                         QStringLiteral("1140 – Identificação das Emendas de Relator"),
                         QStringLiteral("1190 – Identificação de Outras Emenda")},
                        {"0", "1110", "1120", "1130", "1140", "1190"}, QStringLiteral("lblCompEP"));
        c->hide();
        grid->itemAtPosition(linha - 1, 0)->widget()->hide();
        return c;
    }
};

} // namespace zalp::budget
