/*
 * Holds a report's design, its bands, groups and page setup, together with the data pipelines and
 * event handlers it is generated with. Bands come into being on first access, and ForEachObject is
 * the common walk over them, nested regions and sub-reports; lookup by name and AssignDesign build
 * on it. Pipelines are found by name, first in the report and then in its parent. Names are
 * compared without regard to case, in the handler maps by means of upper-case keys.
 */
#include "platform/report/Report.h"

#include <stdexcept>

namespace zalp::report {

QSizeF TppPageSetup::PageSize() const {
    QSizeF s;
    switch (Paper) {
    case TppPaper::A4:
        s = {210, 297};
        break;
    case TppPaper::Letter:
        s = {215.9, 279.4};
        break;
    case TppPaper::Legal:
        s = {215.9, 355.6};
        break;
    case TppPaper::Custom:
        s = CustomSize;
        break;
    }
    // Custom sizes are turned as well: 210 x 297 becomes 297 x 210.
    return Orientation == TppOrientation::Landscape ? s.transposed() : s;
}

TppReport::TppReport(QString name) : Name(std::move(name)) {}

// Both reports share the same pipeline objects, while bands and groups are copied. parent_ is not
// taken over.
TppReport::TppReport(const TppReport& other)
    : Name(other.Name), pipelines_(other.pipelines_), handlers_(other.handlers_),
      getText_(other.getText_) {
    copyDesignFrom(other);
    BeforePrint = other.BeforePrint;
}

TppReport::~TppReport() = default;

// Replaces the bands and groups by new objects, so pointers got earlier from Title(), AddGroup()
// or FindObject() no longer hold. Name, pipelines and handler maps stay as they are.
void TppReport::copyDesignFrom(const TppReport& other) {
    PageSetup = other.PageSetup;
    NoDataBehavior = other.NoDataBehavior;
    PipelineName = other.PipelineName;
    DocumentName = other.DocumentName;
    ShowOutline = other.ShowOutline;
    auto copy = [](const std::unique_ptr<TppBand>& b) {
        return b ? std::make_unique<TppBand>(*b) : nullptr;
    };
    title_ = copy(other.title_);
    header_ = copy(other.header_);
    detail_ = copy(other.detail_);
    footer_ = copy(other.footer_);
    summary_ = copy(other.summary_);
    groups_.clear();
    for (const auto& g : other.groups_)
        groups_.push_back(std::make_unique<TppGroup>(*g));
}

namespace {
// Just asking for a band creates it, so a call to Footer() gives the report a footer.
TppBand* ensure(std::unique_ptr<TppBand>& b, TppBandType type, const char* name) {
    if (!b) {
        b = std::make_unique<TppBand>(type);
        b->Name = QString::fromLatin1(name);
    }
    return b.get();
}
} // namespace

TppBand* TppReport::Title() {
    return ensure(title_, TppBandType::Title, "ppTitleBand1");
}
TppBand* TppReport::Header() {
    return ensure(header_, TppBandType::Header, "ppHeaderBand1");
}
TppBand* TppReport::Detail() {
    return ensure(detail_, TppBandType::Detail, "ppDetailBand1");
}
TppBand* TppReport::Footer() {
    return ensure(footer_, TppBandType::Footer, "ppFooterBand1");
}
TppBand* TppReport::Summary() {
    return ensure(summary_, TppBandType::Summary, "ppSummaryBand1");
}

TppGroup* TppReport::AddGroup(const QString& name, const QString& breakName) {
    if (int(groups_.size()) >= MaxGroups)
        throw std::length_error("a report holds at most eleven groups");
    auto g = std::make_unique<TppGroup>();
    g->Name = name;
    g->BreakName = breakName;
    // Counted before the group is added: the third one gets ppGroupHeaderBand3 and
    // ppGroupFooterBand3.
    const QString n = QString::number(groups_.size() + 1);
    g->Header->Name = QStringLiteral("ppGroupHeaderBand") + n;
    g->Footer->Name = QStringLiteral("ppGroupFooterBand") + n;
    groups_.push_back(std::move(g));
    return groups_.back().get();
}

TppGroup* TppReport::GroupByName(const QString& name) const {
    for (const auto& g : groups_)
        if (g->Name.compare(name, Qt::CaseInsensitive) == 0)
            return g.get();
    return nullptr;
}

// The main pipeline is remembered by name and looked up when needed. Null clears the name but
// leaves the registered pipelines.
void TppReport::SetPipeline(TppDataPipeline* pipeline) {
    AddPipeline(pipeline);
    PipelineName = pipeline ? pipeline->Name : QString();
}

void TppReport::AddPipeline(TppDataPipeline* pipeline) {
    if (!pipeline)
        return;
    for (auto*& p : pipelines_)
        if (p->Name.compare(pipeline->Name, Qt::CaseInsensitive) == 0) {
            // A pipeline of the same name takes the old one's place, so lookups find the new one.
            // The list does not own its pipelines.
            p = pipeline;
            return;
        }
    pipelines_.push_back(pipeline);
}

TppDataPipeline* TppReport::FindPipeline(const QString& name) const {
    // An empty name means the main pipeline. The inner call gets a real name, so it recurses once
    // here, and that name may still be found in the parent.
    if (name.isEmpty())
        return PipelineName.isEmpty() ? nullptr : FindPipeline(PipelineName);
    for (auto* p : pipelines_)
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return parent_ ? parent_->FindPipeline(name) : nullptr;
}

QVariant TppReport::FieldValue(const QString& field) const {
    const TppDataPipeline* p = MainPipeline();
    return p ? p->Value(field) : QVariant();
}

namespace {
// Calls fn on a component before what it contains, and descends into regions and the designs of
// sub-reports.
void visitComponents(const std::vector<std::unique_ptr<TppComponent>>& list,
                     const std::function<void(TppObject&)>& fn) {
    for (const auto& c : list) {
        fn(*c);
        if (auto* r = dynamic_cast<TppRegion*>(c.get()))
            visitComponents(r->Children, fn);
        else if (auto* s = dynamic_cast<TppSubReport*>(c.get()); s && s->Report)
            s->Report->ForEachObject(fn);
    }
}
void visitBand(TppBand* b, const std::function<void(TppObject&)>& fn) {
    if (!b)
        return;
    fn(*b);
    visitComponents(b->Components, fn);
}
} // namespace

void TppReport::ForEachObject(const std::function<void(TppObject&)>& fn) const {
    visitBand(title_.get(), fn);
    visitBand(header_.get(), fn);
    for (const auto& g : groups_) {
        fn(*g);
        visitBand(g->Header.get(), fn);
    }
    visitBand(detail_.get(), fn);
    // Footers run from the innermost group outwards: groups A and B give header A, header B,
    // detail, footer B, footer A.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        visitBand((*it)->Footer.get(), fn);
    visitBand(summary_.get(), fn);
    visitBand(footer_.get(), fn);
}

TppObject* TppReport::FindObject(const QString& name) const {
    TppObject* found = nullptr;
    ForEachObject([&](TppObject& o) {
        // The walk cannot be stopped, so the first match is kept and later ones of the same name
        // are ignored.
        if (!found && o.Name.compare(name, Qt::CaseInsensitive) == 0)
            found = &o;
    });
    return found;
}

bool TppReport::SetCaption(const QString& labelName, const QString& caption) {
    if (auto* l = Find<TppLabel>(labelName)) {
        l->Caption = caption;
        return true;
    }
    if (auto* m = Find<TppMemo>(labelName)) {
        m->Lines = caption;
        return true;
    }
    return false;
}

bool TppReport::SetVisible(const QString& objectName, bool visible) {
    if (auto* o = FindObject(objectName)) {
        o->Visible = visible;
        return true;
    }
    return false;
}

void TppReport::SetBeforePrint(const QString& objectName, TppPrintEvent handler) {
    // Stored by name, so the object need not exist yet and the handler outlasts a change of
    // design.
    handlers_[objectName.toUpper()] = std::move(handler);
}

const TppPrintEvent* TppReport::BeforePrintFor(const QString& objectName) const {
    if (handlers_.empty())
        return nullptr;
    auto it = handlers_.find(objectName.toUpper());
    // An entry holding an empty function counts as no handler, so setting one switches the event
    // off.
    return it == handlers_.end() || !it->second ? nullptr : &it->second;
}

void TppReport::SetGetText(const QString& objectName, TppGetTextEvent handler) {
    getText_[objectName.toUpper()] = std::move(handler);
}

const TppGetTextEvent* TppReport::GetTextFor(const QString& objectName) const {
    if (getText_.empty())
        return nullptr;
    auto it = getText_.find(objectName.toUpper());
    return it == getText_.end() || !it->second ? nullptr : &it->second;
}

void TppReport::AssignDesign(const TppReport& other) {
    QHash<QString, TppPrintEvent> kept;
    QHash<QString, TppGetTextEvent> keptText;
    // Events set on the objects themselves would go with the old bands, so they are saved by name
    // first and put back on objects of the same name in the new design. Where a name occurs twice,
    // the later object's handler is kept.
    ForEachObject([&](TppObject& o) {
        if (o.OnPrint)
            kept.insert(o.Name.toUpper(), o.OnPrint);
        if (o.OnGetText)
            keptText.insert(o.Name.toUpper(), o.OnGetText);
    });
    const QString name = Name;
    copyDesignFrom(other);
    Name = name;
    ForEachObject([&](TppObject& o) {
        auto it = kept.find(o.Name.toUpper());
        if (it != kept.end())
            o.OnPrint = it.value();
        auto t = keptText.find(o.Name.toUpper());
        if (t != keptText.end())
            o.OnGetText = t.value();
    });
}

} // namespace zalp::report
