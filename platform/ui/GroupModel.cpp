/*
 * Turns a flat table model into a two-level tree by collecting source row numbers under each
 * distinct value of one column. The values shown are read from the source on demand; only group
 * values and row numbers are stored, and they are rebuilt in full when the source signals a
 * change. An index carries its level in the internal id: 0 marks a group row, and n + 1 marks a
 * child of group n.
 */
#include "platform/ui/GroupModel.h"

#include <QFont>

namespace zalp {

GroupModel::GroupModel(QObject* parent) : QAbstractItemModel(parent) {}

void GroupModel::setSource(QAbstractItemModel* source, int groupColumn, const QString& title) {
    for (auto& c : conns_)
        disconnect(c);
    conns_.clear();
    source_ = source;
    groupColumn_ = groupColumn;
    title_ = title;
    if (source) {
        auto r = [this] { rebuild(); };
        conns_.push_back(connect(source, &QAbstractItemModel::modelReset, this, r));
        conns_.push_back(connect(source, &QAbstractItemModel::rowsInserted, this, r));
        conns_.push_back(connect(source, &QAbstractItemModel::rowsRemoved, this, r));
        conns_.push_back(connect(source, &QAbstractItemModel::rowsMoved, this, r));
        conns_.push_back(connect(source, &QAbstractItemModel::dataChanged, this, r));
        conns_.push_back(connect(source, &QAbstractItemModel::layoutChanged, this, r));
        conns_.push_back(connect(source, &QAbstractItemModel::columnsInserted, this, r));
        conns_.push_back(connect(source, &QAbstractItemModel::columnsRemoved, this, r));
        // When destroyed is emitted only the QObject part of the source remains, so the pointer is
        // cleared before the rebuild, which then yields an empty tree.
        conns_.push_back(connect(source, &QObject::destroyed, this, [this] {
            source_ = nullptr;
            rebuild();
        }));
    }
    rebuild();
}

// Values A, B, A in rows 0 to 2 give group A with rows 0 and 2 and group B with row 1. Each row
// searches the groups in sequence, so the cost grows with rows times groups. Indexes taken before
// the reset are no longer valid.
void GroupModel::rebuild() {
    beginResetModel();
    groups_.clear();
    if (source_) {
        const int n = source_->rowCount();
        for (int r = 0; r < n; ++r) {
            const QVariant v = source_->index(r, groupColumn_).data(Qt::EditRole);
            auto it = std::find_if(groups_.begin(), groups_.end(),
                                   [&](const Group& g) { return g.value == v; });
            if (it == groups_.end())
                groups_.push_back({v, {r}});
            else
                it->rows.push_back(r);
        }
    }
    endResetModel();
}

bool GroupModel::IsGroupRow(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == 0;
}

int GroupModel::SourceRow(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0)
        return -1;
    // Id 3 with row 1 reads the second entry of groups_[2]. The checked at() throws if an outdated
    // index points past the end.
    return groups_.at(size_t(index.internalId() - 1)).rows.at(size_t(index.row()));
}

QModelIndex GroupModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex relies on rowCount and columnCount, so child rows, which report no rows, cannot get
    // children of their own.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GroupModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The parent's row comes straight from the id, and its column is 0 by Qt's convention,
    // matching rowCount, which gives children to column 0 alone.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int GroupModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(groups_.size());
    if (parent.internalId() == 0 && parent.column() == 0)
        return int(groups_.at(size_t(parent.row())).rows.size());
    return 0;
}

int GroupModel::columnCount(const QModelIndex&) const {
    return source_ ? source_->columnCount() : 0;
}

QVariant GroupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !source_)
        return {};
    if (index.internalId() == 0) {
        const Group& g = groups_.at(size_t(index.row()));
        if (index.column() != 0)
            return {};
        if (role == Qt::DisplayRole) {
            const QString title = title_.isEmpty()
                                      ? source_->headerData(groupColumn_, Qt::Horizontal).toString()
                                      : title_;
            // Title City, value Rio and three rows give "City: Rio (3)".
            return QStringLiteral("%1: %2 (%3)").arg(title, g.value.toString()).arg(g.rows.size());
        }
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    return source_->index(SourceRow(index), index.column()).data(role);
}

void GroupModel::setColumnTitle(int column, const QString& title) {
    // Titles are keyed by source column number and outlast a rebuild; the signal makes the header
    // repaint.
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant GroupModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        if (auto it = titles_.find(section); it != titles_.end())
            return it->second;
    return source_ ? source_->headerData(section, o, role) : QVariant();
}

Qt::ItemFlags GroupModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the editable flag, views open no editor on group or child rows.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace zalp
