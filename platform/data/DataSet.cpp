/*
 * Holds rows in a shared record store and moves a cursor over view_, a filtered and sorted list of
 * pointers into that store. Open lets doOpen supply definitions and rows, then bindFields gives
 * the fields their slots; calculated values, sort order and view are built on those slots, so the
 * order matters. Cursor moves first go through CheckBrowseMode, which posts a pending edit, and a
 * completed move ends in notifyScroll, which DisableControls can postpone. The store's version
 * counter tells data sets sharing one store when their view_ is out of date.
 */
#include "platform/data/DataSet.h"

#include "platform/data/Abort.h"
#include "platform/data/DataSetHooks.h"
#include "platform/data/RecordStore.h"
#include "platform/data/ValueCompare.h"

#include <algorithm>

namespace zalp {

using detail::Record;

TDataSet::TDataSet(QObject* parent)
    : QObject(parent), store_(std::make_shared<detail::RecordStore>()) {}

TDataSet::~TDataSet() = default;

// Works only while closed, because slots are handed out by bindFields at Open and a later field
// would have none. Names clash regardless of case: "Nome" is refused when "NOME" exists.
TField& TDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
    if (Active())
        throw DbError(QStringLiteral("Não é possível criar o campo '%1' com o conjunto de dados "
                                     "aberto.")
                          .arg(name));
    if (FindField(name))
        throw DbError(QStringLiteral("O campo '%1' já existe.").arg(name));
    // Growing the vector moves the unique_ptrs, not the fields, so the returned reference and the
    // raw pointers in fieldList_ stay valid.
    ownedFields_.push_back(std::make_unique<TField>(this, name, type, size, kind));
    fieldList_.push_back(ownedFields_.back().get());
    return *ownedFields_.back();
}

