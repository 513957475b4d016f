#pragma once
// Grids over a data set's item model (the data layer's DataSetModel, or any table model).
//
//   TDBGrid g(parent, "gridCadastro");
//   g.setSourceModel(model);                        // the data layer's DataSetModel (its
//                                                   // fields by name; the grid row follows
//                                                   // the data set's cursor and moves it),
//                                                   // or any table model: columns found by
//                                                   // the header's Qt::UserRole, else text
//   g.setColumns({{"FUNCAO", "Código", 60}, {"NOME", "Descrição", 300}});
//   g.setReadOnly(true); g.setRowSelect(true);
//   g.setAlternatingColors(ColorFromBGR(0xE6EFEF), ColorFromBGR(0xEFF7F7));
//   g.setSelectedColor(ColorFromBGR(0x9CDEF7));
//   g.setColorRule([](const QModelIndex& src, int recNo) -> CellColors { ... });
//
// Title click sorts by that column through the proxy (QSortFilterProxyModel; the data set
// itself is never reordered), a second click on the same title reverses the order, and
// the header shows the arrow. OnTitleClick replaces that when set. A column may be
// read-only or carry a pick list (a drop-down editor). Edits go to the source model's
// setData; leaving the row calls its submit() (the data set's Post) and Esc while editing
// its revert(). Record numbers given to colour rules are the 1-based rows as shown.
//
// TGroupedGrid shows the rows grouped by one column in a tree with every group expanded;
// GroupModel (platform/ui/GroupModel.h) does the grouping.

#include "platform/ui/Colors.h"
#include "platform/ui/GroupModel.h"

#include <QPointer>

#include <QColor>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <functional>
#include <optional>
#include <vector>

namespace zalp {

class TDataSet;

struct TColumn {
    TColumn(QString field = {}, QString title = {}, int width = 0, bool readOnly = false,
            QStringList pickList = {})
        : FieldName(std::move(field)), Title(std::move(title)), Width(width), ReadOnly(readOnly),
          PickList(std::move(pickList)) {}
    QString FieldName;
    QString Title;
    int Width = 0;
    bool ReadOnly = false;
    QStringList PickList;
    Qt::Alignment Alignment = {};
    bool Visible = true;
};

struct CellColors {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    std::optional<bool> bold;
};
using ColorRule = std::function<CellColors(const QModelIndex& source, int recNo)>;

// Finds the source column of a field name (header Qt::UserRole, else display text).
int FindFieldColumn(const QAbstractItemModel* model, const QString& fieldName);

class GridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setColumns(const QList<TColumn>& c);
    const QList<TColumn>& Columns() const { return columns_; }
    // The column definition of a source column (nullptr when not listed).
    const TColumn* columnOf(int sourceColumn) const;
    void setColorRule(ColorRule r);
    void setAlternatingColors(std::optional<QColor> odd, std::optional<QColor> even);
    void setReadOnly(bool r);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

private:
    QList<TColumn> columns_;
    ColorRule rule_;
    std::optional<QColor> odd_, even_;
    bool readOnly_ = false;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr, const QString& name = {});
    void setSourceModel(QAbstractItemModel* m);
    QAbstractItemModel* SourceModel() const { return proxy_->sourceModel(); }
    GridProxy* Proxy() const { return proxy_; }
    void setColumns(const QList<TColumn>& columns);
    const QList<TColumn>& Columns() const { return proxy_->Columns(); }
    void setReadOnly(bool r);
    void setRowSelect(bool r);
    void setAlternatingColors(const QColor& odd, const QColor& even);
    void setSelectedColor(const QColor& background, const QColor& text = Qt::black);
    void setColorRule(ColorRule r) { proxy_->setColorRule(std::move(r)); }
    // Sorts by a source column as a title click does (toggles when already sorted by it).
    void SortByColumn(int sourceColumn);
    int CurrentSourceRow() const;
    void setCurrentSourceRow(int row);
    // For other models than DataSetModel: keeps the grid's current row and the data set's
    // cursor together (the source model's rows being the data set's visible rows): choosing a row
    // moves the data set (which posts a pending edit, as leaving a row does), and a data set scroll
    // moves the grid.
    void setDataSet(TDataSet* ds);
    std::function<void(int sourceColumn)> OnTitleClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void applyColumns();
    void rowChanged(const QModelIndex& now, const QModelIndex& before);
    GridProxy* proxy_;
    QPointer<TDataSet> dataSet_;
    std::vector<QMetaObject::Connection> sourceConns_, dataSetConns_;
    bool syncing_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

class TGroupedGrid : public QTreeView {
    Q_OBJECT
public:
    explicit TGroupedGrid(QWidget* parent = nullptr, const QString& name = {});
    // Groups `source` by the field's column; every group is expanded, also after changes.
    void setSource(QAbstractItemModel* source, const QString& groupField,
                   const QString& groupTitle = {});
    // The columns shown, in order, with their titles and widths (all when empty).
    void setColumns(const QList<TColumn>& columns);
    GroupModel* Groups() const { return groups_; }

private:
    void applyColumns();
    GroupModel* groups_;
    QList<TColumn> columns_;
};

} // namespace zalp
