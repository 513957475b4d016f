/*
 * Generates the report once and hands the finished document to the device asked for, so each
 * output starts from the same kind of pages.
 */
#include "platform/report/Print.h"

#include "platform/report/Engine.h"

#include <QEventLoop>
#include <QPrintDialog>
#include <QPrinter>

namespace zalp::report {

bool PrintReport(TppReport& report, const TppPrintOptions& options) {
    TppDocument doc = Generate(report);
    switch (options.Device) {
    case TppDevice::PdfFile: {
        TppPdfOptions pdf = options.Pdf;
        // An explicit title wins; otherwise the PDF takes the document's.
        if (pdf.Title.isEmpty())
            pdf.Title = doc.title;
        return SaveToPdf(doc, options.FileName, pdf);
    }
    case TppDevice::Xlsx:
        return ExportToXlsx(doc, options.FileName);
    case TppDevice::Csv:
        return ExportToCsv(doc, options.FileName);
    case TppDevice::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(doc.title);
        QPrintDialog dlg(&printer, options.Parent);
        // Cancelling the dialog is not a failed output, so it answers true.
        if (dlg.exec() != QDialog::Accepted)
            return true;
        return PrintDocument(doc, printer);
    }
    case TppDevice::Screen: {
        TppPreviewWindow* w = ShowPreview(std::move(doc), options.Parent);
        w->SetZoom(options.Zoom);
        if (options.Modal) {
            // Waits in a local event loop; destroyed arrives because ShowPreview makes the window
            // delete itself on close.
            QEventLoop loop;
            QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }
    }
    return false;
}

} // namespace zalp::report
