/*
 * Reads and edits INI files as plain lists of lines, with no parsed copy kept between calls. The
 * object holds just the file name; a call loads the file again, finds the section as a range of
 * lines and then the key's line inside it. Changes are made to that line list and the whole text
 * is written back by save with the encoding and line ending that load noted. Line indices are
 * therefore good only for the list they were found in.
 */
#include "platform/data/IniFile.h"

#include "platform/data/Win1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

namespace zalp {
namespace {

// Win1252 also stands for pure ASCII and for a new file; save makes the final choice for those.
enum class Encoding { Win1252, Utf8, Utf8Bom };

// The file split into lines, with what is needed to write it back unchanged.
struct IniText {
    QStringList lines;
    // Stays in force for a missing or empty file and for one without any line break.
    QString eol = QStringLiteral("\r\n");
    Encoding encoding = Encoding::Win1252;
    bool finalEol = true;
    bool exists = false;
    // Looked at by save only for Win1252; it stays true for a missing or empty file, which leaves
    // the choice of UTF-8 open.
    bool asciiOnly = true;
};

bool validUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is converted to a QString, so this must come before
    // hasError().
    QString s = dec(bytes);
    return !dec.hasError();
}

// A file that cannot be opened yields no lines and the defaults of IniText, so lookups fail
// quietly and a write starts from an empty text.
IniText load(const QString& fileName) {
    IniText t;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    t.exists = true;
    QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        t.encoding = Encoding::Utf8Bom;
        // The mark is cut off because it would otherwise precede the "[" of a first header and
        // hide that section; save puts it back.
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        // Text with bytes from 0x80 up is taken as UTF-8 only if all of it is valid: "é" as C3 A9
        // passes, while a lone E9 followed by a letter fails and is read as 1252.
        bool ascii = true;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        t.asciiOnly = ascii;
        // Plain ASCII counts as code page 1252, the family's own encoding.
        if (!ascii && validUtf8(bytes)) {
            t.encoding = Encoding::Utf8;
            text = QString::fromUtf8(bytes);
        } else {
            text = win1252::decode(bytes);
        }
    }
    // A single CRLF anywhere makes CRLF the ending for the whole file when it is saved.
    if (text.contains(QLatin1String("\r\n")))
        t.eol = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\n')))
        t.eol = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Splitting an empty string would give one empty line, and a new section would then start
    // below a blank line.
    if (text.isEmpty())
        return t;
    // The last line break is remembered and removed, because "a\nb\n" would otherwise split into
    // three lines, the last one empty.
    t.finalEol = text.endsWith(QLatin1Char('\n'));
    if (t.finalEol)
        text.chop(1);
    t.lines = text.split(QLatin1Char('\n'));
    return t;
}

void save(const QString& fileName, const IniText& t) {
    QString text = t.lines.join(t.eol);
    // With no lines left, no line break is added and the file becomes empty.
    if (!t.lines.isEmpty() && t.finalEol)
        text += t.eol;
    QByteArray bytes;
    switch (t.encoding) {
    case Encoding::Utf8Bom:
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
        break;
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Win1252:
        // A file with only ASCII so far takes UTF-8 for text that 1252 cannot hold; one
        // already holding 1252 text stays 1252 (such characters become '?').
        if (!t.asciiOnly || win1252::canEncode(text))
            bytes = win1252::encode(text);
        else
            bytes = text.toUtf8();
        break;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the old file in place.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error("não foi possível gravar o arquivo " + fileName.toStdString());
}

// "[name]" -> name; empty optional-like result when the line is not a section header.
bool sectionName(const QString& line, QString* name) {
    QString s = line.trimmed();
    if (!s.startsWith(QLatin1Char('[')))
        return false;
    // Text behind the first "]" is ignored: "[Base] ; x" has the bracket at 5 and gives the four
    // characters "Base". "[]" is a header with an empty name.
    int close = s.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = s.mid(1, close - 1).trimmed();
    return true;
}

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". Callers that need just the
// name pass null for value.
bool keyValue(const QString& line, QString* key, QString* value) {
    QString s = line.trimmed();
    if (s.isEmpty() || s.startsWith(QLatin1Char(';')) || s.startsWith(QLatin1Char('[')))
        return false;
    int eq = s.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *key = s.left(eq).trimmed();
    if (value) {
        // Blanks are trimmed before the quotes are removed, so blanks inside the quotes survive.
        // The size test leaves a value of one lone quote as it is.
        QString v = s.mid(eq + 1).trimmed();
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                              (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return !key->isEmpty();
}

bool same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Line range [begin, end) of the first section of that name; begin is the header line.
bool findSection(const QStringList& lines, const QString& section, int* begin, int* end) {
    // Lines above the first header belong to no section and are never searched. begin and end are
    // set only on success, so callers must check the result first.
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionName(lines[i], &name) && same(name, section)) {
            int j = i + 1;
            QString other;
            while (j < lines.size() && !sectionName(lines[j], &other))
                ++j;
            *begin = i;
            *end = j;
            return true;
        }
    }
    return false;
}

int findKey(const QStringList& lines, int begin, int end, const QString& ident) {
    for (int i = begin + 1; i < end; ++i) {
        QString key;
        if (keyValue(lines[i], &key, nullptr) && same(key, ident))
            return i;
    }
    return -1;
}

// Leaves value untouched when section or key is missing. A key with nothing after "=" counts as
// found and gives an empty string.
bool lookup(const QString& fileName, const QString& section, const QString& ident, QString* value) {
    IniText t = load(fileName);
    int b, e;
    if (!findSection(t.lines, section, &b, &e))
        return false;
    int k = findKey(t.lines, b, e, ident);
    if (k < 0)
        return false;
    QString key;
    keyValue(t.lines[k], &key, value);
    return true;
}

} // namespace

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

