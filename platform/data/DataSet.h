#pragma once
// The base of queries and client data sets: fields over in-memory rows, a cursor, the
// browse/edit/insert states, the change log, search, bookmarks, sorting, filters and the
// events the data modules hook.
//
// Events are std::function members. An event handler that calls zalp::Abort() cancels the
// operation silently (Post, Insert, Delete... do not happen and no message is shown).

#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Types.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace zalp {

namespace detail {
struct Record;
struct RecordStore;
class FilterExpr;
} // namespace detail

enum TDataAction { daFail, daAbort, daRetry };

class TDataSet : public QObject {
    Q_OBJECT
public:
    using TBookmark = qint64;
    using Event = std::function<void(TDataSet&)>;
    using ErrorEvent = std::function<void(TDataSet&, const DbError&, TDataAction&)>;

    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // --- structure
    std::vector<TFieldDef>& FieldDefs() { return fieldDefs_; }
    const std::vector<TFieldDef>& FieldDefs() const { return fieldDefs_; }
    // Adds a persistent field (data, calculated, internally calculated, lookup or aggregate)
    // before Open; data fields not added are created from FieldDefs at Open.
    TField& AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
    const std::vector<TField*>& Fields() const { return fieldList_; }
    int FieldCount() const { return int(fieldList_.size()); }
    TField* FindField(const QString& name) const;   // case-insensitive; nullptr when absent
    TField& FieldByName(const QString& name) const; // throws DbError when absent
    QStringList FieldNames() const;
    // Several fields at once: "A;B" gives a list, one name gives the value itself.
    QVariant FieldValues(const QString& names) const;

    // --- opening
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void setActive(bool on) { on ? Open() : Close(); }
    TDataSetState State() const { return state_; }
    void Refresh();

    // --- cursor
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const; // 1-based, 0 when empty
    void setRecNo(int recNo);

    // --- editing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void AppendRecord(const QVariantList& values);
    void CheckBrowseMode(); // posts a pending edit
    bool Modified() const { return modified_; }
    bool CanModify() const { return !ReadOnly; }
    bool ReadOnly = false;

    // --- change log (for data sets that keep one)
    int ChangeCount() const;
    bool UpdatesPending() const { return ChangeCount() > 0; }
    TUpdateStatus UpdateStatus() const;
    void CancelUpdates();  // back to the original rows
    void MergeChangeLog(); // the current rows become the original ones
    void CommitUpdates() { MergeChangeLog(); }
    void RevertRecord(); // undoes the current row's unapplied change
    bool LogChanges = true;

    // --- search
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = 0);
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues,
                    const QString& resultFields);
    // Exact match on the current IndexFieldNames' leading fields.
    bool FindKey(const QVariantList& keyValues);
    void FindNearest(const QVariantList& keyValues);

    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    void FreeBookmark(TBookmark) {}

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- order and filters
    // "CAMPO1;CAMPO2" ascending; a field followed by ":D" sorts descending ("DATA:D;ID").
    void setIndexFieldNames(const QString& names);
    QString IndexFieldNames() const { return indexFieldNames_; }
    void setFilter(const QString& text);
    QString Filter() const { return filterText_; }
    void setFiltered(bool on);
    bool Filtered() const { return filtered_; }
    std::function<void(TDataSet&, bool& accept)> OnFilterRecord;
    // foCaseInsensitive: text compares without case; foNoPartialCompare: a trailing '*' in
    // a text literal is a plain character (by default "NOME = 'A*'" matches the prefix).
    enum TFilterOption : unsigned { foCaseInsensitive = 1, foNoPartialCompare = 2 };
    unsigned FilterOptions = 0;
    // Restricts the visible rows to those whose fields equal the values (master-detail).
    void setRange(const QStringList& fields, const QVariantList& values);
    void cancelRange();

    // --- events
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event BeforeRefresh, AfterRefresh;
    Event OnCalcFields;
    ErrorEvent OnPostError, OnDeleteError, OnEditError;

    // --- inside the data layer (models, providers, packets, clones)
    QVariant fieldValue(const TField& f) const;
    void setFieldValue(TField& f, const QVariant& v);
    QVariant oldFieldValue(const TField& f) const;
    int visibleCount() const { return int(view_.size()); }
    detail::Record* visibleRecord(int row) const { return view_[size_t(row)]; }
    int currentRow() const { return cur_; }
    // Value of a field in a visible row without moving the cursor.
    QVariant valueAt(int row, const TField& f) const;
    // Runs fn with every field reading the visible row `row` (the cursor does not move).
    void peekRow(int row, const std::function<void()>& fn) const;
    // In dsInsert: the visible position the new row takes; -1 otherwise.
    int insertRow() const {
        return state_ == dsInsert ? std::clamp(insertAt_, 0, int(view_.size())) : -1;
    }
    std::shared_ptr<detail::RecordStore> store() const { return store_; }
    void shareStore(const std::shared_ptr<detail::RecordStore>& store);
    // Loads rows in bulk: each row holds the data fields in FieldDefs order.
    void loadRows(std::vector<std::vector<QVariant>>&& rows);
    int dataFieldCount() const { return int(fieldDefs_.size()); }
    // Records of the change log, in the order of their first change.
    std::vector<detail::Record*> changedRecords() const;
    // After a successful apply: the record joins the original rows.
    void acceptChange(detail::Record* rec);
    // Undoes a record's unapplied change (an inserted row goes away).
    void revertChange(detail::Record* rec);
    void rebuildView(bool keepPosition = true);
    // Rebuilds the view when another cursor on the same rows changed them.
    void syncWithStore();
    // While a provider writes `rec`: fields read and write that row (state dsNewValue).
    void beginApplyRow(detail::Record* rec);
    void endApplyRow();
    // Value of an aggregate expression ("SUM(VALOR)", "COUNT(*)", "MIN(X)", "MAX(X)",
    // "AVG(X)") over the visible rows.
    QVariant aggregateValue(const QString& expression) const;

