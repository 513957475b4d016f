/*
 * Turns the rows of a pipeline into positioned text, boxes, lines and pie slices, appended to the
 * caller's vector. LayoutChart reads the rows into points first, then lets the title cut space
 * from the top of the area and the legend from its right. Whatever is left holds either the pie,
 * which returns early, or the bars with their axes. A point's index picks its colour, so legend
 * entries and slices or bars match.
 */
#include "platform/report/Chart.h"

#include "platform/data/Currency.h"
#include "platform/data/Format.h"
#include "platform/report/Engine.h"

#include <cmath>

namespace zalp::report {

namespace {
const QColor Palette[] = {QColor(0x1f, 0x4e, 0x9a), QColor(0xd9, 0x53, 0x19),
                          QColor(0x2e, 0x8b, 0x57), QColor(0xe6, 0xb0, 0x0e),
                          QColor(0x7b, 0x3f, 0x9e), QColor(0x17, 0x9c, 0xb4),
                          QColor(0xc0, 0x39, 0x2b), QColor(0x7f, 0x8c, 0x8d)};

// The palette has eight entries and wraps, so point 8 gets the colour of point 0 again. The index
// must not be negative.
QColor color(int i) {
    return Palette[i % int(std::size(Palette))];
}

// Display only: a chart's geometry is not money.
double number(const QVariant& v) {
    // Currency is unwrapped by hand. Other types go through QVariant's own conversion, which gives
    // 0 for null or non-numeric text.
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toDoubleForDisplay();
    return v.toDouble();
}

TppDrawItem text(const QRectF& r, const QString& s, const TppFont& f, int flags) {
    TppDrawItem it;
    it.type = TppDrawItem::Text;
    it.rect = r;
    it.text = s;
    it.font = f;
    it.flags = flags;
    return it;
}

// With the default transparent pen the alpha is 0, so the outline width becomes 0 as well.
TppDrawItem box(const QRectF& r, const QColor& fill, const QColor& pen = Qt::transparent) {
    TppDrawItem it;
    it.type = TppDrawItem::Rect;
    it.rect = r;
    it.brush = fill;
    it.pen = pen;
    it.penWidth = pen.alpha() ? 0.2 : 0;
    return it;
}

TppDrawItem line(QPointF a, QPointF b, double w = 0.2) {
    TppDrawItem it;
    it.type = TppDrawItem::Line;
    // The rectangle carries the two end points as its corners, so an axis line has zero width or
    // height.
    it.rect = QRectF(a, b);
    it.pen = Qt::black;
    it.penWidth = w;
    return it;
}

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten: 230 has magnitude 100 and gives 250. Zero
// or less gives 1, which keeps the logarithm defined and the bar scale from dividing by zero.
double niceCeiling(double v) {
    if (v <= 0)
        return 1;
    const double mag = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * mag >= v)
            return step * mag;
    return 10 * mag;
}
} // namespace

