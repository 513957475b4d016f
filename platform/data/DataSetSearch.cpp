// Search, bookmarks, sort order, ranges and record filters.
#include "platform/data/DataSet.h"

#include "platform/data/Abort.h"
#include "platform/data/Filter.h"
#include "platform/data/RecordStore.h"
#include "platform/data/ValueCompare.h"

#include <algorithm>

namespace zalp {

using detail::Record;

namespace {
// A single key is wrapped as it is, so callers can pass a bare value; for several keys the variant
// must hold a list. Values missing from a short list are later treated as null.
QVariantList asList(const QVariant& v, int count) {
    if (count == 1)
        return {v};
    return v.toList();
}
} // namespace

// Scans the view from the top and returns the first row where each field matches, or -1. Only
// records in view_ are candidates, so those left out by a filter or range are not found. The
// cursor is not touched.
int TDataSet::findRecord(const QList<TField*>& fields, const QVariantList& values,
                         TLocateOptions options) const {
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    for (int row = 0; row < int(view_.size()); ++row) {
        const Record* r = view_[size_t(row)];
        bool match = true;
        for (int i = 0; i < fields.size() && match; ++i) {
            const TField* f = fields[i];
            const QVariant& have = f->slot() >= 0 ? r->values[size_t(f->slot())] : QVariant();
            const QVariant want = i < values.size() ? values[i] : QVariant();
            // Null matches only null; a null on one side alone is a mismatch and is never passed
            // to the comparison.
            if (want.isNull() || have.isNull()) {
                // Prefix matching applies to string fields only: "Mar" finds "Maria", while a
                // number must still be equal.
                match = want.isNull() && have.isNull();
            } else if (partial && isStringType(f->DataType())) {
                match = have.toString().startsWith(want.toString(),
                                                   ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            } else {
                // The wanted value takes the field's type first, so the text "12" finds the
                // integer 12. A value that cannot be converted makes coerce() throw out of the
                // search.
                match = detail::compareValues(have, f->coerce(want), ci) == 0;
            }
        }
        if (match)
            return row;
    }
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    const auto fields = fieldsOf(keyFields);
    const int row = findRecord(fields, asList(keyValues, int(fields.size())), options);
    // A failed search leaves the cursor where it was and raises no scroll events.
    if (row < 0)
        return false;
    // The handler runs before cur_ changes, so it still sees the record being left.
    if (BeforeScroll)
        BeforeScroll(*this);
    cur_ = row;
    eof_ = bof_ = false;
    notifyScroll();
    return true;
}

// Reads from another row without moving the cursor or raising scroll events, which lets lookup
// fields call it on each read. The match is exact and case-sensitive. One result field gives its
// bare value, several give a list, and no match gives a null variant.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues,
                          const QString& resultFields) {
    if (!Active())
        return QVariant();
    const auto fields = fieldsOf(keyFields);
    const int row = findRecord(fields, asList(keyValues, int(fields.size())), 0);
    if (row < 0)
        return QVariant();
    const auto results = fieldsOf(resultFields);
    if (results.size() == 1)
        return valueAt(row, *results[0]);
    QVariantList out;
    for (TField* f : results)
        out << valueAt(row, *f);
    return out;
}

// Pairs the key values with the sort fields in order, then searches for equality. With the order
// "A;B" and one value, only A is compared.
bool TDataSet::FindKey(const QVariantList& keyValues) {
    CheckBrowseMode();
    QList<TField*> fields;
    for (int i = 0; i < int(sortSpec_.size()) && i < keyValues.size(); ++i)
        for (TField* f : fieldList_)
            if (f->slot() == sortSpec_[size_t(i)].first)
                fields << f;
    if (fields.isEmpty())
        throw DbError(QStringLiteral("Não há índice ativo para a busca."));
    const int row = findRecord(fields, keyValues, 0);
    if (row < 0)
        return false;
    cur_ = row;
    eof_ = bof_ = false;
    notifyScroll();
    return true;
}

// Goes to the first row at or after the key in the current order, or to the last row when all come
// before it. In 10, 20, 30 the key 25 lands on 30, and so does 99.
void TDataSet::FindNearest(const QVariantList& keyValues) {
    CheckBrowseMode();
    if (view_.empty())
        return;
    int best = int(view_.size()) - 1;
    for (int row = 0; row < int(view_.size()); ++row) {
        int c = 0;
        for (int i = 0; i < int(sortSpec_.size()) && i < keyValues.size() && c == 0; ++i) {
            const auto [slot, desc] = sortSpec_[size_t(i)];
            c = detail::compareValues(view_[size_t(row)]->values[size_t(slot)], keyValues[i]);
            // Flipping the sign makes "after" follow the sort direction: in 30, 20, 10 descending,
            // the key 25 passes 30 and stops at 20.
            if (desc)
                c = -c;
        }
        if (c >= 0) {
            best = row;
            break;
        }
    }
    cur_ = best;
    eof_ = bof_ = false;
    notifyScroll();
}

// A bookmark is the record's id, not its row, so it still finds the record after a new sort. Zero
// means no current record.
TDataSet::TBookmark TDataSet::GetBookmark() const {
    if (cur_ < 0 || cur_ >= int(view_.size()))
        return 0;
    return view_[size_t(cur_)]->id;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    if (bookmark == 0)
        return false;
    return std::any_of(view_.begin(), view_.end(),
                       [&](const Record* r) { return r->id == bookmark; });
}

// Throws when the record is not in the view, for instance when a filter now hides it;
// BookmarkValid() tests this beforehand.
void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckBrowseMode();
    for (int row = 0; row < int(view_.size()); ++row)
        if (view_[size_t(row)]->id == bookmark) {
            if (BeforeScroll)
                BeforeScroll(*this);
            cur_ = row;
            eof_ = bof_ = false;
            notifyScroll();
            return;
        }
    throw DbError(QStringLiteral("Registro não encontrado."));
}

