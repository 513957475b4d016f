/*
 * Converts field values between stored variants, typed results and Brazilian-style text. Reads
 * start at Value(), which computes aggregates and lookups and asks the data set for the rest; the
 * typed accessors and the text methods build on it. Text entered by a user goes from setText()
 * through setAsString() to setValue(), unless a handler takes over. coerce() holds the conversion
 * rules for each type, and some accessors borrow them through a temporary field. One formatter is
 * shared by all fields.
 */
#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Format.h"

#include <QLocale>
#include <cmath>

namespace zalp {
namespace {

// Chooses the formatting by the type the variant really holds, not by the field's type. A type
// with no case here ignores the pattern and gives its plain text.
QString defaultFormat(const QString& pattern, const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return FormatFloat(pattern, std::int64_t(v.toLongLong()));
    case QMetaType::Double:
        return FormatFloat(pattern, v.toDouble());
    case QMetaType::QDate:
        return FormatDateTime(pattern, v.toDate());
    case QMetaType::QDateTime:
        return FormatDateTime(pattern, v.toDateTime());
    case QMetaType::QTime:
        // A bare time needs a date before it can be formatted as a date and time.
        return FormatDateTime(pattern, QDateTime(QDate(1899, 12, 30), v.toTime()));
    default:
        // Currency's type id is not a compile-time constant, so it cannot be a case label.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return FormatFloat(pattern, v.value<Currency>());
        return v.toString();
    }
}

TField::Formatter& formatterRef() {
    static TField::Formatter f = defaultFormat;
    return f;
}

// Tries each format on the whole text and takes the first that fits, so "05/03/2024" is 5 March. A
// format without a time gives midnight. When none fits, the result is an invalid QDateTime, which
// callers must test.
QDateTime parseDateTime(const QString& s) {
    const QString t = s.trimmed();
    for (const char* fmt :
         {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy", "yyyy-MM-ddThh:mm:ss",
          "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd", "yyyyMMdd", "d/M/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(fmt));
        if (dt.isValid())
            return dt;
    }
    return {};
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0,3" rather than
// "0,30000000000000004".
QString brDouble(double d) {
    QString s = QString::number(d, 'g', 15);
    s.replace('.', ',');
    return s;
}

} // namespace

TField::TField(TDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind)
    : dataSet_(dataSet), name_(name), type_(type), size_(size), kind_(kind) {}

// Searches the data set's list at each call, so the result follows changes in its order; -1 means
// the field is not listed.
int TField::Index() const {
    const auto& list = dataSet_->Fields();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this)
            return int(i);
    return -1;
}

// Aggregate and lookup values are worked out anew at each read, not stored. A lookup takes this
// data set's KeyFields values, finds them in the other data set's LookupKeyFields and returns its
// result field; a lookup that is not fully linked reads as null.
QVariant TField::Value() const {
    if (kind_ == fkAggregate)
        return Expression.isEmpty() ? QVariant() : dataSet_->aggregateValue(Expression);
    if (kind_ == fkLookup) {
        if (!LookupDataSet || KeyFields.isEmpty())
            return QVariant();
        return LookupDataSet->Lookup(LookupKeyFields, dataSet_->FieldValues(KeyFields),
                                     LookupResultField);
    }
    return dataSet_->fieldValue(*this);
}

void TField::setValue(const QVariant& v) {
    dataSet_->setFieldValue(*this, v);
}

QVariant TField::OldValue() const {
    return dataSet_->oldFieldValue(*this);
}

// Converts a value to the type this field stores, or throws a DbError naming the value and the
// field. Searches use it too, so a change here also alters what Locate() finds.
QVariant TField::coerce(const QVariant& v) const {
    if (v.isNull() || !v.isValid()) {
        // A null for a money field keeps the Currency type, while other fields get an untyped
        // null.
        if (isCurrencyType(type_))
            return QVariant(QMetaType::fromType<Currency>());
        return QVariant();
    }
    // Only builds the error; each caller throws it.
    auto fail = [&]() -> DbError {
        return DbError(QStringLiteral("'%1' não é um valor válido para o campo '%2'.")
                           .arg(v.toString(), name_));
    };
    const bool money = v.metaType() == QMetaType::fromType<Currency>();
    switch (type_) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
        if (money)
            return v.value<Currency>().toString();
        if (v.metaType().id() == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        return v.toString();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        // Money is rounded to whole units first, rather than cut at the decimal point.
        if (money)
            return int(v.value<Currency>().rounded(0).units());
        bool ok = false;
        // Text is trimmed before parsing, so " 12 " is accepted, while "12,5" and empty text fail.
        const int i = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toInt(&ok)
                                                              : v.toInt(&ok);
        if (!ok)
            throw fail();
        return i;
    }
    case ftLargeint: {
        if (money)
            return qlonglong(v.value<Currency>().rounded(0).units());
        bool ok = false;
        const qlonglong i = v.metaType().id() == QMetaType::QString
                                ? v.toString().trimmed().toLongLong(&ok)
                                : v.toLongLong(&ok);
        if (!ok)
            throw fail();
        return i;
    }
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        if (money)
            return v;
        // Whole numbers go straight to Currency through 64 bits, with no detour through text.
        const int id = v.metaType().id();
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short ||
            id == QMetaType::UInt)
            return QVariant::fromValue(Currency(std::int64_t(v.toLongLong())));
        // A double is written in fixed notation with six decimals, so 0.00001 reaches the parser
        // as "0.000010" and not in exponent form.
        QString text =
            id == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString();
        auto c = Currency::parse(text);
        if (!c)
            throw fail();
        return QVariant::fromValue(*c);
    }
    case ftFloat: {
        if (money)
            return v.value<Currency>().toDoubleForDisplay();
        bool ok = false;
        double d = v.toDouble(&ok);
        // Plain "12.5" has already passed above. Text that failed is tried in Brazilian form:
        // "1.234,56" loses its dots, becomes "1234.56" and gives 1234.56.
        if (!ok && v.metaType().id() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            s.remove('.');
            s.replace(',', '.');
            d = s.toDouble(&ok);
        }
        if (!ok)
            throw fail();
        return d;
    }
    case ftBoolean: {
        // Text must be one of the listed words in either case; anything else, empty text included,
        // is an error rather than false.
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toUpper();
            if (s == "TRUE" || s == "S" || s == "1" || s == "T" || s == "SIM")
                return true;
            if (s == "FALSE" || s == "N" || s == "0" || s == "F" || s == "NAO" || s == "NÃO")
                return false;
            throw fail();
        }
        return v.toBool();
    }
    case ftDate: {
        // Text that also holds a time is accepted, and the time is dropped.
        if (v.metaType().id() == QMetaType::QString) {
            const QDateTime dt = parseDateTime(v.toString());
            if (!dt.isValid())
                throw fail();
            return dt.date();
        }
        return v.toDate();
    }
    case ftTime:
        if (v.metaType().id() == QMetaType::QString) {
            // Times need all three parts: "08:30:00" passes and "08:30" throws.
            const QTime t = QTime::fromString(v.toString().trimmed(), QStringLiteral("hh:mm:ss"));
            if (!t.isValid())
                throw fail();
            return t;
        }
        return v.metaType().id() == QMetaType::QDateTime ? QVariant(v.toDateTime().time())
                                                         : QVariant(v.toTime());
    case ftDateTime:
    case ftTimeStamp:
        if (v.metaType().id() == QMetaType::QString) {
            const QDateTime dt = parseDateTime(v.toString());
            if (!dt.isValid())
                throw fail();
            return dt;
        }
        // A date without a time becomes midnight of that day.
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        return v.toDateTime();
    case ftBlob:
    case ftGraphic:
    case ftBytes:
        if (v.metaType().id() == QMetaType::QString)
            return v.toString().toUtf8();
        return v.toByteArray();
    // Types with no rule of their own pass through unchanged.
    default:
        return v;
    }
}

