#pragma once
// Printing a report: generate it and send it to the device asked for. The program's shared
// print routine builds on this (continuous preview at 100 %, PDF/A as the file type, a silent
// PDF when a file name is given).

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

namespace zalp::report {

enum class TppDevice { Screen, Printer, PdfFile, Xlsx, Csv };

struct TppPrintOptions {
    TppDevice Device = TppDevice::Screen;
    QString FileName; // PdfFile / Xlsx / Csv: written without a dialog
    TppPdfOptions Pdf;
    TppZoom Zoom = TppZoom::Percent100;
    bool Modal = true; // Screen: wait until the preview is closed
    QWidget* Parent = nullptr;
};

// Answers false when the output could not be written (the file, the printer); errors of the
// report's data propagate to the caller.
bool PrintReport(TppReport& report, const TppPrintOptions& options = {});

} // namespace zalp::report
