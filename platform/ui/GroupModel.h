#pragma once
// A read-only tree over a table model: one top-level row per distinct value of a column
// (in the order the values first appear), the source rows with that value below it.
// Group rows show "<title>: <value> (<count>)" in column 0; child rows show the source
// row. The tree is rebuilt when the source changes (reset, rows, data, layout).

#include <QAbstractItemModel>
#include <QPointer>
#include <map>
#include <vector>

namespace zalp {

class GroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GroupModel(QObject* parent = nullptr);
    void setSource(QAbstractItemModel* source, int groupColumn, const QString& title = {});
    QAbstractItemModel* Source() const { return source_.data(); }
    int GroupCount() const { return int(groups_.size()); }
    QVariant GroupValue(int group) const { return groups_.at(size_t(group)).value; }
    bool IsGroupRow(const QModelIndex& index) const;
    // The source row of a child row; -1 for group rows.
    int SourceRow(const QModelIndex& index) const;
    // A column title of its own (the source's header otherwise).
    void setColumnTitle(int column, const QString& title);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rebuild();
    struct Group {
        QVariant value;
        std::vector<int> rows;
    };
    QPointer<QAbstractItemModel> source_;
    int groupColumn_ = 0;
    QString title_;
    std::vector<Group> groups_;
    std::map<int, QString> titles_;
    std::vector<QMetaObject::Connection> conns_;
};

} // namespace zalp
