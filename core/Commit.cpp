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
    // Inside a caller's transaction the save is undone to a savepoint of its own, so a
    // failure leaves none of its rows behind there either.
    const QString marco = QStringLiteral("ZALP_SALVARQUERY");
    bool marcado = false;
    try {
        if (propria) {
            conexao.StartTransaction();
        } else {
            conexao.ExecSQL(QStringLiteral("SAVEPOINT ") + marco);
            marcado = true;
        }
        for (size_t i = 0; i < queries.size(); ++i) {
            TFDQuery* q = queries[i];
            if (!q || !q->Active() || !q->UpdatesPending())
                continue;
            // Every row is tried (no error limit); the first failed row's message is told.
            if (q->ApplyUpdates(-1) > 0)
                throw DbError(QStringLiteral("%1(%2) - ApplyUpdates: Erro: %3")
                                  .arg(q->objectName())
                                  .arg(i)
                                  .arg(q->FirstUpdateError()));
        }
        if (propria)
            conexao.Commit();
        else
            conexao.ExecSQL(conexao.isFirebird()
                                ? QStringLiteral("RELEASE SAVEPOINT %1 ONLY").arg(marco)
                                : QStringLiteral("RELEASE SAVEPOINT %1").arg(marco));
        for (TFDQuery* q : queries)
            if (q && q->Active())
                q->CommitUpdates();
        return true;
    } catch (...) {
        if (propria && conexao.InTransaction()) {
            conexao.Rollback();
        } else if (marcado && conexao.InTransaction()) {
            try {
                conexao.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + marco);
            } catch (const std::exception&) {
                // The caller's transaction is gone or unusable: its own rollback decides.
            }
        }
        for (TFDQuery* q : queries)
            if (q && q->Active())
                q->CancelUpdates();
        if (silencioso)
            return false;
        throw;
    }
}

} // namespace zalp::core
