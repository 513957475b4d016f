#pragma once
// Data-aware controls: each shows one field (FieldLink.h) and writes it back.
//
//   TDBEdit            text or masked edit: the field's EditMask, MaxLength from its Size;
//                      a mask begun but not complete is refused on leaving (ValidateEdit)
//   TDBMemo            multi-line text
//   TDBNumEdit         money (Currency) edit
//   TDBDateEdit        date with an empty state (empty writes null; an impossible date is
//                      refused with "Data inválida: ..." and the focus stays)
//   TDBCheckBox        ValueChecked / ValueUnchecked (defaults "True" / "False"; a list
//                      separated by ';' is accepted when reading, the first is written)
//   TDBRadioGroup      item values (Values; the item texts when empty)
//   TDBComboBox        parallel value list (TComboBox::setItems(items, values))
//   TDBLookupComboBox  key of a list source (TLookupCombo)
//   TDBImage           picture from a blob field (read-only)
//   TDBText            label showing the field's display text
//
// Text controls write when the focus leaves them (UpdateRecord, called by the focus
// controller before the exit handler) and only when the user changed them; check boxes,
// radio groups and combos write on each user change. A record move reloads them all.

#include "platform/ui/Controls.h"
#include "platform/ui/FieldLink.h"

namespace zalp {

// Currency from a field value of any numeric or text kind (never through double).
Currency VariantToCurrency(const QVariant& v);

class TDBEdit : public TMaskEdit, public DataControl {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override;
    bool HasPendingEdit() const override { return isModified(); }

private:
    void load();
};

class TDBMemo : public TMemo, public DataControl {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override;
    bool HasPendingEdit() const override { return modified_; }

private:
    bool modified_ = false;
    bool loading_ = false;
};

class TDBNumEdit : public TNumEdit, public DataControl {
    Q_OBJECT
public:
    explicit TDBNumEdit(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override;
    bool HasPendingEdit() const override { return isModified(); }
};

class TDBDateEdit : public TDateEdit, public DataControl {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override;
    bool HasPendingEdit() const override { return isModified(); }
};

class TDBCheckBox : public TCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit TDBCheckBox(const QString& caption, QWidget* parent = nullptr,
                         const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override {}
    QString ValueChecked() const { return checked_; }
    QString ValueUnchecked() const { return unchecked_; }
    void setValueChecked(const QString& v) { checked_ = v; }
    void setValueUnchecked(const QString& v) { unchecked_ = v; }

private:
    void load();
    QString checked_ = QStringLiteral("True");
    QString unchecked_ = QStringLiteral("False");
};

class TDBRadioGroup : public TRadioGroup, public DataControl {
    Q_OBJECT
public:
    explicit TDBRadioGroup(const QString& caption, QWidget* parent = nullptr,
                           const QString& name = {});
    void setField(FieldAccessor* f) override;
    void setValues(const QStringList& v) { values_ = v; }
    QStringList Values() const { return values_; }
    void UpdateRecord() override {}

private:
    void load();
    QStringList values_;
};

class TDBComboBox : public TComboBox, public DataControl {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override {}
};

class TDBLookupComboBox : public TLookupCombo, public DataControl {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override {}
};

class TDBImage : public TImage, public DataControl {
    Q_OBJECT
public:
    explicit TDBImage(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override {}
};

class TDBText : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr, const QString& name = {});
    void setField(FieldAccessor* f) override;
    void UpdateRecord() override {}
};

} // namespace zalp
