/*
 * Starts a transaction or joins an open one; only the object that started it ends it, and only
 * once.
 */
#include "platform/data/Transaction.h"

#include "platform/data/Connection.h"

namespace zalp {

ScopedTransaction::ScopedTransaction(TFDConnection& conn) : conn_(conn) {
    if (!conn_.Connected())
        conn_.Open();
    if (!conn_.InTransaction()) {
        conn_.StartTransaction();
        owns_ = true;
    }
}

ScopedTransaction::~ScopedTransaction() {
    if (owns_ && !done_) {
        // An exception leaving a destructor would end the program.
        try {
            conn_.Rollback();
        } catch (...) {
        }
    }
}

void ScopedTransaction::Commit() {
    if (owns_ && !done_)
        conn_.Commit();
    // Not reached if the connection's Commit() throws, so the destructor still rolls back.
    done_ = true;
}

void ScopedTransaction::Rollback() {
    if (owns_ && !done_)
        conn_.Rollback();
    done_ = true;
}

} // namespace zalp
