#pragma once
// Generates a report into pages: traverses the main pipeline, breaks groups, runs the
// before-print handlers, accumulates calculations (with look-ahead), stretches memos, flows
// sub-reports (one after another or side by side) and paginates with page header and footer.
// Page numbers and the page count ("Página 1 de 2") are filled in after the last page.

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QFont>
#include <vector>

namespace zalp::report {

TppDocument Generate(TppReport& report, const QDateTime& printedAt = QDateTime::currentDateTime());

// The text a value prints as: Currency, integers and doubles through FormatFloat, dates through
// FormatDateTime; an empty format gives the platform's defaults ("#,0.00" for money).
QString FormatValue(const QVariant& value, const QString& displayFormat);

void DisableLigatures(QFont& font);
// Text measurement in millimetres, the same on every device.
double TextWidthMm(const TppFont& font, const QString& text);
double LineHeightMm(const TppFont& font);
// endsParagraph, when given, tells for each line whether a paragraph ends with it.
QStringList WrapText(const TppFont& font, const QString& text, double widthMm,
                     std::vector<bool>* endsParagraph = nullptr);

} // namespace zalp::report
