#pragma once
// The family's INI files (ZALP.INI, durared.ini ...) with the lookup rules of Windows:
// sections and keys match case-insensitively, the first section and key of a name win,
// blanks around names and values are dropped and a value in matching quotes loses them,
// lines starting with ';' are comments. A missing file, section or key reads the default.
//
// Every read looks at the file as it is on disk now (other programs of the family share
// it). A write changes only the line of its key and keeps every other line, the line
// endings and the encoding of the file (UTF-8, with or without mark, or code page 1252).

#include <QString>
#include <QStringList>

namespace zalp {

class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& ident,
                       const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal with "$" or "0x"; anything else reads the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue = 0) const;
    // "1"/"0" as the family writes them; "true"/"false" (any case) are read as well.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue = false) const;

    // The write methods throw std::runtime_error when the file cannot be written.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    QStringList ReadSections() const;
    // The key names of a section, as spelled in the file.
    QStringList ReadSection(const QString& section) const;
    // "key=value" lines of a section.
    QStringList ReadSectionValues(const QString& section) const;
    void DeleteKey(const QString& section, const QString& ident);
    void EraseSection(const QString& section);
    // Writes happen at once; kept for callers written against the buffered variant.
    void UpdateFile() {}

private:
    QString fileName_;
};

} // namespace zalp
