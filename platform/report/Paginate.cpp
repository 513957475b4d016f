/*
 * Spreads the blocks laid out by Generator over pages of fixed size and fills a TppDocument with
 * their draw items, outline entries and export rows. Generate lets the generator produce its whole
 * list of blocks first, then Paginator::Run walks them in order with y_ as the next free position.
 * newPage closes the running page with its footer and opens another with its header, and put is
 * the one place where items reach a page. Page numbers need the final page count, so put only
 * notes them in pending_ and Run fills in their texts at the end.
 */
#include "platform/report/EngineInternal.h"

#include "platform/data/Format.h"

#include <QRegularExpression>
#include <optional>

namespace zalp::report {

using detail::Block;
using detail::Generator;
using detail::SysRef;

namespace {

// Indexes, not pointers, because the page and item vectors still grow while these wait.
struct Pending {
    int page;
    int item;
    SysRef ref;
};

// Page numbers fill only the "0" and "#" of a format; everything else is literal text there
// ("Pag. 00 de 00" keeps its full stop).
QString pageNumber(const QString& fmt, int n) {
    // Text outside the digits is quoted for FormatFloat, so that it stays literal. Quotes in the
    // format itself are dropped, as one would end a literal too early.
    QString pattern;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            pattern += u'"' + literal + u'"';
        literal.clear();
    };
    for (QChar c : fmt) {
        if (c == u'0' || c == u'#') {
            flush();
            pattern += c;
        } else if (c != u'"') {
            literal += c;
        }
    }
    flush();
    return FormatFloat(pattern, n);
}

QString pageText(const SysRef& ref, int page, int count) {
    switch (ref.type) {
    case TppVarType::PageNo:
        return ref.format.isEmpty() ? QString::number(page) : pageNumber(ref.format, page);
    case TppVarType::PageCount:
        return ref.format.isEmpty() ? QString::number(count) : pageNumber(ref.format, count);
    case TppVarType::PageSetDesc: {
        if (ref.format.isEmpty())
            return QStringLiteral("Página %1 de %2").arg(page).arg(count);
        // "Pag. 00 de 00": the first digit group takes the page, the rest the count.
        static const QRegularExpression digits(QStringLiteral("[0#]+"));
        auto m = digits.match(ref.format);
        if (!m.hasMatch())
            return ref.format;
        // "Pag. 00 de 00" is cut at 7, after the first "00": for page 3 of 12, "Pag. 00" is
        // formatted with 3 and " de 00" with 12. A format with one digit group shows just the
        // page.
        const int cut = m.capturedEnd();
        if (!digits.match(ref.format, cut).hasMatch())
            return pageNumber(ref.format, page);
        return pageNumber(ref.format.left(cut), page) + pageNumber(ref.format.mid(cut), count);
    }
    default:
        return {};
    }
}

class Paginator {
public:
    Paginator(TppReport& report, Generator& gen, TppDocument& doc)
        : rep_(report), gen_(gen), doc_(doc), setup_(report.PageSetup) {
        page_ = setup_.PageSize();
        left_ = setup_.MarginLeft;
    }

    void Run(std::vector<Block>& blocks) {
        // A page is opened even without blocks, so an empty report still yields one.
        newPage(blocks.empty() ? 0 : blocks.front().row);
        for (size_t i = 0; i < blocks.size(); ++i) {
            Block& b = blocks[i];
            if (!b.columns.empty()) {
                placeColumns(b);
                continue;
            }
            double need = b.height;
            // A block kept with later ones needs room for all of them up to keepUntil: heights 10,
            // 20 and 30 with 50 left start a new page, though the first would fit. If the sum
            // exceeds a whole body, just the block's own height counts.
            if (b.keepUntil > int(i)) {
                double sum = 0;
                for (int k = int(i); k <= b.keepUntil && k < int(blocks.size()); ++k)
                    sum += blocks[size_t(k)].columns.empty() ? blocks[size_t(k)].height : 0;
                if (sum <= bodyHeight())
                    need = sum;
            }
            // The 0.001 absorbs rounding, so a block ending exactly on the body's edge stays on
            // the page.
            const bool full = y_ + need > bodyBottom_ + 0.001;
            if (b.height > bodyHeight() + 0.001) {
                // Taller than a page (a long stretching memo): split between its lines.
                if (b.newPageBefore && hasBody_)
                    newPage(b.row);
                placeSplitting(b);
                continue;
            }
            if (hasBody_ && ((b.newPageBefore) || full))
                newPage(b.row);
            put(b, current(), y_, 0);
            y_ += b.height;
        }
        // The last footer must be placed before the loop below, since it may add page references
        // of its own.
        closePage();
        const int count = doc_.PageCount();
        for (const Pending& p : pending_)
            doc_.pages[size_t(p.page)].items[size_t(p.item)].text =
                pageText(p.ref, p.page + 1, count);
    }

private:
    int current() const { return doc_.PageCount() - 1; }
    double bodyHeight() const { return bodyBottom_ - bodyTop_; }

