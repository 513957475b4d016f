#pragma once
// A generated report: pages of positioned drawing items in millimetres, ready for any
// device (preview, printer, PDF), plus the rows that a spreadsheet export writes.

#include "platform/report/Components.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace zalp::report {

struct TppDrawItem {
    enum Type { Text, Rect, RoundRect, Ellipse, Line, Image, Pie, RichText };
    Type type = Text;
    QRectF rect; // mm, page coordinates
    QString text;
    TppFont font;
    int flags = 0; // Qt alignment flags for text
    QColor pen = Qt::black;
    double penWidth = 0; // mm
    QColor brush = Qt::transparent;
    QImage image;
    bool keepAspect = true;
    double startAngle = 0, spanAngle = 0; // Pie: degrees, counter-clockwise from 3 o'clock
    // RichText: `text` holds HTML, laid out to the rect's width
};

struct TppPage {
    QSizeF size; // mm
    std::vector<TppDrawItem> items;
};

struct TppExportCell {
    double left = 0; // mm, for column order
    QString text;    // as printed
    QVariant value;  // the raw value for data-bound texts and calculations
};
using TppExportRow = std::vector<TppExportCell>;

struct TppOutlineEntry {
    int level = 0; // 0 = outermost group
    QString text;
    int page = 0; // 0-based
};

struct TppDocument {
    QString title;
    std::vector<TppOutlineEntry> outline; // one entry per group instance
    bool showOutline = false;
    std::vector<TppPage> pages;
    std::vector<TppExportRow> rows; // one per printed band, in order
    int PageCount() const { return int(pages.size()); }
    // All text of a page in drawing order (tests, text search).
    QStringList PageTexts(int index) const;
};

// Draws one page on any painter; pxPerMm maps millimetres to the device's pixels and fonts
// are sized for the device's resolution.
void PaintPage(QPainter& painter, const TppPage& page, double pxPerMm, QPointF offsetPx = {});
// A page as an image at the given resolution (preview thumbnails, screenshots).
QImage RenderPageImage(const TppPage& page, double dpi);

} // namespace zalp::report
