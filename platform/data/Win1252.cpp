/*
 * Converts between QString and code page 1252 bytes. Both directions share one table for
 * 0x80..0x9F and map the remaining bytes straight to the same code point.
 */
#include "platform/data/Win1252.h"

#include <array>

namespace zalp::win1252 {
namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Returns -1 when there is no byte. U+20AC sits at index 0 of the table and so gives 0x80, while
// U+0080 itself is not in the table and gives -1.
int byteFor(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

bool canEncode(const QString& text) {
    for (QChar ch : text)
        if (byteFor(ch.unicode()) < 0)
            return false;
    return true;
}

QByteArray encode(const QString& text, bool* ok) {
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    for (QChar ch : text) {
        int b = byteFor(ch.unicode());
        if (b < 0) {
            // Cleared before the surrogate test, so a skipped half still reports the loss.
            all = false;
            // A surrogate pair is one character: one replacement byte for it.
            if (ch.isHighSurrogate())
                continue;
            b = '?';
        }
        out.append(char(b));
    }
    if (ok)
        *ok = all;
    return out;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could be negative and miss the
        // table range.
        const auto b = static_cast<unsigned char>(c);
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    }
    return out;
}

} // namespace zalp::win1252
