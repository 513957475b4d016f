#pragma once
// Small field helpers the budget data modules share: reading and writing a record's field as
// text, and the database refusals that mean another station took the same record number.

#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"

#include <QString>

namespace zalp::budget::campos {

// The field's text, or "" when the field is missing or Null.
inline QString texto(const TDataSet& ds, const QString& nome) {
    TField* f = ds.FindField(nome);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Writes the text into the field; an empty text clears it. A missing field is left alone.
inline void define(TDataSet& ds, const QString& nome, const QString& valor) {
    TField* f = ds.FindField(nome);
    if (!f)
        return;
    if (valor.isEmpty())
        f->Clear();
    else
        f->setAsString(valor);
}

// A save refused because the number it took went to another station meanwhile: the save
// tries again with the next free number.
inline bool conflitoDeNumero(const DbError& e) {
    return e.hasGdsCode(DbError::UniqueKeyViolation) || e.hasGdsCode(DbError::NoDuplicates) ||
           e.hasGdsCode(DbError::LockConflict) || e.hasGdsCode(DbError::Deadlock) ||
           e.hasGdsCode(DbError::UpdateConflict);
}

} // namespace zalp::budget::campos