// Gives the plain text form, with a decimal comma for money and floats, and empty text for null.
// Text() offers this for editing when the field has no format or handler.
QString TField::AsString() const {
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (type_) {
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        QString s = v.value<Currency>().toString();
        s.replace('.', ',');
        return s;
    }
    case ftFloat:
        return brDouble(v.toDouble());
    case ftDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ftTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case ftDateTime:
    case ftTimeStamp: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken as "no time", so 05/03/2024 00:00:00 reads "05/03/2024".
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftBlob:
    case ftGraphic:
    case ftBytes:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Null gives 0, and money and floats are rounded to a whole number. Other values that do not
// convert throw.
int TField::AsInteger() const {
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (isCurrencyType(type_))
        return int(v.value<Currency>().rounded(0).units());
    // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (type_ == ftFloat)
        return int(std::llround(v.toDouble()));
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' não é um inteiro válido.").arg(v.toString()));
    return i;
}

qint64 TField::AsLargeInt() const {
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    // Rounds like AsInteger() but without narrowing the result to int.
    if (isCurrencyType(type_))
        return v.value<Currency>().rounded(0).units();
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' não é um inteiro válido.").arg(v.toString()));
    return i;
}

Currency TField::AsCurrency() const {
    const QVariant v = Value();
    if (v.isNull())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    // A temporary money field reuses coerce() for integers, doubles and text. It carries this
    // field's name so that a conversion error names the right field.
    TField probe(dataSet_, name_, ftBCD);
    return probe.coerce(v).value<Currency>();
}

double TField::AsFloat() const {
    const QVariant v = Value();
    if (v.isNull())
        return 0.0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDoubleForDisplay();
    return v.toDouble();
}

// Null and unreadable text both give an invalid QDateTime instead of an exception, and AsDate()
// passes that on as an invalid date.
QDateTime TField::AsDateTime() const {
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QString)
        return parseDateTime(v.toString());
    return v.toDateTime();
}

