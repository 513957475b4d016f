/*
 * Finds query parameters by name and rebuilds the list for a new set of names, carrying over
 * values already set.
 */
#include "platform/data/Param.h"

#include "platform/data/DbError.h"

namespace zalp {

TFDParam* TFDParams::FindParam(const QString& name) {
    for (auto& p : items_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TFDParam& TFDParams::ParamByName(const QString& name) {
    TFDParam* p = FindParam(name);
    if (!p)
        throw DbError(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
    return *p;
}

// The new list is filled aside because FindParam still searches the old one. Afterwards, pointers
// and references to the old parameters are invalid.
void TFDParams::rebuild(const QStringList& names) {
    std::vector<TFDParam> next;
    for (const QString& n : names) {
        TFDParam p(n);
        if (TFDParam* old = FindParam(n)) {
            p.setValue(old->Value());
            p.DataType = old->DataType;
        }
        next.push_back(std::move(p));
    }
    items_ = std::move(next);
}

// Compares case exactly, unlike FindParam. A null money value is returned as a null of type
// Currency, so its type is not lost.
QVariant TFDParams::valueOf(const QString& upperName) const {
    for (const auto& p : items_)
        if (p.Name() == upperName) {
            if (p.Value().isNull() && isCurrencyType(p.DataType))
                return QVariant(QMetaType::fromType<Currency>());
            return p.Value();
        }
    return QVariant();
}

} // namespace zalp
