/*
 * Qt widgets wrapped as form controls with typed values: text with a fixed case, masked text,
 * money, dates, lookup keys and pictures. Setting a value from code in the text, mask and number
 * edits clears the modified flag, so the flag tells what the user changed. TMaskEdit keeps its
 * real content in mask_ and rewrites the line edit from it after each edit, and TDateEdit builds
 * on that. TNumEdit has no store but its text, which it reformats on gaining and losing focus. The
 * list controls use -1 for "nothing selected".
 */
#include "platform/ui/Controls.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>
#include <stdexcept>

namespace zalp {

// ---- TEdit

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    // textEdited comes from user edits and not from setText, so the setText inside applyCase does
    // not call back here.
    connect(this, &QLineEdit::textEdited, this, [this] { applyCase(); });
}

void TEdit::setText(const QString& t) {
    QLineEdit::setText(t);
    applyCase();
    setModified(false);
}

void TEdit::setCharCase(TEditCharCase c) {
    charCase_ = c;
    applyCase();
}

// QLineEdit::setText moves the cursor to the end and clears the modified flag, so both are saved
// and put back. Text already in the right case is left alone, which also spares its undo history.
void TEdit::applyCase() {
    if (charCase_ == ecNormal)
        return;
    const QString t = text();
    const QString c = charCase_ == ecUpperCase ? t.toUpper() : t.toLower();
    if (c != t) {
        const int cur = cursorPosition();
        const bool m = isModified();
        QLineEdit::setText(c);
        setCursorPosition(cur);
        setModified(m);
    }
}

// ---- TMaskEdit

TMaskEdit::TMaskEdit(QWidget* parent, const QString& name) : TEdit(parent, name) {}

void TMaskEdit::setEditMask(const QString& mask) {
    // Read under the old mask, before mask_ is replaced; afterwards the same value is fitted into
    // the new one.
    const QString value = Text();
    mask_ = MaskedText(zalp::EditMask(mask));
    setDragEnabled(false);
    // A drop would change the line edit behind the back of mask_.
    setAcceptDrops(!HasMask());
    if (HasMask()) {
        QLineEdit::setMaxLength(std::max(mask_.mask().length(), 1));
        mask_.setText(value);
        show(0, false);
    } else {
        QLineEdit::setText(value);
    }
}

// With a mask the line edit shows blanks and literals too, so the value comes from mask_ and not
// from the widget.
QString TMaskEdit::Text() const {
    return HasMask() ? mask_.text() : TEdit::Text();
}

void TMaskEdit::setText(const QString& t) {
    if (!HasMask()) {
        TEdit::setText(t);
        return;
    }
    mask_.setText(t);
    show(0, false);
    setModified(false);
}

// The one way from mask_ to the screen. Cursor and modified flag are set after setText because it
// resets both, and textEdited is emitted by hand because setText does not emit it.
void TMaskEdit::show(int cursor, bool edited) {
    QLineEdit::setText(mask_.editText());
    setCursorPosition(cursor);
    if (edited) {
        setModified(true);
        emit textEdited(text());
    }
}

// Serves both single keys and pasted text. A selection is cleared first, and each mask_ call
// returns the cursor position from which the next step goes on.
void TMaskEdit::typeText(const QString& t) {
    int cur = cursorPosition();
    if (hasSelectedText())
        cur = mask_.clearRange(selectionStart(), selectionEnd());
    cur = mask_.insert(cur, t);
    show(cur, true);
}

// A blank field passes, so the check is for half-filled ones; whether a value is required is left
// to the caller.
void TMaskEdit::ValidateEdit() const {
    if (HasMask() && !mask_.isBlank() && !mask_.isComplete())
        throw std::runtime_error(
            QStringLiteral("Valor inválido para o campo: %1. Complete as posições obrigatórias.")
                .arg(text())
                .toStdString());
}

// Keys that change text must go to mask_; if QLineEdit handled them, its text and mask_ would
// differ and the next show() would undo the edit. Read-only fields use the base class, which still
// allows moving and copying.
void TMaskEdit::keyPressEvent(QKeyEvent* e) {
    if (!HasMask() || isReadOnly()) {
        TEdit::keyPressEvent(e);
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        typeText(QApplication::clipboard()->text());
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            QApplication::clipboard()->setText(selectedText());
            show(mask_.clearRange(selectionStart(), selectionEnd()), true);
        }
        return;
    }
    // Swallowed, because the line edit's history knows nothing of mask_.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return;
    switch (e->key()) {
    case Qt::Key_Backspace:
        if (hasSelectedText())
            show(mask_.clearRange(selectionStart(), selectionEnd()), true);
        else
            show(mask_.backspace(cursorPosition()), true);
        return;
    case Qt::Key_Delete:
        if (hasSelectedText())
            show(mask_.clearRange(selectionStart(), selectionEnd()), true);
        else
            show(mask_.del(cursorPosition()), true);
        return;
    default:
        break;
    }
    const QString t = e->text();
    // Combinations with Ctrl or Alt and keys without printable text, such as the arrows, go on to
    // the base class.
    if (!t.isEmpty() && t[0].isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeText(t);
        return;
    }
    TEdit::keyPressEvent(e);
}

