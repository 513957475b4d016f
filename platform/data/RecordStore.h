#pragma once
// Inside the data layer: the rows of an in-memory data set and their change log. Cloned
// cursors share one store.

#include "platform/data/Types.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace zalp::detail {

struct Record {
    std::vector<QVariant> values; // data fields, then calculated fields
    // Values as they were before the first unapplied change (modified and deleted rows).
    std::unique_ptr<std::vector<QVariant>> original;
    TUpdateStatus status = usUnmodified;
    qint64 id = 0;        // bookmark
    qint64 changeSeq = 0; // order of the first unapplied change
    bool applied = false; // applied by ApplyUpdates, not yet committed to the log
};

struct RecordStore {
    std::vector<std::unique_ptr<Record>> records; // every row, deleted ones included
    qint64 nextId = 1;
    qint64 nextSeq = 1;
    int version = 0; // bumped on every change, so clones know to refresh

    Record* add(std::vector<QVariant> values) {
        auto r = std::make_unique<Record>();
        r->values = std::move(values);
        r->id = nextId++;
        records.push_back(std::move(r));
        return records.back().get();
    }
    void remove(Record* rec) {
        for (auto it = records.begin(); it != records.end(); ++it)
            if (it->get() == rec) {
                records.erase(it);
                return;
            }
    }
    void clear() {
        records.clear();
        ++version;
    }
};

} // namespace zalp::detail
