#pragma once
// Data pipelines: the rows a report (or one of its components) reads. A pipeline offers
// random access to its rows so that the engine can look ahead (group totals printed in a
// group header). Field names are case-insensitive; money comes as a QVariant holding
// zalp::Currency.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zalp::report {

class TppDataPipeline {
public:
    explicit TppDataPipeline(QString name = {}) : Name(std::move(name)) {}
    virtual ~TppDataPipeline() = default;

    QString Name;

    // Called once before a report reads the rows (an adapter refreshes its snapshot here).
    virtual void Open() {}
    // Called once when the report is done with the rows.
    virtual void Close() {}
    virtual int RecordCount() const = 0;
    virtual QStringList FieldNames() const = 0;
    // Null QVariant for an unknown field or a row out of range.
    virtual QVariant FieldValue(int row, const QString& field) const = 0;

    // The record that components outside the traversal read (0 unless the engine moves it).
    int CurrentRow() const { return current_; }
    virtual void SetCurrentRow(int row) { current_ = row; }
    QVariant Value(const QString& field) const { return FieldValue(current_, field); }

private:
    int current_ = 0;
};

// Rows held in memory: tests, computed tables, snapshots of other sources.
class TppMemoryPipeline : public TppDataPipeline {
public:
    TppMemoryPipeline(QString name, QStringList fields);
    void AppendRow(const QVariantList& values);
    void Clear() { rows_.clear(); }

    int RecordCount() const override { return int(rows_.size()); }
    QStringList FieldNames() const override { return fields_; }
    QVariant FieldValue(int row, const QString& field) const override;
    int FieldIndex(const QString& field) const;

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
};

} // namespace zalp::report
