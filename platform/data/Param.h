/*
 * Holds named values for a query, each as a QVariant with a separate field type. The typed setters
 * choose the type stored in the variant, and the list hands out its own elements for callers to
 * change in place.
 */
#pragma once
// The :NAME parameters of a query.

#include "platform/data/Currency.h"
#include "platform/data/Types.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace zalp {

class TFDParam {
public:
    explicit TFDParam(const QString& name) : name_(name) {}
    QString Name() const { return name_; }
    QVariant Value() const { return value_; }
    // Like the other setters, leaves DataType alone; code that needs a typed null must set that
    // itself.
    void setValue(const QVariant& v) { value_ = v; }
    void setAsString(const QString& v) { value_ = v; }
    void setAsInteger(int v) { value_ = v; }
    void setAsLargeInt(qint64 v) { value_ = qlonglong(v); }
    void setAsCurrency(Currency v) { value_ = QVariant::fromValue(v); }
    void setAsFloat(double v) { value_ = v; }
    void setAsDate(const QDate& v) { value_ = v; }
    void setAsDateTime(const QDateTime& v) { value_ = v; }
    void setAsTime(const QTime& v) { value_ = v; }
    void setAsBoolean(bool v) { value_ = v; }
    void setAsBlob(const QByteArray& v) { value_ = v; }
    // Makes the value null but keeps name and DataType.
    void Clear() { value_ = QVariant(); }
    bool IsNull() const { return value_.isNull(); }
    QString AsString() const { return value_.toString(); }
    int AsInteger() const { return value_.toInt(); }
    // The type a null value is bound with (money nulls need ftBCD / ftCurrency).
    TFieldType DataType = ftUnknown;

private:
    QString name_;
    QVariant value_;
};

class TFDParams {
public:
    int Count() const { return int(items_.size()); }
    // The index is not checked; it must lie in 0 .. Count() - 1.
    TFDParam& operator[](int i) { return items_[size_t(i)]; }
    const TFDParam& operator[](int i) const { return items_[size_t(i)]; }
    // Null when absent. The pointer refers into the list and holds only until the next rebuild.
    TFDParam* FindParam(const QString& name);
    TFDParam& ParamByName(const QString& name); // throws DbError when absent
    // Keeps the values of names present in both.
    void rebuild(const QStringList& names);
    QVariant valueOf(const QString& upperName) const;

private:
    std::vector<TFDParam> items_;
};

} // namespace zalp
