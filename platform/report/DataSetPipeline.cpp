#include "platform/report/DataSetPipeline.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

namespace zalp::report {

TppDBPipeline::TppDBPipeline(QString name, TDataSet* dataSet)
    : TppDataPipeline(std::move(name)), dataSet_(dataSet) {}

void TppDBPipeline::SetDataSet(TDataSet* dataSet) {
    dataSet_ = dataSet;
    fields_.clear();
}

void TppDBPipeline::Open() {
    fields_.clear();
    SetCurrentRow(0);
    if (dataSet_ && !dataSet_->Active())
        dataSet_->Open();
    // Outside the traversal, components read the data set's current record.
    if (dataSet_ && dataSet_->currentRow() > 0)
        SetCurrentRow(dataSet_->currentRow());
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
    auto it = fields_.find(key);
    if (it == fields_.end())
        it = fields_.insert(key, dataSet_->FindField(field));
    return *it ? dataSet_->valueAt(row, **it) : QVariant();
}

} // namespace zalp::report
