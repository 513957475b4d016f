/*
 * Keeps rows of values in memory and answers lookups by row number and field name.
 */
#include "platform/report/Pipeline.h"

namespace zalp::report {

TppMemoryPipeline::TppMemoryPipeline(QString name, QStringList fields)
    : TppDataPipeline(std::move(name)), fields_(std::move(fields)) {}

void TppMemoryPipeline::AppendRow(const QVariantList& values) {
    QVariantList row = values;
    // Short rows are filled with nulls, so that FieldValue can index a row by any column
    // FieldIndex finds.
    while (row.size() < fields_.size())
        row.append(QVariant());
    rows_.push_back(std::move(row));
}

int TppMemoryPipeline::FieldIndex(const QString& field) const {
    // With duplicate names the first column wins.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TppMemoryPipeline::FieldValue(int row, const QString& field) const {
    const int col = FieldIndex(field);
    if (col < 0 || row < 0 || row >= int(rows_.size()))
        return {};
    return rows_[size_t(row)][col];
}

} // namespace zalp::report