    // Moves the block's items out, shifted to page coordinates, so a block must not be put twice.
    // A SysRef counts items from the start of its block; with 40 items already on the page, item 2
    // becomes 42.
    void put(Block& b, int page, double y, double dx) {
        if (b.height > 0 || !b.items.empty())
            hasBody_ = hasBody_ || page == current();
        TppPage& pg = doc_.pages[size_t(page)];
        const int base = int(pg.items.size());
        for (TppDrawItem& it : b.items) {
            it.rect.translate(left_ + dx, y);
            pg.items.push_back(std::move(it));
        }
        for (const SysRef& s : b.sysvars)
            pending_.push_back({page, base + s.item, s});
        lastRow_ = b.row;
        if (b.outlineLevel >= 0)
            doc_.outline.push_back({b.outlineLevel, b.outlineText, page});
        if (!b.exportRow.empty())
            doc_.rows.push_back(std::move(b.exportRow));
    }

    void placeBand(TppBand* band, int row, double y, bool fromBottom) {
        Block b;
        if (!gen_.LayoutBand(band, row, b))
            return;
        if (fromBottom)
            y -= b.height;
        // put marks the page as having body content, which a footer must not do.
        const bool had = hasBody_;
        put(b, current(), y, 0);
        hasBody_ = had;
    }

    // The footer is laid out only now, for the row of the last block put, so it matches the record
    // the page ended on.
    void closePage() {
        if (doc_.pages.empty())
            return;
        if (TppBand* f = rep_.FooterBand())
            placeBand(f, lastRow_, page_.height() - setup_.MarginBottom, true);
    }

    void newPage(int row) {
        closePage();
        doc_.pages.push_back({page_, {}});
        // Page number and current record are set before the header is laid out, so that it can
        // read those of the new page.
        rep_.SetPageNo(doc_.PageCount());
        if (TppDataPipeline* p = rep_.MainPipeline())
            p->SetCurrentRow(row);
        y_ = setup_.MarginTop;
        if (TppBand* h = rep_.HeaderBand()) {
            Block b;
            if (gen_.LayoutBand(h, row, b)) {
                const double hh = b.height;
                put(b, current(), y_, 0);
                y_ += hh;
            }
        }
        bodyTop_ = y_;
        bodyBottom_ =
            page_.height() - setup_.MarginBottom -
            (rep_.FooterBand() && rep_.FooterBand()->Visible ? rep_.FooterBand()->Height : 0);
        tops_.push_back(bodyTop_);
        // The header went through put as well, so the flag is reset last.
        hasBody_ = false;
    }

