/*
 * Presents a data set as a Qt table by turning its signals into model resets, cell changes and
 * cursor moves. Views pull cells through data(), which reads the current row straight from the
 * fields and other rows through peekRow(). Edits enter by setData() and end in submit() or
 * revert(). The cached columns and row count are rebuilt together on reset. setData(), sort() and
 * submit() keep the error text in lastError_, because exceptions must not pass through Qt's calls.
 */
#include "platform/data/DataSetModel.h"

#include "platform/data/Abort.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

namespace zalp {

DataSetModel::DataSetModel(TDataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds) {
    refreshColumns();
    rows_ = rowCount();
    connect(ds, &TDataSet::rowsReset, this, [this] { reset(); });
    // Entering or leaving edit keeps the rows: only the current row's cells change.
    connect(ds, &TDataSet::stateChanged, this, [this] {
        // A changed row count needs a full reset, since dataChanged cannot add or remove rows.
        // With 10 records, starting an insert makes rowCount() 11 while rows_ is still 10.
        if (rowCount() != rows_ || !ds_->Active()) {
            reset();
            return;
        }
        const int row = currentRow();
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(ds, &TDataSet::recordChanged, this, [this](int) {
        const int row = currentRow();
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // The signal's own argument is dropped in favour of currentRow(), which also accounts for a
    // pending new row.
    connect(ds, &TDataSet::scrolled, this, [this](int) { emit currentRowChanged(currentRow()); });
}

void DataSetModel::refreshColumns() {
    columns_.clear();
    if (!ds_)
        return;
    for (TField* f : ds_->Fields())
        if (f->Visible)
            columns_.push_back(f);
}

// The column list changes only between begin and end, as Qt requires of a model reset. rows_ is
// taken last so the next state change compares with what the views now know.
void DataSetModel::reset() {
    beginResetModel();
    refreshColumns();
    endResetModel();
    rows_ = rowCount();
}

TField* DataSetModel::fieldAt(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)] : nullptr;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !ds_ || !ds_->Active())
        return 0;
    return ds_->visibleCount() + (ds_->insertRow() >= 0 ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !ds_ ? 0 : int(columns_.size());
}

int DataSetModel::currentRow() const {
    if (!ds_ || !ds_->Active())
        return -1;
    const int ins = ds_->insertRow();
    // While inserting, the new row is the current one, whatever the cursor's record index is.
    if (ins >= 0)
        return ins;
    return ds_->visibleCount() > 0 ? ds_->currentRow() : -1;
}

void DataSetModel::setCurrentRow(int row) {
    if (!ds_ || !ds_->Active() || row == currentRow())
        return;
    // Rows after the pending new row sit one higher in the model than in the data set: with the
    // new row at 2, model row 5 is record 4. The shift is done before submit(), which can end the
    // insert and lose that position.
    const int ins = ds_->insertRow();
    if (ins >= 0 && row > ins)
        --row;
    submit();
    // Record numbers start at 1, model rows at 0.
    ds_->setRecNo(row + 1);
}

QVariant DataSetModel::cell(int row, TField& f, int role) const {
    const int ins = ds_->insertRow();
    // The current row is read directly when inserting or editing, so the grid shows values not yet
    // posted.
    const bool current =
        (ins >= 0 && row == ins) || (ins < 0 && row == ds_->currentRow() && ds_->State() == dsEdit);
    auto read = [&]() -> QVariant {
        switch (role) {
        case Qt::DisplayRole:
            return f.DisplayText();
        case Qt::EditRole:
            return f.Text();
        case Qt::TextAlignmentRole:
            return isIntegerType(f.DataType()) || isCurrencyType(f.DataType()) ||
                           f.DataType() == ftFloat
                       ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                       : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return QVariant();
        }
    };
    if (current)
        return read();
    QVariant out;
    // The read must happen inside the callback, while peekRow() serves that record. The new row
    // has no record of its own, so with it at 2, model row 3 peeks record 2.
    ds_->peekRow(ins >= 0 && row > ins ? row - 1 : row, [&] { out = read(); });
    return out;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !ds_ || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    // Field handlers and lookups run during painting and may throw; the cell is then left blank.
    try {
        return cell(index.row(), *columns_[size_t(index.column())], role);
    } catch (...) {
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (o == Qt::Vertical)
        return section + 1;
    TField* f = fieldAt(section);
    if (!f)
        return QVariant();
    return f->DisplayLabel.isEmpty() ? f->FieldName() : f->DisplayLabel;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    TField* f = fieldAt(index.column());
    if (f && ds_ && !ds_->ReadOnly && !f->ReadOnly && f->FieldKind() == fkData)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TField* f = fieldAt(index.column());
    try {
        // The data set edits only its current record, so the cursor moves first. Moving also
        // submits a pending edit of the row being left.
        if (index.row() != currentRow())
            setCurrentRow(index.row());
        if (ds_->State() == dsBrowse)
            ds_->Edit();
        f->setText(value.toString());
        lastError_.clear();
        return true;
    } catch (const EAbort&) {
        // An abort is a silent refusal: the edit fails but lastError_ is not set.
        return false;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        return false;
    }
}

void DataSetModel::sort(int column, Qt::SortOrder order) {
    TField* f = fieldAt(column);
    // A field with a negative slot has no stored value to sort by, and applyIndex() would refuse
    // it.
    if (!f || !ds_ || !ds_->Active() || f->slot() < 0)
        return;
    try {
        ds_->setIndexFieldNames(f->FieldName() +
                                (order == Qt::DescendingOrder ? QStringLiteral(":D") : QString()));
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
}

bool DataSetModel::submit() {
    // With nothing pending there is nothing to post, and that counts as success.
    if (!ds_ || (ds_->State() != dsEdit && ds_->State() != dsInsert))
        return true;
    try {
        ds_->Post();
        lastError_.clear();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        return false;
    }
}

void DataSetModel::revert() {
    if (ds_ && (ds_->State() == dsEdit || ds_->State() == dsInsert))
        ds_->Cancel();
}

} // namespace zalp
