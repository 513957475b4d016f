#pragma once
// Drawing of chart components into page items (bars, slices, axes, marks, legend).

#include "platform/report/Document.h"
#include "platform/report/Pipeline.h"

namespace zalp::report {

// Lays the chart out in the rectangle `area` (mm) from the pipeline's rows.
void LayoutChart(const TppChart& chart, const TppDataPipeline* data, const QRectF& area,
                 std::vector<TppDrawItem>& out);

} // namespace zalp::report
