#pragma once
// A pipeline over a data set of the data layer (queries, client data sets): the report reads
// the data set's visible rows (filter and index applied) in place, without moving its cursor.
// Opening the pipeline opens the data set when it is closed. Money fields come as Currency.

#include "platform/report/Pipeline.h"

#include <QHash>

namespace zalp {
class TDataSet;
class TField;
} // namespace zalp

namespace zalp::report {

class TppDBPipeline : public TppDataPipeline {
public:
    TppDBPipeline(QString name, TDataSet* dataSet);
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return dataSet_; }

    void Open() override;
    int RecordCount() const override;
    QStringList FieldNames() const override;
    QVariant FieldValue(int row, const QString& field) const override;

private:
    TDataSet* dataSet_;
    mutable QHash<QString, TField*> fields_; // upper-case name -> field
};

} // namespace zalp::report
