#pragma once
// The printable objects of a report: bands, groups and the components placed on bands.
// Positions and sizes are millimetres relative to the band (or region). Every object has a
// Name; report code finds objects by name to set captions, visibility and handlers.

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace zalp::report {

class TppReport;
class TppObject;

// A before-print handler: runs each time the object is about to print; it may change
// Visible, sizes, captions and colours of the object it receives.
using TppPrintEvent = std::function<void(TppObject&)>;
// A get-text handler: may replace the text a component is about to print (after formatting).
using TppGetTextEvent = std::function<void(TppObject&, QString& text)>;

enum class TppAlignment { Left, Center, Right, Justify };

struct TppFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
    bool operator==(const TppFont&) const = default;
};

class TppObject {
public:
    virtual ~TppObject() = default;
    virtual QString Kind() const = 0;
    QString Name;
    bool Visible = true;
    TppPrintEvent OnPrint; // set by code on this object; lost when a layout is loaded
    TppGetTextEvent OnGetText;
};

class TppComponent : public TppObject {
public:
    double Left = 0, Top = 0, Width = 30, Height = 5;
    TppFont Font;
    QColor Color = Qt::transparent; // background
    TppAlignment Alignment = TppAlignment::Left;
    // Moves down by as much as the named component of the same band (or region) grew.
    QString ShiftRelativeTo;
    virtual std::unique_ptr<TppComponent> Clone() const = 0;
};

