/*
 * Measures and wraps report text in millimetres and turns field values into display text.
 * Measurements use font metrics taken at a fixed high resolution, so line breaks do not depend on
 * the screen or printer in use. Width, line height and wrapping share one cache of metrics, which
 * keeps their results consistent with each other.
 */
#include "platform/report/Engine.h"

#include "platform/data/Currency.h"
#include "platform/data/Format.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace zalp::report {

namespace {
constexpr double RefDpi = 1200.0;

// A one-pixel image that exists only to carry the resolution. Qt wants dots per metre: 1200 /
// 0.0254 is about 47244.09, rounded to 47244.
const QImage& referenceDevice() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(int(RefDpi / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(RefDpi / 0.0254 + 0.5));
        return i;
    }();
    return img;
}

// Metrics are built once per distinct font and kept for the life of the program. The cache holds
// pointers, so returned references stay valid when the hash grows. Colour is left out of the key
// because it does not affect size; a new font property that does must be added.
const QFontMetricsF& metrics(const TppFont& f) {
    static QHash<QString, QFontMetricsF*> cache;
    const QString key = f.Name + u'|' + QString::number(f.Size) + (f.Bold ? u'b' : u'-') +
                        (f.Italic ? u'i' : u'-') + (f.Underline ? u'u' : u'-');
    auto it = cache.find(key);
    if (it != cache.end())
        return **it;
    QFont font(f.Name);
    font.setPointSizeF(f.Size);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    DisableLigatures(font);
    auto* m = new QFontMetricsF(font, &referenceDevice());
    cache.insert(key, m);
    return *m;
}
constexpr double MmPerPx = 25.4 / RefDpi;
} // namespace

void DisableLigatures(QFont& font) {
    // Ligatures ("fi" as one glyph) break text search and extraction in the PDF;
    // text without complex-script shaping keeps one glyph per letter.
    font.setStyleStrategy(QFont::PreferNoShaping);
}

double TextWidthMm(const TppFont& font, const QString& text) {
    return metrics(font).horizontalAdvance(text) * MmPerPx;
}

double LineHeightMm(const TppFont& font) {
    return metrics(font).height() * MmPerPx;
}

// endsParagraph receives one flag per output line and should be passed in empty, since existing
// entries are kept. A paragraph wrapped to three lines followed by a one-line paragraph gives
// false, false, true, true.
QStringList WrapText(const TppFont& font, const QString& text, double widthMm,
                     std::vector<bool>* endsParagraph) {
    const QFontMetricsF& m = metrics(font);
    const double limit = widthMm / MmPerPx;
    QStringList out;
    auto endParagraph = [&] {
        if (endsParagraph) {
            endsParagraph->resize(size_t(out.size()), false);
            if (!out.isEmpty())
                endsParagraph->back() = true;
        }
    };
    const QStringList paragraphs =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& para : paragraphs) {
        if (m.horizontalAdvance(para) <= limit) {
            out << para;
            endParagraph();
            continue;
        }
        QString line;
        const QStringList words = para.split(u' ');
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (m.horizontalAdvance(candidate) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            line = word;
            // A word longer than the line is broken by characters.
            while (m.horizontalAdvance(line) > limit && line.size() > 1) {
                // The whole line is known not to fit, so the search starts one character shorter.
                // It stops at 1, so a piece is taken even when a single character is too wide, and
                // the loop ends. The remainder stays in line, where the next word may join it.
                int n = line.size() - 1;
                while (n > 1 && m.horizontalAdvance(line.left(n)) > limit)
                    --n;
                out << line.left(n);
                line = line.mid(n);
            }
        }
        out << line;
        endParagraph();
    }
    return out;
}

QString FormatValue(const QVariant& value, const QString& fmt) {
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.userType();
    if (type == qMetaTypeId<Currency>())
        return FormatFloat(fmt.isEmpty() ? QStringLiteral("#,0.00") : fmt, value.value<Currency>());
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        // Integers are passed on as 64-bit values and not as doubles, which would lose digits
        // above 2^53.
        return fmt.isEmpty() ? QString::number(value.toLongLong())
                             : FormatFloat(fmt, std::int64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatFloat(fmt, value.toDouble());
    case QMetaType::QDate:
        return FormatDateTime(fmt.isEmpty() ? QStringLiteral("dd/mm/yyyy") : fmt, value.toDate());
    case QMetaType::QDateTime:
        return FormatDateTime(fmt.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : fmt,
                              value.toDateTime());
    default:
        return value.toString();
    }
}

} // namespace zalp::report
