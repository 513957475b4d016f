/*
 * Lets controls read and write the current record of a data set by field name. Field() hands out
 * one cached accessor per name, and each accessor asks the source for its data set on every
 * access, so setDataSet() can swap the set while controls stay bound. Data set signals go through
 * notifyFields() to the accessors first, then to dataChanged and OnDataChange. lastState_
 * separates a change inside a running edit, which spares typed text, from one that must reload it.
 */
#include "platform/ui/DataSource.h"

namespace zalp {

namespace {

class DataSetField : public FieldAccessor {
public:
    DataSetField(TDataSource* src, QString name) : src_(src), name_(std::move(name)) {}
    QString FieldName() const override { return name_; }
    QVariant Value() const override {
        const TField* f = field();
        return f && hasRecord() ? f->Value() : QVariant();
    }
    void SetValue(const QVariant& v) override { prepare().setValue(v); }
    void SetText(const QString& t) override { prepare().setText(t); }
    QString EditText() const override {
        const TField* f = field();
        return f && hasRecord() ? f->Text() : QString();
    }
    QString DisplayText() const override {
        const TField* f = field();
        return f && hasRecord() ? f->DisplayText() : QString();
    }
    bool CanModify() const override {
        // In browse state this is true only with AutoEdit on, because prepare() then opens the
        // edit on the first write.
        const TDataSet* ds = src_->DataSet();
        const TField* f = field();
        if (!ds || !f || !ds->Active() || !ds->CanModify() || f->ReadOnly || f->Calculated())
            return false;
        return ds->State() == dsEdit || ds->State() == dsInsert || src_->AutoEdit;
    }
    int Size() const override {
        const TField* f = field();
        return f && isStringType(f->DataType()) && !isBlobType(f->DataType()) ? f->Size() : 0;
    }
    QString EditMask() const override {
        const TField* f = field();
        return f ? f->EditMask : QString();
    }
    bool ChangeKeepsEdits() const override { return keep_; }
    void notify(bool keepEdits) {
        // keep_ holds just while changed() is being delivered, so a directly connected slot must
        // read ChangeKeepsEdits() before it returns.
        keep_ = keepEdits;
        emit changed();
        keep_ = false;
    }

private:
    TField* field() const {
        TDataSet* ds = src_->DataSet();
        return ds ? ds->FindField(name_) : nullptr;
    }
    bool hasRecord() const {
        const TDataSet* ds = src_->DataSet();
        // An insert counts as a record even while the set still reports itself empty.
        return ds && ds->Active() && (!ds->IsEmpty() || ds->State() == dsInsert);
    }
    TField& prepare() {
        TDataSet* ds = src_->DataSet();
        if (!ds)
            throw std::logic_error("data source without a data set");
        TField& f = ds->FieldByName(name_);
        // The step from browse to edit passes the stateChanged handler below without a reload, so
        // the control whose text is about to be written is not overwritten.
        if (ds->State() == dsBrowse && src_->AutoEdit)
            ds->Edit();
        return f;
    }
    TDataSource* src_;
    QString name_;
    bool keep_ = false;
};

} // namespace

TDataSource::TDataSource(QObject* parent, TDataSet* dataSet) : QObject(parent) {
    setDataSet(dataSet);
}

TDataSource::~TDataSource() = default;

void TDataSource::setDataSet(TDataSet* ds) {
    dataSet_ = ds;
    connectDataSet();
    notifyFields(false);
}

void TDataSource::notifyFields(bool keepEdits) {
    for (auto& [name, f] : fields_)
        static_cast<DataSetField*>(f.get())->notify(keepEdits);
}

void TDataSource::connectDataSet() {
    for (auto& c : conns_)
        disconnect(c);
    conns_.clear();
    if (!dataSet_)
        return;
    lastState_ = dataSet_->State();
    auto data = [this](bool keepEdits) {
        notifyFields(keepEdits);
        emit dataChanged();
        if (OnDataChange)
            OnDataChange(*this);
    };
    // A change of values while the same record stays in edit (a field set, Edit itself)
    // keeps what the user is still typing in other controls.
    conns_.push_back(connect(dataSet_, &TDataSet::recordChanged, this, [this, data](int) {
        const TDataSetState st = dataSet_->State();
        // lastState_ is moved on by the stateChanged handler. A change seen in dsInsert while it
        // still holds dsBrowse therefore belongs to a new record and reloads everything; once it
        // holds dsInsert too, typed text is kept.
        data(st == dsEdit || (st == dsInsert && lastState_ == dsInsert));
    }));
    conns_.push_back(connect(dataSet_, &TDataSet::scrolled, this, [data](int) { data(false); }));
    conns_.push_back(connect(dataSet_, &TDataSet::rowsReset, this, [data] { data(false); }));
    conns_.push_back(connect(dataSet_, &TDataSet::stateChanged, this, [this, data] {
        const TDataSetState st = dataSet_->State();
        const bool enteringEdit = st == dsEdit && lastState_ == dsBrowse;
        lastState_ = st;
        if (!enteringEdit)
            data(false);
        emit stateChanged();
        if (OnStateChange)
            OnStateChange(*this);
    }));
}

FieldAccessor* TDataSource::Field(const QString& fieldName) {
    // The upper-cased key makes "Funcao" and "FUNCAO" share one accessor, which this object owns
    // and which dies with it.
    const QString key = fieldName.toUpper();
    auto& slot = fields_[key];
    if (!slot)
        slot = std::make_unique<DataSetField>(this, fieldName);
    return slot.get();
}

} // namespace zalp
