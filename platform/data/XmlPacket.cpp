/*
 * Converts between DATAPACKET XML and rows with their change states. readPacket parses the field
 * definitions, reads the rows as written, then uses RowState and CHANGE_LOG to pair originals with
 * new values. writePacket does the reverse from a RecordStore, numbering rows as it writes them
 * and adding the log last. text and value are counterparts for single fields, as are writeFields
 * and readFields for definitions, so a format changed in one needs the same change in the other.
 * Malformed input raises DbError through bad.
 */
#include "platform/data/XmlPacket.h"

#include "platform/data/DbError.h"
#include "platform/data/RecordStore.h"
#include "platform/data/ValueCompare.h"
#include "platform/data/Win1252.h"

#include <QMap>
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

namespace zalp::detail {
namespace {

struct TypeName {
    TFieldType type;
    const char* fieldtype;
    const char* subtype;
};

// Shared by both directions. nameOf falls back to index 15, the ftString entry, so an entry added
// or removed above that one means changing the index too.
const TypeName kTypes[] = {
    {ftSmallint, "i2", ""},
    {ftInteger, "i4", ""},
    {ftAutoInc, "i4", "Autoinc"},
    {ftWord, "ui2", ""},
    {ftLargeint, "i8", ""},
    {ftBoolean, "boolean", ""},
    {ftCurrency, "r8", "Money"},
    {ftFloat, "r8", ""},
    {ftBCD, "fixed", ""},
    {ftFMTBcd, "fixedFMT", ""},
    {ftDate, "date", ""},
    {ftTime, "time", ""},
    {ftDateTime, "dateTime", ""},
    {ftTimeStamp, "SQLdateTime", ""},
    {ftFixedChar, "string", "FixedChar"},
    {ftString, "string", ""},
    {ftWideString, "string.uni", ""},
    {ftMemo, "bin.hex", "Text"},
    {ftWideMemo, "bin.hex", "WideText"},
    {ftGraphic, "bin.hex", "Graphics"},
    {ftBlob, "bin.hex", "Binary"},
    {ftBytes, "bytes", ""},
    {ftDataSet, "nested", ""},
};

// Being noreturn lets typeOf and the fail lambda in value end with this call and no return value.
[[noreturn]] void bad(const QString& what) {
    throw DbError(QStringLiteral("Pacote de dados XML inválido: %1").arg(what));
}

// Looks for an exact pair first, then for the entry without a subtype: "i4" with "Autoinc" gives
// ftAutoInc, while "r8" with an unknown subtype gives ftFloat. An unknown fieldtype throws.
TFieldType typeOf(const QString& fieldtype, const QString& subtype) {
    for (const auto& t : kTypes)
        if (fieldtype.compare(QLatin1String(t.fieldtype), Qt::CaseInsensitive) == 0 &&
            subtype.compare(QLatin1String(t.subtype), Qt::CaseInsensitive) == 0)
            return t.type;
    for (const auto& t : kTypes) // unknown subtype: the plain type
        if (fieldtype.compare(QLatin1String(t.fieldtype), Qt::CaseInsensitive) == 0 && !*t.subtype)
            return t.type;
    // These names are accepted on reading only and are widened to a type in the table; ui4 needs
    // the 64-bit type because its upper half does not fit a signed 32-bit integer. Written back,
    // an i1 field becomes i2.
    if (fieldtype.compare(QLatin1String("i1"), Qt::CaseInsensitive) == 0 ||
        fieldtype.compare(QLatin1String("ui1"), Qt::CaseInsensitive) == 0)
        return ftSmallint;
    if (fieldtype.compare(QLatin1String("ui4"), Qt::CaseInsensitive) == 0)
        return ftLargeint;
    if (fieldtype.compare(QLatin1String("r4"), Qt::CaseInsensitive) == 0)
        return ftFloat;
    // Each bin.hex entry in the table has a subtype, so the second pass cannot match and a missing
    // or unknown subtype ends here.
    if (fieldtype.compare(QLatin1String("bin.hex"), Qt::CaseInsensitive) == 0)
        return ftBlob;
    bad(QStringLiteral("tipo de campo '%1' desconhecido").arg(fieldtype));
}

const TypeName& nameOf(TFieldType t) {
    for (const auto& n : kTypes)
        if (n.type == t)
            return n;
    return kTypes[15]; // string
}

// A missing attribute gives an empty string, which toInt turns into 0 for the numeric settings.
QString attr(const pugi::xml_node& n, const char* name) {
    return QString::fromUtf8(n.attribute(name).value());
}

// Callers leave nulls out beforehand, as there is no text form for null here.
QString text(const QVariant& v, TFieldType t) {
    switch (t) {
    case ftBoolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return v.value<Currency>().toString();
    case ftFloat:
        // Seventeen significant digits are enough to read back exactly the same double.
        return QString::number(v.toDouble(), 'g', 17);
    case ftDate:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case ftTime:
        // No separator stands between seconds and milliseconds: 13:05:09.007 becomes
        // "13:05:09007", which parseTime accepts.
        return v.toTime().toString(QStringLiteral("hh:mm:sszzz"));
    case ftDateTime:
    case ftTimeStamp:
        return v.toDateTime().toString(QStringLiteral("yyyyMMddThh:mm:sszzz"));
    case ftMemo:
        // Despite the bin.hex fieldtype, the content is base64, here of the text's code page 1252
        // bytes.
        return QString::fromLatin1(win1252::encode(v.toString()).toBase64());
    case ftWideMemo: {
        // The string must stay in a named variable, because utf16() points into its buffer. Each
        // UTF-16 unit takes two bytes, hence size() * 2.
        const QString s = v.toString();
        QByteArray b(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return QString::fromLatin1(b.toBase64());
    }
    case ftBlob:
    case ftGraphic:
    case ftBytes:
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        return v.toString();
    }
}

// Dropping the separators makes "13:05:09", "13:05:09.007" and "13:05:09007" alike: two digits
// each for hours, minutes and seconds, then three for milliseconds if present. Fewer than six
// characters give an invalid QTime, which the callers reject.
QTime parseTime(QString s) {
    s.remove('.');
    s.remove(':');
    if (s.size() < 6)
        return {};
    const int ms = s.size() >= 9 ? s.mid(6, 3).toInt() : 0;
    return QTime(s.left(2).toInt(), s.mid(2, 2).toInt(), s.mid(4, 2).toInt(), ms);
}

QVariant value(const QString& s, TFieldType t, const QString& field) {
    // Declared to return QVariant so that it fits the conditional expressions below, though it
    // always throws. The value is cut to 40 characters to keep a long blob out of the message.
    auto fail = [&]() -> QVariant {
        bad(QStringLiteral("valor '%1' inválido para o campo %2").arg(s.left(40), field));
    };
    bool ok = true;
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        const int i = s.toInt(&ok);
        return ok ? QVariant(i) : fail();
    }
    case ftLargeint: {
        const qlonglong i = s.toLongLong(&ok);
        return ok ? QVariant(i) : fail();
    }
    case ftBoolean: {
        const QString u = s.toUpper();
        if (u == QLatin1String("TRUE") || u == QLatin1String("1"))
            return true;
        if (u == QLatin1String("FALSE") || u == QLatin1String("0"))
            return false;
        return fail();
    }
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        auto c = Currency::parse(s);
        return c ? QVariant::fromValue(*c) : fail();
    }
    case ftFloat: {
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : fail();
    }
    case ftDate: {
        // The compact form is tried first, then ISO with dashes; anything after the date is
        // ignored.
        QDate d = QDate::fromString(s.left(8), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            d = QDate::fromString(s.left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : fail();
    }
    case ftTime: {
        const QTime tm = parseTime(s);
        return tm.isValid() ? QVariant(tm) : fail();
    }
    case ftDateTime:
    case ftTimeStamp: {
        // "20240501T13:05:09007" parses at once, with T at position 8. For
        // "2024-05-01T13:05:09.007" the first eight characters are no date, so the ISO form is
        // tried and T is looked for from position 10. A date without T means midnight.
        QDate d = QDate::fromString(s.left(8), QStringLiteral("yyyyMMdd"));
        QTime tm(0, 0);
        int sep = s.indexOf('T');
        if (!d.isValid()) {
            d = QDate::fromString(s.left(10), Qt::ISODate);
            sep = s.indexOf('T', 10);
        }
        if (sep > 0)
            tm = parseTime(s.mid(sep + 1));
        if (!d.isValid() || !tm.isValid())
            return fail();
        return QDateTime(d, tm);
    }
    case ftMemo: {
        const auto r = QByteArray::fromBase64Encoding(s.toLatin1());
        return r ? QVariant(win1252::decode(*r)) : fail();
    }
    case ftWideMemo: {
        const auto r = QByteArray::fromBase64Encoding(s.toLatin1());
        // An odd number of bytes cannot be whole UTF-16 units.
        if (!r || r.decoded.size() % 2)
            return fail();
        return QString(reinterpret_cast<const QChar*>(r.decoded.constData()), r.decoded.size() / 2);
    }
    case ftBlob:
    case ftGraphic:
    case ftBytes: {
        const auto r = QByteArray::fromBase64Encoding(s.toLatin1());
        return r ? QVariant(*r) : fail();
    }
    default:
        return s;
    }
}

std::vector<TFieldDef> readFields(const pugi::xml_node& fields) {
    std::vector<TFieldDef> defs;
    for (pugi::xml_node f : fields.children("FIELD")) {
        TFieldDef d;
        d.Name = attr(f, "attrname");
        if (d.Name.isEmpty())
            bad(QStringLiteral("campo sem attrname"));
        d.DataType = typeOf(attr(f, "fieldtype"), attr(f, "SUBTYPE"));
        d.Size = attr(f, "WIDTH").toInt();
        // The packet gives the width of a wide string in bytes: WIDTH 100 means 50 characters.
        // writeFields doubles it again.
        if (d.DataType == ftWideString)
            d.Size /= 2;
        d.Precision = attr(f, "DECIMALS").toInt();
        // Currency has a fixed scale of 4, whatever DECIMALS says.
        if (d.DataType == ftCurrency)
            d.Precision = 4;
        d.Required = attr(f, "required").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (d.DataType == ftDataSet) {
            // The nested definitions travel as an empty packet of their own.
            pugi::xml_document nested;
            // Empty ROWDATA is included so that nestedPacket can load this text as a template and
            // simply append rows.
            pugi::xml_node root = nested.append_child("DATAPACKET");
            root.append_attribute("Version") = "2.0";
            pugi::xml_node meta = root.append_child("METADATA");
            meta.append_copy(f.child("FIELDS"));
            root.append_child("ROWDATA");
            std::ostringstream out;
            nested.save(out, "", pugi::format_raw);
            d.Nested = QString::fromStdString(out.str());
        }
        defs.push_back(d);
    }
    return defs;
}

// Builds a complete packet for one nested value: the field's template plus the holder's rows. They
// arrive under names such as ROWItems for a field Items, and are renamed to ROW so that the result
// reads like any other packet; writeRow restores the longer name.
QString nestedPacket(const TFieldDef& d, const pugi::xml_node& holder) {
    pugi::xml_document doc;
    doc.load_string(d.Nested.toUtf8().constData());
    pugi::xml_node rowdata = doc.child("DATAPACKET").child("ROWDATA");
    for (pugi::xml_node r : holder.children()) {
        pugi::xml_node copy = rowdata.append_copy(r);
        copy.set_name("ROW");
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace

Packet readPacket(const QByteArray& bytes) {
    QByteArray xml = bytes;
    // Packets from the Windows programs may be in the ANSI code page.
    const QByteArray head = xml.left(100).toLower();
    if (head.contains("encoding=\"windows-1252\"") || head.contains("encoding=\"iso-8859-1\"")) {
        // Both labels are decoded as 1252, which differs from Latin-1 only in 0x80..0x9F. The
        // declared name is then changed to match the new bytes.
        xml = win1252::decode(xml).toUtf8();
        xml.replace("windows-1252", "utf-8");
        xml.replace("WINDOWS-1252", "utf-8");
        xml.replace("iso-8859-1", "utf-8");
        xml.replace("ISO-8859-1", "utf-8");
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_buffer(xml.constData(), size_t(xml.size()),
                                                       pugi::parse_default, pugi::encoding_utf8);
    if (!res)
        bad(QStringLiteral("%1 (posição %2)")
                .arg(QString::fromUtf8(res.description()))
                .arg(res.offset));
    pugi::xml_node root = doc.child("DATAPACKET");
    if (!root)
        bad(QStringLiteral("falta o elemento DATAPACKET"));
    pugi::xml_node meta = root.child("METADATA");
    pugi::xml_node fields = meta.child("FIELDS");
    if (!meta || !fields)
        bad(QStringLiteral("falta METADATA/FIELDS"));
    Packet p;
    p.defs = readFields(fields);
    QMap<QString, int> index;
    for (size_t i = 0; i < p.defs.size(); ++i)
        index.insert(p.defs[i].Name, int(i));

    // Rows as written, with their states; the change log pairs originals and new values.
    struct Raw {
        std::vector<QVariant> values;
        std::vector<bool> present;
        int state = 0;
    };
    std::vector<Raw> raw;
    for (pugi::xml_node r : root.child("ROWDATA").children()) {
        // Skips comments and other nodes that are not elements, which would otherwise count as
        // rows and shift the numbers CHANGE_LOG refers to.
        if (r.type() != pugi::node_element)
            continue;
        Raw row;
        row.values.resize(p.defs.size());
        row.present.assign(p.defs.size(), false);
        for (pugi::xml_attribute a : r.attributes()) {
            const QString name = QString::fromUtf8(a.name());
            if (name == QLatin1String("RowState")) {
                bool ok = false;
                row.state = QString::fromUtf8(a.value()).toInt(&ok);
                if (!ok)
                    bad(QStringLiteral("RowState inválido"));
                continue;
            }
            const auto it = index.find(name);
            // Names are matched with case, and an unknown one is an error, not a value quietly
            // dropped.
            if (it == index.end())
                bad(QStringLiteral("campo '%1' desconhecido numa linha").arg(name));
            const TFieldDef& d = p.defs[size_t(*it)];
            row.values[size_t(*it)] = value(QString::fromUtf8(a.value()), d.DataType, d.Name);
            row.present[size_t(*it)] = true;
        }
        // Child elements are accepted only for nested data set fields; other values travel as
        // attributes.
        for (pugi::xml_node child : r.children()) {
            const auto it = index.find(QString::fromUtf8(child.name()));
            if (it == index.end() || p.defs[size_t(*it)].DataType != ftDataSet)
                bad(QStringLiteral("elemento '%1' inesperado numa linha")
                        .arg(QString::fromUtf8(child.name())));
            row.values[size_t(*it)] = nestedPacket(p.defs[size_t(*it)], child);
            row.present[size_t(*it)] = true;
        }
        // A missing money value becomes a null that still carries the Currency type; other missing
        // fields stay plain invalid variants, which also count as null.
        for (size_t i = 0; i < p.defs.size(); ++i)
            if (!row.present[i] && isCurrencyType(p.defs[i].DataType))
                row.values[i] = QVariant(QMetaType::fromType<Currency>());
        raw.push_back(std::move(row));
    }

    // CHANGE_LOG: (row, original row, state) triples, 1-based, in the order of the changes.
    std::vector<int> originalOf(raw.size(), 0);
    std::vector<qint64> seqOf(raw.size(), 0);
    const QStringList log = attr(meta.child("PARAMS"), "CHANGE_LOG").split(' ', Qt::SkipEmptyParts);
    if (log.size() % 3)
        bad(QStringLiteral("CHANGE_LOG incompleto"));
    // "2 1 8 3 0 4" says that row 2 holds the new values of row 1 and was changed first, and that
    // row 3 was inserted second; 0 means no original. The third number is not used, since the
    // state comes from each row's RowState.
    for (int i = 0; i + 2 < log.size(); i += 3) {
        bool ok1 = false, ok2 = false;
        const int rowNo = log[i].toInt(&ok1), orig = log[i + 1].toInt(&ok2);
        if (!ok1 || !ok2 || rowNo < 1 || rowNo > int(raw.size()) || orig < 0 ||
            orig > int(raw.size()))
            bad(QStringLiteral("CHANGE_LOG com linha inexistente"));
        originalOf[size_t(rowNo - 1)] = orig;
        seqOf[size_t(rowNo - 1)] = i / 3 + 1;
    }
    std::vector<bool> consumed(raw.size(), false);
    // Changes that the log does not mention are numbered after those it does.
    qint64 nextSeq = qint64(log.size() / 3) + 1;
    for (size_t i = 0; i < raw.size(); ++i) {
        const int st = raw[i].state;
        if (st & 8) { // new values of a modified row
            // From 1-based to 0-based; a row with no original in the log becomes -1 and starts the
            // search below.
            int o = originalOf[i] - 1;
            // Without a log entry, the nearest earlier original not yet taken is used, which fits
            // packets that put each original just before its new values.
            if (o < 0)
                for (int k = int(i) - 1; k >= 0; --k)
                    if ((raw[size_t(k)].state & 1) && !consumed[size_t(k)]) {
                        o = k;
                        break;
                    }
            if (o < 0 || size_t(o) == i)
                bad(QStringLiteral("linha alterada sem a original"));
            consumed[size_t(o)] = true;
            PacketRow pr;
            // The original is copied twice: once kept whole as the old values, once as the base
            // that the fields present in this row overwrite. With original {7, "A", "x"} and a new
            // row that has only the second field, "B", the result is {7, "B", "x"}.
            pr.original = std::make_unique<std::vector<QVariant>>(raw[size_t(o)].values);
            pr.values = raw[size_t(o)].values;
            for (size_t f = 0; f < p.defs.size(); ++f)
                if (raw[i].present[f])
                    pr.values[f] = raw[i].values[f];
            pr.status = usModified;
            pr.seq = seqOf[i] ? seqOf[i] : nextSeq++;
            // A modified row keeps the original's place.
            p.rows.push_back(std::move(pr));
            continue;
        }
        if (st & 1)
            continue; // placed with its new values (or alone below)
        PacketRow pr;
        pr.values = std::move(raw[i].values);
        if (st & 2) {
            pr.status = usDeleted;
            // A deleted row carries its values as the original too, so the old values are at hand
            // like those of a modified row.
            pr.original = std::make_unique<std::vector<QVariant>>(pr.values);
            pr.seq = seqOf[i] ? seqOf[i] : nextSeq++;
        } else if (st & 4) {
            pr.status = usInserted;
            pr.seq = seqOf[i] ? seqOf[i] : nextSeq++;
        }
        p.rows.push_back(std::move(pr));
    }
    // Only now is it known which originals found no partner. They come in as unmodified rows,
    // after all the others.
    for (size_t i = 0; i < raw.size(); ++i)
        if ((raw[i].state & 1) && !(raw[i].state & 2) && !consumed[i]) {
            PacketRow pr; // an original without new values: nothing changed after all
            pr.values = std::move(raw[i].values);
            p.rows.push_back(std::move(pr));
        }
    return p;
}

namespace {

void writeFields(pugi::xml_node fields, const std::vector<TFieldDef>& defs,
                 const RecordStore& store) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const TFieldDef& d = defs[i];
        pugi::xml_node f = fields.append_child("FIELD");
        f.append_attribute("attrname") = d.Name.toUtf8().constData();
        const TypeName& tn = nameOf(d.DataType);
        f.append_attribute("fieldtype") = tn.fieldtype;
        if (d.DataType == ftBCD || d.DataType == ftFMTBcd) {
            // Fills in a scale of 4 when the definition gives none.
            f.append_attribute("DECIMALS") = d.Precision > 0 ? d.Precision : 4;
            f.append_attribute("WIDTH") = 18;
        } else if (d.DataType == ftString || d.DataType == ftFixedChar) {
            f.append_attribute("WIDTH") = d.Size > 0 ? d.Size : 255;
        } else if (d.DataType == ftWideString) {
            // Width in bytes, so an unspecified size gives 255 * 2 = 510.
            f.append_attribute("WIDTH") = (d.Size > 0 ? d.Size : 255) * 2;
        }
        if (*tn.subtype)
            f.append_attribute("SUBTYPE") = tn.subtype;
        if (d.Required)
            f.append_attribute("required") = "true";
        if (d.DataType == ftDataSet) {
            // The nested definitions: from the field's template or from a nested value.
            QString sample = d.Nested;
            // The first value that is not null and not empty is kept, since sample is then no
            // longer empty; later records are ignored.
            for (const auto& r : store.records)
                if (sample.isEmpty() && !r->values[i].isNull())
                    sample = r->values[i].toString();
            pugi::xml_document nd;
            // If there is no usable sample, an empty FIELDS element keeps the structure that
            // readFields copies from.
            if (!sample.isEmpty() && nd.load_string(sample.toUtf8().constData()))
                f.append_copy(nd.child("DATAPACKET").child("METADATA").child("FIELDS"));
            else
                f.append_child("FIELDS");
        }
    }
}

// With onlyChangedFrom set, fields equal to the original are left out, which is how the second row
// of a modified pair stays short. State 0 is written as no RowState at all, and readPacket starts
// from 0 as well.
void writeRow(pugi::xml_node row, const std::vector<TFieldDef>& defs,
              const std::vector<QVariant>& values, const std::vector<QVariant>* onlyChangedFrom,
              int state) {
    if (state)
        row.append_attribute("RowState") = state;
    for (size_t i = 0; i < defs.size(); ++i) {
        // A record with fewer values than definitions counts as null in the rest.
        const QVariant& v = i < values.size() ? values[i] : QVariant();
        if (onlyChangedFrom && i < onlyChangedFrom->size() &&
            (*onlyChangedFrom)[i].isNull() == v.isNull() && sameValue((*onlyChangedFrom)[i], v))
            continue;
        if (v.isNull())
            continue;
        const TFieldDef& d = defs[i];
        if (d.DataType == ftDataSet) {
            pugi::xml_document nd;
            // A nested value that cannot be parsed is left out of the row.
            if (!nd.load_string(v.toString().toUtf8().constData()))
                continue;
            pugi::xml_node holder = row.append_child(d.Name.toUtf8().constData());
            // Only the rows are written, as the nested definitions are already in METADATA; the
            // prefixed name is the one nestedPacket turns back into ROW.
            const QByteArray rowName = ("ROW" + d.Name).toUtf8();
            for (pugi::xml_node r : nd.child("DATAPACKET").child("ROWDATA").children("ROW"))
                holder.append_copy(r).set_name(rowName.constData());
            continue;
        }
        row.append_attribute(d.Name.toUtf8().constData()) =
            text(v, d.DataType).toUtf8().constData();
    }
}

} // namespace

QByteArray writePacket(const std::vector<TFieldDef>& defs, const RecordStore& store) {
    pugi::xml_document doc;
    // No encoding is declared because XML defaults to UTF-8, the encoding used by save below and
    // assumed by readPacket.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child("DATAPACKET");
    root.append_attribute("Version") = "2.0";
    pugi::xml_node meta = root.append_child("METADATA");
    writeFields(meta.append_child("FIELDS"), defs, store);
    pugi::xml_node params = meta.append_child("PARAMS");
    pugi::xml_node rowdata = root.append_child("ROWDATA");
    struct Change {
        qint64 seq;
        int row, original, state;
    };
    std::vector<Change> changes;
    // Counts rows as written, starting at 1, and not records, because a modified record takes two.
    // An unmodified, a modified and an inserted record give rows 1, 2 with 3, and 4; if the insert
    // came first, the log reads "4 0 4 3 2 8".
    int rowNo = 0;
    for (const auto& r : store.records) {
        if (r->status == usModified && r->original) {
            writeRow(rowdata.append_child("ROW"), defs, *r->original, nullptr, 1);
            const int orig = ++rowNo;
            writeRow(rowdata.append_child("ROW"), defs, r->values, r->original.get(), 8);
            changes.push_back({r->changeSeq, ++rowNo, orig, 8});
        } else if (r->status == usDeleted) {
            // The original is preferred, so the packet shows the deleted row as it was before any
            // edit.
            writeRow(rowdata.append_child("ROW"), defs, r->original ? *r->original : r->values,
                     nullptr, 2);
            changes.push_back({r->changeSeq, ++rowNo, 0, 2});
        } else if (r->status == usInserted) {
            writeRow(rowdata.append_child("ROW"), defs, r->values, nullptr, 4);
            changes.push_back({r->changeSeq, ++rowNo, 0, 4});
        } else {
            writeRow(rowdata.append_child("ROW"), defs, r->values, nullptr, 0);
            ++rowNo;
        }
    }
    if (!changes.empty()) {
        // The log must follow the order of the changes, not of the rows, because readPacket takes
        // the sequence from the position. Sequence numbers 12 and 40 therefore come back as 1 and
        // 2.
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change& a, const Change& b) { return a.seq < b.seq; });
        QStringList log;
        for (const auto& c : changes)
            log << QString::number(c.row) << QString::number(c.original)
                << QString::number(c.state);
        params.append_attribute("CHANGE_LOG") = log.join(' ').toUtf8().constData();
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

} // namespace zalp::detail
