#pragma once
// A field of a data set: its definition, its display rules and typed access to the value in
// the data set's current record (or edit buffer).

#include "platform/data/Currency.h"
#include "platform/data/Types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace zalp {

class TDataSet;

// The definition a data set's fields are made from.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;      // characters for strings
    int Precision = 0; // decimals for ftBCD / ftCurrency
    bool Required = false;
    QString Origin; // table the column comes from, when known
    TProviderFlags ProviderFlags = pfInUpdate | pfInWhere;
    QString Nested; // ftDataSet: an empty packet with the nested data set's fields
};

class TField {
public:
    TField(TDataSet* dataSet, const QString& name, TFieldType type, int size = 0,
           TFieldKind kind = fkData);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    QString FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    TFieldKind FieldKind() const { return kind_; }
    int Size() const { return size_; }
    int Index() const; // position in the data set's Fields()
    bool Calculated() const { return kind_ == fkCalculated || kind_ == fkInternalCalc; }
    bool Lookup() const { return kind_ == fkLookup; }

    QVariant Value() const;
    void setValue(const QVariant& v);
    bool IsNull() const { return Value().isNull(); }
    void Clear() { setValue(QVariant()); }
    // The value before the record's first unapplied change (the current value when none).
    QVariant OldValue() const;
    QVariant NewValue() const { return Value(); }

    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    Currency AsCurrency() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QTime AsTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    QVariant AsVariant() const { return Value(); }

    void setAsString(const QString& v);
    void setAsInteger(int v) { setValue(v); }
    void setAsLargeInt(qint64 v) { setValue(QVariant(qlonglong(v))); }
    void setAsCurrency(Currency v) { setValue(QVariant::fromValue(v)); }
    void setAsFloat(double v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    void setAsDate(const QDate& v) { setValue(v); }
    void setAsBoolean(bool v) { setValue(v); }
    void setAsBytes(const QByteArray& v) { setValue(v); }

    // The text for display (OnGetText with displayText = true, else DisplayFormat) and for
    // editing (OnGetText with false, else EditFormat). setText goes through OnSetText.
    QString DisplayText() const;
    QString Text() const;
    void setText(const QString& text);

    // Converts a value to this field's storage type; throws DbError when it does not fit.
    QVariant coerce(const QVariant& v) const;

    // Properties, as the data modules set them.
    QString DisplayLabel;
    QString DisplayFormat; // "#,##0.00", "dd/mm/yyyy" ...
    QString EditFormat;
    QString EditMask;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    int DisplayWidth = 0;
    int Precision = 0;
    TProviderFlags ProviderFlags = pfInUpdate | pfInWhere;
    QString Origin; // "TABLE.COLUMN" when known
    // Lookup fields: this data set's KeyFields matched to LookupKeyFields of LookupDataSet
    // (";"-separated, same count); the value is LookupResultField of the matching row.
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;
    TDataSet* LookupDataSet = nullptr;
    // Aggregates: Expression such as "SUM(VALOR)", "COUNT(*)", "MAX(DATA)" over visible rows.
    QString Expression;

    std::function<void(TField&)> OnValidate;
    std::function<void(TField&)> OnChange;
    std::function<void(TField&, QString& text, bool displayText)> OnGetText;
    std::function<void(TField&, const QString& text)> OnSetText;

    // Formatting of DisplayFormat / EditFormat patterns; FormatFloat / FormatDateTime unless
    // replaced.
    using Formatter = std::function<QString(const QString& pattern, const QVariant& value)>;
    static void setFormatter(Formatter f);
    static const Formatter& formatter();

    // Inside the data layer: where the value lives in a record (-1 for lookups/aggregates).
    int slot() const { return slot_; }
    void setSlot(int s) { slot_ = s; }
    void setDataType(TFieldType t) { type_ = t; }
    void setSize(int s) { size_ = s; }

private:
    QString plainText() const;

    TDataSet* dataSet_;
    QString name_;
    TFieldType type_;
    int size_;
    TFieldKind kind_;
    int slot_ = -1;
};

} // namespace zalp
