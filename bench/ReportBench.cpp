// A 500-page grouped report to PDF through the report engine, against a QPainter drawing the
// same texts at the same places straight into a PDF writer.

#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "tests/platform/report/SampleReport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zalp::report;

namespace {

// The report is given a bare pointer to the data while this object keeps the ownership. The data
// is declared first, so it is created before the report and destroyed after it.
struct Fixture {
    std::unique_ptr<TppMemoryPipeline> data = sample::MakeExpenses(20, 10, 125);
    std::unique_ptr<TppReport> report = sample::MakeGroupedReport(data.get());
    QString dir = QDir::tempPath();
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Measures both halves of the engine's work, laying out the pages and writing the file. PDF/A is
// switched off because the direct path writes an ordinary PDF.
int engineToPdf() {
    Fixture& f = fixture();
    const TppDocument doc = Generate(*f.report);
    TppPdfOptions opt;
    opt.PdfA = false;
    SaveToPdf(doc, f.dir + "/bench-engine.pdf", opt);
    return doc.PageCount();
}

// The same strings, fonts and positions, drawn without the engine.
struct Plain {
    // The rectangle is in millimetres, as the conversion in directToPdf shows; the flags go to
    // drawText as they are.
    struct Text {
        QRectF rect;
        QString text;
        QFont font;
        int flags;
    };
    std::vector<std::vector<Text>> pages;
};

// Lays the report out once and keeps its text items page by page. Items of other types are left
// out, so the direct path draws text alone.
const Plain& plain() {
    static const Plain p = [] {
        Plain out;
        const TppDocument doc = Generate(*fixture().report);
        for (const auto& page : doc.pages) {
            out.pages.emplace_back();
            for (const auto& it : page.items)
                if (it.type == TppDrawItem::Text) {
                    QFont f(it.font.Name);
                    f.setPointSizeF(it.font.Size);
                    f.setBold(it.font.Bold);
                    out.pages.back().push_back({it.rect, it.text, f, it.flags});
                }
        }
        return out;
    }();
    return p;
}

void directToPdf() {
    const Plain& p = plain();
    QPdfWriter w(fixture().dir + "/bench-direct.pdf");
    w.setResolution(600);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Dots per millimetre at 600 dpi, about 23.62: an item 10 mm from the edge lands at dot 236.
    // The zero margins make positions count from the edge of the paper.
    const double k = 600 / 25.4;
    QPainter painter(&w);
    bool first = true;
    for (const auto& page : p.pages) {
        // The writer already has its first page when painting begins; asking for another there
        // would leave a blank page in front.
        if (!first)
            w.newPage();
        first = false;
        const QFont* last = nullptr;
        for (const auto& t : page) {
            // Sets the font only when it changes. The pointer starts empty on each page, so the
            // first text of a page always sets its own.
            if (!last || !(*last == t.font))
                painter.setFont(t.font);
            last = &t.font;
            const QRectF r(t.rect.x() * k, t.rect.y() * k, t.rect.width() * k, t.rect.height() * k);
            // Without TextDontClip, a text slightly larger than its rectangle would be cut off.
            painter.drawText(r, t.flags | Qt::TextDontClip, t.text);
        }
    }
}

void BM_ReportEngineToPdf(benchmark::State& state) {
    int pages = 0;
    for (auto _ : state)
        pages = engineToPdf();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportEngineToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DirectQPainterToPdf(benchmark::State& state) {
    // Fills the cached pages before the loop, so the engine's layout time is not charged to the
    // direct path.
    plain();
    for (auto _ : state)
        directToPdf();
}
BENCHMARK(BM_DirectQPainterToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// Shortest of n runs, in milliseconds: 2,500,000 ns gives 2.5.
double bestOf(int n, const std::function<void()>& fn) {
    double best = 1e300;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    plain();
    const double engine = bestOf(3, [] { engineToPdf(); });
    const double direct = bestOf(3, [] { directToPdf(); });
    std::printf("pages: %d\nengine: %.1f ms, direct QPainter: %.1f ms, ratio: %.2fx\n",
                int(plain().pages.size()), engine, direct, engine / direct);
    return 0;
}