// The standard menu pastes, cuts and undoes directly in the line edit, so a masked field shows
// none.
void TMaskEdit::contextMenuEvent(QContextMenuEvent* e) {
    if (!HasMask())
        TEdit::contextMenuEvent(e);
}

void TMaskEdit::focusInEvent(QFocusEvent* e) {
    TEdit::focusInEvent(e);
    if (HasMask() && e->reason() != Qt::PopupFocusReason && mask_.isBlank()) {
        // In an empty mask the cursor starts on the first input position.
        const int p = mask_.nextInput(0);
        // Delayed until the current event is done, because a mouse click that brings the focus
        // places the cursor afterwards. A selection, such as the one made by tabbing in, is kept.
        QTimer::singleShot(0, this, [this, p] {
            if (hasFocus() && !hasSelectedText())
                setCursorPosition(p);
        });
    }
}

// ---- TNumEdit

TNumEdit::TNumEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Empty or unreadable text gives a default Currency; use IsEmpty to tell an empty field from a
// zero.
Currency TNumEdit::Value() const {
    const auto v = Currency::parse(text().trimmed());
    return v ? v->rounded(decimals_) : Currency();
}

void TNumEdit::setValue(Currency v) {
    QLineEdit::setText(v.rounded(decimals_).toBrazilian(decimals_));
    // If the user is in the field, the text just set is changed to the form used while typing.
    reformat(hasFocus());
    setModified(false);
}

bool TNumEdit::IsEmpty() const {
    return text().trimmed().isEmpty();
}

void TNumEdit::Clear() {
    clear();
    setModified(false);
}

// The value lives only in the text, so lost digits do not return: 1.2345 set to 2 decimals and
// back to 4 gives 1.2300. An empty field stays empty.
void TNumEdit::setDecimals(int d) {
    decimals_ = std::clamp(d, 0, 4);
    if (!IsEmpty())
        setValue(Value());
}

// Switches between the display form and a typing form with a decimal comma. The value is read
// before the text is replaced, and the modified flag is kept because only the look changes.
void TNumEdit::reformat(bool editing) {
    if (IsEmpty())
        return;
    const Currency v = Value();
    const bool m = isModified();
    if (editing) {
        QString t = v.toFixed(decimals_);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        QLineEdit::setText(t);
    } else {
        QLineEdit::setText(v.toBrazilian(decimals_));
    }
    setModified(m);
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
    // Before the base class, which may select all the text; replacing the text later would drop
    // that selection.
    reformat(true);
    QLineEdit::focusInEvent(e);
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    reformat(false);
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        QChar c = t[0];
        // The point types a comma, so the numeric keypad works whichever of the two it sends.
        if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
        // One comma at most, and one minus sign only at the start. Other printable keys are
        // swallowed; Ctrl combinations reach the base class.
        const bool ok = c.isDigit() || (c == QLatin1Char(',') && !text().contains(c)) ||
                        (c == QLatin1Char('-') && cursorPosition() == 0 && !text().contains(c));
        if (ok) {
            insert(QString(c));
            setModified(true);
        }
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---- TMemo

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Checked after the change, so pasted text is cut as well; a limit of 0 means none.
        // setPlainText triggers this handler again, but the text then fits and the call ends.
        if (maxLength_ > 0 && toPlainText().size() > maxLength_) {
            QTextCursor c = textCursor();
            // setPlainText sends the cursor to the start; it is put back, at most to the end of
            // the shortened text.
            const int pos = std::min(c.position(), maxLength_);
            setPlainText(toPlainText().left(maxLength_));
            c = textCursor();
            c.setPosition(pos);
            setTextCursor(c);
        }
    });
}

// An empty memo gives one empty line, not an empty list.
QStringList TMemo::Lines() const {
    return toPlainText().split(QLatin1Char('\n'));
}

// ---- TCheckBox

TCheckBox::TCheckBox(const QString& caption, QWidget* parent, const QString& name)
    : QCheckBox(caption, parent) {
    setObjectName(name);
}

// ---- TRadioGroup

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent, const QString& name)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
    setObjectName(name);
    group_->setExclusive(true);
    // idClicked comes from user clicks only, so setItemIndex changes the choice without running
    // OnClick.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        emit itemIndexChanged(id);
        if (OnClick)
            OnClick();
    });
}

void TRadioGroup::setItems(const QStringList& items) {
    items_ = items;
    rebuild();
}

