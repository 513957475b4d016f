/*
 * Carries the security layer's statements to the data connection, copying a SELECT's rows into
 * maps so that the query can be closed before the caller reads them.
 */
#include "security/BancoConexao.h"

#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace zalp::security {

QList<Linha> BancoConexao::Abre(const QString& sql, const QVariantMap& parametros) {
    TFDQuery q;
    q.setConnection(conexao_);
    q.setSQL(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.ParamByName(it.key()).setValue(it.value());
    q.Open();
    QList<Linha> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        Linha l;
        // Callers look columns up in upper case, such as "TOT_PER", and rely on isNull() being
        // true for a database null.
        for (TField* f : q.Fields())
            l.insert(f->FieldName().toUpper(), f->IsNull() ? QVariant() : f->Value());
        linhas.append(l);
    }
    q.Close();
    return linhas;
}

int BancoConexao::Executa(const QString& sql, const QVariantMap& parametros) {
    return int(conexao_->ExecSQL(sql, parametros));
}

} // namespace zalp::security
