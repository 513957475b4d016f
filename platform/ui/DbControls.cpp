/*
 * Moves values between field accessors and the form's widgets. Each setField() gives bindField a
 * callback that loads the widget from the field and also copes with no field at all. Typed
 * controls keep a modified flag, write in UpdateRecord() and clear the flag only after the write
 * has returned, so a refused value stays pending. Choice controls keep no flag and write from
 * their own signals, while the image and the label only display.
 */
#include "platform/ui/DbControls.h"

#include <QDateTime>
#include <stdexcept>

namespace zalp {

// Null and unreadable text both end as a default Currency, so a caller that must tell null from
// zero has to test for null first, as TDBNumEdit does. The listed integer types convert directly;
// other types go through their text.
Currency VariantToCurrency(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return Currency(std::int64_t(v.toLongLong()));
    default:
        break;
    }
    // Text, or a floating value given by a driver: through its decimal text.
    const QString t = v.metaType().id() == QMetaType::Double
                          ? QString::number(v.toDouble(), 'f', Currency::Scale)
                          : v.toString();
    return Currency::parse(t).value_or(Currency());
}

// ---- TDBEdit

TDBEdit::TDBEdit(QWidget* parent, const QString& name) : TMaskEdit(parent, name) {}

void TDBEdit::setField(FieldAccessor* f) {
    bindField(this, f, [this] { load(); });
}

void TDBEdit::load() {
    FieldAccessor* f = Field();
    if (!f) {
        setText({});
        return;
    }
    // The mask and length come before the text, so that the text is laid out under the current
    // field's rules. A Size of 0 means no limit of its own, which setMaxLength() turns into 32767.
    if (EditMask() != f->EditMask())
        setEditMask(f->EditMask());
    if (!HasMask())
        setMaxLength(f->Size());
    setReadOnly(!f->CanModify());
    setText(f->EditText());
}

void TDBEdit::UpdateRecord() {
    if (!Field() || !isModified())
        return;
    // Throws before anything is written, leaving the modified flag set so that HasPendingEdit()
    // still reports the text.
    ValidateEdit();
    writeText(Text());
    setModified(false);
}

// ---- TDBMemo

TDBMemo::TDBMemo(QWidget* parent, const QString& name) : TMemo(parent, name) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when setText() loads the field, and loading_ keeps that from
        // counting as typing.
        if (!loading_)
            modified_ = true;
    });
}

void TDBMemo::setField(FieldAccessor* f) {
    bindField(this, f, [this] {
        loading_ = true;
        setText(Field() && !Field()->IsNull() ? Field()->Value().toString() : QString());
        setReadOnly(Field() && !Field()->CanModify());
        loading_ = false;
        modified_ = false;
    });
}

void TDBMemo::UpdateRecord() {
    if (!Field() || !modified_)
        return;
    write(Text());
    modified_ = false;
}

// ---- TDBNumEdit

TDBNumEdit::TDBNumEdit(QWidget* parent, const QString& name) : TNumEdit(parent, name) {}

void TDBNumEdit::setField(FieldAccessor* f) {
    bindField(this, f, [this] {
        FieldAccessor* fld = Field();
        // Null shows as an empty box, not as zero. UpdateRecord() mirrors this: an empty box
        // writes null, a typed 0 writes a Currency of zero.
        if (!fld || fld->IsNull())
            Clear();
        else
            setValue(VariantToCurrency(fld->Value()));
        setReadOnly(fld && !fld->CanModify());
    });
}

void TDBNumEdit::UpdateRecord() {
    if (!Field() || !isModified())
        return;
    write(IsEmpty() ? QVariant() : QVariant::fromValue(Value()));
    setModified(false);
}

// ---- TDBDateEdit

TDBDateEdit::TDBDateEdit(QWidget* parent, const QString& name) : TDateEdit(parent, name) {}

