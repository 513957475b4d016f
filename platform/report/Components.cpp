/*
 * Deep copying for the objects that own others through unique_ptr: regions, sub-reports, bands and
 * groups. Copying a band clones its components through the virtual Clone, which recurses into
 * regions and nested reports, so the copy shares no owned object with its source.
 */
#include "platform/report/Components.h"

#include "platform/report/Report.h"

namespace zalp::report {

namespace {
std::vector<std::unique_ptr<TppComponent>>
cloneAll(const std::vector<std::unique_ptr<TppComponent>>& from) {
    std::vector<std::unique_ptr<TppComponent>> out;
    out.reserve(from.size());
    for (const auto& c : from)
        out.push_back(c->Clone());
    return out;
}
} // namespace

// The member list is written by hand, since the owned children rule out a default copy. A field
// added to the class must be added here too, or copies silently fall back to its default.
TppRegion::TppRegion(const TppRegion& other)
    : TppComponent(other), PenColor(other.PenColor), PenWidth(other.PenWidth),
      Stretch(other.Stretch), Children(cloneAll(other.Children)) {}

std::unique_ptr<TppComponent> TppRegion::Clone() const {
    return std::make_unique<TppRegion>(*this);
}

TppSubReport::TppSubReport() : Report(std::make_unique<TppReport>()) {}
TppSubReport::TppSubReport(const TppSubReport& other)
    : TppComponent(other),
      Report(other.Report ? std::make_unique<TppReport>(*other.Report) : nullptr) {}
// Defined here because the header only forward-declares TppReport, and unique_ptr needs the
// complete type to delete it.
TppSubReport::~TppSubReport() = default;

std::unique_ptr<TppComponent> TppSubReport::Clone() const {
    return std::make_unique<TppSubReport>(*this);
}

TppBand::TppBand(const TppBand& other)
    : TppObject(other), Type(other.Type), Height(other.Height), DynamicHeight(other.DynamicHeight),
      NewPage(other.NewPage), Components(cloneAll(other.Components)) {}

TppGroup::TppGroup()
    : Header(std::make_unique<TppBand>(TppBandType::GroupHeader)),
      Footer(std::make_unique<TppBand>(TppBandType::GroupFooter)) {
    // Replaces the band default of 10 mm, so a new group adds no height until its bands are given
    // one.
    Header->Height = 0;
    Footer->Height = 0;
}

// Header and Footer are dereferenced unchecked, so neither may be null in the source.
TppGroup::TppGroup(const TppGroup& other)
    : TppObject(other), BreakName(other.BreakName), KeepTogether(other.KeepTogether),
      NewPage(other.NewPage), Header(std::make_unique<TppBand>(*other.Header)),
      Footer(std::make_unique<TppBand>(*other.Footer)) {}

} // namespace zalp::report
