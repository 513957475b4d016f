#pragma once
// Rich text for report memos: a small RTF reader and writer of our own (bold, italic,
// underline, font, size, colour, alignment, bullets, indents, line breaks, tabs) over Qt's
// QTextDocument, and the drawing of rich text on report pages.

#include <QPainter>
#include <QRectF>
#include <QString>

class QTextDocument;

namespace zalp::report {

// Fills `doc` from RTF text; plain text (not starting with "{\rtf") is taken as it is.
void ReadRtf(const QString& rtf, QTextDocument& doc);
QString WriteRtf(const QTextDocument& doc);

QString RtfToHtml(const QString& rtf);
QString PlainTextOf(const QString& html);
// Height in mm of rich text (HTML) laid out to a width in mm, the same on every device.
double RichTextHeightMm(const QString& html, double widthMm);
void PaintRichText(QPainter& painter, const QString& html, const QRectF& rectPx, double pxPerMm);

} // namespace zalp::report