void LayoutChart(const TppChart& chart, const TppDataPipeline* data, const QRectF& area,
                 std::vector<TppDrawItem>& out) {
    struct Point {
        QString label;
        double value;
        // Kept beside the double so that the legend formats the field's own value.
        QVariant raw;
    };
    std::vector<Point> points;
    if (data)
        for (int r = 0; r < data->RecordCount(); ++r) {
            const QVariant v = data->FieldValue(r, chart.ValueField);
            points.push_back({data->FieldValue(r, chart.LabelField).toString(), number(v), v});
        }
    double total = 0;
    for (const auto& p : points)
        total += p.value;
    // A value of 25 in a total of 200 passes 12.5 to the format. A zero total gives 0 instead of a
    // division by zero.
    auto share = [&](double v) {
        return FormatFloat(chart.MarksFormat, total != 0 ? v / total * 100.0 : 0.0);
    };
    TppFont small = chart.Font;
    small.Size = std::min(chart.Font.Size, 7.0);
    const double lh = LineHeightMm(small);

    QRectF plot = area;
    if (!chart.Title.isEmpty()) {
        TppFont tf = chart.Font;
        tf.Bold = true;
        out.push_back(text(QRectF(area.left(), area.top(), area.width(), LineHeightMm(tf)),
                           chart.Title, tf, Qt::AlignHCenter | Qt::AlignTop));
        plot.setTop(plot.top() + LineHeightMm(tf) + 1);
    }
    if (chart.ShowLegend) {
        // An area 100 mm wide gives a legend of 38 mm; from about 184 mm on, the 70 mm cap
        // applies.
        const double legendWidth = std::min(70.0, area.width() * 0.38);
        const QRectF legend(plot.right() - legendWidth, plot.top(), legendWidth, plot.height());
        plot.setRight(legend.left() - 3);
        double y = legend.top();
        if (!chart.SeriesTitle.isEmpty()) {
            TppFont bf = small;
            bf.Bold = true;
            out.push_back(text(QRectF(legend.left(), y, legendWidth, lh), chart.SeriesTitle, bf,
                               Qt::AlignLeft | Qt::AlignTop));
            y += lh;
        }
        // Stops at the last entry that fits whole. Later points get no legend line but stay in the
        // chart and in the total.
        for (size_t i = 0; i < points.size() && y + lh <= legend.bottom(); ++i, y += lh) {
            out.push_back(
                box(QRectF(legend.left(), y + lh * 0.2, lh * 0.6, lh * 0.6), color(int(i))));
            const QString valueText = FormatValue(points[i].raw, chart.ValueFormat);
            out.push_back(text(QRectF(legend.left() + lh, y, legendWidth - lh, lh),
                               points[i].label + QStringLiteral("  ") + valueText +
                                   QStringLiteral("  ") + share(points[i].value),
                               small, Qt::AlignLeft | Qt::AlignTop));
        }
    }

    if (chart.ChartType == TppChartType::Pie) {
        const double d = std::min(plot.width(), plot.height());
        const QRectF circle(plot.left() + (plot.width() - d) / 2,
                            plot.top() + (plot.height() - d) / 2, d, d);
        double start = 90; // from the top, clockwise
        for (size_t i = 0; i < points.size(); ++i) {
            // Skipped points have no slice to draw, yet the index still advances, so the colours
            // stay in step with the legend.
            if (total <= 0 || points[i].value <= 0)
                continue;
            // A quarter of the total spans 90 degrees: the first slice starts at 90, sweeps by
            // -90, and the next starts at 0.
            const double span = points[i].value / total * 360.0;
            TppDrawItem it;
            it.type = TppDrawItem::Pie;
            it.rect = circle;
            it.startAngle = start;
            it.spanAngle = -span;
            it.brush = color(int(i));
            it.pen = Qt::white;
            it.penWidth = 0.2;
            out.push_back(it);
            start -= span;
        }
        return;
    }

    // Bars: value axis on the left, labels under the bars, marks above them.
    const double axisWidth = 22;
    // The extra line height above the plot leaves room for the mark of a bar that reaches the full
    // scale; the bottom keeps a line for the labels.
    const double top = plot.top() + (chart.LeftAxisTitle.isEmpty() ? 0 : lh + 1) + lh;
    const double bottom = plot.bottom() - lh - 1;
    const double left = plot.left() + axisWidth;
    if (!chart.LeftAxisTitle.isEmpty())
        out.push_back(text(QRectF(plot.left(), plot.top(), plot.width(), lh), chart.LeftAxisTitle,
                           small, Qt::AlignLeft | Qt::AlignTop));
    double maxValue = 0;
    for (const auto& p : points)
        maxValue = std::max(maxValue, p.value);
    const double scaleMax = niceCeiling(maxValue);
    // At least 1 mm, so a very low area never yields a negative height.
    const double h = std::max(1.0, bottom - top);
    // Six ticks from zero up: a scale of 250 is labelled 0, 50, 100, 150, 200 and 250, each label
    // centred on its tick.
    for (int t = 0; t <= 5; ++t) {
        const double v = scaleMax * t / 5;
        const double y = bottom - h * t / 5;
        out.push_back(line(QPointF(left - 1, y), QPointF(left, y)));
        out.push_back(text(QRectF(plot.left(), y - lh / 2, axisWidth - 2, lh),
                           FormatFloat(QStringLiteral("#,##0"), v), small,
                           Qt::AlignRight | Qt::AlignTop));
    }
    out.push_back(line(QPointF(left, top), QPointF(left, bottom)));
    out.push_back(line(QPointF(left, bottom), QPointF(plot.right(), bottom)));
    // The axes are drawn even without points; leaving here avoids dividing by zero for the slot
    // width.
    if (points.empty())
        return;
    const double slot = (plot.right() - left) / double(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const double x = left + slot * double(i);
        // Negative values are drawn with no height. With a scale of 250 and 50 mm of height, 200
        // gives a bar of 40 mm.
        const double bh = std::max(0.0, points[i].value) / scaleMax * h;
        out.push_back(
            box(QRectF(x + slot * 0.15, bottom - bh, slot * 0.7, bh), color(int(i)), Qt::black));
        out.push_back(text(QRectF(x, bottom + 0.5, slot, lh), points[i].label, small,
                           Qt::AlignHCenter | Qt::AlignTop));
        // One and a half slots wide and shifted left by a quarter slot, so the text stays centred
        // on its bar.
        if (chart.ShowMarks)
            out.push_back(text(QRectF(x - slot * 0.25, bottom - bh - lh, slot * 1.5, lh),
                               points[i].label + QStringLiteral(" ") + share(points[i].value),
                               small, Qt::AlignHCenter | Qt::AlignTop));
    }
}

} // namespace zalp::report
