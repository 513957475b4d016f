/*
 * Lays out a report's content as a flat list of blocks whose drawing items are placed relative to
 * the block's own top. The constructor opens the pipelines and gathers the calculations; Run then
 * walks the main records, closes and opens groups where break values change, and sends bands
 * through pushBand and layoutComponents. A sub-report gets a Generator of its own, whose blocks
 * are merged into the list. Order matters: components read the pipeline's current record and the
 * running calculations while they are laid out, so both must be brought to the right state first.
 */
#include "platform/report/EngineInternal.h"

#include "platform/data/Currency.h"
#include "platform/data/Format.h"
#include "platform/report/Chart.h"
#include "platform/report/RichText.h"

#include <QBuffer>
#include <algorithm>

namespace zalp::report::detail {

namespace {
int alignFlags(TppAlignment a) {
    switch (a) {
    case TppAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case TppAlignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case TppAlignment::Justify:
        return Qt::AlignJustify | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// Break values are compared as text. Currency goes in as its raw() number, so display formats play
// no part in finding a break.
QString valueKey(const QVariant& v) {
    if (v.userType() == qMetaTypeId<Currency>())
        return QString::number(v.value<Currency>().raw());
    return v.toString();
}

// Values that QVariant cannot order count as not less, so accumulate then keeps the minimum or
// maximum it already has.
bool lessThan(const QVariant& a, const QVariant& b) {
    if (a.userType() == qMetaTypeId<Currency>() && b.userType() == qMetaTypeId<Currency>())
        return a.value<Currency>() < b.value<Currency>();
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}
} // namespace

// Without a main pipeline rows_ is 1, so groups and detail print exactly once. The record count is
// taken here, after Open and before the report's BeforePrint handler runs.
Generator::Generator(TppReport& report, double width, const QDateTime& printedAt)
    : rep_(report), width_(width), printedAt_(printedAt) {
    pipe_ = report.MainPipeline();
    if (pipe_)
        pipe_->Open();
    // The other pipelines the report reads (client record, logo, chart series) open too.
    for (TppDataPipeline* p : report.Pipelines())
        if (p != pipe_)
            p->Open();
    rows_ = pipe_ ? pipe_->RecordCount() : 1;
    groupStart_.assign(report.Groups().size(), 0);
    // Page header and footer are collected as well, although Run does not lay them out: a
    // calculation met by LayoutBand also looks up its state through calcIndex_.
    auto collectBand = [&](TppBand* b) {
        if (b)
            collectCalcs(b->Components);
    };
    collectBand(report.TitleBand());
    collectBand(report.HeaderBand());
    for (const auto& g : report.Groups()) {
        collectBand(g->Header.get());
        collectBand(g->Footer.get());
    }
    collectBand(report.DetailBand());
    collectBand(report.SummaryBand());
    collectBand(report.FooterBand());
}

void Generator::collectCalcs(const std::vector<std::unique_ptr<TppComponent>>& list) {
    for (const auto& c : list) {
        if (auto* calc = dynamic_cast<TppDBCalc*>(c.get())) {
            // A calculation whose ResetGroup is empty or matches no group keeps -1 and runs over
            // the whole report. Regions are searched recursively, because their children are laid
            // out like any other component.
            int group = -1;
            const auto& groups = rep_.Groups();
            for (size_t i = 0; i < groups.size(); ++i)
                if (!calc->ResetGroup.isEmpty() &&
                    groups[i]->Name.compare(calc->ResetGroup, Qt::CaseInsensitive) == 0)
                    group = int(i);
            calcIndex_.insert(calc, int(calcs_.size()));
            calcs_.push_back(Calc(calc, group));
        } else if (auto* r = dynamic_cast<TppRegion*>(c.get())) {
            collectCalcs(r->Children);
        }
    }
}

// Components read fields with Value(), which follows the pipeline's current record, so this has to
// run before a band is laid out. breakValue and accumulate name their row explicitly and do not
// depend on it.
void Generator::setRow(int row) {
    row_ = row;
    if (pipe_)
        pipe_->SetCurrentRow(row);
}

// A group without a BreakName gives the same empty text for every row, so it opens at the first
// record and never breaks by itself.
QString Generator::breakValue(int group, int row) const {
    const QString& field = rep_.Groups()[size_t(group)]->BreakName;
    if (field.isEmpty() || !pipe_)
        return {};
    return valueKey(pipe_->FieldValue(row, field));
}

// Returns the first row after the group, not its last row. A change in an outer group ends the
// inner one too, even if the inner value stays the same: with group 1 starting at row 3 and group
// 0 changing at row 7, the result is 7.
int Generator::groupEnd(int group, int start) const {
    int r = start + 1;
    for (; r < rows_; ++r) {
        bool broke = false;
        for (int g = 0; g <= group && !broke; ++g)
            broke = breakValue(g, r) != breakValue(g, r - 1);
        if (broke)
            break;
    }
    return r;
}

// The count rises before the field is looked at, so Count works without a DataField and includes
// records whose field is null. Sums, minimum and maximum skip nulls.
void Generator::accumulate(Calc& c, int row) const {
    ++c.count;
    if (!pipe_ || c.component->DataField.isEmpty())
        return;
    const QVariant v = pipe_->FieldValue(row, c.component->DataField);
    if (v.isNull() || !v.isValid())
        return;
    // Currency and integers are summed in a Currency, floating-point values in dsum, so exact
    // amounts do not pass through a double while they are added. One floating-point value is
    // enough to make the final result a double.
    if (v.userType() == qMetaTypeId<Currency>())
        c.sum += v.value<Currency>();
    else if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float) {
        c.isDouble = true;
        c.dsum += v.toDouble();
    } else if (v.canConvert<qlonglong>())
        c.sum += Currency(std::int64_t(v.toLongLong()));
    if (!c.min.isValid() || lessThan(v, c.min))
        c.min = v;
    if (!c.max.isValid() || lessThan(c.max, v))
        c.max = v;
}

// Min and Max stay invalid until a non-null value arrives. When both kinds of sum were used they
// are joined here: a double 1.5 and a Currency 2 give a Sum of 3.5.
QVariant Generator::calcValue(const Calc& c) const {
    switch (c.component->CalcType) {
    case TppCalcType::Count:
        return QVariant::fromValue(qlonglong(c.count));
    case TppCalcType::Min:
        return c.min;
    case TppCalcType::Max:
        return c.max;
    case TppCalcType::Average:
        // Avoids a division by zero when the average prints before a record was accumulated, for
        // instance in the title.
        if (c.count == 0)
            return {};
        if (c.isDouble)
            return (c.dsum + c.sum.toDoubleForDisplay()) / double(c.count);
        return QVariant::fromValue(c.sum / Currency(std::int64_t(c.count)));
    case TppCalcType::Sum:
        if (c.isDouble)
            return c.dsum + c.sum.toDoubleForDisplay();
        return QVariant::fromValue(c.sum);
    }
    return {};
}

// Totals the whole group, or the whole report, into a temporary Calc, so a header can print a sum
// before its details are reached and the running state stays untouched. The records are scanned
// again for each such component printed.
QVariant Generator::lookAheadValue(const Calc& c) const {
    const int start = c.group < 0 ? 0 : groupStart_[size_t(c.group)];
    const int end = c.group < 0 ? rows_ : groupEnd(c.group, start);
    Calc tmp(c.component, c.group);
    // The second bound matters with no records: groupEnd(g, 0) still returns 1, and row 0 must not
    // be read.
    for (int r = start; r < end && r < rows_; ++r)
        accumulate(tmp, r);
    return calcValue(tmp);
}

// The object's own handler runs first, then the one the report holds under its name. Callers run
// this before they read Visible or positions, so a handler can still hide or move the object for
// this record.
void Generator::runHandlers(TppObject& o) {
    if (o.OnPrint)
        o.OnPrint(o);
    if (const TppPrintEvent* h = rep_.BeforePrintFor(o.Name))
        (*h)(o);
}

// The report-level handler receives the text as the component's own handler left it.
QString Generator::getText(TppComponent& c, QString text) {
    if (c.OnGetText)
        c.OnGetText(c, text);
    if (const TppGetTextEvent* h = rep_.GetTextFor(c.Name))
        (*h)(c, text);
    return text;
}

// Appends the background first and the text after it, so the text stays on top. The system
// variable branch of layoutComponents computes its item index from this order, so another item
// added here would shift that index. `bottom` only ever grows.
void Generator::addText(Block& b, const TppComponent& c, double x, double y, const QString& text,
                        bool wrap, bool stretch, double& bottom) {
    double h = c.Height;
    if (c.Color.alpha() > 0) {
        TppDrawItem bg;
        bg.type = TppDrawItem::Rect;
        bg.rect = QRectF(x, y, c.Width, c.Height);
        bg.brush = c.Color;
        bg.pen = Qt::transparent;
        b.items.push_back(bg);
    }
    TppDrawItem it;
    it.type = TppDrawItem::Text;
    it.font = c.Font;
    it.flags = alignFlags(c.Alignment);
    if (!wrap) {
        // PaintPage would spread the words of a justified item across the width, so unwrapped
        // text, which forms a single line, falls back to left alignment.
        if (c.Alignment == TppAlignment::Justify)
            it.flags = Qt::AlignLeft | Qt::AlignTop;
        it.rect = QRectF(x, y, c.Width, c.Height);
        it.text = text;
        b.items.push_back(std::move(it));
    } else {
        std::vector<bool> paraEnd;
        const QStringList lines = WrapText(c.Font, text, c.Width, &paraEnd);
        const double lh = LineHeightMm(c.Font);
        if (stretch)
            h = std::max(c.Height, lh * lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            // Without stretching, only lines that fit whole are kept: with a height of 10 mm and
            // lines of 4 mm, two lines take 8 and the third would need 12. The 0.01 mm lets a line
            // through that fits exactly but for rounding.
            if (!stretch && (i + 1) * lh > c.Height + 0.01)
                break;
            TppDrawItem line = it;
            line.rect = QRectF(x, y + i * lh, c.Width, lh);
            line.text = lines[i];
            // Justified text: every line but the last of a paragraph fills the width.
            if (c.Alignment == TppAlignment::Justify && paraEnd[size_t(i)])
                line.flags = Qt::AlignLeft | Qt::AlignTop;
            b.items.push_back(std::move(line));
        }
    }
    bottom = std::max(bottom, y + h);
}

// Places components from the origin x0, y0 and appends their items, export cells and system
// variable references to the block. Calls itself for regions. Sub-reports are only noted in `subs`
// with their position, since their blocks must follow the band's own block.
void Generator::layoutComponents(const std::vector<std::unique_ptr<TppComponent>>& list, double x0,
                                 double y0, Block& b, double& bottom,
                                 std::vector<std::pair<TppSubReport*, QPointF>>& subs) {
    // How much each component of this list grew (stretching memos, regions); a component
    // that shifts relative to another moves down by that much.
    QHash<QString, double> growth;
    for (const auto& ptr : list) {
        TppComponent& c = *ptr;
        runHandlers(c);
        if (!c.Visible)
            continue;
        const double x = x0 + c.Left;
        // The component referred to must come earlier in the same list and be visible; otherwise
        // nothing is recorded under its name and the shift is 0. Names are matched in upper case.
        const double y =
            y0 + c.Top +
            (c.ShiftRelativeTo.isEmpty() ? 0.0 : growth.value(c.ShiftRelativeTo.toUpper(), 0.0));
        const double bottomBefore = bottom;
        bottom = y; // this component's own bottom, merged below
        auto cell = [&](const QString& text, const QVariant& value) {
            b.exportRow.push_back({x, text, value});
        };
        if (auto* l = dynamic_cast<TppLabel*>(&c)) {
            if (l->AutoSize && !l->WordWrap)
                l->Width = TextWidthMm(l->Font, l->Caption);
            const QString s = getText(c, l->Caption);
            addText(b, c, x, y, s, l->WordWrap, l->WordWrap, bottom);
            cell(s, s);
        } else if (auto* t = dynamic_cast<TppDBText*>(&c)) {
            TppDataPipeline* p = rep_.FindPipeline(t->DataPipeline);
            // Reads the current record of the named pipeline. A missing pipeline gives an invalid
            // value, which goes through FormatValue and the text handlers like any other.
            const QVariant v = p ? p->Value(t->DataField) : QVariant();
            const QString s = getText(c, FormatValue(v, t->DisplayFormat));
            addText(b, c, x, y, s, t->WordWrap, t->WordWrap, bottom);
            cell(s, v);
        } else if (auto* calc = dynamic_cast<TppDBCalc*>(&c)) {
            const Calc& state = calcs_[size_t(calcIndex_.value(calc))];
            const QVariant v = calc->LookAhead ? lookAheadValue(state) : calcValue(state);
            const QString s = getText(c, FormatValue(v, calc->DisplayFormat));
            addText(b, c, x, y, s, false, false, bottom);
            cell(s, v);
        } else if (auto* var = dynamic_cast<TppVariable*>(&c)) {
            const QString s = getText(c, FormatValue(var->Value, var->DisplayFormat));
            addText(b, c, x, y, s, false, false, bottom);
            cell(s, var->Value);
        } else if (auto* sv = dynamic_cast<TppSystemVariable*>(&c)) {
            // The reference is taken before addText runs, so the index has to foresee it: the text
            // is the next item, or the one after it when a background rectangle is drawn first.
            b.sysvars.push_back({int(b.items.size()) + (c.Color.alpha() > 0 ? 1 : 0), sv->VarType,
                                 sv->DisplayFormat});
            addText(b, c, x, y, QString(), false, false, bottom);
            if (sv->VarType == TppVarType::PrintDate || sv->VarType == TppVarType::PrintDateTime ||
                sv->VarType == TppVarType::Time) {
                // Known now: fill at once.
                const QString fmt =
                    !sv->DisplayFormat.isEmpty()           ? sv->DisplayFormat
                    : sv->VarType == TppVarType::PrintDate ? QStringLiteral("dd/mm/yyyy")
                    : sv->VarType == TppVarType::Time      ? QStringLiteral("hh:nn:ss")
                                                           : QStringLiteral("dd/mm/yyyy hh:nn:ss");
                b.items[size_t(b.sysvars.back().item)].text = FormatDateTime(fmt, printedAt_);
                // The text is final, so the reference is dropped; those that remain are for values
                // not yet known, such as page numbers.
                b.sysvars.pop_back();
            }
        } else if (auto* m = dynamic_cast<TppMemo*>(&c)) {
            addText(b, c, x, y, m->Lines, m->WordWrap, m->Stretch, bottom);
            cell(m->Lines, m->Lines);
        } else if (auto* dm = dynamic_cast<TppDBMemo*>(&c)) {
            TppDataPipeline* p = rep_.FindPipeline(dm->DataPipeline);
            const QString s = p ? p->Value(dm->DataField).toString() : QString();
            addText(b, c, x, y, s, dm->WordWrap, dm->Stretch, bottom);
            cell(s, s);
        } else if (auto* sh = dynamic_cast<TppShape*>(&c)) {
            TppDrawItem it;
            it.type = sh->Shape == TppShapeType::Ellipse     ? TppDrawItem::Ellipse
                      : sh->Shape == TppShapeType::RoundRect ? TppDrawItem::RoundRect
                                                             : TppDrawItem::Rect;
            it.rect = QRectF(x, y, c.Width, c.Height);
            // A transparent pen makes PaintPage leave out the outline, which a pen of width 0
            // would not do.
            it.pen = sh->PenWidth > 0 ? sh->PenColor : QColor(Qt::transparent);
            it.penWidth = sh->PenWidth;
            it.brush = sh->BrushColor;
            b.items.push_back(it);
            bottom = std::max(bottom, y + c.Height);
        } else if (auto* ln = dynamic_cast<TppLine*>(&c)) {
            TppDrawItem it;
            it.type = TppDrawItem::Line;
            // Half the weight moves the line inward, so its stroke stays within the component: a 1
            // mm line at the top of a component at y = 10 is centred on 10.5 and covers 10 to 11.
            const double w = ln->Weight / 2;
            switch (ln->Position) {
            case TppLinePosition::Top:
                it.rect = QRectF(QPointF(x, y + w), QPointF(x + c.Width, y + w));
                break;
            case TppLinePosition::Bottom:
                it.rect =
                    QRectF(QPointF(x, y + c.Height - w), QPointF(x + c.Width, y + c.Height - w));
                break;
            case TppLinePosition::Left:
                it.rect = QRectF(QPointF(x + w, y), QPointF(x + w, y + c.Height));
                break;
            case TppLinePosition::Right:
                it.rect =
                    QRectF(QPointF(x + c.Width - w, y), QPointF(x + c.Width - w, y + c.Height));
                break;
            }
            it.pen = ln->PenColor;
            it.penWidth = ln->Weight;
            b.items.push_back(it);
            bottom = std::max(bottom, y + c.Height);
        } else if (auto* im = dynamic_cast<TppImage*>(&c)) {
            // An empty picture adds no item, but the component still takes up its height in the
            // band.
            if (!im->Picture.isNull()) {
                TppDrawItem it;
                it.type = TppDrawItem::Image;
                it.rect = QRectF(x, y, c.Width, c.Height);
                it.image = im->Picture;
                it.keepAspect = im->MaintainAspectRatio;
                b.items.push_back(it);
            }
            bottom = std::max(bottom, y + c.Height);
        } else if (auto* di = dynamic_cast<TppDBImage*>(&c)) {
            TppDataPipeline* p = rep_.FindPipeline(di->DataPipeline);
            const QVariant v = p ? p->Value(di->DataField) : QVariant();
            // The field may hold a ready QImage or the bytes of an encoded picture. Bytes that
            // cannot be decoded give a null image, and nothing is drawn.
            QImage img = v.userType() == QMetaType::QImage ? v.value<QImage>()
                                                           : QImage::fromData(v.toByteArray());
            if (!img.isNull()) {
                TppDrawItem it;
                it.type = TppDrawItem::Image;
                it.rect = QRectF(x, y, c.Width, c.Height);
                it.image = img;
                it.keepAspect = di->MaintainAspectRatio;
                b.items.push_back(it);
            }
            bottom = std::max(bottom, y + c.Height);
        } else if (auto* ch = dynamic_cast<TppChart*>(&c)) {
            LayoutChart(*ch, rep_.FindPipeline(ch->DataPipeline), QRectF(x, y, c.Width, c.Height),
                        b.items);
            bottom = std::max(bottom, y + c.Height);
        } else if (auto* rt = dynamic_cast<TppRichText*>(&c)) {
            QString rtf = rt->RichText;
            // A DataField replaces the component's own text entirely, even when the pipeline is
            // not found and the result is empty.
            if (!rt->DataField.isEmpty()) {
                TppDataPipeline* p = rep_.FindPipeline(rt->DataPipeline);
                rtf = p ? p->Value(rt->DataField).toString() : QString();
            }
            TppDrawItem it;
            it.type = TppDrawItem::RichText;
            it.text = RtfToHtml(rtf);
            const double h = RichTextHeightMm(it.text, c.Width);
            it.rect = QRectF(x, y, c.Width, rt->Stretch ? std::max(c.Height, h) : c.Height);
            b.items.push_back(it);
            bottom = std::max(bottom, it.rect.bottom());
            cell(PlainTextOf(it.text), PlainTextOf(it.text));
        } else if (auto* rg = dynamic_cast<TppRegion*>(&c)) {
            // The frame's height is known only after the children are laid out, yet it must be
            // painted below them. Its place in the list is therefore remembered here and the frame
            // inserted later.
            const size_t frameAt = b.items.size();
            double inner = y + c.Height;
            double childBottom = y;
            // Children are placed from the region's corner and report into childBottom, so the
            // region can measure them apart from the rest of the band. `subs` is passed on, so
            // sub-reports inside a region reach the band with band coordinates.
            layoutComponents(rg->Children, x, y, b, childBottom, subs);
            const double h = rg->Stretch ? std::max(c.Height, childBottom - y) : c.Height;
            inner = y + h;
            if (rg->PenWidth > 0 || c.Color.alpha() > 0) {
                TppDrawItem it;
                it.type = TppDrawItem::Rect;
                it.rect = QRectF(x, y, c.Width, h);
                it.pen = rg->PenWidth > 0 ? rg->PenColor : QColor(Qt::transparent);
                it.penWidth = rg->PenWidth;
                it.brush = c.Color;
                b.items.insert(b.items.begin() + long(frameAt), it);
                // The insertion moves the items behind it up by one, and the references must
                // follow: with the frame at 4, a page number at item 5 is now item 6.
                for (auto& s : b.sysvars)
                    if (s.item >= int(frameAt))
                        ++s.item;
            }
            bottom = std::max(bottom, inner);
        } else if (auto* sr = dynamic_cast<TppSubReport*>(&c)) {
            if (sr->Report)
                subs.push_back({sr, QPointF(x, y)});
        }
        const double ownBottom = bottom;
        // Own growth plus the shift already received, so shifts pass down a chain. A memo 5 mm
        // high that prints 12 mm records 7; a label shifted by it moves down 7 and records 7
        // itself, which carries on to whatever is relative to the label.
        growth.insert(c.Name.toUpper(),
                      std::max(0.0, ownBottom - (y + c.Height)) + (y - (y0 + c.Top)));
        bottom = std::max(bottomBefore, ownBottom);
    }
}

// Returns false for a missing or hidden band and leaves an empty block that carries only the row.
// The row is merely stored: field values come from the record the pipeline stands on, so the
// caller positions it beforehand. Sub-reports found in the band are not laid out here.
bool Generator::LayoutBand(TppBand* band, int row, Block& out) {
    out = Block();
    out.row = row;
    if (!band)
        return false;
    runHandlers(*band);
    if (!band->Visible)
        return false;
    std::vector<std::pair<TppSubReport*, QPointF>> subs;
    double bottom = 0;
    layoutComponents(band->Components, 0, 0, out, bottom, subs);
    out.height = band->DynamicHeight ? std::max(band->Height, bottom) : band->Height;
    return true;
}

void Generator::appendSubReports(std::vector<Block>& blocks,
                                 std::vector<std::pair<TppSubReport*, QPointF>>& subs, int row) {
    if (subs.empty())
        return;
    // Sorted by left edge, overlaps show in a single pass that compares each sub-report with the
    // right edge reached so far.
    std::sort(subs.begin(), subs.end(),
              [](const auto& a, const auto& b) { return a.second.x() < b.second.x(); });
    // Columns: sub-reports whose horizontal ranges overlap share one column.
    std::vector<Column> columns;
    double colRight = -1e9;
    const double top = std::min_element(subs.begin(), subs.end(), [](const auto& a, const auto& b) {
                           return a.second.y() < b.second.y();
                       })->second.y();
    for (auto& [sub, pos] : subs) {
        // With sub-reports at 0 (90 wide), 50 (60 wide) and 120, the second starts before 90 and
        // joins the first column, whose edge moves to 110; the third opens a new column. The 0.01
        // mm keeps sub-reports that just touch apart.
        if (columns.empty() || pos.x() >= colRight - 0.01) {
            columns.push_back({pos.x(), pos.y() - top, {}});
            colRight = pos.x() + sub->Width;
        } else {
            colRight = std::max(colRight, pos.x() + sub->Width);
        }
        sub->Report->SetParent(&rep_);
        // The child has its own groups, calculations and record loop, and handles nested
        // sub-reports the same way. It takes over printedAt_, so dates and times agree throughout
        // the report.
        Generator child(*sub->Report, sub->Width, printedAt_);
        std::vector<Block> childBlocks = child.Run();
        // A sub-report at 50 in a column that starts at 0 has its content moved right by 50; the
        // column's own left edge is not included here.
        const double shift = pos.x() - columns.back().left;
        for (auto& cb : childBlocks) {
            // The child's row numbers count its own records, while page header and footer need the
            // main record.
            cb.row = row;
            for (auto& it : cb.items)
                it.rect.translate(shift, 0);
            for (auto& cell : cb.exportRow)
                cell.left += shift;
            if (cb.keepUntil >= 0)
                cb.keepUntil += int(columns.back().blocks.size());
            columns.back().blocks.push_back(std::move(cb));
        }
    }
    // A lone column needs no holder: its blocks join the list as ordinary ones. These have no
    // column offset, so the left edge is added to their items and cells here.
    if (columns.size() == 1) {
        const int base = int(blocks.size());
        for (auto& cb : columns[0].blocks) {
            for (auto& it : cb.items)
                it.rect.translate(columns[0].left, 0);
            for (auto& cell : cb.exportRow)
                cell.left += columns[0].left;
            if (cb.keepUntil >= 0)
                cb.keepUntil += base;
            blocks.push_back(std::move(cb));
        }
        return;
    }
    // The holder has no height or items of its own; each column keeps its left and top for whoever
    // places it.
    Block holder;
    holder.row = row;
    holder.columns = std::move(columns);
    blocks.push_back(std::move(holder));
}

// Adds nothing for a missing or hidden band, so callers compare the list's size to learn whether
// it printed. The band's own block comes first and the blocks of its sub-reports follow.
void Generator::pushBand(std::vector<Block>& blocks, TppBand* band, int row) {
    Block b;
    if (!band)
        return;
    runHandlers(*band);
    if (!band->Visible)
        return;
    std::vector<std::pair<TppSubReport*, QPointF>> subs;
    double bottom = 0;
    b.row = row;
    layoutComponents(band->Components, 0, 0, b, bottom, subs);
    b.height = band->DynamicHeight ? std::max(band->Height, bottom) : band->Height;
    // The block ends where the sub-reports start, so the space designed for them leaves no blank
    // gap. Static items down to 8 mm and sub-reports at 12 and 15 mm give a height of 12, whatever
    // the band's Height; static items down to 20 would give 20.
    if (!subs.empty()) {
        double subTop = 1e9;
        for (auto& s : subs)
            subTop = std::min(subTop, s.second.y());
        double staticBottom = 0;
        for (auto& it : b.items)
            staticBottom = std::max(staticBottom, it.rect.bottom());
        b.height = std::max(staticBottom, subTop);
    }
    b.newPageBefore = band->NewPage;
    blocks.push_back(std::move(b));
    appendSubReports(blocks, subs, row);
}

std::vector<Block> Generator::Run() {
    if (rep_.BeforePrint)
        rep_.BeforePrint(rep_);
    std::vector<Block> blocks;
    const int G = int(rep_.Groups().size());
    std::vector<int> headerIdx(size_t(G), -1);
    setRow(0);
    // With no rows and the blank-page behaviour only the page header and footer print.
    const bool blankPage =
        pipe_ && rows_ == 0 && rep_.NoDataBehavior == TppNoDataBehavior::BlankPage;
    if (blankPage)
        return blocks;
    pushBand(blocks, rep_.TitleBand(), 0);

    // Extends the group's marker to the last block so far, footer included. headerIdx still points
    // to the group being closed, because the header loop replaces it only afterwards.
    auto footer = [&](int g, int row) {
        pushBand(blocks, rep_.Groups()[size_t(g)]->Footer.get(), row);
        const int h = headerIdx[size_t(g)];
        if (h >= 0 && rep_.Groups()[size_t(g)]->KeepTogether)
            blocks[size_t(h)].keepUntil = int(blocks.size()) - 1;
    };
    // An empty pipeline skips groups and detail, leaving title and summary.
    const int n = (pipe_ && rows_ == 0) ? 0 : rows_;
    for (int row = 0; row < n; ++row) {
        int level = 0;
        if (row > 0) {
            // level is the outermost group that changed, and G means no break. With groups 0 and
            // 1, a change in 0 prints footers 1 and 0, then headers 0 and 1; a change in 1 alone
            // leaves group 0 open. The first record opens all groups.
            level = G;
            for (int g = 0; g < G; ++g)
                if (breakValue(g, row) != breakValue(g, row - 1)) {
                    level = g;
                    break;
                }
            if (level < G) {
                // Footers belong to the group that just ended, so they read its last record. They
                // also have to precede the reset below, or their totals would be gone.
                setRow(row - 1);
                for (int g = G - 1; g >= level; --g)
                    footer(g, row - 1);
            }
        }
        setRow(row);
        for (int g = level; g < G; ++g) {
            groupStart_[size_t(g)] = row;
            // Only this group's calculations start afresh. Each keeps its place in the vector,
            // since calcIndex_ refers to it by position.
            for (auto& c : calcs_)
                if (c.group == g)
                    c = Calc(c.component, c.group);
            const TppGroup& grp = *rep_.Groups()[size_t(g)];
            // An empty block that is present even when the header is missing or hidden, so the
            // page break, the outline entry and keepUntil have somewhere to live.
            Block marker;
            marker.row = row;
            marker.newPageBefore = grp.NewPage;
            headerIdx[size_t(g)] = int(blocks.size());
            marker.outlineLevel = g;
            marker.outlineText = pipe_ && !grp.BreakName.isEmpty()
                                     ? FormatValue(pipe_->FieldValue(row, grp.BreakName), {})
                                     : grp.Name;
            blocks.push_back(std::move(marker));
            const size_t before = blocks.size();
            pushBand(blocks, grp.Header.get(), row);
            // The header's first text names the group better than its break value.
            if (blocks.size() > before)
                for (const auto& cell : blocks[before].exportRow)
                    if (!cell.text.trimmed().isEmpty()) {
                        blocks[before - 1].outlineText = cell.text.trimmed();
                        break;
                    }
        }
        // Comes after the headers and before the detail: a detail line's running total includes
        // its own record, while a header sees a total without it unless LookAhead is set.
        for (auto& c : calcs_)
            accumulate(c, row);
        const int detailAt = int(blocks.size());
        pushBand(blocks, rep_.DetailBand(), row);
        // A group header stays with its first detail line.
        for (int g = level; g < G; ++g) {
            Block& h = blocks[size_t(headerIdx[size_t(g)])];
            if (h.keepUntil < detailAt)
                h.keepUntil = std::min(int(blocks.size()) - 1, std::max(detailAt, h.keepUntil));
        }
    }
    // No later record triggers a break for the last groups, so they are closed here, innermost
    // first.
    if (n > 0) {
        setRow(n - 1);
        for (int g = G - 1; g >= 0; --g)
            footer(g, n - 1);
    }
    // By now the calculations without a group cover all records. With no records the row is 0
    // rather than -1.
    pushBand(blocks, rep_.SummaryBand(), std::max(0, n - 1));
    return blocks;
}

} // namespace zalp::report::detail
