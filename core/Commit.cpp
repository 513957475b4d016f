#include "core/Commit.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <stdexcept>

namespace zalp::core {

std::shared_ptr<IZALPCommit> TZALPCommit::New() {
    static std::shared_ptr<IZALPCommit> unico = std::make_shared<TZALPCommit>();
    return unico;
}

bool TZALPCommit::SalvarQuery(const std::vector<TFDQuery*>& queries, bool silencioso) {
    if (queries.empty() || !queries.front() || !queries.front()->Connection())
        return true;
    TFDConnection& conexao = *queries.front()->Connection();
    const bool propria = !conexao.InTransaction();
    try {
        if (propria)
            conexao.StartTransaction();
        for (size_t i = 0; i < queries.size(); ++i) {
            TFDQuery* q = queries[i];
            if (!q || !q->Active() || !q->UpdatesPending())
                continue;
            if (q->ApplyUpdates(0) > 0)
                throw DbError(QStringLiteral("%1(%2) - ApplyUpdates: Erro: %3")
                                  .arg(q->objectName())
                                  .arg(i)
                                  .arg(q->FirstUpdateError()));
        }
        if (propria)
            conexao.Commit();
        for (TFDQuery* q : queries)
            if (q && q->Active())
                q->CommitUpdates();
        return true;
    } catch (...) {
        if (propria && conexao.InTransaction())
            conexao.Rollback();
        for (TFDQuery* q : queries)
            if (q && q->Active())
                q->CancelUpdates();
        if (silencioso)
            return false;
        throw;
    }
}

} // namespace zalp::core
