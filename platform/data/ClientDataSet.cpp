/*
 * Keeps rows in a record store in memory and shows them through the view of the base data set.
 * Rows come from a provider, from another data set or from edits; provider rows wait in pending_
 * and move to the store packet by packet. Range values taken from a master decide which rows are
 * visible, and a clone shares the store of its source, with signals keeping both views in step.
 * Field definitions, rows or the shared store have to be in place before Open is called.
 */
#include "platform/data/ClientDataSet.h"

#include "platform/data/Provider.h"
#include "platform/data/Query.h"
#include "platform/data/RecordStore.h"
#include "platform/data/SqlText.h"

namespace zalp {

TClientDataSet::TClientDataSet(QObject* parent) : TDataSet(parent) {}

TClientDataSet::~TClientDataSet() {
    // The connected lambdas use this object, so they are cut before its members and base class are
    // destroyed.
    QObject::disconnect(masterScroll_);
    QObject::disconnect(masterReset_);
    QObject::disconnect(masterChanged_);
    QObject::disconnect(cloneA_);
    QObject::disconnect(cloneB_);
}

// CommandText comes first, then the SQL of the provider's query. The list is rebuilt only when the
// text differs from paramsSql_; with no text at all the previous list is returned unchanged.
TFDParams& TClientDataSet::Params() {
    QString sql = CommandText;
    if (sql.trimmed().isEmpty() && provider_)
        if (auto* q = qobject_cast<TFDQuery*>(provider_->DataSet()))
            sql = q->SQL();
    if (!sql.trimmed().isEmpty() && sql != paramsSql_) {
        params_.rebuild(detail::parseSql(sql).distinctNames());
        paramsSql_ = sql;
    }
    return params_;
}

TFieldDef& TClientDataSet::AddFieldDef(const QString& name, TFieldType type, int size,
                                       bool required) {
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    if (isCurrencyType(type))
        def.Precision = 4;
    fieldDefs_.push_back(def);
    return fieldDefs_.back();
}

void TClientDataSet::CreateDataSet() {
    Close();
    // Explicit definitions win; the data fields are used only when there are none. Calculated and
    // lookup fields get no definition, as they are not stored.
    if (fieldDefs_.empty()) {
        for (TField* f : fieldList_)
            if (f->FieldKind() == fkData) {
                TFieldDef def;
                def.Name = f->FieldName();
                def.DataType = f->DataType();
                def.Size = f->Size();
                def.Required = f->Required;
                def.Precision = f->Precision;
                fieldDefs_.push_back(def);
            }
    }
    if (fieldDefs_.empty())
        throw DbError(QStringLiteral("Não há definição de campos para criar o conjunto de dados."));
    created_ = true;
    Open();
}

void TClientDataSet::EmptyDataSet() {
    if (!Active())
        return;
    // An edit in progress is dropped first, since its record is about to disappear.
    if (State() == dsEdit || State() == dsInsert)
        Cancel();
    // The store is emptied in place, not replaced, so clones sharing it lose these rows too. Rows
    // still waiting in pending_ are discarded as well.
    store_->clear();
    pending_.clear();
    rebuildView(false);
    notifyScroll();
}

void TClientDataSet::doOpen() {
    // A clone already holds its source's store, so nothing is fetched and the range given by
    // CloneCursor is kept.
    if (cloneSource_)
        return;
    if (provider_) {
        provider_->getData(*this);
        fetchPacket(PacketRecords);
    } else if (!created_ && fieldDefs_.empty()) {
        throw DbError(QStringLiteral("O conjunto de dados '%1' não tem provedor nem dados.")
                          .arg(objectName()));
    }
    // Records the master's current key as the range. A closed or empty master, or a missing field,
    // gives a null value for that column.
    if (master_) {
        rangeFields_ = detailFields_;
        rangeValues_.clear();
        for (const QString& m : masterFields_) {
            TField* f = master_->Active() ? master_->FindField(m) : nullptr;
            rangeValues_ << (f && !master_->IsEmpty() ? f->Value() : QVariant());
        }
    }
}

void TClientDataSet::doClose() {
    pending_.clear();
    if (cloneSource_) {
        QObject::disconnect(cloneA_);
        QObject::disconnect(cloneB_);
        // Without this the next Open would still be taken for a clone and skip the provider.
        cloneSource_ = nullptr;
    }
}

void TClientDataSet::doRefresh() {
    if (!provider_)
        return; // rows made here have nothing to refresh from
    // fetchPacket appends to the store, so a new one is needed or the old rows would remain beside
    // the fetched ones.
    store_ = std::make_shared<detail::RecordStore>();
    provider_->getData(*this);
    fetchPacket(PacketRecords);
}

// Moves up to count rows from pending_ to the store, or all of them when count is negative. With
// 250 rows waiting and a count of 100, successive calls move 100, 100 and 50.
void TClientDataSet::fetchPacket(int count) {
    if (pending_.empty())
        return;
    const size_t n = count < 0 ? pending_.size() : std::min(pending_.size(), size_t(count));
    std::vector<std::vector<QVariant>> rows;
    if (n == pending_.size()) {
        rows = std::move(pending_);
        pending_.clear();
    } else {
        rows.reserve(n);
        for (size_t i = 0; i < n; ++i)
            rows.push_back(std::move(pending_[i]));
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
    }
    // Marks where the new rows begin, so only they are widened to slotCount_ and have their
    // calculated fields computed.
    const size_t first = store_->records.size();
    loadRows(std::move(rows));
    if (slotCount_ > 0)
        for (size_t i = first; i < store_->records.size(); ++i) {
            store_->records[i]->values.resize(size_t(slotCount_));
            calcRecord(store_->records[i]->values);
        }
}

int TClientDataSet::GetNextPacket() {
    if (pending_.empty() || !Active())
        return 0;
    const size_t before = store_->records.size();
    fetchPacket(PacketRecords < 0 ? -1 : PacketRecords);
    rebuildView(true);
    return int(store_->records.size() - before);
}

bool TClientDataSet::fetchMore() {
    // Nothing is fetched during an edit or insert, because GetNextPacket rebuilds the view.
    if (!FetchOnDemand || pending_.empty() || state_ != dsBrowse)
        return false;
    return GetNextPacket() > 0;
}

int TClientDataSet::ApplyUpdates(int maxErrors) {
    CheckBrowseMode();
    if (!provider_)
        throw DbError(QStringLiteral("O conjunto de dados '%1' não tem provedor para gravar.")
                          .arg(objectName()));
    return provider_->applyUpdates(*this, maxErrors);
}

// --- indexes

void TClientDataSet::AddIndex(const QString& name, const QString& fields, const QString& descFields,
                              bool descending) {
    // Adding an existing name replaces its definition. The order in use does not change until
    // setIndexName is called.
    DeleteIndex(name);
    TIndexDef def;
    def.Name = name;
    def.Fields = fields;
    def.DescFields = descFields;
    def.Descending = descending;
    indexDefs_ << def;
}

void TClientDataSet::DeleteIndex(const QString& name) {
    // Stepping back after a removal keeps the next entry from being skipped. An unknown name is
    // ignored.
    for (int i = 0; i < indexDefs_.size(); ++i)
        if (indexDefs_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            indexDefs_.removeAt(i--);
}

// Translates the named index into the IndexFieldNames notation, where ":D" marks a descending
// field: Fields "NOME;DATA" with DescFields "data" becomes "NOME;DATA:D". An unknown name throws
// and leaves the current order alone; an empty one removes it.
void TClientDataSet::setIndexName(const QString& name) {
    if (name.isEmpty()) {
        indexName_.clear();
        setIndexFieldNames(QString());
        return;
    }
    for (const TIndexDef& def : indexDefs_)
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0) {
            const QStringList desc = def.DescFields.toUpper().split(';', Qt::SkipEmptyParts);
            QStringList parts;
            for (const QString& f : def.Fields.split(';', Qt::SkipEmptyParts)) {
                const bool d = def.Descending || desc.contains(f.trimmed().toUpper());
                parts << f.trimmed() + (d ? QStringLiteral(":D") : QString());
            }
            indexName_ = def.Name;
            setIndexFieldNames(parts.join(';'));
            return;
        }
    throw DbError(QStringLiteral("Índice '%1' não encontrado.").arg(name));
}

// --- master-detail

void TClientDataSet::setMasterSource(TDataSet* master, const QString& masterFields,
                                     const QString& detailFields) {
    QObject::disconnect(masterScroll_);
    QObject::disconnect(masterReset_);
    QObject::disconnect(masterChanged_);
    master_ = master;
    masterFields_ = masterFields.split(';', Qt::SkipEmptyParts);
    for (auto& f : masterFields_)
        f = f.trimmed();
    // Without explicit detail fields the current index fields are used, and failing that the
    // master's names. Fields are paired by position, so extra ones are cut and sort marks removed:
    // index "PEDIDO;ITEM:D" with one master field gives just PEDIDO.
    QString detail = detailFields;
    if (detail.isEmpty())
        detail = IndexFieldNames().isEmpty() ? masterFields : IndexFieldNames();
    detailFields_.clear();
    for (const QString& f : detail.split(';', Qt::SkipEmptyParts))
        if (detailFields_.size() < masterFields_.size())
            detailFields_ << f.trimmed().section(':', 0, 0);
    if (!master) {
        cancelRange();
        return;
    }
    masterScroll_ = connect(master, &TDataSet::scrolled, this, [this] { applyMasterRange(); });
    masterReset_ = connect(master, &TDataSet::rowsReset, this, [this] { applyMasterRange(); });
    masterChanged_ = connect(master, &TDataSet::stateChanged, this, [this] { applyMasterRange(); });
    applyMasterRange();
}

// Runs on every scroll, reset and state change of the master, so it returns early when the key is
// unchanged. It also does nothing while this data set is being edited, so the view does not change
// under an open edit.
void TClientDataSet::applyMasterRange() {
    if (!master_ || !Active() || state_ != dsBrowse)
        return;
    QVariantList values;
    for (const QString& m : masterFields_) {
        TField* f = master_->Active() ? master_->FindField(m) : nullptr;
        values << (f && master_->RecordCount() > 0 ? f->Value() : QVariant());
    }
    if (values == rangeValues_ && rangeFields_ == detailFields_)
        return;
    setRange(detailFields_, values);
}

// Copies the master's key into the edit buffer of the new row, so that the row falls inside the
// current range. Pairs with a missing field or without a slot are skipped.
void TClientDataSet::doNewRecord() {
    if (!master_ || !master_->Active())
        return;
    for (int i = 0; i < masterFields_.size() && i < detailFields_.size(); ++i) {
        TField* m = master_->FindField(masterFields_[i]);
        TField* d = FindField(detailFields_[i]);
        if (m && d && d->slot() >= 0)
            editBuf_[size_t(d->slot())] = d->coerce(m->Value());
    }
}

// --- clones and copies

void TClientDataSet::CloneCursor(TClientDataSet& source, bool reset, bool keepSettings) {
    Close();
    if (!source.Active())
        throw DbError(QStringLiteral("O conjunto de dados de origem não está aberto."));
    fieldDefs_ = source.fieldDefs_;
    // Calculated fields keep the source's slots: same kinds in the same order.
    for (TField* f : source.Fields()) {
        // Data fields come from the copied definitions, and fields this data set already has keep
        // their own settings.
        if (f->FieldKind() == fkData || FindField(f->FieldName()))
            continue;
        TField& c = AddField(f->FieldName(), f->DataType(), f->Size(), f->FieldKind());
        c.KeyFields = f->KeyFields;
        c.LookupKeyFields = f->LookupKeyFields;
        c.LookupResultField = f->LookupResultField;
        c.LookupDataSet = f->LookupDataSet;
        c.Expression = f->Expression;
        c.DisplayFormat = f->DisplayFormat;
    }
    store_ = source.store_;
    // Must be set before Open, or doOpen would ask the provider for rows or throw for lack of one.
    cloneSource_ = &source;
    // Asking for a reset overrides keepSettings.
    if (keepSettings && !reset) {
        filterText_ = source.filterText_;
        filterExpr_ = source.filterExpr_;
        filtered_ = source.filtered_;
        indexFieldNames_ = source.indexFieldNames_;
        rangeFields_ = source.rangeFields_;
        rangeValues_ = source.rangeValues_;
    }
    Open();
    TClientDataSet* self = this;
    // Each cursor re-syncs with the shared store when the other reports a reset; doClose cuts both
    // links.
    cloneA_ = connect(&source, &TDataSet::rowsReset, this, [self] { self->syncWithStore(); });
    cloneB_ = connect(this, &TDataSet::rowsReset, &source, [&source] { source.syncWithStore(); });
}

// Copies only the rows visible in the other data set, so its filter and range decide what is
// taken. Each row is cut to the defined fields: with 5 definitions and 7 stored values, the first
// 5 are copied and the calculated ones left out.
void TClientDataSet::setDataFrom(const TDataSet& other) {
    Close();
    fieldDefs_ = other.FieldDefs();
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(size_t(other.visibleCount()));
    const size_t n = fieldDefs_.size();
    for (int i = 0; i < other.visibleCount(); ++i) {
        const auto& v = other.visibleRecord(i)->values;
        rows.emplace_back(v.begin(), v.begin() + std::ptrdiff_t(std::min(n, v.size())));
    }
    loadRows(std::move(rows));
    created_ = true;
    Open();
}

} // namespace zalp
