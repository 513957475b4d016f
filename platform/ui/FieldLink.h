#pragma once
// What a data-aware control needs of the field it shows, as a small interface, so the
// controls do not depend on how a data set is built.
//
//   FieldAccessor  Value/SetValue, DisplayText, CanModify, Size (text width), EditMask,
//                  FieldName; emits changed() when the record moves or the value changes.
//   MemoryField    a field that holds its own value (unbound forms, tests, screenshots).
//   DataControl    implemented by every data-aware control: Field(), UpdateRecord()
//                  (writes a modified control into its field; the focus controller calls it
//                  when the focus leaves the control, before the exit handler).
// The data layer's adapter (a field of a data set behind a data source) derives from
// FieldAccessor and emits changed() on scrolls, state and data changes.

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace zalp {

class FieldAccessor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString FieldName() const = 0;
    virtual QVariant Value() const = 0;
    // May throw (a field check refusing the value); puts the record into edit when needed.
    virtual void SetValue(const QVariant& v) = 0;
    virtual bool IsNull() const { return Value().isNull(); }
    virtual QString DisplayText() const { return Value().toString(); }
    virtual bool CanModify() const { return true; }
    virtual int Size() const { return 0; }
    virtual QString EditMask() const { return {}; }
    // The text to edit and the typed text written back (field edit formats and text events);
    // plain values by default.
    virtual QString EditText() const { return IsNull() ? QString() : Value().toString(); }
    virtual void SetText(const QString& t) { SetValue(t); }
    // True while the change being signalled only touched values of the same record being
    // edited: a control holding the user's unwritten typing keeps it.
    virtual bool ChangeKeepsEdits() const { return false; }

signals:
    void changed();
};

class MemoryField : public FieldAccessor {
    Q_OBJECT
public:
    explicit MemoryField(const QString& name, QVariant value = {}, int size = 0,
                         QObject* parent = nullptr)
        : FieldAccessor(parent), name_(name), value_(std::move(value)), size_(size) {}
    QString FieldName() const override { return name_; }
    QVariant Value() const override { return value_; }
    void SetValue(const QVariant& v) override {
        if (OnValidate)
            OnValidate(v);
        value_ = v;
        ++writes_;
        emit changed();
    }
    bool CanModify() const override { return !readOnly_; }
    int Size() const override { return size_; }
    QString EditMask() const override { return mask_; }
    void setEditMask(const QString& m) { mask_ = m; }
    void setReadOnly(bool r) { readOnly_ = r; }
    // Sets the value as a record move would: the controls reload, no write is counted.
    void Load(const QVariant& v) {
        value_ = v;
        emit changed();
    }
    int Writes() const { return writes_; }
    std::function<void(const QVariant&)> OnValidate;

private:
    QString name_;
    QVariant value_;
    int size_ = 0;
    QString mask_;
    bool readOnly_ = false;
    int writes_ = 0;
};

class DataControl {
public:
    virtual ~DataControl() = default;
    FieldAccessor* Field() const { return field_.data(); }
    virtual void setField(FieldAccessor* f) = 0;
    virtual void UpdateRecord() = 0;
    // True when the user changed the control and it has not been written yet.
    virtual bool HasPendingEdit() const { return false; }

protected:
    // Binds to `f`; `reload` runs now and whenever the field changes. `self` owns the
    // connection.
    void bindField(QObject* self, FieldAccessor* f, std::function<void()> reload) {
        if (conn_)
            QObject::disconnect(conn_);
        field_ = f;
        if (f)
            conn_ = QObject::connect(f, &FieldAccessor::changed, self, [this, f, reload] {
                if (!writing_ && !(f->ChangeKeepsEdits() && HasPendingEdit()))
                    reload();
            });
        reload();
    }
    // Writes through the field without reloading the control from its own write.
    void write(const QVariant& v) {
        if (!field_)
            return;
        writing_ = true;
        try {
            field_->SetValue(v);
        } catch (...) {
            writing_ = false;
            throw;
        }
        writing_ = false;
    }

    void writeText(const QString& t) {
        if (!field_)
            return;
        writing_ = true;
        try {
            field_->SetText(t);
        } catch (...) {
            writing_ = false;
            throw;
        }
        writing_ = false;
    }

private:
    QPointer<FieldAccessor> field_;
    QMetaObject::Connection conn_;
    bool writing_ = false;
};

} // namespace zalp
