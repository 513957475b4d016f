/*
 * Sends a finished document to a PDF file, a printer, a spreadsheet or a CSV file. The first two
 * paint the laid-out pages through PaintPage, scaled from millimetres to device pixels. The other
 * two ignore the pages and write the export rows, with cells put in order of their left position.
 */
#include "platform/report/Output.h"

#include "platform/data/Currency.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextStream>
#include <algorithm>
#include <xlsxwriter.h>

namespace zalp::report {

namespace {
// ExactMatch keeps the given size instead of snapping to a similar standard paper. Callers pair it
// with Portrait so that width and height are used as they stand, without a swap.
QPageSize pageSizeOf(const TppPage& p) {
    return QPageSize(p.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Works on a copy, so the document is not changed. The sort is stable: cells with the same left
// keep the order in which they were recorded.
std::vector<TppExportCell> ordered(const TppExportRow& row) {
    std::vector<TppExportCell> cells = row;
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.left < b.left; });
    return cells;
}
} // namespace

bool SaveToPdf(const TppDocument& doc, const QString& fileName, const TppPdfOptions& options) {
    // Opening the file first reveals an unwritable path early. It also creates the file or empties
    // an existing one.
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    QPdfWriter writer(fileName);
    if (options.PdfA)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setTitle(options.Title.isEmpty() ? doc.title : options.Title);
    writer.setCreator(options.Creator);
    writer.setResolution(600);
    // At 600 dots per inch this is about 23.62 pixels per millimetre.
    const double pxPerMm = writer.resolution() / 25.4;
    if (doc.pages.empty()) {
        QPainter p(&writer); // an empty document is still a valid one-page file
        return true;
    }
    // Set before the painter begins, because beginning starts the first page. For later pages the
    // layout is likewise set before newPage, so each page gets its own size.
    writer.setPageLayout(
        QPageLayout(pageSizeOf(doc.pages.front()), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(QPageLayout(pageSizeOf(doc.pages[i]), QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0)));
            writer.newPage();
        }
        PaintPage(painter, doc.pages[i], pxPerMm);
    }
    return painter.end();
}

bool PrintDocument(const TppDocument& doc, QPrinter& printer) {
    if (doc.pages.empty())
        return true;
    printer.setFullPage(true);
    const TppPage& first = doc.pages.front();
    printer.setPageLayout(QPageLayout(pageSizeOf(first), QPageLayout::Portrait, QMarginsF()));
    // Page numbers count from 1 and the range is cut to the document: 3 to 20 of a 10-page
    // document prints 3 to 10. An end page of 0 means up to the last page.
    int from = 1, to = doc.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        PaintPage(painter, doc.pages[size_t(i - 1)], pxPerMm);
    }
    return painter.end();
}

bool ExportToXlsx(const TppDocument& doc, const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    lxw_row_t r = 0;
    for (const TppExportRow& row : doc.rows) {
        // Columns are counted, not derived from positions: cells at left 10, 80 and 120 go to the
        // first three columns, so a row with fewer cells closes up to the left.
        lxw_col_t c = 0;
        for (const TppExportCell& cell : ordered(row)) {
            const QVariant& v = cell.value;
            const int t = v.userType();
            if (t == qMetaTypeId<Currency>()) {
                // A spreadsheet cell is a binary floating-point number by definition.
                worksheet_write_number(ws, r, c, v.value<Currency>().toDoubleForDisplay(), money);
            } else if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double) {
                worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
            } else {
                const QByteArray text = cell.text.toUtf8();
                worksheet_write_string(ws, r, c, text.constData(), nullptr);
            }
            ++c;
        }
        ++r;
    }
    // The file is written and the workbook freed here, so a failure to write shows up only in this
    // result.
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool ExportToCsv(const TppDocument& doc, const QString& fileName, QChar separator) {
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const TppExportRow& row : doc.rows) {
        QStringList cells;
        for (const TppExportCell& cell : ordered(row)) {
            QString t = cell.text;
            // Fields containing the separator, a quote or a line feed are quoted, with inner
            // quotes doubled: say "hi" becomes "say ""hi""".
            if (t.contains(separator) || t.contains(u'"') || t.contains(u'\n'))
                t = u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            cells << t;
        }
        out << cells.join(separator) << "\r\n";
    }
    return f.error() == QFile::NoError;
}

} // namespace zalp::report
