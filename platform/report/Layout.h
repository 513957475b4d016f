#pragma once
// The program's own layout format: a report design (page setup, bands, groups, components
// and their properties, sub-reports) as UTF-8 JSON bytes. The report-layout store keeps these
// bytes; a stored layout replaces a built-in design at print time, and components the stored
// layout lacks are simply absent (code that sets them finds nothing and goes on).
//
// Layouts saved by the Windows report designer (binary "TPF0" streams or "object ppReport"
// text) cannot be read here: they are recognised and refused as not supported.

#include "platform/report/Report.h"

#include <QByteArray>
#include <memory>

namespace zalp::report {

enum class LayoutFormat { Native, ForeignBinary, ForeignText, Unknown };

enum class LayoutStatus { Ok, NotSupported, Invalid };

struct LayoutResult {
    LayoutStatus status = LayoutStatus::Ok;
    QString message; // Portuguese, for the user or the log
    bool ok() const { return status == LayoutStatus::Ok; }
};

LayoutFormat DetectLayoutFormat(const QByteArray& bytes);

QByteArray SaveLayout(const TppReport& report);
// Reads a design into `design` (its pipelines and handlers are left alone).
LayoutResult LoadLayout(const QByteArray& bytes, TppReport& design);
// Loads `bytes` and puts the design in place of the report's own, keeping the report's name,
// pipelines and handlers. On any failure the report keeps the design it had.
LayoutResult ApplyLayout(TppReport& report, const QByteArray& bytes);

} // namespace zalp::report
