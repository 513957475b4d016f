#pragma once
// Devices a generated report goes to: PDF files (PDF/A-1b where asked), printers, and the
// spreadsheet export (XLSX, or CSV where plain text is enough).

#include "platform/report/Document.h"

#include <QString>

class QPrinter;

namespace zalp::report {

struct TppPdfOptions {
    bool PdfA = true; // the statements' default file type is PDF/A
    QString Title;
    QString Author;
    QString Creator = QStringLiteral("Zideduzod");
};

// Writes the whole document to `fileName` without asking anything. False when the file
// cannot be written.
bool SaveToPdf(const TppDocument& doc, const QString& fileName, const TppPdfOptions& options = {});
// Prints every page (or the printer's page range) on an already configured printer.
bool PrintDocument(const TppDocument& doc, QPrinter& printer);

// One spreadsheet row per printed band (title, group headers and footers, detail lines,
// summary), its texts in left-to-right order; numbers and money as numeric cells.
bool ExportToXlsx(const TppDocument& doc, const QString& fileName);
bool ExportToCsv(const TppDocument& doc, const QString& fileName, QChar separator = u';');

} // namespace zalp::report
