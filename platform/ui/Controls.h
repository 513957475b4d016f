#pragma once
// Edit controls of the forms (unbound). Data-aware variants are in DbControls.h.
//
//   TEdit        line edit; MaxLength, CharCase (ecNormal/ecUpperCase/ecLowerCase), Text()
//   TMaskEdit    TEdit with an edit mask (EditMask.h): typed text fills the mask positions,
//                Text() is the value ("    .  . . " when empty, literals kept or dropped by
//                the mask), EditText() what is shown; with no mask it is a plain TEdit
//   TNumEdit     money edit: Value() is a Currency (never double), Decimals (2), shown
//                "1.234,56"; IsEmpty() when nothing is typed
//   TMemo        multi-line text; Text(), Lines(), MaxLength, ReadOnly
//   TCheckBox    check box (Checked)
//   TRadioGroup  captioned group of radio buttons: Items, ItemIndex, Columns; OnClick
//   TComboBox    drop-down list: Items with a parallel Values list; Value()/setValue()
//   TLookupCombo list of (key, text) from a model's columns or from pairs; KeyValue()
//   TDateEdit    date typed as dd/mm/yyyy with an empty state: Date() is null when empty
//   TImage       picture from a blob (LoadFromBlob), Stretch keeping proportions
//
// Every control carries its component name as objectName (pass it to the constructor).

#include "platform/data/Currency.h"
#include "platform/ui/EditMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <utility>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QAbstractItemModel;

namespace zalp {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr, const QString& name = {});
    virtual QString Text() const { return text(); }
    virtual void setText(const QString& t);
    int MaxLength() const { return maxLength(); }
    void setMaxLength(int n) { QLineEdit::setMaxLength(n > 0 ? n : 32767); }
    TEditCharCase CharCase() const { return charCase_; }
    void setCharCase(TEditCharCase c);

private:
    void applyCase();
    TEditCharCase charCase_ = ecNormal;
};

class TMaskEdit : public TEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr, const QString& name = {});
    QString EditMask() const { return mask_.mask().maskText(); }
    void setEditMask(const QString& mask);
    bool HasMask() const { return !mask_.mask().isEmpty(); }
    QString Text() const override;
    void setText(const QString& t) override;
    QString EditText() const { return text(); }
    const MaskedText& Masked() const { return mask_; }
    // Typing as if from the keyboard at the cursor (used by paste).
    void typeText(const QString& t);
    // Refuses a text begun but with required positions still blank (a wholly blank text
    // passes): throws std::runtime_error with "Valor inválido para o campo ...".
    void ValidateEdit() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void show(int cursor, bool edited);
    MaskedText mask_;
};

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr, const QString& name = {});
    Currency Value() const;
    void setValue(Currency v);
    bool IsEmpty() const;
    void Clear();
    int Decimals() const { return decimals_; }
    void setDecimals(int d);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reformat(bool editing);
    int decimals_ = 2;
};

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr, const QString& name = {});
    QString Text() const { return toPlainText(); }
    void setText(const QString& t) { setPlainText(t); }
    QStringList Lines() const;
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }

private:
    int maxLength_ = 0;
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(const QString& caption, QWidget* parent = nullptr, const QString& name = {});
    bool Checked() const { return isChecked(); }
    void setChecked(bool c) { QCheckBox::setChecked(c); }
};

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& caption, QWidget* parent = nullptr,
                         const QString& name = {});
    void setItems(const QStringList& items);
    QStringList Items() const { return items_; }
    int ItemIndex() const;
    void setItemIndex(int i);
    int Columns() const { return columns_; }
    void setColumns(int c);
    std::function<void()> OnClick;

signals:
    void itemIndexChanged(int index);

private:
    void rebuild();
    QStringList items_;
    int columns_ = 1;
    QButtonGroup* group_ = nullptr;
    QGridLayout* grid_ = nullptr;
};

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr, const QString& name = {});
    void setItems(const QStringList& items, const QStringList& values = {});
    QStringList Items() const;
    QStringList Values() const { return values_; }
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int i) { setCurrentIndex(i); }
    // The value of the current item (its text when there is no value list); empty at -1.
    QString Value() const;
    // Selects the item with that value; -1 when none has it.
    void setValue(const QString& v);

private:
    QStringList values_;
};

class TLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TLookupCombo(QWidget* parent = nullptr, const QString& name = {});
    // The list from a model: key and shown text by column.
    void setListSource(QAbstractItemModel* model, int keyColumn, int listColumn);
    void setListItems(const std::vector<std::pair<QVariant, QString>>& items);
    QVariant KeyValue() const; // null when nothing is chosen
    void setKeyValue(const QVariant& key);

private:
    int keyColumn_ = 0;
};

class TDateEdit : public TMaskEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr, const QString& name = {});
    QDate Date() const; // null when empty or not a valid date
    void setDate(const QDate& d);
    bool IsEmpty() const { return Masked().isBlank(); }
    void Clear() { setDate(QDate()); }
};

class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr, const QString& name = {});
    bool LoadFromBlob(const QByteArray& data); // false (and empty) when not a picture
    void Clear();
    bool IsEmpty() const { return pixmap_.isNull(); }
    void setStretch(bool s);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void rescale();
    QPixmap pixmap_;
    bool stretch_ = true;
};

} // namespace zalp
