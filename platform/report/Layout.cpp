/*
 * Converts a report design to and from a tagged, versioned JSON document. Saving walks the design
 * from report to bands to components, and loading walks the same tree back, putting a default
 * where a value is missing. The walk is recursive in two places: a region holds more components
 * and a sub-report holds a whole report. Loading first classifies the bytes, then builds a
 * separate report, and only then hands the result to the caller's design. The JSON keys are the
 * contract between the save and load halves, so a key changed in one must change in the other.
 */
#include "platform/report/Layout.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zalp::report {

namespace {
// Written as the root "format" value and compared when bytes are classified. Changing it makes
// layouts already stored come back as Unknown.
const char* const FormatTag = "zalp.report.layout";

// HexArgb gives "#AARRGGBB", so the alpha channel survives a round trip: opaque black becomes
// "#ff000000", and a transparent colour does not turn opaque on load.
QString colorText(const QColor& c) {
    return c.name(QColor::HexArgb);
}
// The default stands in for a missing key as well as for a value that is not a string, because
// both fail isString().
QColor colorFrom(const QJsonValue& v, QColor def) {
    return v.isString() ? QColor::fromString(v.toString()) : def;
}

// The enum's numeric value is used directly as an index into the names, with no range check. The
// enumerators must therefore run from 0 without gaps, in the same order as the list, and each
// needs a name. Value 2 with CALC_NAMES, for example, gives "min".
template <class E> QString enumText(E e, std::initializer_list<const char*> names) {
    return QString::fromLatin1(*(names.begin() + int(e)));
}
// The reverse of enumText: the position of the matching name becomes the enum value, so "Legal" in
// PAPER_NAMES gives 2. The match is case-sensitive. A missing key, a value that is not a string or
// an unknown name matches nothing and yields the default.
template <class E>
E enumFrom(const QJsonValue& v, std::initializer_list<const char*> names, E def) {
    // Counts along with the names, since the position is the result.
    int i = 0;
    for (const char* n : names) {
        if (v.toString() == QLatin1String(n))
            return E(i);
        ++i;
    }
    return def;
}
// Each list is a macro so that the save and load calls expand the same braced names and cannot
// drift apart. The files store the text, not the number, so an enum may be reordered if its list
// is reordered with it; renaming an entry makes older files fall back to the default.
#define ALIGN_NAMES                                                                                \
    { "left", "center", "right", "justify" }
#define CALC_NAMES                                                                                 \
    { "sum", "count", "min", "max", "average" }
#define VAR_NAMES                                                                                  \
    { "pageNo", "pageCount", "pageSetDesc", "printDate", "printDateTime", "time" }
#define SHAPE_NAMES                                                                                \
    { "rectangle", "roundRect", "ellipse" }
#define LINE_NAMES                                                                                 \
    { "top", "bottom", "left", "right" }
#define PAPER_NAMES                                                                                \
    { "A4", "Letter", "Legal", "Custom" }

// Declared ahead because a sub-report component contains a full report, so the component functions
// and the report functions call each other.
QJsonObject saveReport(const TppReport& r);
void loadReport(const QJsonObject& o, TppReport& r);

QJsonObject saveFont(const TppFont& f) {
    return {{"name", f.Name},     {"size", f.Size},           {"bold", f.Bold},
            {"italic", f.Italic}, {"underline", f.Underline}, {"color", colorText(f.Color)}};
}
// Name and size fall back to whatever a new TppFont holds, while the three style flags fall back
// to false and the colour to black. A component without a "font" object passes an empty object
// here and so gets exactly these defaults.
TppFont loadFont(const QJsonObject& o) {
    TppFont f;
    f.Name = o.value("name").toString(f.Name);
    f.Size = o.value("size").toDouble(f.Size);
    f.Bold = o.value("bold").toBool();
    f.Italic = o.value("italic").toBool();
    f.Underline = o.value("underline").toBool();
    f.Color = colorFrom(o.value("color"), Qt::black);
    return f;
}

// Declared ahead because a region's children are saved and loaded through the same list functions,
// to whatever depth regions are nested.
QJsonArray saveComponents(const std::vector<std::unique_ptr<TppComponent>>& list);
void loadComponents(const QJsonArray& a, std::vector<std::unique_ptr<TppComponent>>& list);

// Writes the properties shared by all components first, then adds those of the concrete type.
// Several types reuse a key such as "field" or "stretch"; this causes no clash because one object
// describes one component and "kind" tells the loader how to read it.
QJsonObject saveComponent(const TppComponent& c) {
    QJsonObject o{{"kind", c.Kind()},
                  {"name", c.Name},
                  {"left", c.Left},
                  {"top", c.Top},
                  {"width", c.Width},
                  {"height", c.Height},
                  {"visible", c.Visible},
                  {"font", saveFont(c.Font)},
                  {"color", colorText(c.Color)},
                  {"alignment", enumText(c.Alignment, ALIGN_NAMES)}};
    // Written only when set. The loader reads a missing key as an empty string, which gives the
    // same state back.
    if (!c.ShiftRelativeTo.isEmpty())
        o["shiftRelativeTo"] = c.ShiftRelativeTo;
    // The first cast that succeeds ends the chain, so a class derived from another one tested here
    // must come before its base, or its own properties would not be written. A type without a
    // branch keeps just the common properties.
    if (auto* l = dynamic_cast<const TppLabel*>(&c)) {
        o["caption"] = l->Caption;
        o["autoSize"] = l->AutoSize;
        o["wordWrap"] = l->WordWrap;
    } else if (auto* t = dynamic_cast<const TppDBText*>(&c)) {
        o["pipeline"] = t->DataPipeline;
        o["field"] = t->DataField;
        o["displayFormat"] = t->DisplayFormat;
        o["wordWrap"] = t->WordWrap;
    } else if (auto* k = dynamic_cast<const TppDBCalc*>(&c)) {
        o["field"] = k->DataField;
        o["calcType"] = enumText(k->CalcType, CALC_NAMES);
        o["resetGroup"] = k->ResetGroup;
        o["lookAhead"] = k->LookAhead;
        o["displayFormat"] = k->DisplayFormat;
    } else if (auto* s = dynamic_cast<const TppSystemVariable*>(&c)) {
        o["varType"] = enumText(s->VarType, VAR_NAMES);
        o["displayFormat"] = s->DisplayFormat;
    } else if (auto* v = dynamic_cast<const TppVariable*>(&c)) {
        o["displayFormat"] = v->DisplayFormat;
    } else if (auto* m = dynamic_cast<const TppMemo*>(&c)) {
        o["lines"] = m->Lines;
        o["stretch"] = m->Stretch;
        o["wordWrap"] = m->WordWrap;
    } else if (auto* dm = dynamic_cast<const TppDBMemo*>(&c)) {
        o["pipeline"] = dm->DataPipeline;
        o["field"] = dm->DataField;
        o["stretch"] = dm->Stretch;
        o["wordWrap"] = dm->WordWrap;
    } else if (auto* sh = dynamic_cast<const TppShape*>(&c)) {
        o["shape"] = enumText(sh->Shape, SHAPE_NAMES);
        o["penColor"] = colorText(sh->PenColor);
        o["penWidth"] = sh->PenWidth;
        o["brushColor"] = colorText(sh->BrushColor);
    } else if (auto* ln = dynamic_cast<const TppLine*>(&c)) {
        o["position"] = enumText(ln->Position, LINE_NAMES);
        o["weight"] = ln->Weight;
        o["penColor"] = colorText(ln->PenColor);
    } else if (auto* im = dynamic_cast<const TppImage*>(&c)) {
        // JSON has no binary type, so the picture is encoded as PNG, which is lossless, and stored
        // as Base64 text. A null image skips the encoder and leaves the byte array empty, which
        // decodes to a null image again on loading.
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        if (!im->Picture.isNull())
            im->Picture.save(&buf, "PNG");
        o["picture"] = QString::fromLatin1(png.toBase64());
        o["keepAspect"] = im->MaintainAspectRatio;
    } else if (auto* di = dynamic_cast<const TppDBImage*>(&c)) {
        o["pipeline"] = di->DataPipeline;
        o["field"] = di->DataField;
        o["keepAspect"] = di->MaintainAspectRatio;
    } else if (auto* ch = dynamic_cast<const TppChart*>(&c)) {
        // Only Pie is told apart; whatever else the enum holds is written as "bar". A further
        // chart type needs its own name here and in loadComponent.
        o["chartType"] = ch->ChartType == TppChartType::Pie ? "pie" : "bar";
        o["pipeline"] = ch->DataPipeline;
        o["labelField"] = ch->LabelField;
        o["valueField"] = ch->ValueField;
        o["title"] = ch->Title;
        o["seriesTitle"] = ch->SeriesTitle;
        o["leftAxisTitle"] = ch->LeftAxisTitle;
        o["showMarks"] = ch->ShowMarks;
        o["marksFormat"] = ch->MarksFormat;
        o["showLegend"] = ch->ShowLegend;
        o["valueFormat"] = ch->ValueFormat;
    } else if (auto* rt = dynamic_cast<const TppRichText*>(&c)) {
        o["rtf"] = rt->RichText;
        o["pipeline"] = rt->DataPipeline;
        o["field"] = rt->DataField;
        o["stretch"] = rt->Stretch;
    } else if (auto* rg = dynamic_cast<const TppRegion*>(&c)) {
        o["penColor"] = colorText(rg->PenColor);
        o["penWidth"] = rg->PenWidth;
        o["stretch"] = rg->Stretch;
        // Recurses into the region's own list, so nested components end up inside this object and
        // not beside it in the band.
        o["children"] = saveComponents(rg->Children);
    } else if (auto* sr = dynamic_cast<const TppSubReport*>(&c)) {
        // A sub-report without a report leaves the key out. The loader still creates a report
        // object for it, so null does not come back as null but as a report with default settings.
        if (sr->Report)
            o["report"] = saveReport(*sr->Report);
    }
    return o;
}

// Maps the stored "kind" to a new object. The strings have to equal what Kind() returns for the
// same class, because that is what saveComponent writes. A new component type needs an entry here
// plus a branch in both saveComponent and loadComponent; without the entry its saved components
// are dropped on load.
std::unique_ptr<TppComponent> makeComponent(const QString& kind) {
    if (kind == "Label")
        return std::make_unique<TppLabel>();
    if (kind == "DBText")
        return std::make_unique<TppDBText>();
    if (kind == "DBCalc")
        return std::make_unique<TppDBCalc>();
    if (kind == "SystemVariable")
        return std::make_unique<TppSystemVariable>();
    if (kind == "Variable")
        return std::make_unique<TppVariable>();
    if (kind == "Memo")
        return std::make_unique<TppMemo>();
    if (kind == "DBMemo")
        return std::make_unique<TppDBMemo>();
    if (kind == "Shape")
        return std::make_unique<TppShape>();
    if (kind == "Line")
        return std::make_unique<TppLine>();
    if (kind == "Image")
        return std::make_unique<TppImage>();
    if (kind == "DBImage")
        return std::make_unique<TppDBImage>();
    if (kind == "Region")
        return std::make_unique<TppRegion>();
    if (kind == "SubReport")
        return std::make_unique<TppSubReport>();
    if (kind == "Chart")
        return std::make_unique<TppChart>();
    if (kind == "RichText")
        return std::make_unique<TppRichText>();
    return nullptr;
}

// Creates the object first and fills it afterwards, so the defaults set by the concrete type's
// constructor are available as fallbacks. Ownership passes to the caller, and null means the
// component is to be skipped.
std::unique_ptr<TppComponent> loadComponent(const QJsonObject& o) {
    auto c = makeComponent(o.value("kind").toString());
    if (!c)
        return nullptr; // a kind this version does not know is left out
    c->Name = o.value("name").toString();
    c->Left = o.value("left").toDouble();
    c->Top = o.value("top").toDouble();
    // The size falls back to the one the new object already has, whereas a missing left or top
    // becomes 0.
    c->Width = o.value("width").toDouble(c->Width);
    c->Height = o.value("height").toDouble(c->Height);
    // Missing means visible, so a component is hidden only when the layout says so explicitly.
    c->Visible = o.value("visible").toBool(true);
    c->Font = loadFont(o.value("font").toObject());
    c->Color = colorFrom(o.value("color"), Qt::transparent);
    c->Alignment = enumFrom(o.value("alignment"), ALIGN_NAMES, TppAlignment::Left);
    c->ShiftRelativeTo = o.value("shiftRelativeTo").toString();
    // Mirrors the chain in saveComponent, with the same rule that the first matching cast wins.
    // The fallbacks differ by type: a missing "wordWrap" is false for a label or DBText but true
    // for the two memo types.
    if (auto* l = dynamic_cast<TppLabel*>(c.get())) {
        l->Caption = o.value("caption").toString();
        l->AutoSize = o.value("autoSize").toBool();
        l->WordWrap = o.value("wordWrap").toBool();
    } else if (auto* t = dynamic_cast<TppDBText*>(c.get())) {
        t->DataPipeline = o.value("pipeline").toString();
        t->DataField = o.value("field").toString();
        t->DisplayFormat = o.value("displayFormat").toString();
        t->WordWrap = o.value("wordWrap").toBool();
    } else if (auto* k = dynamic_cast<TppDBCalc*>(c.get())) {
        k->DataField = o.value("field").toString();
        k->CalcType = enumFrom(o.value("calcType"), CALC_NAMES, TppCalcType::Sum);
        k->ResetGroup = o.value("resetGroup").toString();
        k->LookAhead = o.value("lookAhead").toBool();
        k->DisplayFormat = o.value("displayFormat").toString();
    } else if (auto* s = dynamic_cast<TppSystemVariable*>(c.get())) {
        s->VarType = enumFrom(o.value("varType"), VAR_NAMES, TppVarType::PageNo);
        s->DisplayFormat = o.value("displayFormat").toString();
    } else if (auto* v = dynamic_cast<TppVariable*>(c.get())) {
        v->DisplayFormat = o.value("displayFormat").toString();
    } else if (auto* m = dynamic_cast<TppMemo*>(c.get())) {
        m->Lines = o.value("lines").toString();
        m->Stretch = o.value("stretch").toBool(true);
        m->WordWrap = o.value("wordWrap").toBool(true);
    } else if (auto* dm = dynamic_cast<TppDBMemo*>(c.get())) {
        dm->DataPipeline = o.value("pipeline").toString();
        dm->DataField = o.value("field").toString();
        dm->Stretch = o.value("stretch").toBool(true);
        dm->WordWrap = o.value("wordWrap").toBool(true);
    } else if (auto* sh = dynamic_cast<TppShape*>(c.get())) {
        sh->Shape = enumFrom(o.value("shape"), SHAPE_NAMES, TppShapeType::Rectangle);
        sh->PenColor = colorFrom(o.value("penColor"), Qt::black);
        sh->PenWidth = o.value("penWidth").toDouble(0.25);
        sh->BrushColor = colorFrom(o.value("brushColor"), Qt::transparent);
    } else if (auto* ln = dynamic_cast<TppLine*>(c.get())) {
        ln->Position = enumFrom(o.value("position"), LINE_NAMES, TppLinePosition::Top);
        ln->Weight = o.value("weight").toDouble(0.25);
        ln->PenColor = colorFrom(o.value("penColor"), Qt::black);
    } else if (auto* im = dynamic_cast<TppImage*>(c.get())) {
        // The image format is detected from the decoded bytes themselves. Empty or undecodable
        // data gives a null QImage and the component is still kept.
        im->Picture =
            QImage::fromData(QByteArray::fromBase64(o.value("picture").toString().toLatin1()));
        im->MaintainAspectRatio = o.value("keepAspect").toBool(true);
    } else if (auto* di = dynamic_cast<TppDBImage*>(c.get())) {
        di->DataPipeline = o.value("pipeline").toString();
        di->DataField = o.value("field").toString();
        di->MaintainAspectRatio = o.value("keepAspect").toBool(true);
    } else if (auto* ch = dynamic_cast<TppChart*>(c.get())) {
        ch->ChartType =
            o.value("chartType").toString() == "pie" ? TppChartType::Pie : TppChartType::Bar;
        ch->DataPipeline = o.value("pipeline").toString();
        ch->LabelField = o.value("labelField").toString();
        ch->ValueField = o.value("valueField").toString();
        ch->Title = o.value("title").toString();
        ch->SeriesTitle = o.value("seriesTitle").toString();
        ch->LeftAxisTitle = o.value("leftAxisTitle").toString();
        ch->ShowMarks = o.value("showMarks").toBool(true);
        // The two format strings keep the chart's built-in value when the key is absent, unlike
        // the titles, which become empty.
        ch->MarksFormat = o.value("marksFormat").toString(ch->MarksFormat);
        ch->ShowLegend = o.value("showLegend").toBool(true);
        ch->ValueFormat = o.value("valueFormat").toString(ch->ValueFormat);
    } else if (auto* rt = dynamic_cast<TppRichText*>(c.get())) {
        rt->RichText = o.value("rtf").toString();
        rt->DataPipeline = o.value("pipeline").toString();
        rt->DataField = o.value("field").toString();
        rt->Stretch = o.value("stretch").toBool(true);
    } else if (auto* rg = dynamic_cast<TppRegion*>(c.get())) {
        rg->PenColor = colorFrom(o.value("penColor"), Qt::black);
        rg->PenWidth = o.value("penWidth").toDouble();
        rg->Stretch = o.value("stretch").toBool(true);
        loadComponents(o.value("children").toArray(), rg->Children);
    } else if (auto* sr = dynamic_cast<TppSubReport*>(c.get())) {
        // The report must exist before loadReport can fill it, and it is created even when the
        // "report" key is absent. Sub-reports inside it are loaded by the same recursion.
        sr->Report = std::make_unique<TppReport>();
        loadReport(o.value("report").toObject(), *sr->Report);
    }
    return c;
}

// Array order is list order, and loading restores it. The pointers are dereferenced unchecked, so
// the list must hold no null entries; loadComponents keeps to that by not adding any.
QJsonArray saveComponents(const std::vector<std::unique_ptr<TppComponent>>& list) {
    QJsonArray a;
    for (const auto& c : list)
        a.append(saveComponent(*c));
    return a;
}
// Replaces the list's contents instead of appending to them. Entries that give no component are
// passed over without failing the load: a label, an unknown kind and a line leave two components,
// in that order. An entry that is not an object reads as an empty one, has no kind and is skipped
// too.
void loadComponents(const QJsonArray& a, std::vector<std::unique_ptr<TppComponent>>& list) {
    list.clear();
    for (const auto& v : a)
        if (auto c = loadComponent(v.toObject()))
            list.push_back(std::move(c));
}

// An absent band is written as JSON null. The loader acts only on objects, so it can tell "no
// band" from a band with no components.
QJsonValue saveBand(const TppBand* b) {
    if (!b)
        return QJsonValue::Null;
    return QJsonObject{{"name", b->Name},
                       {"height", b->Height},
                       {"dynamic", b->DynamicHeight},
                       {"newPage", b->NewPage},
                       {"visible", b->Visible},
                       {"components", saveComponents(b->Components)}};
}
// Fills a band that already exists; name and height keep their present values when the keys are
// missing. The component list is always replaced, even by an empty one.
void loadBand(const QJsonObject& o, TppBand& b) {
    b.Name = o.value("name").toString(b.Name);
    b.Height = o.value("height").toDouble(b.Height);
    b.DynamicHeight = o.value("dynamic").toBool(true);
    b.NewPage = o.value("newPage").toBool();
    b.Visible = o.value("visible").toBool(true);
    loadComponents(o.value("components").toArray(), b.Components);
}

// Bands that the report lacks go through saveBand as null pointers. Two-valued enums are stored as
// booleans ("landscape", "blankPage"), so a third value in either would need a new representation.
QJsonObject saveReport(const TppReport& r) {
    const TppPageSetup& p = r.PageSetup;
    QJsonObject page{{"paper", enumText(p.Paper, PAPER_NAMES)},
                     {"landscape", p.Orientation == TppOrientation::Landscape},
                     {"customWidth", p.CustomSize.width()},
                     {"customHeight", p.CustomSize.height()},
                     {"marginLeft", p.MarginLeft},
                     {"marginTop", p.MarginTop},
                     {"marginRight", p.MarginRight},
                     {"marginBottom", p.MarginBottom}};
    QJsonArray groups;
    // Groups are written in the order the report holds them, which is the order in which
    // loadReport adds them again.
    for (const auto& g : r.Groups())
        groups.append(QJsonObject{{"name", g->Name},
                                  {"breakName", g->BreakName},
                                  {"keepTogether", g->KeepTogether},
                                  {"newPage", g->NewPage},
                                  {"header", saveBand(g->Header.get())},
                                  {"footer", saveBand(g->Footer.get())}});
    return QJsonObject{{"name", r.Name},
                       {"pipeline", r.PipelineName},
                       {"documentName", r.DocumentName},
                       {"outline", r.ShowOutline},
                       {"blankPage", r.NoDataBehavior == TppNoDataBehavior::BlankPage},
                       {"page", page},
                       {"title", saveBand(r.TitleBand())},
                       {"header", saveBand(r.HeaderBand())},
                       {"detail", saveBand(r.DetailBand())},
                       {"footer", saveBand(r.FooterBand())},
                       {"summary", saveBand(r.SummaryBand())},
                       {"groups", groups}};
}

// Expects a freshly made report. Bands missing from the JSON are not removed from r, and groups
// are added to those it already has, so filling a used report would mix two designs. Both callers
// pass a new one.
void loadReport(const QJsonObject& o, TppReport& r) {
    r.Name = o.value("name").toString(r.Name);
    r.PipelineName = o.value("pipeline").toString();
    r.DocumentName = o.value("documentName").toString();
    r.ShowOutline = o.value("outline").toBool();
    r.NoDataBehavior = o.value("blankPage").toBool() ? TppNoDataBehavior::BlankPage
                                                     : TppNoDataBehavior::BlankReport;
    const QJsonObject page = o.value("page").toObject();
    TppPageSetup& p = r.PageSetup;
    p.Paper = enumFrom(page.value("paper"), PAPER_NAMES, TppPaper::A4);
    p.Orientation =
        page.value("landscape").toBool() ? TppOrientation::Landscape : TppOrientation::Portrait;
    // Stored and restored whatever the paper type is, so a custom size is not lost while another
    // paper is selected. The fallback of 210 by 297 is A4 in portrait.
    p.CustomSize =
        QSizeF(page.value("customWidth").toDouble(210), page.value("customHeight").toDouble(297));
    p.MarginLeft = page.value("marginLeft").toDouble(6.35);
    p.MarginTop = page.value("marginTop").toDouble(6.35);
    p.MarginRight = page.value("marginRight").toDouble(6.35);
    p.MarginBottom = page.value("marginBottom").toDouble(6.35);
    // Takes the report's band accessor as a member pointer and calls it only when the key holds an
    // object. A band saved as null is therefore not requested from the report at all.
    auto band = [&](const char* key, TppBand* (TppReport::*make)()) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isObject())
            loadBand(v.toObject(), *(r.*make)());
    };
    band("title", &TppReport::Title);
    band("header", &TppReport::Header);
    band("detail", &TppReport::Detail);
    band("footer", &TppReport::Footer);
    band("summary", &TppReport::Summary);
    int n = 0;
    for (const auto& gv : o.value("groups").toArray()) {
        // Keeps the first MaxGroups groups and ignores the rest. The counter is raised before the
        // test, so the group numbered exactly MaxGroups is still loaded.
        if (++n > TppReport::MaxGroups)
            break;
        const QJsonObject go = gv.toObject();
        TppGroup* g = r.AddGroup(go.value("name").toString(), go.value("breakName").toString());
        g->KeepTogether = go.value("keepTogether").toBool();
        g->NewPage = go.value("newPage").toBool();
        // Header and footer are filled in place, so AddGroup has to deliver a group that already
        // has both. One that is null in the JSON stays as AddGroup made it.
        if (go.value("header").isObject())
            loadBand(go.value("header").toObject(), *g->Header);
        if (go.value("footer").isObject())
            loadBand(go.value("footer").toObject(), *g->Footer);
    }
}
} // namespace