void TRadioGroup::setColumns(int c) {
    columns_ = std::max(c, 1);
    rebuild();
}

// Deletes all buttons and makes new ones, so the selection is lost and has to be set afterwards.
// The button ids are the item indexes.
void TRadioGroup::rebuild() {
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    // Rounded up, and filled column by column: 5 items in 2 columns need 3 rows, and item 3 starts
    // the second column.
    const int rows = (int(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(items_[i], this);
        b->setObjectName(objectName() + QString::number(i));
        group_->addButton(b, i);
        grid_->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::setItemIndex(int i) {
    if (QAbstractButton* b = group_->button(i)) {
        b->setChecked(true);
    } else if (QAbstractButton* c = group_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment.
        group_->setExclusive(false);
        c->setChecked(false);
        group_->setExclusive(true);
    }
}

// ---- TComboBox

TComboBox::TComboBox(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
}

// The values run parallel to the items; without them the item text is the value. The index is
// reset because a combo selects its first item when filled.
void TComboBox::setItems(const QStringList& items, const QStringList& values) {
    clear();
    addItems(items);
    values_ = values;
    setCurrentIndex(-1);
}

QStringList TComboBox::Items() const {
    QStringList l;
    for (int i = 0; i < count(); ++i)
        l << itemText(i);
    return l;
}

QString TComboBox::Value() const {
    const int i = currentIndex();
    if (i < 0)
        return {};
    return values_.isEmpty() ? itemText(i) : values_.value(i);
}

void TComboBox::setValue(const QString& v) {
    int index = -1;
    if (values_.isEmpty()) {
        index = findText(v);
    } else {
        index = int(values_.indexOf(v));
        if (index < 0) // values stored with padding compare trimmed
            for (int i = 0; i < values_.size() && index < 0; ++i)
                if (values_[i].trimmed() == v.trimmed())
                    index = i;
    }
    // An unknown value leaves nothing selected.
    setCurrentIndex(index);
}

// ---- TLookupCombo

TLookupCombo::TLookupCombo(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
}

void TLookupCombo::setListSource(QAbstractItemModel* model, int keyColumn, int listColumn) {
    keyColumn_ = keyColumn;
    setModel(model);
    setModelColumn(listColumn);
    setCurrentIndex(-1);
}

void TLookupCombo::setListItems(const std::vector<std::pair<QVariant, QString>>& items) {
    // A negative key column means that the keys are in the items' own data and not in a model
    // column.
    keyColumn_ = -1;
    clear();
    for (const auto& [key, text] : items)
        addItem(text, key);
    setCurrentIndex(-1);
}

QVariant TLookupCombo::KeyValue() const {
    const int i = currentIndex();
    if (i < 0)
        return {};
    if (keyColumn_ < 0)
        return itemData(i);
    return model()->index(i, keyColumn_).data(Qt::EditRole);
}

void TLookupCombo::setKeyValue(const QVariant& key) {
    int found = -1;
    if (!key.isNull()) {
        for (int i = 0; i < count() && found < 0; ++i) {
            const QVariant k =
                keyColumn_ < 0 ? itemData(i) : model()->index(i, keyColumn_).data(Qt::EditRole);
            // Compared as text, so a key held as the number 5 matches the string "5". The first
            // match wins, and a null key selects nothing.
            if (k.toString() == key.toString())
                found = i;
        }
    }
    setCurrentIndex(found);
}

// ---- TDateEdit

TDateEdit::TDateEdit(QWidget* parent, const QString& name) : TMaskEdit(parent, name) {
    setEditMask(QStringLiteral("!99/99/9999;1;_"));
}

// An incomplete or impossible date, such as 31/02/2024, gives an invalid QDate, just as a blank
// field does. The literals are needed because the format expects the slashes.
QDate TDateEdit::Date() const {
    if (Masked().isBlank())
        return {};
    return QDate::fromString(Masked().textWithLiterals().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

void TDateEdit::setDate(const QDate& d) {
    setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

// ---- TImage

TImage::TImage(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
}

// The old picture goes in any case: on empty or unreadable data the control is left blank and the
// answer is false.
bool TImage::LoadFromBlob(const QByteArray& data) {
    pixmap_ = QPixmap();
    const bool ok = !data.isEmpty() && pixmap_.loadFromData(data);
    rescale();
    return ok;
}

void TImage::Clear() {
    pixmap_ = QPixmap();
    rescale();
}

void TImage::setStretch(bool s) {
    stretch_ = s;
    rescale();
}

void TImage::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    rescale();
}

// Scales from the full-size pixmap_ each time, so repeated resizing costs no quality. Proportions
// are kept: a 400 x 200 picture in a 100 x 100 control is shown as 100 x 50.
void TImage::rescale() {
    if (pixmap_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(stretch_ ? pixmap_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : pixmap_);
}

} // namespace zalp
