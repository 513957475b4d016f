// Editing: the insert and edit states, Post, Cancel, Delete and the change log.
#include "platform/data/DataSet.h"

#include "platform/data/Abort.h"
#include "platform/data/DataSetHooks.h"
#include "platform/data/RecordStore.h"
#include "platform/data/ValueCompare.h"

#include <algorithm>

namespace zalp {

using detail::Record;

namespace {
QString notEditing() {
    return QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão.");
}
} // namespace

// The order of the tests sets the priority: a peeked row, then a calculation, filter or apply
// target, then the edit buffer, and last the current visible row. A slot beyond the end of the
// chosen row reads as null.
QVariant TDataSet::fieldValue(const TField& f) const {
    if (f.FieldKind() == fkAggregate || f.FieldKind() == fkLookup || f.slot() < 0)
        return QVariant();
    const size_t slot = size_t(f.slot());
    if (peek_)
        return slot < peek_->size() ? (*peek_)[slot] : QVariant();
    if ((state_ == dsCalcFields || state_ == dsFilter || state_ == dsNewValue) && calcTarget_)
        return slot < calcTarget_->size() ? (*calcTarget_)[slot] : QVariant();
    if (state_ == dsEdit || state_ == dsInsert)
        return slot < editBuf_.size() ? editBuf_[slot] : QVariant();
    if (cur_ < 0 || cur_ >= int(view_.size()))
        return QVariant();
    const auto& v = view_[size_t(cur_)]->values;
    return slot < v.size() ? v[slot] : QVariant();
}

QVariant TDataSet::valueAt(int row, const TField& f) const {
    // The current row shows its unposted values during an edit; other rows come straight from the
    // store.
    if (row == cur_ && (state_ == dsEdit || state_ == dsInsert))
        return fieldValue(f);
    if (f.slot() < 0 || row < 0 || row >= int(view_.size()))
        return QVariant();
    return view_[size_t(row)]->values[size_t(f.slot())];
}

// An out-of-range row still runs fn, with the fields reading as they did before. The previous
// peek_ is restored even when fn throws, so calls can nest.
void TDataSet::peekRow(int row, const std::function<void()>& fn) const {
    if (row < 0 || row >= int(view_.size())) {
        fn();
        return;
    }
    const std::vector<QVariant>* saved = peek_;
    peek_ = &view_[size_t(row)]->values;
    try {
        fn();
    } catch (...) {
        peek_ = saved;
        throw;
    }
    peek_ = saved;
}

// Gives the value before the unapplied change: a field posted from 10 to 12 returns 10 from
// `original`. A record without an original returns its stored value, which during a first edit is
// still the one before the edit. New rows have no old value and return null.
QVariant TDataSet::oldFieldValue(const TField& f) const {
    if (f.slot() < 0)
        return QVariant();
    const Record* rec = nullptr;
    if (state_ == dsNewValue)
        rec = applyRec_;
    else if (state_ != dsInsert && cur_ >= 0 && cur_ < int(view_.size()))
        rec = view_[size_t(cur_)];
    if (!rec)
        return QVariant();
    if (rec->original && size_t(f.slot()) < rec->original->size())
        return (*rec->original)[size_t(f.slot())];
    if (rec->status == usInserted)
        return QVariant();
    return rec->values[size_t(f.slot())];
}

void TDataSet::setFieldValue(TField& f, const QVariant& value) {
    // While a row is being applied, the value goes straight into the record, with no validation,
    // events or modified flag.
    if (state_ == dsNewValue && calcTarget_) {
        if (f.slot() >= 0)
            (*calcTarget_)[size_t(f.slot())] = f.coerce(value);
        return;
    }
    // Assigning a data field inside OnCalcFields is silently ignored, so a calculation cannot
    // alter data or start another one.
    if (state_ == dsCalcFields && calcTarget_) {
        if (f.slot() >= 0 && f.Calculated())
            (*calcTarget_)[size_t(f.slot())] = f.coerce(value);
        return;
    }
    if (state_ != dsEdit && state_ != dsInsert)
        throw DbError(notEditing());
    if (f.ReadOnly || f.FieldKind() == fkLookup || f.FieldKind() == fkAggregate)
        throw DbError(QStringLiteral("O campo '%1' não pode ser alterado.").arg(f.FieldName()));
    const size_t slot = size_t(f.slot());
    QVariant newValue = f.coerce(value);
    QVariant previous = editBuf_[slot];
    // The new value is stored before OnValidate so that the handler reads it through the field. If
    // the handler throws, the previous value returns and modified_ is not touched.
    editBuf_[slot] = newValue;
    if (f.OnValidate) {
        try {
            f.OnValidate(f);
        } catch (...) {
            editBuf_[slot] = previous;
            throw;
        }
    }
    modified_ = true;
    if (f.OnChange)
        f.OnChange(f);
    // Only data fields trigger a recalculation; it comes after OnChange, so it also sees what that
    // handler assigned.
    if (f.FieldKind() == fkData)
        calcRecord(editBuf_);
    emit recordChanged(cur_);
}

// Posts even when nothing was modified. If Post throws, the exception stops the calling move or
// insert, and the edit stays open.
void TDataSet::CheckBrowseMode() {
    if (!Active())
        throw DbError(QStringLiteral("O conjunto de dados não está aberto."));
    if (state_ == dsEdit || state_ == dsInsert)
        Post();
}

void TDataSet::Insert() {
    if (!Active())
        throw DbError(QStringLiteral("O conjunto de dados não está aberto."));
    CheckBrowseMode();
    if (ReadOnly)
        throw DbError(QStringLiteral("O conjunto de dados é somente leitura."));
    if (BeforeInsert)
        BeforeInsert(*this);
    // The buffer covers the calculated slots too, since calcRecord writes into it below.
    editBuf_.assign(size_t(slotCount_), QVariant());
    // A QVariant made from a bare QMetaType is null but keeps its type, so the Required test in
    // Post still sees an empty field.
    for (TField* f : fieldList_)
        if (f->slot() >= 0 && isCurrencyType(f->DataType()))
            editBuf_[size_t(f->slot())] = QVariant(QMetaType::fromType<Currency>());
    editRec_ = nullptr;
    // The new row will go in front of the current one, or at 0 when there is none. No record
    // exists until Post, hence the null editRec_.
    insertAt_ = cur_ < 0 ? 0 : cur_;
    modified_ = false;
    // The state must change before the defaults are filled in, because setFieldValue refuses
    // writes outside edit and insert.
    setState(dsInsert);
    try {
        doNewRecord();
        if (OnNewRecord)
            OnNewRecord(*this);
        DataSetHooks::runNewRecord(*this);
    } catch (...) {
        // An abort or error while filling defaults drops the new row and returns to browse; the
        // caller still gets the exception.
        editBuf_.clear();
        setState(dsBrowse);
        throw;
    }
    // Defaults do not count as user changes, so a row nobody touched reports Modified() as false.
    modified_ = false;
    calcRecord(editBuf_);
    emit recordChanged(cur_);
    if (AfterInsert)
        AfterInsert(*this);
}

// Differs from Insert only in the position, which is replaced once Insert has succeeded.
void TDataSet::Append() {
    Insert();
    insertAt_ = int(view_.size());
}

void TDataSet::AppendRecord(const QVariantList& values) {
    Append();
    int i = 0;
    // Values are matched to data fields in field order, and other kinds are passed over without
    // using one up. With fields A, calculated B and C, the values (1, 2) go to A and C. Surplus
    // values are ignored.
    for (TField* f : fieldList_) {
        if (i >= values.size())
            break;
        if (f->FieldKind() == fkData)
            f->setValue(values[i++]);
    }
    Post();
}

// Works on a copy of the row, so the stored record keeps its old values until Post. Without rows
// it starts an insert instead.
void TDataSet::Edit() {
    if (!Active())
        throw DbError(QStringLiteral("O conjunto de dados não está aberto."));
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (ReadOnly)
        throw DbError(QStringLiteral("O conjunto de dados é somente leitura."));
    if (view_.empty()) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    editRec_ = view_[size_t(cur_)];
    editBuf_ = editRec_->values;
    modified_ = false;
    setState(dsEdit);
    emit recordChanged(cur_);
    if (AfterEdit)
        AfterEdit(*this);
}

// Runs the action until it succeeds or the handler stops asking for daRetry. The default answer
// daFail rethrows the original error, daAbort replaces it with the silent abort, and without a
// handler the error passes through.
void TDataSet::runGuarded(const ErrorEvent& handler, const std::function<void()>& action) {
    for (;;) {
        try {
            action();
            return;
        } catch (const DbError& e) {
            if (!handler)
                throw;
            TDataAction act = daFail;
            handler(*this, e, act);
            if (act == daRetry)
                continue;
            if (act == daAbort)
                Abort();
            throw;
        }
    }
}

void TDataSet::Post() {
    if (state_ != dsEdit && state_ != dsInsert)
        throw DbError(notEditing());
    // Runs before the required check and still in the edit state, so the handler can fill in
    // missing fields.
    if (BeforePost)
        BeforePost(*this);
    for (TField* f : fieldList_)
        if (f->FieldKind() == fkData && f->Required && !f->ReadOnly &&
            editBuf_[size_t(f->slot())].isNull())
            throw DbError(QStringLiteral("O campo '%1' deve ser informado.")
                              .arg(f->DisplayLabel.isEmpty() ? f->FieldName() : f->DisplayLabel));
    const bool inserting = state_ == dsInsert;
    // doPost comes before any change to the store or view. If it fails, buffer and state are
    // intact and the user can correct the row and post again.
    runGuarded(OnPostError, [&] { doPost(editRec_, inserting ? ukInsert : ukModify, editBuf_); });
    Record* rec = editRec_;
    if (inserting) {
        rec = store_->add(std::move(editBuf_));
        if (keepsChangeLog()) {
            rec->status = usInserted;
            rec->changeSeq = store_->nextSeq++;
        }
        // The stored position is clamped in case the view has become shorter. The row is placed
        // there without sorting or filtering; the next rebuildView applies both.
        const int at = std::clamp(insertAt_, 0, int(view_.size()));
        view_.insert(view_.begin() + at, rec);
        cur_ = at;
    } else {
        bool changed = false;
        // Only data slots are compared, as calculated values are not changes of their own. The
        // isNull test makes a switch between null and a value count whatever sameValue says.
        for (size_t i = 0; i < size_t(dataFieldCount()); ++i)
            if (!detail::sameValue(rec->values[i], editBuf_[i]) ||
                rec->values[i].isNull() != editBuf_[i].isNull())
                changed = true;
        // The original is copied only at the first change. A value posted from 10 to 12 and then
        // to 15 keeps 10 as its original, and an inserted row stays usInserted however often it is
        // edited.
        if (changed && keepsChangeLog() && rec->status == usUnmodified) {
            rec->original = std::make_unique<std::vector<QVariant>>(rec->values);
            rec->status = usModified;
            rec->changeSeq = store_->nextSeq++;
        }
        rec->values = std::move(editBuf_);
    }
    touchStore();
    editBuf_.clear();
    editRec_ = nullptr;
    modified_ = false;
    setState(dsBrowse);
    eof_ = bof_ = false;
    emit rowsReset();
    if (AfterPost)
        AfterPost(*this);
    notifyScroll();
}

// Dropping the buffer is enough to undo, since the record was not written during the edit.
void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    editBuf_.clear();
    editRec_ = nullptr;
    modified_ = false;
    setState(dsBrowse);
    emit recordChanged(cur_);
    if (AfterCancel)
        AfterCancel(*this);
}

