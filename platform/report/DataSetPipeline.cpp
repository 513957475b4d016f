/*
 * Lets a report read a data set by row number and, when MoveCursor is set, drags the data set's
 * cursor along. Open remembers the cursor position, SetCurrentRow moves it and Close puts it back.
 * Rows count from 0 while record numbers count from 1, hence the shifts by one.
 */
#include "platform/report/DataSetPipeline.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

namespace zalp::report {

TppDBPipeline::TppDBPipeline(QString name, TDataSet* dataSet)
    : TppDataPipeline(std::move(name)), dataSet_(dataSet) {}

void TppDBPipeline::SetDataSet(TDataSet* dataSet) {
    dataSet_ = dataSet;
    // The cached field pointers belong to the previous data set.
    fields_.clear();
}

void TppDBPipeline::Open() {
    fields_.clear();
    if (!dataSet_)
        return;
    if (!dataSet_->Active())
        dataSet_->Open();
    // A second Open without a Close keeps the position saved first, not one the traversal has
    // reached.
    if (!open_)
        savedRecNo_ = dataSet_->RecNo();
    open_ = true;
    // Outside the traversal, components read the data set's current record.
    TppDataPipeline::SetCurrentRow(std::max(0, dataSet_->RecNo() - 1));
}

void TppDBPipeline::Close() {
    // The cursor goes back only if the data set is still active and a position above 0 was saved.
    if (open_ && dataSet_ && dataSet_->Active() && MoveCursor && savedRecNo_ > 0 &&
        dataSet_->RecNo() != savedRecNo_)
        dataSet_->setRecNo(savedRecNo_);
    open_ = false;
}

void TppDBPipeline::SetCurrentRow(int row) {
    TppDataPipeline::SetCurrentRow(row);
    // Skipping a move to the current record avoids needless cursor changes; rows out of range
    // leave the cursor alone.
    if (MoveCursor && dataSet_ && dataSet_->Active() && row >= 0 && row < RecordCount() &&
        dataSet_->RecNo() != row + 1)
        dataSet_->setRecNo(row + 1);
}

int TppDBPipeline::RecordCount() const {
    return dataSet_ && dataSet_->Active() ? dataSet_->visibleCount() : 0;
}

QStringList TppDBPipeline::FieldNames() const {
    return dataSet_ ? dataSet_->FieldNames() : QStringList();
}

QVariant TppDBPipeline::FieldValue(int row, const QString& field) const {
    if (!dataSet_ || !dataSet_->Active())
        return {};
    const QString key = field.toUpper();
    // A failed lookup is cached as null too, so an unknown field is searched for once and then
    // yields an empty value.
    auto it = fields_.find(key);
    if (it == fields_.end())
        it = fields_.insert(key, dataSet_->FindField(field));
    return *it ? dataSet_->valueAt(row, **it) : QVariant();
}

} // namespace zalp::report