// The default is used only for a missing key; a key that is present but empty returns the empty
// string.
QString TIniFile::ReadString(const QString& section, const QString& ident,
                             const QString& defaultValue) const {
    QString v;
    return lookup(fileName_, section, ident, &v) ? v : defaultValue;
}

// An empty value, trailing text as in "12x" and a number too large for int all give the default;
// "$1F" and "0x1F" give 31.
int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
    QString v = ReadString(section, ident).trimmed();
    if (v.isEmpty())
        return defaultValue;
    bool ok = false;
    int n;
    if (v.startsWith(QLatin1Char('$')))
        n = v.mid(1).toInt(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    else
        n = v.toInt(&ok, 10);
    return ok ? n : defaultValue;
}

// Text other than true/false goes through ReadInteger: "2" is true, while "yes" is no number and
// gives the default.
bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
    QString v = ReadString(section, ident).trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    IniText t = load(fileName_);
    const QString line = ident.trimmed() + QLatin1Char('=') + value;
    int b, e;
    if (!findSection(t.lines, section, &b, &e)) {
        // Sets the new section apart with a blank line, unless the file is empty or already ends
        // in one.
        if (!t.lines.isEmpty() && !t.lines.last().trimmed().isEmpty())
            t.lines.append(QString());
        t.lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        t.lines.append(line);
        t.finalEol = true;
    } else if (int k = findKey(t.lines, b, e, ident); k >= 0) {
        // Keep the key as spelled in the file.
        QString key;
        // Only the key is taken from the old line, so blanks around "=" go: "Port = 1" becomes
        // "Port=2".
        keyValue(t.lines[k], &key, nullptr);
        t.lines[k] = key + QLatin1Char('=') + value;
    } else {
        // Steps back over blank lines so that the key joins the others and the gap before the next
        // header stays. With the header at 0, keys at 1 and 2, a blank at 3 and the next header at
        // 4, the line goes in at 3.
        int at = e;
        while (at > b + 1 && t.lines[at - 1].trimmed().isEmpty())
            --at;
        t.lines.insert(at, line);
    }
    save(fileName_, t);
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const {
    IniText t = load(fileName_);
    int b, e;
    return findSection(t.lines, section, &b, &e);
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
    QString v;
    return lookup(fileName_, section, ident, &v);
}

QStringList TIniFile::ReadSections() const {
    IniText t = load(fileName_);
    QStringList out;
    // Sections repeated under one name are listed once, in the spelling met first.
    for (const QString& l : t.lines) {
        QString name;
        if (sectionName(l, &name)) {
            bool seen = false;
            for (const QString& s : out)
                seen = seen || same(s, name);
            if (!seen)
                out.append(name);
        }
    }
    return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList out;
    IniText t = load(fileName_);
    int b, e;
    if (!findSection(t.lines, section, &b, &e))
        return out;
    for (int i = b + 1; i < e; ++i) {
        QString key;
        if (keyValue(t.lines[i], &key, nullptr))
            out.append(key);
    }
    return out;
}

// Values come out trimmed and without their quotes, so the entries can differ from the lines in
// the file.
QStringList TIniFile::ReadSectionValues(const QString& section) const {
    QStringList out;
    IniText t = load(fileName_);
    int b, e;
    if (!findSection(t.lines, section, &b, &e))
        return out;
    for (int i = b + 1; i < e; ++i) {
        QString key, value;
        if (keyValue(t.lines[i], &key, &value))
            out.append(key + QLatin1Char('=') + value);
    }
    return out;
}

// Removes the first match only; a later duplicate of the key then becomes the one that is read. If
// nothing matches, the file is not rewritten.
void TIniFile::DeleteKey(const QString& section, const QString& ident) {
    IniText t = load(fileName_);
    int b, e;
    if (!findSection(t.lines, section, &b, &e))
        return;
    int k = findKey(t.lines, b, e, ident);
    if (k < 0)
        return;
    t.lines.removeAt(k);
    save(fileName_, t);
}

void TIniFile::EraseSection(const QString& section) {
    IniText t = load(fileName_);
    int b, e;
    if (!findSection(t.lines, section, &b, &e))
        return;
    // Takes the header and everything up to the next header, comments and blank lines included.
    t.lines.erase(t.lines.begin() + b, t.lines.begin() + e);
    save(fileName_, t);
}

} // namespace zalp
