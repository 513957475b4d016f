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

    // The data set's cursor follows the report's record (so that detail data sets linked to
    // it follow too); it goes back to where it was when the report ends.
    bool MoveCursor = true;

    void Open() override;
    void Close() override;
    void SetCurrentRow(int row) override;
    int RecordCount() const override;
    QStringList FieldNames() const override;
    QVariant FieldValue(int row, const QString& field) const override;

private:
    TDataSet* dataSet_;
    mutable QHash<QString, TField*> fields_; // upper-case name -> field
    int savedRecNo_ = 0;
    bool open_ = false;
};

} // namespace zalp::report