// Tests run from cheap to costly: a fixed prefix, then the first words, and a full JSON parse only
// when the text starts with a brace. Being valid JSON is not enough; without the right tag the
// result is Unknown.
LayoutFormat DetectLayoutFormat(const QByteArray& bytes) {
    if (bytes.startsWith("TPF0"))
        return LayoutFormat::ForeignBinary;
    // Trimming allows for leading white space, but just within the first 64 bytes. The trailing
    // space in "object " keeps longer words that begin the same way from matching.
    const QByteArray head = bytes.left(64).trimmed();
    if (head.startsWith("object ") || head.startsWith("inherited "))
        return LayoutFormat::ForeignText;
    if (head.startsWith("{")) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        if (doc.isObject() && doc.object().value("format").toString() == QLatin1String(FormatTag))
            return LayoutFormat::Native;
    }
    return LayoutFormat::Unknown;
}

// Version 1 is the highest that LoadLayout accepts. Raise both together when older code could no
// longer read the output correctly. QJsonObject keeps its keys sorted, so the order in which they
// are listed here does not affect the bytes.
QByteArray SaveLayout(const TppReport& report) {
    QJsonObject root{
        {"format", QLatin1String(FormatTag)}, {"version", 1}, {"report", saveReport(report)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

LayoutResult LoadLayout(const QByteArray& bytes, TppReport& design) {
    switch (DetectLayoutFormat(bytes)) {
    case LayoutFormat::ForeignBinary:
    case LayoutFormat::ForeignText:
        return {LayoutStatus::NotSupported,
                QStringLiteral("Layout gravado pelo designer do Windows: formato não suportado.")};
    case LayoutFormat::Unknown:
        return {LayoutStatus::Invalid, QStringLiteral("Layout de relatório inválido.")};
    case LayoutFormat::Native:
        break;
    }
    // Parsed a second time because detection returns only the kind. Native already implies that
    // the bytes parse to an object, so no error check is needed here.
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    // A missing version reads as 0 and is accepted; 2 or above is refused before anything is
    // built.
    if (root.value("version").toInt() > 1)
        return {LayoutStatus::NotSupported,
                QStringLiteral("Layout gravado por uma versão mais nova do programa.")};
    // Loading goes into a separate report so that design stays untouched until everything has been
    // read. It starts with design's name, which loadReport may replace with the stored one.
    TppReport fresh(design.Name);
    loadReport(root.value("report").toObject(), fresh);
    // Taken before the assignment and put back after it, so the name stored in the layout cannot
    // replace the one the report is known by.
    const QString name = design.Name;
    design.AssignDesign(fresh);
    design.Name = name;
    return {};
}

// Every refusal in LoadLayout returns before the assignment to the design, which is what leaves
// the report unchanged on failure.
LayoutResult ApplyLayout(TppReport& report, const QByteArray& bytes) {
    return LoadLayout(bytes, report);
}

} // namespace zalp::report
