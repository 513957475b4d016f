#pragma once
// A transaction held by scope: rolls back in the destructor unless Commit() was called.
//
//   ScopedTransaction tx(conn);
//   ... statements ...
//   tx.Commit();
//
// When the connection already has a transaction open, the object joins it: Commit() and
// the destructor leave it to its owner (the outer scope decides).

namespace zalp {

class TFDConnection;

class ScopedTransaction {
public:
    explicit ScopedTransaction(TFDConnection& conn);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    void Commit();
    void Rollback();
    // True when this object started the transaction (false when it joined an outer one).
    bool owns() const { return owns_; }

private:
    TFDConnection& conn_;
    bool owns_ = false;
    bool done_ = false;
};

} // namespace zalp
