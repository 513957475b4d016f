#pragma once
// Windows code page 1252, the character set of the per-year databases and of the family's
// configuration files written by the Windows programs. Qt 6 ships no codec for it.

#include <QByteArray>
#include <QString>

namespace zalp::win1252 {

// True when every character of the text has a byte in code page 1252.
bool canEncode(const QString& text);
// Encodes the text; a character without a byte becomes '?' and, when ok is given, sets it
// to false (it is true otherwise).
QByteArray encode(const QString& text, bool* ok = nullptr);
// Decodes bytes; the five bytes the code page leaves undefined map to U+0081, U+008D,
// U+008F, U+0090 and U+009D, as Windows does, so decoding then encoding is lossless.
QString decode(const QByteArray& bytes);

} // namespace zalp::win1252