void TDBDateEdit::setField(FieldAccessor* f) {
    bindField(this, f, [this] {
        FieldAccessor* fld = Field();
        const QVariant v = fld ? fld->Value() : QVariant();
        // A null or missing value gives an invalid QDate, which is what Clear() passes to empty
        // the box.
        setDate(v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
        setReadOnly(fld && !fld->CanModify());
    });
}

void TDBDateEdit::UpdateRecord() {
    if (!Field() || !isModified())
        return;
    // Emptiness is tested first because Date() is null both for an empty box and for an impossible
    // date. A blank box writes null, while 31/02/2024 reaches the throw and stays modified.
    if (IsEmpty()) {
        write(QVariant());
    } else {
        const QDate d = Date();
        if (!d.isValid())
            throw std::runtime_error(
                QStringLiteral("Data inválida: %1").arg(EditText()).toStdString());
        write(d);
    }
    setModified(false);
}

// ---- TDBCheckBox

TDBCheckBox::TDBCheckBox(const QString& caption, QWidget* parent, const QString& name)
    : TCheckBox(caption, parent, name) {
    // clicked comes from the user and not from setChecked(), so load() cannot write back to the
    // field.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (!Field())
            return;
        // The current value's type decides what is written: a Bool gets a bool, anything else the
        // first entry of the list, so "S;1" writes "S".
        if (Field()->Value().metaType().id() == QMetaType::Bool)
            write(on);
        else
            write((on ? checked_ : unchecked_).section(QLatin1Char(';'), 0, 0));
    });
}

void TDBCheckBox::setField(FieldAccessor* f) {
    bindField(this, f, [this] { load(); });
}

void TDBCheckBox::load() {
    FieldAccessor* f = Field();
    bool on = false;
    if (f && !f->IsNull()) {
        const QVariant v = f->Value();
        if (v.metaType().id() == QMetaType::Bool) {
            on = v.toBool();
        } else {
            const QString s = v.toString().trimmed();
            // Blanks around the text and its case are ignored, so "true " matches "True". Text
            // found nowhere in the list shows as unchecked, whether or not it equals unchecked_.
            for (const QString& c : checked_.split(QLatin1Char(';')))
                if (s.compare(c.trimmed(), Qt::CaseInsensitive) == 0)
                    on = true;
        }
    }
    setChecked(on);
}

// ---- TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(const QString& caption, QWidget* parent, const QString& name)
    : TRadioGroup(caption, parent, name) {
    connect(this, &TRadioGroup::itemIndexChanged, this, [this](int i) {
        // Index -1, meaning no button is chosen, is not written. An index past the end of values_
        // writes an empty string.
        if (Field() && i >= 0)
            write(values_.isEmpty() ? Items().value(i) : values_.value(i));
    });
}

void TDBRadioGroup::setField(FieldAccessor* f) {
    bindField(this, f, [this] { load(); });
}

void TDBRadioGroup::load() {
    const QString v = Field() && !Field()->IsNull() ? Field()->Value().toString() : QString();
    // Items() returns a copy, so the conditional yields a temporary list that this const reference
    // keeps alive to the end of the method.
    const QStringList& list = values_.isEmpty() ? Items() : values_;
    int index = -1;
    for (int i = 0; i < list.size() && index < 0; ++i)
        if (list[i].trimmed() == v.trimmed() && !v.isNull())
            index = i;
    setItemIndex(index);
}

// ---- TDBComboBox

TDBComboBox::TDBComboBox(QWidget* parent, const QString& name) : TComboBox(parent, name) {
    // activated fires on a user's choice and not on setCurrentIndex(), so loading a record does
    // not write to it.
    connect(this, &QComboBox::activated, this, [this] {
        if (Field())
            write(Value());
    });
}

void TDBComboBox::setField(FieldAccessor* f) {
    bindField(this, f, [this] {
        setValue(Field() && !Field()->IsNull() ? Field()->Value().toString() : QString());
    });
}

// ---- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent, const QString& name)
    : TLookupCombo(parent, name) {
    connect(this, &QComboBox::activated, this, [this] {
        if (Field())
            write(KeyValue());
    });
}

void TDBLookupComboBox::setField(FieldAccessor* f) {
    bindField(this, f, [this] { setKeyValue(Field() ? Field()->Value() : QVariant()); });
}

// ---- TDBImage, TDBText

TDBImage::TDBImage(QWidget* parent, const QString& name) : TImage(parent, name) {}

void TDBImage::setField(FieldAccessor* f) {
    bindField(this, f, [this] {
        if (Field() && !Field()->IsNull())
            LoadFromBlob(Field()->Value().toByteArray());
        else
            Clear();
    });
}

TDBText::TDBText(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
}

void TDBText::setField(FieldAccessor* f) {
    // Uses the display text, where the edit controls load EditText() or the raw value.
    bindField(this, f, [this] { setText(Field() ? Field()->DisplayText() : QString()); });
}

} // namespace zalp
