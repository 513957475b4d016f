#pragma once
// An in-memory data set: rows from a provider, from an XML data packet or made with
// CreateDataSet; a change log with the original values; ApplyUpdates through the provider;
// indexes, master-detail, cloned cursors, packets of N rows, aggregates.
//
//   TClientDataSet cds;
//   cds.setProvider(&provider);      // provider.setDataSet(&query)
//   cds.Open();
//   ... edits ...
//   ScopedTransaction tx(conn);
//   if (cds.ApplyUpdates(0) == 0) tx.Commit();

#include "platform/data/DataSet.h"
#include "platform/data/Param.h"
#include "platform/data/Provider.h"

#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace zalp {

// A named index: ";"-separated fields, the ones in DescFields sorted descending (or all of
// them with Descending).
struct TIndexDef {
    QString Name;
    QString Fields;
    QString DescFields;
    bool Descending = false;
    bool CaseInsensitive = false;
};

class TClientDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject* parent = nullptr);
    ~TClientDataSet() override;

    void setProvider(TDataSetProvider* p) { provider_ = p; }
    TDataSetProvider* Provider() const { return provider_; }
    // SQL for the provider's source query (when the provider allows it).
    QString CommandText;
    // Parameters passed to the source query at Open: the :NAMEs of CommandText (or of the
    // provider's query), keeping the values already set.
    TFDParams& Params();

    // Rows fetched at a time (-1: all). With FetchOnDemand, reading past the last fetched
    // row fetches the next packet.
    int PacketRecords = -1;
    bool FetchOnDemand = true;
    int GetNextPacket(); // returns the rows fetched
    bool AllFetched() const { return pending_.empty(); }

    // Makes an empty in-memory table from FieldDefs (and the persistent fields).
    void CreateDataSet();
    void EmptyDataSet();
    // Adds a field definition (before CreateDataSet).
    TFieldDef& AddFieldDef(const QString& name, TFieldType type, int size = 0,
                           bool required = false);

    // Writes the change log through the provider; returns the failed rows' count. See
    // TDataSetProvider for the row events and the error responses.
    int ApplyUpdates(int maxErrors);
    std::function<void(TClientDataSet&, const DbError&, TUpdateKind, TReconcileAction&)>
        OnReconcileError;

    // Indexes
    void AddIndex(const QString& name, const QString& fields, const QString& descFields = {},
                  bool descending = false);
    void DeleteIndex(const QString& name);
    void setIndexName(const QString& name);
    QString IndexName() const { return indexName_; }
    const QList<TIndexDef>& IndexDefs() const { return indexDefs_; }

    // Master-detail: this data set shows the rows whose IndexFieldNames / DetailFields equal
    // the master's MasterFields; new rows take the master's values.
    void setMasterSource(TDataSet* master, const QString& masterFields,
                         const QString& detailFields = {});
    TDataSet* MasterSource() const { return master_; }

    // Another cursor over the same rows (edits seen by both). keepSettings copies the
    // filter, index and range.
    void CloneCursor(TClientDataSet& source, bool reset = false, bool keepSettings = false);

    // Copies another client data set's definitions and rows (no change log).
    void setDataFrom(const TDataSet& other);

    // XML data packets (the client data set's file format). A malformed packet throws
    // DbError and leaves the data set as it was.
    QString XMLData() const;
    void setXMLData(const QString& xml);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);
    // The rows of a nested data set field of the current record, as a client data set owned
    // by this one (a copy: store changes back with setValue(nested->XMLData())).
    TClientDataSet* NestedDataSet(const QString& fieldName);

protected:
    void doOpen() override;
    void doClose() override;
    void doRefresh() override;
    bool fetchMore() override;
    void doNewRecord() override;

private:
    friend class TDataSetProvider;
    void applyMasterRange();
    void fetchPacket(int count);
    void loadPacket(const QByteArray& bytes);

    QPointer<TDataSetProvider> provider_;
    TFDParams params_;
    QString paramsSql_;
    QList<TIndexDef> indexDefs_;
    QString indexName_;
    QPointer<TDataSet> master_;
    QStringList masterFields_;
    QStringList detailFields_;
    QMetaObject::Connection masterScroll_, masterReset_, masterChanged_;
    std::vector<std::vector<QVariant>> pending_; // rows not yet fetched
    bool created_ = false;
    QPointer<TClientDataSet> cloneSource_;
    QMetaObject::Connection cloneA_, cloneB_;
};

} // namespace zalp
