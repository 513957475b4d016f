/*
 * Converts BGR colour values and drives two views: a flat grid that sorts and edits, and a grouped
 * tree without editing. In the flat grid, cell, header and flag queries pass through GridProxy,
 * which lays column definitions, colours and the read-only switch over the source model's answers.
 * View and source share column numbers, because applyColumns moves and hides header sections
 * instead of remapping the model. Row changes run both ways between grid and data set, and
 * syncing_ keeps one direction from setting off the other. Columns and source may be set in either
 * order, since both setters reapply the layout.
 */
#include "platform/ui/Grid.h"
#include "platform/data/Currency.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace zalp {

// Red sits in the lowest byte, so 0x9CDEF7 gives red 0xF7, green 0xDE and blue 0x9C. Values whose
// top byte marks a system colour are looked up in the application palette at call time, and
// unknown system indexes fall back to the window colour.
QColor ColorFromBGR(TColor bgr) {
    if ((bgr & 0xFF000000) == clSystemColor) {
        const QPalette p = QApplication::palette();
        switch (bgr & 0xFF) {
        case 5:
            return p.color(QPalette::Base);
        case 8:
            return p.color(QPalette::Text);
        case 13:
            return p.color(QPalette::Highlight);
        case 14:
            return p.color(QPalette::HighlightedText);
        case 15:
            return p.color(QPalette::Button);
        case 16:
            return p.color(QPalette::Mid);
        case 17:
            return p.color(QPalette::Disabled, QPalette::Text);
        case 18:
            return p.color(QPalette::ButtonText);
        case 23:
            return p.color(QPalette::ToolTipText);
        case 24:
            return p.color(QPalette::ToolTipBase);
        default:
            return p.color(QPalette::Window);
        }
    }
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Alpha is dropped and the top byte stays zero, so a system colour turned into a QColor comes back
// as a plain colour value, not as its system index.
TColor ColorToBGR(const QColor& c) {
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// Matching ignores case and the first match wins. Returns -1 for a null model or an unknown name,
// so callers must test the result before using it as a column.
int FindFieldColumn(const QAbstractItemModel* model, const QString& fieldName) {
    if (!model)
        return -1;
    // A data set model is asked for its fields directly, so its header texts play no part in the
    // match.
    if (auto* dsm = qobject_cast<const DataSetModel*>(model)) {
        for (int c = 0; c < dsm->columnCount(); ++c)
            if (const TField* f = dsm->fieldAt(c);
                f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    for (int c = 0; c < model->columnCount(); ++c) {
        QVariant h = model->headerData(c, Qt::Horizontal, Qt::UserRole);
        if (!h.isValid() || h.toString().isEmpty())
            h = model->headerData(c, Qt::Horizontal, Qt::DisplayRole);
        if (h.toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// ---- GridProxy

void GridProxy::setColumns(const QList<TColumn>& c) {
    // The reset makes attached views fetch titles, alignment and flags again, as all of these
    // depend on the column list.
    beginResetModel();
    columns_ = c;
    endResetModel();
}

// Resolves the listed names against the source at each call, so the answer stays right after the
// source's columns change. The pointer leads into columns_ and must not be kept across setColumns.
const TColumn* GridProxy::columnOf(int sourceColumn) const {
    for (const TColumn& c : columns_)
        if (FindFieldColumn(sourceModel(), c.FieldName) == sourceColumn)
            return &c;
    return nullptr;
}

void GridProxy::setColorRule(ColorRule r) {
    // The whole shown range is announced as changed so that views repaint. With no rows the last
    // index would be row -1, hence the test.
    rule_ = std::move(r);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// An empty optional leaves those rows with the source's own background. Odd and even refer to
// 1-based shown rows, so the top row takes the odd colour.
void GridProxy::setAlternatingColors(std::optional<QColor> odd, std::optional<QColor> even) {
    odd_ = odd;
    even_ = even;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridProxy::setReadOnly(bool r) {
    readOnly_ = r;
}

QVariant GridProxy::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Counted from the proxy row, so the number follows the position on screen: after a sort the
    // top row is still 1, while the rule's source index points to the record really shown there.
    const int recNo = index.row() + 1;
    switch (role) {
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        // The rule runs again for each of the three roles, so one cell can call it several times
        // per repaint; it should be quick and free of side effects.
        CellColors cc;
        if (rule_)
            cc = rule_(mapToSource(index), recNo);
        if (role == Qt::BackgroundRole) {
            if (cc.background)
                return *cc.background;
            // Background precedence is the rule's colour, then the alternating colour, then
            // whatever the source returns after the switch.
            const auto& alt = (recNo % 2) ? odd_ : even_;
            if (alt)
                return *alt;
            break;
        }
        if (role == Qt::ForegroundRole) {
            if (cc.foreground)
                return *cc.foreground;
            break;
        }
        if (cc.bold) {
            // Starts from the source's font so that only the weight changes; a bold value of false
            // also takes away bold set by the source.
            QFont f = QSortFilterProxyModel::data(index, role).value<QFont>();
            f.setBold(*cc.bold);
            return f;
        }
        break;
    }
    case Qt::TextAlignmentRole:
        // An alignment of zero means not set and leaves the source's alignment in force.
        if (const TColumn* c = columnOf(mapToSource(index).column()); c && c->Alignment)
            return int(c->Alignment);
        break;
    case Qt::DisplayRole: {
        // Money shows with the pt-BR separators.
        const QVariant v = QSortFilterProxyModel::data(index, role);
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>().toBrazilian(2);
        return v;
    }
    default:
        break;
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant GridProxy::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && sourceModel()) {
        // Mapping goes through row 0, which does not exist in an empty grid; the section number
        // then serves directly, as view and source columns coincide.
        const int src = mapToSource(index(0, section)).isValid()
                            ? mapToSource(index(0, section)).column()
                            : section;
        if (const TColumn* c = columnOf(src); c && !c->Title.isEmpty())
            return c->Title;
    }
    return QSortFilterProxyModel::headerData(section, o, role);
}

Qt::ItemFlags GridProxy::flags(const QModelIndex& index) const {
    // Flags are only taken away here: a column not marked read-only still cannot be edited if the
    // source forbids it. The grid-wide switch wins over the column settings.
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    if (readOnly_)
        return f & ~Qt::ItemIsEditable;
    if (const TColumn* c = columnOf(mapToSource(index).column()); c && c->ReadOnly)
        f &= ~Qt::ItemIsEditable;
    return f;
}

// The typed value of a cell: a data set's field value when the source is a data set model
// (its edit role is text), the edit role otherwise.
static QVariant sortValue(const QModelIndex& i) {
    if (auto* dsm = qobject_cast<const DataSetModel*>(i.model())) {
        TDataSet* ds = dsm->dataSet();
        // The field value is read only while insertRow() is negative; otherwise the edit role
        // supplies the sort value.
        if (const TField* f = dsm->fieldAt(i.column()); f && ds && ds->insertRow() < 0) {
            try {
                return ds->valueAt(i.row(), *f);
            } catch (...) {
                // An exception must not escape into the proxy's sorting. The invalid value
                // returned counts as null, so the row sorts among the empty ones.
                return {};
            }
        }
    }
    return i.data(Qt::EditRole);
}

// Compares typed values, so numbers sort by size and not as text. The proxy swaps the arguments
// for a descending sort, which puts empty values last there.
bool GridProxy::lessThan(const QModelIndex& a, const QModelIndex& b) const {
    const QVariant va = sortValue(a), vb = sortValue(b);
    if (va.isNull() != vb.isNull())
        return va.isNull(); // empty values first
    // Two Currency values are compared by their own operator, ahead of the generic QVariant
    // comparison.
    const QMetaType cur = QMetaType::fromType<Currency>();
    if (va.metaType() == cur && vb.metaType() == cur)
        return va.value<Currency>() < vb.value<Currency>();
    const auto order = QVariant::compare(va, vb);
    if (order == QPartialOrdering::Less)
        return true;
    if (order == QPartialOrdering::Greater || order == QPartialOrdering::Equivalent)
        return false;
    // Reached when QVariant finds no order, for instance between unrelated types. Text then
    // decides character by character, so "10" comes before "9".
    return va.toString() < vb.toString();
}

// ---- TDBGrid

namespace {

// Serves the whole grid: cells in a column with a pick list get a combo box, and other cells keep
// Qt's standard editors. The list is looked up by source column at each step, so new column
// definitions need no new delegate.
class PickListDelegate : public QStyledItemDelegate {
public:
    PickListDelegate(GridProxy* proxy, QObject* parent)
        : QStyledItemDelegate(parent), proxy_(proxy) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt,
                          const QModelIndex& index) const override {
        if (const QStringList* pick = pickList(index)) {
            auto* cb = new QComboBox(parent);
            cb->addItems(*pick);
            return cb;
        }
        return QStyledItemDelegate::createEditor(parent, opt, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Both tests are needed, because Qt's standard delegate also edits booleans with a combo
        // box, and that one must go to the base class.
        if (auto* cb = qobject_cast<QComboBox*>(editor); cb && pickList(index)) {
            // A value outside the list gives -1 from findText, which leaves the box with nothing
            // selected.
            cb->setCurrentIndex(cb->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* cb = qobject_cast<QComboBox*>(editor); cb && pickList(index)) {
            model->setData(index, cb->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const QStringList* pickList(const QModelIndex& index) const {
        const TColumn* c = proxy_->columnOf(proxy_->mapToSource(index).column());
        // The pointer leads into the proxy's column list and holds until the next setColumns.
        return c && !c->PickList.isEmpty() ? &c->PickList : nullptr;
    }
    GridProxy* proxy_;
};

} // namespace

TDBGrid::TDBGrid(QWidget* parent, const QString& name)
    : QTableView(parent), proxy_(new GridProxy(this)) {
    setObjectName(name);
    // Must come before the selectionModel() connection below, since setModel creates a new
    // selection model. Later source changes happen beneath the proxy, so that connection stays
    // valid.
    setModel(proxy_);
    setItemDelegate(new PickListDelegate(proxy_, this));
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDBGrid::rowChanged);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The section number passes for a source column because the proxy keeps the column order;
        // without a source the click is ignored.
        const int src = proxy_->sourceModel() ? section : -1;
        if (src < 0)
            return;
        if (OnTitleClick)
            OnTitleClick(src);
        else
            SortByColumn(src);
    });
}

// Connections to the former source are cut first, so it can no longer move this grid or change its
// layout.
void TDBGrid::setSourceModel(QAbstractItemModel* m) {
    for (auto& c : sourceConns_)
        disconnect(c);
    sourceConns_.clear();
    // The proxy attaches to the source before the connections below are made, so on a reset it has
    // already updated itself when the column layout is applied.
    proxy_->setSourceModel(m);
    if (auto* dsm = qobject_cast<DataSetModel*>(m)) {
        // Over a data set the grid row and the data set's cursor move together.
        auto follow = [this, dsm] {
            if (syncing_)
                return;
            // Setting the current index triggers rowChanged, which would move the data set in
            // turn; the flag makes it return at once.
            syncing_ = true;
            setCurrentSourceRow(dsm->currentRow());
            syncing_ = false;
        };
        sourceConns_.push_back(connect(dsm, &DataSetModel::currentRowChanged, this, follow));
        sourceConns_.push_back(
            connect(dsm, &QAbstractItemModel::modelReset, this, follow, Qt::QueuedConnection));
    }
    if (m) {
        // A data set reopened with new columns keeps the grid's column list.
        auto reapply = [this] { applyColumns(); };
        sourceConns_.push_back(connect(m, &QAbstractItemModel::modelReset, this, reapply));
        sourceConns_.push_back(connect(m, &QAbstractItemModel::columnsInserted, this, reapply));
        sourceConns_.push_back(connect(m, &QAbstractItemModel::columnsRemoved, this, reapply));
        sourceConns_.push_back(connect(m, &QAbstractItemModel::headerDataChanged, this,
                                       [this](Qt::Orientation o, int, int) {
                                           if (o == Qt::Horizontal)
                                               applyColumns();
                                       }));
    }
    applyColumns();
}

void TDBGrid::setColumns(const QList<TColumn>& columns) {
    proxy_->setColumns(columns);
    applyColumns();
}

// With an empty list the source's columns are all shown; otherwise they are hidden first and the
// listed ones brought back in order. For source columns A, B, C and the list C, A, the header
// becomes C, A and then the hidden B.
void TDBGrid::applyColumns() {
    QAbstractItemModel* src = proxy_->sourceModel();
    if (!src)
        return;
    QHeaderView* h = horizontalHeader();
    const QList<TColumn>& cols = proxy_->Columns();
    for (int c = 0; c < src->columnCount(); ++c)
        setColumnHidden(c, !cols.isEmpty());
    int visual = 0;
    for (const TColumn& col : cols) {
        // A name the source lacks is skipped without using up a visual position, so the following
        // columns close the gap.
        const int c = FindFieldColumn(src, col.FieldName);
        if (c < 0)
            continue;
        setColumnHidden(c, !col.Visible);
        h->moveSection(h->visualIndex(c), visual++);
        // Width 0 keeps the section's present width.
        if (col.Width > 0)
            setColumnWidth(c, col.Width);
    }
}

void TDBGrid::setReadOnly(bool r) {
    proxy_->setReadOnly(r);
    setEditTriggers(r ? QAbstractItemView::NoEditTriggers
                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
}

void TDBGrid::setRowSelect(bool r) {
    setSelectionBehavior(r ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TDBGrid::setAlternatingColors(const QColor& odd, const QColor& even) {
    proxy_->setAlternatingColors(odd, even);
}

void TDBGrid::setSelectedColor(const QColor& background, const QColor& text) {
    QPalette p = palette();
    // Both groups are set so that the selected row keeps its colour when the grid loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, background);
        p.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(p);
}

// Sorting column 2 twice gives ascending, then descending; going on to column 3 starts ascending
// again. Afterwards the top row becomes current in the same grid column, which through rowChanged
// can also move the data set.
void TDBGrid::SortByColumn(int sourceColumn) {
    if (sortColumn_ == sourceColumn)
        order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        order_ = Qt::AscendingOrder;
    sortColumn_ = sourceColumn;
    proxy_->sort(sourceColumn, order_);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(sourceColumn, order_);
    if (proxy_->rowCount() > 0)
        setCurrentIndex(proxy_->index(0, currentIndex().isValid() ? currentIndex().column() : 0));
}

int TDBGrid::CurrentSourceRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? proxy_->mapToSource(i).row() : -1;
}

void TDBGrid::setCurrentSourceRow(int row) {
    if (!proxy_->sourceModel())
        return;
    // The cell chosen is in source column 0. A row without a proxy index leaves the current cell
    // alone.
    const QModelIndex p = proxy_->mapFromSource(proxy_->sourceModel()->index(row, 0));
    if (p.isValid())
        setCurrentIndex(p);
}

void TDBGrid::rowChanged(const QModelIndex&, const QModelIndex& before) {
    // The indexes handed over may be stale when an earlier receiver of the same signal
    // posted the row (a post can reset or reorder the model): read the live current index.
    const QModelIndex now = currentIndex();
    if (syncing_ || !now.isValid())
        return;
    const int row = proxy_->mapToSource(now).row();
    // The first row chosen after nothing was current does not count as leaving a row, so it posts
    // nothing.
    const bool moved = before.isValid() && before.model() == proxy_;
    syncing_ = true;
    if (auto* dsm = qobject_cast<DataSetModel*>(proxy_->sourceModel())) {
        // Changing the data set's row posts by itself, so submit() is needed only when the data
        // set already stands on the new row. RunGuarded keeps a failing post from skipping the
        // reset of syncing_.
        if (row != dsm->currentRow())
            RunGuarded([&] { dsm->setCurrentRow(row); }); // posts the row left
        else if (moved)
            proxy_->submit();
    } else {
        if (moved)
            proxy_->submit(); // leaving a row posts it
        // RecNo is 1-based: source row 4 is record 5. Equal positions are left alone to avoid a
        // needless move.
        if (dataSet_ && dataSet_->Active() && row + 1 != dataSet_->RecNo())
            RunGuarded([&] { dataSet_->setRecNo(row + 1); });
    }
    syncing_ = false;
}

// Replaces an earlier link; null just detaches. The data set is held by a QPointer, so the grid
// does not own it and sees null once it is destroyed.
void TDBGrid::setDataSet(TDataSet* ds) {
    for (auto& c : dataSetConns_)
        disconnect(c);
    dataSetConns_.clear();
    dataSet_ = ds;
    if (!ds)
        return;
    auto follow = [this] {
        if (syncing_ || !dataSet_ || !dataSet_->Active())
            return;
        syncing_ = true;
        setCurrentSourceRow(dataSet_->RecNo() - 1);
        syncing_ = false;
    };
    dataSetConns_.push_back(connect(ds, &TDataSet::scrolled, this, follow));
    // Queued so that direct receivers of rowsReset run before the grid looks for the row.
    dataSetConns_.push_back(connect(ds, &TDataSet::rowsReset, this, follow, Qt::QueuedConnection));
    // Brings the grid to the data set's present record without waiting for a scroll.
    follow();
}

void TDBGrid::keyPressEvent(QKeyEvent* e) {
    // The editing state is tested before the base class sees the key, as its handling may change
    // that state. The source's pending changes are reverted afterwards.
    if (e->key() == Qt::Key_Escape && state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(e);
        proxy_->revert();
        return;
    }
    QTableView::keyPressEvent(e);
}

// ---- TGroupedGrid

TGroupedGrid::TGroupedGrid(QWidget* parent, const QString& name)
    : QTreeView(parent), groups_(new GroupModel(this)) {
    setObjectName(name);
    setModel(groups_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // GroupModel answers source changes with a full reset, which loses expansion and spanning, so
    // both are restored here. Group rows span the width because their text exists in column 0
    // only.
    connect(groups_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        expandAll();
        for (int g = 0; g < groups_->GroupCount(); ++g)
            setFirstColumnSpanned(g, QModelIndex(), true);
    });
}

void TGroupedGrid::setSource(QAbstractItemModel* source, const QString& groupField,
                             const QString& groupTitle) {
    // An unknown field yields -1, which becomes 0, so the rows are then grouped by the first
    // column.
    groups_->setSource(source, std::max(FindFieldColumn(source, groupField), 0), groupTitle);
}

void TGroupedGrid::setColumns(const QList<TColumn>& columns) {
    columns_ = columns;
    applyColumns();
}

// Runs again after each model reset. An empty list returns early and touches no section; skipped
// names and zero widths work as in TDBGrid.
void TGroupedGrid::applyColumns() {
    QAbstractItemModel* src = groups_->Source();
    if (!src || columns_.isEmpty())
        return;
    for (int c = 0; c < src->columnCount(); ++c)
        setColumnHidden(c, true);
    int visual = 0;
    for (const TColumn& col : columns_) {
        const int c = FindFieldColumn(src, col.FieldName);
        if (c < 0)
            continue;
        setColumnHidden(c, !col.Visible);
        header()->moveSection(header()->visualIndex(c), visual++);
        if (col.Width > 0)
            setColumnWidth(c, col.Width);
        // The tree has no GridProxy, so titles are stored in the group model. That emits a header
        // change and no reset, so this does not call itself again.
        if (!col.Title.isEmpty())
            groups_->setColumnTitle(c, col.Title);
    }
}

} // namespace zalp