void TDataSet::Delete() {
    if (!Active())
        throw DbError(QStringLiteral("O conjunto de dados não está aberto."));
    // The new row is not in the store yet, so deleting it just means cancelling.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (view_.empty())
        throw DbError(QStringLiteral("Não há registro para excluir."));
    if (ReadOnly)
        throw DbError(QStringLiteral("O conjunto de dados é somente leitura."));
    if (state_ == dsEdit)
        Cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    Record* rec = view_[size_t(cur_)];
    // Runs while the row is still in view and store, so a failed delete leaves both unchanged.
    runGuarded(OnDeleteError, [&] { doDelete(rec); });
    // The pointer leaves view_ before the store may remove the record, so the view does not keep a
    // pointer to it.
    view_.erase(view_.begin() + cur_);
    // A row inserted but not yet applied disappears without a log entry. Other logged rows stay in
    // the store as usDeleted, and an already modified one keeps its first original and sequence
    // number.
    if (!keepsChangeLog() || rec->status == usInserted) {
        store_->remove(rec);
    } else {
        if (rec->status == usUnmodified) {
            rec->original = std::make_unique<std::vector<QVariant>>(rec->values);
            rec->changeSeq = store_->nextSeq++;
        }
        rec->status = usDeleted;
    }
    touchStore();
    // The next row moves up under the cursor. Deleting the last of 3 rows takes cur_ from 2 to 1;
    // deleting the only row gives -1.
    if (cur_ >= int(view_.size()))
        cur_ = int(view_.size()) - 1;
    eof_ = view_.empty() || cur_ == int(view_.size()) - 1 ? view_.empty() : false;
    bof_ = view_.empty();
    emit rowsReset();
    if (AfterDelete)
        AfterDelete(*this);
    notifyScroll();
}

