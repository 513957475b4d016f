#pragma once
// The banded report: page setup, bands, groups (up to eleven levels, break fields set at run
// time), the pipelines it reads and the handlers bound to its objects by name.

#include "platform/report/Components.h"
#include "platform/report/Pipeline.h"

#include <QHash>
#include <QSizeF>
#include <map>

namespace zalp::report {

enum class TppPaper { A4, Letter, Legal, Custom };
enum class TppOrientation { Portrait, Landscape };
enum class TppNoDataBehavior { BlankReport, BlankPage };

struct TppPageSetup {
    TppPaper Paper = TppPaper::A4;
    TppOrientation Orientation = TppOrientation::Portrait;
    QSizeF CustomSize{210, 297}; // mm, portrait; used with TppPaper::Custom
    double MarginLeft = 6.35, MarginTop = 6.35, MarginRight = 6.35, MarginBottom = 6.35;
    QSizeF PageSize() const; // mm, after orientation
    QSizeF PrintableSize() const {
        return {PageSize().width() - MarginLeft - MarginRight,
                PageSize().height() - MarginTop - MarginBottom};
    }
};

class TppReport {
public:
    static constexpr int MaxGroups = 11;

    explicit TppReport(QString name = QStringLiteral("ppReport1"));
    TppReport(const TppReport& other); // copies the design; pipelines and handlers too
    TppReport& operator=(const TppReport&) = delete;
    ~TppReport();

    QString Name;
    TppPageSetup PageSetup;
    TppNoDataBehavior NoDataBehavior = TppNoDataBehavior::BlankReport;
    QString PipelineName;     // the main pipeline, by name (see SetPipeline)
    QString DocumentName;     // title of the exported files
    bool ShowOutline = false; // the preview lists the group instances beside the pages

    // Bands: created on demand by the accessors, absent (nullptr) until then.
    TppBand* TitleBand() const { return title_.get(); }
    TppBand* HeaderBand() const { return header_.get(); }
    TppBand* DetailBand() const { return detail_.get(); }
    TppBand* FooterBand() const { return footer_.get(); }
    TppBand* SummaryBand() const { return summary_.get(); }
    TppBand* Title();
    TppBand* Header();
    TppBand* Detail();
    TppBand* Footer();
    TppBand* Summary();

    // Adds a group below the existing ones (outermost first); throws past MaxGroups.
    TppGroup* AddGroup(const QString& name, const QString& breakName = {});
    const std::vector<std::unique_ptr<TppGroup>>& Groups() const { return groups_; }
    TppGroup* GroupByName(const QString& name) const;

    // Pipelines are not owned. SetPipeline registers and makes it the main one.
    void SetPipeline(TppDataPipeline* pipeline);
    void AddPipeline(TppDataPipeline* pipeline);
    // Looks in this report, then in the report that holds it as a sub-report.
    TppDataPipeline* FindPipeline(const QString& name) const;
    const std::vector<TppDataPipeline*>& Pipelines() const { return pipelines_; }
    TppDataPipeline* MainPipeline() const { return FindPipeline(PipelineName); }
    TppReport* Parent() const { return parent_; }
    void SetParent(TppReport* parent) { parent_ = parent; }

    // Objects by name, case-insensitive, anywhere in the report and its sub-reports.
    TppObject* FindObject(const QString& name) const;
    template <class T> T* Find(const QString& name) const {
        return dynamic_cast<T*>(FindObject(name));
    }
    // Conveniences that skip quietly when the object is absent; they answer whether it exists.
    bool SetCaption(const QString& labelName, const QString& caption);
    bool SetVisible(const QString& objectName, bool visible);

    // Handlers bound by name: they survive a layout load and fire for whichever object of
    // that name the current design holds (none, when the loaded layout lacks it).
    void SetBeforePrint(const QString& objectName, TppPrintEvent handler);
    const TppPrintEvent* BeforePrintFor(const QString& objectName) const;
    void SetGetText(const QString& objectName, TppGetTextEvent handler);
    const TppGetTextEvent* GetTextFor(const QString& objectName) const;
    // Runs once when the report starts generating.
    std::function<void(TppReport&)> BeforePrint;

    // During generation: the page being filled (1-based) and the main pipeline's record.
    int PageNo() const { return pageNo_; }
    QVariant FieldValue(const QString& field) const;
    void SetPageNo(int n) { pageNo_ = n; }

    // Replaces the design (page setup, bands, groups) with another report's, keeping this
    // report's name, pipelines and named handlers. Handlers set on objects of this design
    // (OnPrint) move to the objects of the same name in the new design.
    void AssignDesign(const TppReport& other);

    // Every object of the design (bands, groups, components, sub-report contents).
    void ForEachObject(const std::function<void(TppObject&)>& fn) const;

private:
    void copyDesignFrom(const TppReport& other);

    std::unique_ptr<TppBand> title_, header_, detail_, footer_, summary_;
    std::vector<std::unique_ptr<TppGroup>> groups_;
    std::vector<TppDataPipeline*> pipelines_;
    std::map<QString, TppPrintEvent> handlers_; // upper-case names
    std::map<QString, TppGetTextEvent> getText_;
    TppReport* parent_ = nullptr;
    int pageNo_ = 0;
};

} // namespace zalp::report
