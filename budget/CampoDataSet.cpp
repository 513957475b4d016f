/*
 * Ties one named field of a data set to a control: reads look the field up afresh, writes put the
 * data set in edit first, and each data set signal is passed on as changed(). The data set is held
 * by a guarded pointer, so after its destruction reads give empty values and writes do nothing.
 */
#include "budget/CampoDataSet.h"

#include "platform/data/DataSet.h"

namespace zalp::budget {

CampoDataSet::CampoDataSet(TDataSet* ds, const QString& campo, QObject* parent)
    : FieldAccessor(parent), ds_(ds), campo_(campo) {
    auto aviso = [this] { emit changed(); };
    connect(ds, &TDataSet::stateChanged, this, aviso);
    connect(ds, &TDataSet::recordChanged, this, aviso);
    connect(ds, &TDataSet::scrolled, this, aviso);
    connect(ds, &TDataSet::rowsReset, this, aviso);
}

QVariant CampoDataSet::Value() const {
    // An empty data set in browse has no record to read, but during an insert the new record must
    // show although no row exists yet.
    if (!ds_ || !ds_->Active() || (ds_->IsEmpty() && ds_->State() == dsBrowse))
        return {};
    TField* f = ds_->FindField(campo_);
    return f ? f->Value() : QVariant();
}

void CampoDataSet::SetValue(const QVariant& v) {
    if (!ds_ || !ds_->Active())
        return;
    if (ds_->State() == dsBrowse)
        ds_->Edit();
    TField& f = ds_->FieldByName(campo_);
    // Emptied text is stored as Null, not as an empty string.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        f.Clear();
    else
        f.setValue(v);
}

QString CampoDataSet::DisplayText() const {
    if (!ds_ || !ds_->Active() || (ds_->IsEmpty() && ds_->State() == dsBrowse))
        return {};
    TField* f = ds_->FindField(campo_);
    return f ? f->DisplayText() : QString();
}

bool CampoDataSet::CanModify() const {
    TField* f = ds_ ? ds_->FindField(campo_) : nullptr;
    return f && !f->ReadOnly;
}

int CampoDataSet::Size() const {
    TField* f = ds_ ? ds_->FindField(campo_) : nullptr;
    return f ? f->Size() : 0;
}

QString CampoDataSet::EditMask() const {
    TField* f = ds_ ? ds_->FindField(campo_) : nullptr;
    return f ? f->EditMask : QString();
}

} // namespace zalp::budget