signals:
    void stateChanged();
    void recordChanged(int row);
    void scrolled(int row);
    void rowsReset();

protected:
    // Subclasses: fill FieldDefs and rows (loadRows) on open; write a posted or deleted
    // record elsewhere (queries without cached updates). Defaults do nothing.
    virtual void doOpen() {}
    virtual void doClose() {}
    virtual void doRefresh();
    virtual void doPost(detail::Record* rec, TUpdateKind kind, const std::vector<QVariant>& values);
    virtual void doDelete(detail::Record* rec);
    virtual bool keepsChangeLog() const { return LogChanges; }
    // Fetches more rows into the store when some are still pending; true when it did.
    virtual bool fetchMore() { return false; }
    // Fills a new record before OnNewRecord (a detail's link to its master).
    virtual void doNewRecord() {}

    void setState(TDataSetState s);
    void touchStore();
    void bindFields();
    void applyIndex();
    void calcRecord(std::vector<QVariant>& values);
    void recalcAll();
    void notifyScroll();
    bool compareRecords(const detail::Record* a, const detail::Record* b) const;
    bool acceptRecord(const detail::Record* rec);
    int findRecord(const QList<TField*>& fields, const QVariantList& values,
                   TLocateOptions options) const;
    QList<TField*> fieldsOf(const QString& names) const;
    void runGuarded(const ErrorEvent& handler, const std::function<void()>& action);

    std::vector<TFieldDef> fieldDefs_;
    std::vector<std::unique_ptr<TField>> ownedFields_;
    std::vector<TField*> fieldList_;
    int slotCount_ = 0;
    std::shared_ptr<detail::RecordStore> store_;
    std::vector<detail::Record*> view_;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    TDataSetState state_ = dsInactive;
    std::vector<QVariant> editBuf_;
    detail::Record* editRec_ = nullptr;
    int insertAt_ = -1;
    bool modified_ = false;
    std::vector<QVariant>* calcTarget_ = nullptr;
    mutable const std::vector<QVariant>* peek_ = nullptr;
    detail::Record* applyRec_ = nullptr;
    TDataSetState stateBeforeApply_ = dsInactive;
    int viewVersion_ = -1;
    int disableCount_ = 0;
    bool scrollPending_ = false;
    QString indexFieldNames_;
    std::vector<std::pair<int, bool>> sortSpec_; // field slot, descending
    QString filterText_;
    bool filtered_ = false;
    std::shared_ptr<detail::FilterExpr> filterExpr_;
    QStringList rangeFields_;
    QVariantList rangeValues_;
};

} // namespace zalp