QDate TField::AsDate() const {
    return AsDateTime().date();
}

QTime TField::AsTime() const {
    const QVariant v = Value();
    // A QTime has no conversion to QDateTime, so it must be taken here before AsDateTime() would
    // lose it.
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    return AsDateTime().time();
}

bool TField::AsBoolean() const {
    const QVariant v = Value();
    if (v.isNull())
        return false;
    // Text goes through coerce() because QVariant's own toBool() would take "N" as true; here "S"
    // is true and "N" is false.
    if (v.metaType().id() == QMetaType::QString) {
        TField probe(dataSet_, name_, ftBoolean);
        return probe.coerce(v).toBool();
    }
    return v.toBool();
}

QByteArray TField::AsBytes() const {
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

// Emptied text means null for numbers, dates and the like, which could not convert it; string
// fields keep the empty string.
void TField::setAsString(const QString& v) {
    if (v.isEmpty() && !isStringType(type_))
        setValue(QVariant());
    else
        setValue(v);
}

// Money shows two decimals unless Precision is set, and then at most four: 0 gives 2, 3 gives 3
// and 6 gives 4.
QString TField::plainText() const {
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    if (isCurrencyType(type_))
        return v.value<Currency>().toBrazilian(Precision > 0 ? qMin(Precision, 4) : 2);
    return AsString();
}

// The handler comes first and replaces DisplayFormat altogether. It receives the plain text to
// change and true for display. The casts are needed because it takes a non-const field.
QString TField::DisplayText() const {
    if (OnGetText) {
        QString text = plainText();
        const_cast<TField*>(this)->OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    const QVariant v = Value();
    // The formatter is tested because setFormatter() may have installed an empty function; null
    // values skip the pattern too.
    if (!DisplayFormat.isEmpty() && !v.isNull() && formatterRef())
        return formatterRef()(DisplayFormat, v);
    return plainText();
}

// The editing counterpart of DisplayText(): it starts from AsString(), uses EditFormat and passes
// false to the handler, so one handler can serve both.
QString TField::Text() const {
    if (OnGetText) {
        QString text = AsString();
        const_cast<TField*>(this)->OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    const QVariant v = Value();
    if (!EditFormat.isEmpty() && !v.isNull() && formatterRef())
        return formatterRef()(EditFormat, v);
    return AsString();
}

// A handler replaces the default write entirely, so it must store the value itself.
void TField::setText(const QString& text) {
    if (OnSetText)
        OnSetText(*this, text);
    else
        setAsString(text);
}

void TField::setFormatter(Formatter f) {
    formatterRef() = std::move(f);
}
const TField::Formatter& TField::formatter() {
    return formatterRef();
}

} // namespace zalp
