#pragma once
// Small field helpers the budget data modules share: reading and writing a record's field as
// text, and the database refusals that mean another station took the same record number.

#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QString>

#include <functional>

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

// What every budget record's save checks before its own rules, in order: an insert or edit
// under way (`modo` "Incluindo" / "Alterando"), the user's right for it, and, for an insert,
// a budget not yet implanted. Returns the message refusing the save, or "" to go on.
// `fichas` names the records in the rights messages ("fichas de despesa").
template <class Implantado>
QString recusaDaGravacao(const QString& modo, const std::function<bool()>& podeIncluir,
                         const std::function<bool()>& podeAlterar, Implantado&& implantado,
                         const QString& fichas) {
    const bool inclusao = modo == QLatin1String("Incluindo");
    const bool alteracao = modo == QLatin1String("Alterando");
    if (!inclusao && !alteracao)
        return QStringLiteral("Nenhuma inclusão ou alteração em andamento: nada foi gravado.");
    if (inclusao && podeIncluir && !podeIncluir())
        return QStringLiteral("Usuário sem permissão para incluir %1.").arg(fichas);
    if (alteracao && podeAlterar && !podeAlterar())
        return QStringLiteral("Usuário sem permissão para alterar %1.").arg(fichas);
    if (inclusao && implantado())
        return QStringLiteral("Zideduzod já foi implantado! Operação Cancelada");
    return {};
}

// Copies the revenue sources and the destination link of the entity's first record (lowest
// FICHA) of `tabela` into the new record `d`; nothing when the entity has no record yet.
inline void copiaFontesDaPrimeiraFicha(TDataSet& d, TFDConnection& conexao, const QString& tabela,
                                       const QVariant& db) {
    TFDQuery q;
    q.setConnection(&conexao);
    q.setSQL(QStringLiteral("SELECT FIRST 1 FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, "
                            "VINCODIGO FROM %1 WHERE DB = :DB ORDER BY FICHA")
                 .arg(tabela));
    q.ParamByName(QStringLiteral("DB")).setValue(db);
    q.Open();
    if (!q.IsEmpty())
        for (const char* n :
             {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "VINGRUPO", "VINCODIGO"})
            define(d, QString::fromLatin1(n), texto(q, QString::fromLatin1(n)));
}

} // namespace zalp::budget::campos