void TDataSet::doPost(Record*, TUpdateKind, const std::vector<QVariant>&) {}
void TDataSet::doDelete(Record*) {}

// Marks the rows as changed for other data sets on this store, and this view as already up to
// date, so syncWithStore does not rebuild it. Call it only after view_ has been adjusted.
void TDataSet::touchStore() {
    ++store_->version;
    viewVersion_ = store_->version;
}

void TDataSet::beginApplyRow(Record* rec) {
    // Several begin calls may follow each other before endApplyRow; the test keeps the state from
    // before the first one instead of saving dsNewValue.
    if (state_ != dsNewValue)
        stateBeforeApply_ = state_;
    applyRec_ = rec;
    calcTarget_ = &rec->values;
    state_ = dsNewValue;
}

void TDataSet::endApplyRow() {
    if (state_ != dsNewValue)
        return;
    state_ = stateBeforeApply_;
    applyRec_ = nullptr;
    calcTarget_ = nullptr;
}

// --- change log

int TDataSet::ChangeCount() const {
    int n = 0;
    // Records already applied but not yet accepted are left out here, while changedRecords still
    // returns them.
    for (const auto& r : store_->records)
        if (r->status != usUnmodified && !r->applied)
            ++n;
    return n;
}

TUpdateStatus TDataSet::UpdateStatus() const {
    if (state_ == dsInsert)
        return usInserted;
    if (cur_ < 0 || cur_ >= int(view_.size()))
        return usUnmodified;
    return view_[size_t(cur_)]->status;
}

