#pragma once
// Internals of the generator shared by its two halves (band layout and pagination).

#include "platform/data/Currency.h"
#include "platform/report/Engine.h"

#include <QHash>

namespace zalp::report::detail {

struct SysRef {
    int item;
    TppVarType type;
    QString format;
};

struct Block;
struct Column {
    double left = 0; // mm, added to the x of the column's blocks
    double top = 0;  // mm below the band that holds the sub-reports
    std::vector<Block> blocks;
};

struct Block {
    double height = 0;
    std::vector<TppDrawItem> items; // x from the content's left edge, y from the block's top
    std::vector<SysRef> sysvars;
    int row = 0; // main record, for page header and footer data
    bool newPageBefore = false;
    int keepUntil = -1;          // index of the last block kept on the same page
    std::vector<Column> columns; // side-by-side sub-reports (height 0, no items)
    TppExportRow exportRow;
    int outlineLevel = -1; // a group instance starts here
    QString outlineText;
};

class Generator {
public:
    Generator(TppReport& report, double width, const QDateTime& printedAt);
    // The report's content (title, groups, detail, summary; not page header and footer).
    std::vector<Block> Run();
    // One band laid out at the given record; nullopt-like: visible=false when hidden.
    bool LayoutBand(TppBand* band, int row, Block& out);
    TppReport& Report() { return rep_; }

private:
    struct Calc {
        Calc(TppDBCalc* c, int g) : component(c), group(g) {}
        TppDBCalc* component;
        int group; // -1: whole report
        Currency sum;
        double dsum = 0;
        bool isDouble = false;
        std::int64_t count = 0;
        QVariant min, max;
    };
    void setRow(int row);
    QString breakValue(int group, int row) const;
    int groupEnd(int group, int start) const;
    void collectCalcs(const std::vector<std::unique_ptr<TppComponent>>& list);
    void accumulate(Calc& c, int row) const;
    QVariant calcValue(const Calc& c) const;
    QVariant lookAheadValue(const Calc& c) const;
    void runHandlers(TppObject& o);
    QString getText(TppComponent& c, QString text);
    void layoutComponents(const std::vector<std::unique_ptr<TppComponent>>& list, double x0,
                          double y0, Block& b, double& bottom,
                          std::vector<std::pair<TppSubReport*, QPointF>>& subs);
    void addText(Block& b, const TppComponent& c, double x, double y, const QString& text,
                 bool wrap, bool stretch, double& bottom);
    void appendSubReports(std::vector<Block>& blocks,
                          std::vector<std::pair<TppSubReport*, QPointF>>& subs, int row);
    void pushBand(std::vector<Block>& blocks, TppBand* band, int row);

    TppReport& rep_;
    double width_;
    QDateTime printedAt_;
    TppDataPipeline* pipe_ = nullptr;
    int rows_ = 0;
    int row_ = 0;
    std::vector<Calc> calcs_;
    QHash<const TppDBCalc*, int> calcIndex_;
    std::vector<int> groupStart_;
};

} // namespace zalp::report::detail