    // Places a block over as many pages as it needs, cutting it only where no item crosses.
    void placeSplitting(Block& b) {
        // The page-number reference of each item travels with the item.
        std::vector<std::optional<SysRef>> refs(b.items.size());
        for (const SysRef& r : b.sysvars)
            if (r.item >= 0 && r.item < int(refs.size()))
                refs[size_t(r.item)] = r;
        // Says whether a cut at c would go through an item. One taller than a whole body is
        // ignored, since no choice of cut could spare it.
        auto straddles = [&](double c) {
            for (const auto& it : b.items)
                if (it.rect.top() < c - 0.001 && it.rect.bottom() > c + 0.001 &&
                    it.rect.height() <= bodyHeight())
                    return true;
            return false;
        };
        while (true) {
            const double avail = bodyBottom_ - y_;
            if (b.height <= avail + 0.001) {
                b.sysvars.clear();
                for (size_t k = 0; k < refs.size(); ++k)
                    if (refs[k])
                        b.sysvars.push_back({int(k), refs[k]->type, refs[k]->format});
                put(b, current(), y_, 0);
                y_ += b.height;
                return;
            }
            double cut = 0;
            if (!straddles(avail))
                cut = avail;
            else
                for (const auto& it : b.items)
                    if (it.rect.bottom() <= avail + 0.001 && it.rect.bottom() > cut &&
                        !straddles(it.rect.bottom()))
                        cut = it.rect.bottom();
            if (cut <= 0.001) {
                // Tries again on a new page. hasBody_ is false there, so a second failure cuts
                // through instead of looping.
                if (hasBody_) {
                    newPage(b.row);
                    continue;
                }
                cut = avail; // nothing fits even on an empty page: cut through
            }
            Block head, tail;
            head.row = tail.row = b.row;
            // The export row goes with the first part, so a split block still gives one row.
            head.exportRow = std::move(b.exportRow);
            std::vector<std::optional<SysRef>> tailRefs;
            for (size_t k = 0; k < b.items.size(); ++k) {
                TppDrawItem& it = b.items[k];
                if (it.rect.top() < cut - 0.001 || it.rect.height() > bodyHeight()) {
                    if (refs[k])
                        head.sysvars.push_back(
                            {int(head.items.size()), refs[k]->type, refs[k]->format});
                    head.items.push_back(std::move(it));
                } else {
                    it.rect.translate(0, -cut);
                    tailRefs.push_back(refs[k]);
                    tail.items.push_back(std::move(it));
                }
            }
            head.height = cut;
            tail.height = b.height - cut;
            put(head, current(), y_, 0);
            newPage(b.row);
            b = std::move(tail);
            refs = std::move(tailRefs);
        }
    }

    // Side-by-side sub-reports: each column flows over the pages on its own; the report goes
    // on below the longest one.
    void placeColumns(Block& holder) {
        // Every column starts again on this page. Pages opened by one column are reused by the
        // next, which takes their body top from tops_; newPage runs only when a column passes the
        // last page.
        const int startPage = current();
        const double startY = y_;
        int endPage = startPage;
        double endY = startY;
        for (auto& col : holder.columns) {
            int pg = startPage;
            double cy = startY + col.top;
            bool placedOnPage = false;
            for (Block& b : col.blocks) {
                // A block that does not fit moves on a single page and is put there whatever its
                // height, so one taller than a page cannot push the column on for ever.
                if (cy + b.height > bodyBottom_ + 0.001 && (placedOnPage || pg == startPage)) {
                    ++pg;
                    if (pg > current())
                        newPage(b.row);
                    cy = tops_[size_t(pg)];
                    placedOnPage = false;
                }
                const double h = b.height;
                put(b, pg, cy, col.left);
                cy += h;
                placedOnPage = true;
            }
            if (pg > endPage || (pg == endPage && cy > endY)) {
                endPage = pg;
                endY = cy;
            }
        }
        y_ = endPage == current() ? endY : tops_[size_t(current())];
        hasBody_ = true;
    }

    TppReport& rep_;
    Generator& gen_;
    TppDocument& doc_;
    TppPageSetup setup_;
    QSizeF page_;
    double left_ = 0;
    double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    bool hasBody_ = false;
    int lastRow_ = 0;
    std::vector<double> tops_;
    std::vector<Pending> pending_;
};

} // namespace

TppDocument Generate(TppReport& report, const QDateTime& printedAt) {
    TppDocument doc;
    doc.title = report.DocumentName.isEmpty() ? report.Name : report.DocumentName;
    doc.showOutline = report.ShowOutline;
    Generator gen(report, report.PageSetup.PrintableSize().width(), printedAt);
    std::vector<Block> blocks = gen.Run();
    Paginator(report, gen, doc).Run(blocks);
    // Reset and closed only after paging, because headers and footers may still read the data
    // while pages are made.
    report.SetPageNo(0);
    for (TppDataPipeline* p : report.Pipelines())
        p->Close();
    return doc;
}

} // namespace zalp::report