void TDataSet::setIndexFieldNames(const QString& names) {
    indexFieldNames_ = names;
    if (Active()) {
        applyIndex();
        rebuildView(true);
        notifyScroll();
    }
}

// Turns a text such as "NOME:D;ID" into pairs of value slot and descending flag, in order of
// priority. Ascending is the default, ":A" merely states it, and empty parts are skipped.
void TDataSet::applyIndex() {
    sortSpec_.clear();
    for (QString part : indexFieldNames_.split(';', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        if (part.endsWith(QLatin1String(":D"), Qt::CaseInsensitive)) {
            desc = true;
            part.chop(2);
        } else if (part.endsWith(QLatin1String(":A"), Qt::CaseInsensitive)) {
            part.chop(2);
        }
        TField& f = FieldByName(part);
        // The sort key is read from the record's stored values by slot, as FindNearest() does
        // without a check, so a field without a slot must not get into the list.
        if (f.slot() < 0)
            throw DbError(QStringLiteral("O campo '%1' não pode ordenar.").arg(part));
        sortSpec_.emplace_back(f.slot(), desc);
    }
}

void TDataSet::setFilter(const QString& text) {
    std::shared_ptr<detail::FilterExpr> expr;
    // Parsing comes before any member changes, so a text that throws here leaves the present
    // filter in force. Blank text means no expression.
    if (!text.trimmed().isEmpty())
        expr = std::make_shared<detail::FilterExpr>(detail::FilterExpr::parse(text));
    const QString oldText = filterText_;
    auto oldExpr = filterExpr_;
    filterText_ = text;
    filterExpr_ = expr;
    if (Active() && filtered_) {
        try {
            rebuildView(true);
        } catch (...) {
            // An expression can parse and still fail on a record. The old filter is put back and
            // the view rebuilt from it before the error goes on, so text, expression and rows
            // agree again.
            filterText_ = oldText;
            filterExpr_ = oldExpr;
            rebuildView(true);
            throw;
        }
        notifyScroll();
    }
}

void TDataSet::setFiltered(bool on) {
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (Active()) {
        try {
            rebuildView(true);
        } catch (...) {
            // The switch is undone and the view rebuilt, so a failing filter does not leave a
            // half-built view behind.
            filtered_ = !on;
            rebuildView(true);
            throw;
        }
        notifyScroll();
    }
}

// Pairs fields and values by position, each tested for equality. The range works whether or not
// filtering is on, and empty lists remove it.
void TDataSet::setRange(const QStringList& fields, const QVariantList& values) {
    rangeFields_ = fields;
    rangeValues_ = values;
    if (Active()) {
        rebuildView(false);
        notifyScroll();
    }
}

void TDataSet::cancelRange() {
    setRange({}, {});
}

// Decides whether a record belongs in the view: range first, then, only if filtering is on, the
// expression, then the event. The event is asked only about records that passed so far and starts
// with accept set to true.
bool TDataSet::acceptRecord(const Record* rec) {
    for (int i = 0; i < rangeFields_.size(); ++i) {
        const TField* f = FindField(rangeFields_[i]);
        // A range field that is unknown or has no stored value puts no limit on the record.
        if (!f || f->slot() < 0)
            continue;
        const QVariant& have = rec->values[size_t(f->slot())];
        // Unlike in findRecord(), null never matches here, even against a null range value.
        if (have.isNull() || rangeValues_.value(i).isNull() ||
            detail::compareValues(have, rangeValues_.value(i)) != 0)
            return false;
    }
    if (!filtered_)
        return true;
    if (!filterExpr_ && !OnFilterRecord)
        return true;
    // The state and target are saved because the test borrows the data set itself: the expression
    // and the event read fields through it, and they must see this record rather than the current
    // one.
    const TDataSetState saved = state_;
    std::vector<QVariant>* savedTarget = calcTarget_;
    calcTarget_ = const_cast<std::vector<QVariant>*>(&rec->values);
    state_ = dsFilter;
    bool accept = true;
    try {
        if (filterExpr_)
            accept = filterExpr_->matches(*this);
        if (accept && OnFilterRecord)
            OnFilterRecord(*this, accept);
    } catch (...) {
        // Without this restore, an error in the filter would leave the data set in dsFilter and
        // pointing at the tested record's values.
        state_ = saved;
        calcTarget_ = savedTarget;
        throw;
    }
    state_ = saved;
    calcTarget_ = savedTarget;
    return accept;
}

} // namespace zalp
