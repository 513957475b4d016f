/*
 * Draws stored report pages through a painter and reads the plain text back out of a page.
 * PaintPage converts the items' millimetre rectangles with one scale and offset, so the same page
 * data suits any resolution, and draws them in stored order, so later items cover earlier ones.
 * RenderPageImage derives that scale from a dpi, prepares a white image and lets PaintPage fill
 * it. The document itself is only read.
 */
#include "platform/report/Document.h"

#include "platform/report/Engine.h"

#include "platform/report/RichText.h"

#include <QFontMetricsF>
#include <QPaintDevice>

namespace zalp::report {

// An index outside the document gives an empty list. RichText items keep HTML in the same `text`
// field, so the type check leaves them out.
QStringList TppDocument::PageTexts(int index) const {
    QStringList out;
    if (index < 0 || index >= PageCount())
        return out;
    for (const auto& it : pages[size_t(index)].items)
        if (it.type == TppDrawItem::Text && !it.text.isEmpty())
            out << it.text;
    return out;
}

void PaintPage(QPainter& painter, const TppPage& page, double pxPerMm, QPointF offset) {
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // Qt turns point sizes into pixels with the device's own dpi, so only the ratio goes into the
    // font. On a 96 dpi device a pxPerMm of 7.56 gives about 2, and 10 pt is set as 20 pt.
    const double fontScale = pxPerMm / (deviceDpi / 25.4);
    auto px = [&](const QRectF& r) {
        return QRectF(offset.x() + r.x() * pxPerMm, offset.y() + r.y() * pxPerMm,
                      r.width() * pxPerMm, r.height() * pxPerMm);
    };
    TppFont lastFont;
    bool haveFont = false;
    painter.save();
    for (const TppDrawItem& it : page.items) {
        switch (it.type) {
        case TppDrawItem::Text: {
            if (it.text.isEmpty())
                break;
            // haveFont vouches for the pen as well: an item that sets another pen must clear it,
            // or the next text takes that item's colour.
            if (!haveFont || !(it.font == lastFont)) {
                QFont f(it.font.Name);
                f.setPointSizeF(it.font.Size * fontScale);
                f.setBold(it.font.Bold);
                f.setItalic(it.font.Italic);
                f.setUnderline(it.font.Underline);
                DisableLigatures(f);
                painter.setFont(f);
                painter.setPen(it.font.Color);
                lastFont = it.font;
                haveFont = true;
            }
            if ((it.flags & Qt::AlignJustify) && it.text.contains(u' ')) {
                // Spread the words over the width; the words stay whole for text search.
                const QStringList words = it.text.split(u' ', Qt::SkipEmptyParts);
                const QRectF r = px(it.rect);
                const QFontMetricsF fm(painter.font(), painter.device());
                double used = 0;
                for (const QString& w : words)
                    used += fm.horizontalAdvance(w);
                // Three words using 70 of 100 px leave gaps of 15 px. A single word, or words
                // wider than the rect, get a gap of 0.
                const double gap =
                    words.size() > 1 ? std::max(0.0, (r.width() - used) / (words.size() - 1)) : 0;
                double x = r.left();
                for (const QString& w : words) {
                    painter.drawText(QRectF(x, r.top(), fm.horizontalAdvance(w) + 1, r.height()),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, w);
                    x += fm.horizontalAdvance(w) + gap;
                }
                break;
            }
            painter.drawText(px(it.rect), it.flags | Qt::TextDontClip, it.text);
            break;
        }
        case TppDrawItem::Rect:
        case TppDrawItem::RoundRect:
        case TppDrawItem::Ellipse: {
            QPen pen(it.pen);
            pen.setWidthF(std::max(0.0, it.penWidth * pxPerMm));
            // Width 0 alone would not remove the outline, since Qt draws such a pen one pixel
            // wide.
            painter.setPen(it.pen.alpha() == 0 ? QPen(Qt::NoPen) : pen);
            painter.setBrush(it.brush.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(it.brush));
            const QRectF r = px(it.rect);
            if (it.type == TppDrawItem::Rect)
                painter.drawRect(r);
            else if (it.type == TppDrawItem::Ellipse)
                painter.drawEllipse(r);
            else
                painter.drawRoundedRect(r, 2 * pxPerMm, 2 * pxPerMm);
            haveFont = false; // the pen changed
            break;
        }
        case TppDrawItem::Line: {
            QPen pen(it.pen);
            // Thin lines keep a full pixel: 0.1 mm at 3.78 px per mm would be only 0.378 px.
            pen.setWidthF(std::max(1.0, it.penWidth * pxPerMm));
            painter.setPen(pen);
            const QRectF r = px(it.rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            haveFont = false;
            break;
        }
        case TppDrawItem::Pie: {
            QPen pen(it.pen);
            pen.setWidthF(std::max(0.0, it.penWidth * pxPerMm));
            painter.setPen(it.pen.alpha() == 0 ? QPen(Qt::NoPen) : pen);
            painter.setBrush(QBrush(it.brush));
            // Qt counts pie angles in sixteenths of a degree, so 90 degrees become 1440.
            painter.drawPie(px(it.rect), int(it.startAngle * 16), int(it.spanAngle * 16));
            haveFont = false;
            break;
        }
        case TppDrawItem::RichText:
            PaintRichText(painter, it.text, px(it.rect), pxPerMm);
            haveFont = false;
            break;
        case TppDrawItem::Image: {
            QRectF r = px(it.rect);
            if (it.keepAspect && !it.image.isNull()) {
                // A 100x50 image in a 40x40 rect becomes 40x20 and stays at the top left corner.
                QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                r = QRectF(r.topLeft(), s);
            }
            painter.drawImage(r, it.image);
            break;
        }
        }
    }
    painter.restore();
}

QImage RenderPageImage(const TppPage& page, double dpi) {
    const double pxPerMm = dpi / 25.4;
    QImage img(
        QSize(int(page.size.width() * pxPerMm + 0.5), int(page.size.height() * pxPerMm + 0.5)),
        QImage::Format_RGB32);
    // Must precede the painting: PaintPage reads this resolution back as logicalDpiY, which brings
    // its font scale close to 1.
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintPage(p, page, pxPerMm);
    return img;
}

} // namespace zalp::report