std::vector<Record*> TDataSet::changedRecords() const {
    std::vector<Record*> out;
    for (const auto& r : store_->records)
        if (r->status != usUnmodified)
            out.push_back(r.get());
    // Store order is not change order: if the second row was edited before the first, it comes out
    // first. The pointers still belong to the store.
    std::stable_sort(out.begin(), out.end(),
                     [](const Record* a, const Record* b) { return a->changeSeq < b->changeSeq; });
    return out;
}

// A deleted record is removed from the store, so `rec` must not be used afterwards. For the
// others, the current values become the new baseline.
void TDataSet::acceptChange(Record* rec) {
    if (rec->status == usDeleted) {
        store_->remove(rec);
        return;
    }
    rec->original.reset();
    rec->status = usUnmodified;
    rec->changeSeq = 0;
    rec->applied = false;
}

void TDataSet::revertChange(Record* r) {
    if (r->status == usInserted) {
        auto it = std::find(view_.begin(), view_.end(), r);
        if (it != view_.end())
            view_.erase(it);
        store_->remove(r);
    } else if (r->status != usUnmodified) {
        if (r->original)
            for (size_t i = 0; i < r->original->size() && i < r->values.size(); ++i)
                r->values[i] = (*r->original)[i];
        r->original.reset();
        r->status = usUnmodified;
        r->changeSeq = 0;
        r->applied = false;
        // Calculated values are computed again from the restored data.
        calcRecord(r->values);
    }
    // The version moves on without viewVersion_, so the next syncWithStore in browse state
    // rebuilds the view. That is how a row whose deletion was reverted becomes visible again.
    ++store_->version;
}

void TDataSet::CancelUpdates() {
    if (state_ == dsEdit || state_ == dsInsert)
        Cancel();
    // Inserted rows are collected first, because removing them inside the loop would change the
    // container being walked.
    std::vector<Record*> inserted;
    for (auto& r : store_->records) {
        if (r->status == usInserted) {
            inserted.push_back(r.get());
        } else if (r->status != usUnmodified) {
            if (r->original) {
                const size_t n = r->original->size();
                for (size_t i = 0; i < n && i < r->values.size(); ++i)
                    r->values[i] = (*r->original)[i];
            }
            r->original.reset();
            r->status = usUnmodified;
            r->changeSeq = 0;
            calcRecord(r->values);
        }
    }
    for (Record* r : inserted)
        store_->remove(r);
    touchStore();
    // view_ may still hold pointers to the removed rows. rebuildView compares the old current
    // pointer by address without reading through it, then falls back to the first row if it is
    // gone.
    rebuildView(true);
    notifyScroll();
}

void TDataSet::MergeChangeLog() {
    // Deleted rows are removed after the loop for the same reason as in CancelUpdates. They are
    // already absent from this view, so no rebuild follows.
    std::vector<Record*> deleted;
    for (auto& r : store_->records) {
        if (r->status == usDeleted)
            deleted.push_back(r.get());
        r->original.reset();
        r->status = usUnmodified;
        r->changeSeq = 0;
        r->applied = false;
    }
    for (Record* r : deleted)
        store_->remove(r);
    touchStore();
}

void TDataSet::RevertRecord() {
    // An open edit is the only thing undone by this call; changes posted earlier need a second
    // one.
    if (state_ == dsEdit || state_ == dsInsert) {
        Cancel();
        return;
    }
    if (cur_ < 0 || cur_ >= int(view_.size()))
        return;
    Record* r = view_[size_t(cur_)];
    // Handled here rather than in revertChange because the cursor has to be corrected when the row
    // leaves the view.
    if (r->status == usInserted) {
        view_.erase(view_.begin() + cur_);
        store_->remove(r);
        if (cur_ >= int(view_.size()))
            cur_ = int(view_.size()) - 1;
    } else {
        revertChange(r);
    }
    touchStore();
    emit rowsReset();
    notifyScroll();
}

} // namespace zalp
