#pragma once
// The shared commit service for queries with cached updates.
//
//   if (!TZALPCommit::New()->SalvarQuery({&qrA, &qrB}, true)) ... // silent: false on error
//
// One transaction of its own on the first query's connection (inside a transaction the
// caller holds, a savepoint of its own); every open query of the list with pending changes is
// applied in it, every row tried; a query with failed rows raises "name(position) -
// ApplyUpdates: Erro: " + the first failed row's message. On success it commits and merges
// the change logs; on any failure it rolls the whole save back, cancels the cached changes of
// every open query of the list and raises the error again (or answers false when silent).

#include <memory>
#include <vector>

namespace zalp {
class TFDQuery;
}

namespace zalp::core {

class IZALPCommit {
public:
    virtual ~IZALPCommit() = default;
    virtual bool SalvarQuery(const std::vector<TFDQuery*>& queries, bool silencioso = false) = 0;
};

class TZALPCommit : public IZALPCommit {
public:
    static std::shared_ptr<IZALPCommit> New();
    bool SalvarQuery(const std::vector<TFDQuery*>& queries, bool silencioso = false) override;
};

} // namespace zalp::core
