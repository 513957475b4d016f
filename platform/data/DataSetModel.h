#pragma once
// A table model over a data set, for grids: one row per visible record (plus the new row
// while inserting), one column per visible field. It follows the data set live (rows,
// values, cursor); editing goes through the data set's rules: setData puts the data set in
// edit mode and sets the field's text, submit() posts, revert() cancels. sort() sets the
// data set's order.

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

namespace zalp {

class TDataSet;
class TField;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(TDataSet* ds, QObject* parent = nullptr);

    TDataSet* dataSet() const { return ds_; }
    TField* fieldAt(int column) const;
    // The model row of the data set's current record (-1 when none).
    int currentRow() const;
    // Moves the data set's cursor to a model row.
    void setCurrentRow(int row);
    QString lastError() const { return lastError_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool submit() override;
    void revert() override;

signals:
    void currentRowChanged(int row);

private:
    void reset();
    void refreshColumns();
    QVariant cell(int row, TField& f, int role) const;

    QPointer<TDataSet> ds_;
    std::vector<TField*> columns_;
    QString lastError_;
    int rows_ = 0; // row count last reported to the views
};

} // namespace zalp
