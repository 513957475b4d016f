#pragma once
// The catalogue of the main window's actions: component name (the permission option),
// caption and category ("RELATORIOS" for reports), in action-list order.

#include <QString>
#include <vector>

namespace zalp::shell {

struct DefinicaoAcao {
    QString nome;
    QString legenda;
    QString categoria;
};

const std::vector<DefinicaoAcao>& DefinicoesAcoes();

} // namespace zalp::shell