TField* TDataSet::FindField(const QString& name) const {
    for (TField* f : fieldList_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const {
    TField* f = FindField(name);
    if (!f)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em '%2'.")
                          .arg(name, objectName().isEmpty() ? QStringLiteral("conjunto de dados")
                                                            : objectName()));
    return *f;
}

QStringList TDataSet::FieldNames() const {
    QStringList out;
    for (TField* f : fieldList_)
        out << f->FieldName();
    return out;
}

// Empty parts are dropped and names trimmed, so "A;; B" gives A and B. An unknown name throws from
// FieldByName.
QList<TField*> TDataSet::fieldsOf(const QString& names) const {
    QList<TField*> out;
    for (const QString& n : names.split(';', Qt::SkipEmptyParts))
        out << &FieldByName(n.trimmed());
    return out;
}

QVariant TDataSet::FieldValues(const QString& names) const {
    const auto fields = fieldsOf(names);
    if (fields.size() == 1)
        return fields[0]->Value();
    QVariantList out;
    for (TField* f : fields)
        out << f->Value();
    return out;
}

// Data fields take the first slots in FieldDefs order; calculated fields follow.
void TDataSet::bindFields() {
    // Drop data fields made at a previous Open that no longer have a definition.
    std::vector<TField*> list;
    // Slots of an earlier Open are cleared first, so a data field without a definition this time
    // is still at -1 and is caught by the check below.
    for (TField* f : fieldList_)
        f->setSlot(-1);
    for (size_t i = 0; i < fieldDefs_.size(); ++i) {
        const TFieldDef& def = fieldDefs_[i];
        TField* f = FindField(def.Name);
        if (!f) {
            ownedFields_.push_back(
                std::make_unique<TField>(this, def.Name, def.DataType, def.Size, fkData));
            f = ownedFields_.back().get();
            f->Required = def.Required;
            f->Precision = def.Precision;
            f->Origin = def.Origin;
            f->ProviderFlags = def.ProviderFlags;
            fieldList_.push_back(f);
        } else if (f->FieldKind() == fkData) {
            f->setDataType(def.DataType);
            // A zero size in the definition leaves the persistent field's own size in place.
            if (def.Size)
                f->setSize(def.Size);
        }
        if (f->FieldKind() == fkData)
            f->setSlot(int(i));
    }
    // With 3 definitions and 2 calculated fields, data uses slots 0 to 2, the calculated fields
    // get 3 and 4, and slotCount_ ends at 5.
    int slot = int(fieldDefs_.size());
    for (TField* f : fieldList_) {
        if (f->FieldKind() == fkData && f->slot() < 0)
            throw DbError(
                QStringLiteral("Campo '%1' não encontrado no resultado.").arg(f->FieldName()));
        if (f->Calculated())
            f->setSlot(slot++);
    }
    slotCount_ = slot;
}

void TDataSet::Open() {
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    DataSetHooks::runBeforeOpen(*this);
    doOpen();
    bindFields();
    // Loaded rows hold data values only. They must be widened before recalcAll, since calcRecord
    // indexes the calculated slots directly.
    for (auto& r : store_->records)
        if (r->values.size() < size_t(slotCount_))
            r->values.resize(size_t(slotCount_));
    setState(dsBrowse);
    recalcAll();
    applyIndex();
    rebuildView(false);
    if (AfterOpen)
        AfterOpen(*this);
    notifyScroll();
}

void TDataSet::Close() {
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    doClose();
    // A pending edit is discarded here, not posted.
    editBuf_.clear();
    editRec_ = nullptr;
    view_.clear();
    // The rows are cleared only when no other data set holds the store; otherwise the others keep
    // them and this one just lets go.
    if (store_.use_count() == 1)
        store_->clear();
    store_ = std::make_shared<detail::RecordStore>();
    cur_ = -1;
    eof_ = bof_ = true;
    setState(dsInactive);
    emit rowsReset();
    if (AfterClose)
        AfterClose(*this);
}

// Reloads through doClose and doOpen directly, so the open and close events do not fire and the
// state does not change. The new store leaves data sets that share the old one with their old
// rows.
void TDataSet::doRefresh() {
    const bool wasOpen = Active();
    doClose();
    store_ = std::make_shared<detail::RecordStore>();
    doOpen();
    (void)wasOpen;
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    if (BeforeRefresh)
        BeforeRefresh(*this);
    const TBookmark bm = GetBookmark();
    QVariantList keyVals;
    doRefresh();
    bindFields();
    for (auto& r : store_->records)
        if (r->values.size() < size_t(slotCount_))
            r->values.resize(size_t(slotCount_));
    recalcAll();
    applyIndex();
    // Until this call view_ still points into the replaced store, so no position can be carried
    // over by pointer; the bookmark restores it afterwards.
    rebuildView(false);
    if (BookmarkValid(bm))
        GotoBookmark(bm);
    if (AfterRefresh)
        AfterRefresh(*this);
}

// Signals real changes only. calcRecord and beginApplyRow assign state_ directly, so their
// temporary states emit nothing.
void TDataSet::setState(TDataSetState s) {
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

// Appends to the rows already in the store and raises the version once for the whole batch. The
// view does not show the rows until it is rebuilt.
void TDataSet::loadRows(std::vector<std::vector<QVariant>>&& rows) {
    store_->records.reserve(store_->records.size() + rows.size());
    for (auto& row : rows)
        store_->add(std::move(row));
    ++store_->version;
}

// Only the rows become common. Cursor, view, state and edit buffer remain separate for each data
// set.
void TDataSet::shareStore(const std::shared_ptr<detail::RecordStore>& store) {
    store_ = store;
}

// Runs OnCalcFields with field reads and writes redirected to `values`, which must already have
// slotCount_ entries. State and target are saved and restored, on exceptions too, so the call
// works in the middle of an edit. An EAbort ends the calculation quietly and keeps what was
// assigned so far.
void TDataSet::calcRecord(std::vector<QVariant>& values) {
    if (!OnCalcFields || slotCount_ == int(fieldDefs_.size()))
        return;
    const TDataSetState saved = state_;
    std::vector<QVariant>* savedTarget = calcTarget_;
    calcTarget_ = &values;
    state_ = dsCalcFields;
    try {
        for (TField* f : fieldList_)
            if (f->FieldKind() == fkCalculated)
                values[size_t(f->slot())] = QVariant();
        OnCalcFields(*this);
    } catch (const EAbort&) {
    } catch (...) {
        state_ = saved;
        calcTarget_ = savedTarget;
        throw;
    }
    state_ = saved;
    calcTarget_ = savedTarget;
}

void TDataSet::recalcAll() {
    if (!OnCalcFields)
        return;
    for (auto& r : store_->records)
        calcRecord(r->values);
}

// With keepPosition the cursor follows the same record to its new index. If that record no longer
// passes the filter, the cursor falls back to the first row.
void TDataSet::rebuildView(bool keepPosition) {
    Record* current =
        (keepPosition && cur_ >= 0 && cur_ < int(view_.size())) ? view_[cur_] : nullptr;
    view_.clear();
    view_.reserve(store_->records.size());
    // Deleted records stay in the store for the change log, so they have to be skipped here.
    for (auto& r : store_->records)
        if (r->status != usDeleted && acceptRecord(r.get()))
            view_.push_back(r.get());
    // The sort is stable, so rows with equal keys keep their store order.
    if (!sortSpec_.empty())
        std::stable_sort(view_.begin(), view_.end(),
                         [this](const Record* a, const Record* b) { return compareRecords(a, b); });
    cur_ = view_.empty() ? -1 : 0;
    if (current) {
        auto it = std::find(view_.begin(), view_.end(), current);
        if (it != view_.end())
            cur_ = int(it - view_.begin());
    }
    eof_ = bof_ = view_.empty();
    if (!view_.empty() && !keepPosition)
        bof_ = true;
    viewVersion_ = store_->version;
    emit rowsReset();
}

// Acts only in dsBrowse: a rebuild during an edit could move cur_ away from the row being edited.
void TDataSet::syncWithStore() {
    if (Active() && viewVersion_ != store_->version && state_ == dsBrowse)
        rebuildView(true);
}

// Null values are skipped, so COUNT(X) can be lower than COUNT(*). Without any value, SUM gives 0
// while AVG, MIN and MAX give null. Upper-casing the expression is harmless to the field name
// because FindField ignores case.
QVariant TDataSet::aggregateValue(const QString& expression) const {
    const QString e = expression.simplified().toUpper();
    const int open = e.indexOf('('), close = e.lastIndexOf(')');
    if (open <= 0 || close < open)
        throw DbError(QStringLiteral("Expressão de agregado inválida: %1").arg(expression));
    const QString fn = e.left(open).trimmed();
    const QString arg = e.mid(open + 1, close - open - 1).trimmed();
    if (fn == QLatin1String("COUNT") && arg == QLatin1String("*"))
        return int(view_.size());
    const TField& f = FieldByName(arg);
    if (f.slot() < 0)
        return QVariant();
    const size_t slot = size_t(f.slot());
    // Currency and integer columns have their own accumulators, so their sums do not pass through
    // double.
    const bool money = isCurrencyType(f.DataType());
    QVariant best;
    Currency sum;
    double fsum = 0;
    qint64 isum = 0;
    int n = 0;
    for (int row = 0; row < int(view_.size()); ++row) {
        const QVariant v = valueAt(row, f);
        if (v.isNull())
            continue;
        ++n;
        if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX")) {
            const int c = best.isNull() ? 0 : detail::compareValues(v, best);
            if (best.isNull() || (fn == QLatin1String("MIN") ? c < 0 : c > 0))
                best = v;
        } else if (money) {
            sum += v.value<Currency>();
        } else if (isIntegerType(f.DataType())) {
            isum += v.toLongLong();
        } else {
            fsum += v.toDouble();
        }
    }
    if (fn == QLatin1String("COUNT"))
        return n;
    if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX"))
        return best;
    if (fn == QLatin1String("SUM")) {
        if (money)
            return QVariant::fromValue(sum);
        return isIntegerType(f.DataType()) ? QVariant(qlonglong(isum)) : QVariant(fsum);
    }
    if (fn == QLatin1String("AVG")) {
        if (n == 0)
            return QVariant();
        if (money)
            return QVariant::fromValue(Currency::mulDiv(sum, Currency(1), Currency(n)));
        // Integers are divided as double: values 3 and 4 average 3.5, not 3.
        return isIntegerType(f.DataType()) ? double(isum) / n : fsum / n;
    }
    throw DbError(QStringLiteral("Função de agregado desconhecida: %1").arg(fn));
}

// The first differing key decides. Equal rows must return false, descending keys included, because
// std::stable_sort needs a strict ordering.
bool TDataSet::compareRecords(const Record* a, const Record* b) const {
    for (const auto& [slot, desc] : sortSpec_) {
        const int c = detail::compareValues(a->values[size_t(slot)], b->values[size_t(slot)]);
        if (c != 0)
            return desc ? c > 0 : c < 0;
    }
    return false;
}

// --- cursor

void TDataSet::notifyScroll() {
    // While controls are disabled neither the signal nor AfterScroll runs; many moves collapse
    // into one notification from EnableControls.
    if (disableCount_ > 0) {
        scrollPending_ = true;
        return;
    }
    emit scrolled(cur_);
    if (AfterScroll && state_ == dsBrowse)
        AfterScroll(*this);
}

void TDataSet::First() {
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyScroll();
}

void TDataSet::Last() {
    CheckBrowseMode();
    // Pending rows are fetched to the end first, otherwise the last index would be that of a
    // partial result.
    while (fetchMore()) {
    }
    if (BeforeScroll)
        BeforeScroll(*this);
    cur_ = int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    notifyScroll();
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    if (view_.empty()) {
        eof_ = bof_ = true;
        return 0;
    }
    if (BeforeScroll)
        BeforeScroll(*this);
    // The flags come from the unclamped target. On row 3 of 0 to 4, MoveBy(4) aims at 7, stops at
    // 4, returns 1 and sets eof_; MoveBy(1) also lands on 4 but leaves eof_ false.
    const int target = cur_ + distance;
    const int last = int(view_.size()) - 1;
    const int moved = std::clamp(target, 0, last) - cur_;
    cur_ += moved;
    eof_ = target > last;
    bof_ = target < 0;
    notifyScroll();
    return moved;
}

void TDataSet::Next() {
    if (!Active())
        throw DbError(QStringLiteral("O conjunto de dados não está aberto."));
    CheckBrowseMode();
    // Eof becomes true only on a step past the last row with nothing left to fetch, so a `while
    // (!Eof())` loop still visits the last row. No scroll event fires then.
    if ((view_.empty() || cur_ >= int(view_.size()) - 1) && !fetchMore()) {
        eof_ = true;
        return;
    }
    MoveBy(1);
}

void TDataSet::Prior() {
    CheckBrowseMode();
    if (view_.empty() || cur_ <= 0) {
        bof_ = true;
        return;
    }
    MoveBy(-1);
}

bool TDataSet::IsEmpty() const {
    return view_.empty() && state_ != dsInsert;
}
int TDataSet::RecordCount() const {
    return int(view_.size());
}
int TDataSet::RecNo() const {
    return view_.empty() ? 0 : cur_ + 1;
}

// Out-of-range numbers are clamped: 99 with 5 rows selects row 5. Both end flags are cleared, even
// on the first or last row.
void TDataSet::setRecNo(int recNo) {
    CheckBrowseMode();
    if (view_.empty())
        return;
    cur_ = std::clamp(recNo - 1, 0, int(view_.size()) - 1);
    eof_ = bof_ = false;
    notifyScroll();
}

void TDataSet::DisableControls() {
    ++disableCount_;
}

// Calls nest, and only the one that brings the count to zero notifies. A surplus call is ignored.
void TDataSet::EnableControls() {
    if (disableCount_ > 0 && --disableCount_ == 0) {
        emit rowsReset();
        if (scrollPending_) {
            scrollPending_ = false;
            notifyScroll();
        }
    }
}

} // namespace zalp
