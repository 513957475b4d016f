#pragma once
// How the expense and revenue records reach their tables: the record query set up for cached
// updates, and the statements the saves send: the record's columns read from
// its data set, inserted under a new key (the table's trigger gives it) or updated in place.

#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zalp::budget::gravacao {

// Sets up a record's query: named `nome` (the form's controls find it by that name), on the
// connection, its edits kept as cached updates of `tabela` keyed by `chave`.
inline void preparaTabela(TFDQuery& q, const QString& nome, TFDConnection& conexao,
                          const QString& tabela, const QString& chave) {
    q.setObjectName(nome);
    q.setConnection(&conexao);
    q.setCachedUpdates(true);
    q.UpdateTableName = tabela;
    q.KeyFields = chave;
}

// The columns' values in the current record (a column the data set lacks is left out), with
// the entity `db` in DB.
inline QVariantMap valores(const TDataSet& ds, const QStringList& colunas, const QVariant& db) {
    QVariantMap p;
    for (const QString& c : colunas)
        if (TField* f = ds.FindField(c))
            p.insert(c, f->Value());
    p.insert(QStringLiteral("DB"), db);
    return p;
}

// Inserts the columns into `tabela`; the key `chave` goes as -1 for the trigger to fill.
inline void insere(TFDConnection& conexao, const QString& tabela, const QString& chave,
                   const QStringList& colunas, const QVariantMap& p) {
    QStringList marcadores;
    for (const QString& c : colunas)
        marcadores << u':' + c;
    conexao.ExecSQL(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (-1, %4)")
                        .arg(tabela, chave, colunas.join(QStringLiteral(", ")),
                             marcadores.join(QStringLiteral(", "))),
                    p);
}

// Updates the entity's row with key `valorChave`; a row gone meanwhile refuses the save.
inline void altera(TFDConnection& conexao, const QString& tabela, const QString& chave,
                   const QStringList& colunas, QVariantMap& p, const QVariant& valorChave) {
    QStringList sets;
    for (const QString& c : colunas)
        if (c != QLatin1String("DB"))
            sets << c + QStringLiteral(" = :") + c;
    p.insert(chave, valorChave);
    if (conexao.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3 AND DB = :DB")
                            .arg(tabela, sets.join(QStringLiteral(", ")), chave),
                        p) != 1)
        throw DbError(QStringLiteral("A ficha foi excluída por outro usuário."));
}

} // namespace zalp::budget::gravacao
