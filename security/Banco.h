#pragma once
// The small read interface through which the permission checks, the main window's start-up
// and the pickers reach the year's database. The program's implementation runs each statement
// on a query of the main connection (security/BancoConexao.h); tests give a table double.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zalp::security {

// One row: column name (upper case) -> value.
using Linha = QVariantMap;

class IBanco {
public:
    virtual ~IBanco() = default;
    // Runs a SELECT with its :NAME parameters and returns every row.
    virtual QList<Linha> Abre(const QString& sql, const QVariantMap& parametros = {}) = 0;
    // Runs any other statement; returns the rows affected.
    virtual int Executa(const QString& sql, const QVariantMap& parametros = {}) = 0;

    // The value of a one-column statement's first row (a null QVariant when no row).
    QVariant Valor(const QString& sql, const QVariantMap& parametros = {}) {
        const QList<Linha> l = Abre(sql, parametros);
        if (l.isEmpty() || l.first().isEmpty())
            return {};
        return l.first().first();
    }
};

} // namespace zalp::security
