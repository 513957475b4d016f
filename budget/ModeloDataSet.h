#pragma once
// A read-only table model over the rows of a data set, for the record grids of the budget
// forms: one column per field, the header's Qt::UserRole holds the field name.

#include <QAbstractTableModel>
#include <QPointer>

namespace zalp {
class TDataSet;
}

namespace zalp::budget {

class ModeloDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloDataSet(TDataSet* ds, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    void recarrega();
    QPointer<TDataSet> ds_;
    int colunas_ = 0;
};

} // namespace zalp::budget
