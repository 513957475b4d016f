/*
 * Serves a data set's rows to Qt views, reading values live and caching just the column count. The
 * data set's signals keep the views current: a reset or state change rebuilds the model, while a
 * change to one record refreshes that row.
 */
#include "budget/ModeloDataSet.h"

#include "platform/data/DataSet.h"

namespace zalp::budget {

ModeloDataSet::ModeloDataSet(TDataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds) {
    connect(ds, &TDataSet::rowsReset, this, &ModeloDataSet::recarrega);
    connect(ds, &TDataSet::stateChanged, this, &ModeloDataSet::recarrega);
    // A row outside the visible range, such as -1, can't be named in dataChanged, so the whole
    // model is reset.
    connect(ds, &TDataSet::recordChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        else
            recarrega();
    });
    recarrega();
}

// The count changes between begin and end so views never see a half-changed shape; a closed or
// destroyed data set gives 0 columns.
void ModeloDataSet::recarrega() {
    beginResetModel();
    colunas_ = ds_ && ds_->Active() ? ds_->FieldCount() : 0;
    endResetModel();
}

int ModeloDataSet::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !ds_ || !ds_->Active() || colunas_ == 0)
        return 0;
    return ds_->visibleCount();
}

int ModeloDataSet::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colunas_;
}

QVariant ModeloDataSet::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || !ds_ || index.row() >= rowCount() ||
        index.column() >= colunas_)
        return {};
    const TField& f = *ds_->Fields()[size_t(index.column())];
    const QVariant v = ds_->valueAt(index.row(), f);
    // The exact type test keeps other convertible values, such as plain numbers, out of the money
    // format.
    if (v.canConvert<Currency>() && v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toBrazilian(2);
    return v.toString();
}

QVariant ModeloDataSet::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || !ds_ || section < 0 || section >= colunas_)
        return QAbstractTableModel::headerData(section, o, role);
    const QString nome = ds_->Fields()[size_t(section)]->FieldName();
    if (role == Qt::DisplayRole || role == Qt::UserRole)
        return nome;
    return {};
}

} // namespace zalp::budget
