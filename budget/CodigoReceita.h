#pragma once
// Revenue codes: the level groups of a code in the 2018 and the earlier classification, the
// level of a code, its ancestor at each level and the code composed from its level boxes.

#include <QString>
#include <QStringList>
#include <optional>

namespace zalp::budget {

// Digits per level N1..N11 of the layout.
const int* DigitosPorNivel(bool classificacao2018);

// The digits of the code cut into the eleven groups (missing groups empty).
QStringList GruposCodigoReceita(const QString& codigo, bool classificacao2018);

// Level of the code by its deepest group that is not zero; nothing when every group is zero
// (the caller keeps its level then). Levels 8 to 11 are looked at only with 8 or more levels.
std::optional<int> NivelReceita(const QStringList& grupos, bool classificacao2018, int niveis);

// The ancestor of the code at level k (1..niveis), written in the 2018 form.
QString AncestralReceita(const QString& codigo, int k, int niveis);

// N1..N11 of a code under the 2018 classification; the columns beyond the state's levels
// are empty.
QStringList ColunasNivelReceita(const QString& codigo, int niveis);

// The code composed from the level boxes: N1..N4 together, then "." and each group up to the
// entity's number of levels (7 or less: up to N7). Nothing for a level count above 11.
std::optional<QString> ComporCodigoReceita(const QStringList& caixas, int nivelReceita);

} // namespace zalp::budget