template <class T> class TppCloneable : public TppComponent {
public:
    std::unique_ptr<TppComponent> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

class TppLabel : public TppCloneable<TppLabel> {
public:
    QString Kind() const override { return QStringLiteral("Label"); }
    QString Caption;
    bool AutoSize = false;
    bool WordWrap = false;
};

// Data-bound text; DataPipeline empty means the report's main pipeline.
class TppDBText : public TppCloneable<TppDBText> {
public:
    QString Kind() const override { return QStringLiteral("DBText"); }
    QString DataPipeline;
    QString DataField;
    QString DisplayFormat;
    bool WordWrap = false;
};

enum class TppCalcType { Sum, Count, Min, Max, Average };

// A running calculation over the main pipeline's rows, reset when ResetGroup (a group's name)
// starts a new instance; without ResetGroup it covers the whole report. LookAhead prints the
// final value of the current instance wherever it stands (a group total in the group header).
class TppDBCalc : public TppCloneable<TppDBCalc> {
public:
    QString Kind() const override { return QStringLiteral("DBCalc"); }
    QString DataField;
    TppCalcType CalcType = TppCalcType::Sum;
    QString ResetGroup;
    bool LookAhead = false;
    QString DisplayFormat;
};

enum class TppVarType { PageNo, PageCount, PageSetDesc, PrintDate, PrintDateTime, Time };

// Page numbers and print date. PageSetDesc prints "Página X de Y"; with a DisplayFormat of two
// digit groups ("Pag. 00 de 00") both numbers fill it.
class TppSystemVariable : public TppCloneable<TppSystemVariable> {
public:
    QString Kind() const override { return QStringLiteral("SystemVariable"); }
    TppVarType VarType = TppVarType::PageNo;
    QString DisplayFormat;
};

// A value computed by code (OnPrint sets Value); printed through DisplayFormat.
class TppVariable : public TppCloneable<TppVariable> {
public:
    QString Kind() const override { return QStringLiteral("Variable"); }
    QVariant Value;
    QString DisplayFormat;
};

// Multi-line text; Stretch grows it (and its band) to fit the wrapped lines.
class TppMemo : public TppCloneable<TppMemo> {
public:
    QString Kind() const override { return QStringLiteral("Memo"); }
    QString Lines;
    bool Stretch = true;
    bool WordWrap = true;
};

class TppDBMemo : public TppCloneable<TppDBMemo> {
public:
    QString Kind() const override { return QStringLiteral("DBMemo"); }
    QString DataPipeline;
    QString DataField;
    bool Stretch = true;
    bool WordWrap = true;
};

enum class TppShapeType { Rectangle, RoundRect, Ellipse };

class TppShape : public TppCloneable<TppShape> {
public:
    QString Kind() const override { return QStringLiteral("Shape"); }
    TppShapeType Shape = TppShapeType::Rectangle;
    QColor PenColor = Qt::black;
    double PenWidth = 0.25; // mm; 0 hides the outline
    QColor BrushColor = Qt::transparent;
};

enum class TppLinePosition { Top, Bottom, Left, Right };

class TppLine : public TppCloneable<TppLine> {
public:
    QString Kind() const override { return QStringLiteral("Line"); }
    TppLinePosition Position = TppLinePosition::Top;
    double Weight = 0.25; // mm
    QColor PenColor = Qt::black;
};

class TppImage : public TppCloneable<TppImage> {
public:
    QString Kind() const override { return QStringLiteral("Image"); }
    QImage Picture;
    bool MaintainAspectRatio = true;
};

// An image from a blob field (PNG, JPEG, BMP bytes).
class TppDBImage : public TppCloneable<TppDBImage> {
public:
    QString Kind() const override { return QStringLiteral("DBImage"); }
    QString DataPipeline;
    QString DataField;
    bool MaintainAspectRatio = true;
};

// A container: its children are positioned relative to it and printed with it; it grows
// with stretching children and is never split across pages.
class TppRegion : public TppComponent {
public:
    TppRegion() = default;
    TppRegion(const TppRegion& other);
    QString Kind() const override { return QStringLiteral("Region"); }
    std::unique_ptr<TppComponent> Clone() const override;
    QColor PenColor = Qt::black;
    double PenWidth = 0; // mm; 0: no border
    bool Stretch = true;
    std::vector<std::unique_ptr<TppComponent>> Children;
    template <class T> T* Add(QString name) {
        auto c = std::make_unique<T>();
        c->Name = std::move(name);
        T* raw = c.get();
        Children.push_back(std::move(c));
        return raw;
    }
};

// A child report printed where it stands, across pages as needed. Sub-reports of one band
// that overlap horizontally print one after the other; those side by side print in columns.
class TppSubReport : public TppComponent {
public:
    TppSubReport();
    TppSubReport(const TppSubReport& other);
    ~TppSubReport() override;
    QString Kind() const override { return QStringLiteral("SubReport"); }
    std::unique_ptr<TppComponent> Clone() const override;
    std::unique_ptr<TppReport> Report;
};

enum class TppChartType { Bar, Pie };

// A chart of one series read from a pipeline: bar labels (or slices) from LabelField, values
// from ValueField, in the pipeline's order. Marks show the label and the share of the total
// through MarksFormat; the legend lists labels, values and shares.
class TppChart : public TppCloneable<TppChart> {
public:
    QString Kind() const override { return QStringLiteral("Chart"); }
    TppChartType ChartType = TppChartType::Bar;
    QString DataPipeline;
    QString LabelField;
    QString ValueField;
    QString Title; // empty: no title
    QString SeriesTitle;
    QString LeftAxisTitle;
    bool ShowMarks = true;
    QString MarksFormat = QStringLiteral("##0.00 %");
    bool ShowLegend = true;
    QString ValueFormat = QStringLiteral("#,##0.00");
};

// Formatted text (bold, italic, underline, fonts, sizes, alignment, bullets, indents) held as
// RTF; it stretches with its content like a memo.
class TppRichText : public TppCloneable<TppRichText> {
public:
    QString Kind() const override { return QStringLiteral("RichText"); }
    QString RichText; // RTF
    QString DataPipeline;
    QString DataField; // when set, the RTF comes from this field
    bool Stretch = true;
};

enum class TppBandType { Title, Header, Detail, Footer, Summary, GroupHeader, GroupFooter };

class TppBand : public TppObject {
public:
    explicit TppBand(TppBandType type) : Type(type) {}
    TppBand(const TppBand& other);
    QString Kind() const override { return QStringLiteral("Band"); }
    TppBandType Type;
    double Height = 10;
    bool DynamicHeight = true; // grows to fit stretched content
    bool NewPage = false;      // summary only: starts on a new page
    std::vector<std::unique_ptr<TppComponent>> Components;

    template <class T> T* Add(QString name) {
        auto c = std::make_unique<T>();
        c->Name = std::move(name);
        T* raw = c.get();
        Components.push_back(std::move(c));
        return raw;
    }
};

class TppGroup : public TppObject {
public:
    TppGroup();
    TppGroup(const TppGroup& other);
    QString Kind() const override { return QStringLiteral("Group"); }
    QString BreakName;         // the field whose change starts a new group instance
    bool KeepTogether = false; // the whole group on one page when it fits on one
    bool NewPage = false;      // every instance starts on a new page
    std::unique_ptr<TppBand> Header;
    std::unique_ptr<TppBand> Footer;
};

} // namespace zalp::report
