#pragma once
// The statement of the generic picker, built from the caller's pieces (program text) and the
// typed search (bound as :CODIGO / :DESCRICAO, never spliced).

#include <QString>
#include <QVariantMap>

namespace zalp {

struct PesquisaGenericaSql {
    QString _sqlCampos, _sqlTabela, _sqlInnerJoin, _sqlLeftJoin;
    QString _sqlFiltro;       // fixed condition, " WHERE ..." when used
    QString _sqlFiltroPadrao; // a second fixed condition, with or without its WHERE
    QString _FiltroCodigo, _FiltroDescricao, _sqlOrdem;
    QVariantMap _parametros; // values of the fixed conditions' :NAME parameters

    struct Comando {
        QString sql;
        QVariantMap parametros;
    };
    // The statement for a typed code (points removed, blanks match any one character, found
    // anywhere in the column) or a typed description (the column begins with it); the code
    // wins when both are given; neither gives the unfiltered list.
    Comando Monta(const QString& codigo = {}, const QString& descricao = {}) const;
};

} // namespace zalp
