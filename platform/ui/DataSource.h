#pragma once
// The link between a data set and the data-aware controls and grids of a form.
//
//   TDataSource dsCadastro(this, &dm.cdsCadastro);
//   dsCadastro.Bind(*DBEdit1, "FUNCAO");        // DataSource + DataField
//   dsCadastro.OnDataChange = [&](TDataSource&) { ... };   // scroll or record change
//   dsCadastro.OnStateChange = [&](TDataSource&) { ... };
//   gridCadastro->setDataSet(&dm.cdsVis);       // Grid.h: grid row <-> data set cursor
//
// Field(name) gives the FieldAccessor of a field: it reads the data set's current record
// (nothing when the data set is closed or empty, unless inserting), writes through the
// field (putting the data set into edit first when AutoEdit is on and it is browsing), and
// tells its controls to reload on every scroll, state or record change. Fields are looked up
// by name on each access, so reopening the data set (new TField objects) is safe.

#include "platform/data/DataSet.h"
#include "platform/ui/FieldLink.h"

#include <QPointer>
#include <map>
#include <memory>

namespace zalp {

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr, TDataSet* dataSet = nullptr);
    ~TDataSource() override;
    void setDataSet(TDataSet* ds);
    TDataSet* DataSet() const { return dataSet_.data(); }
    TDataSetState State() const { return dataSet_ ? dataSet_->State() : dsInactive; }
    bool AutoEdit = true;

    FieldAccessor* Field(const QString& fieldName);
    void Bind(DataControl& control, const QString& fieldName) {
        control.setField(Field(fieldName));
    }

    std::function<void(TDataSource&)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;

signals:
    void dataChanged();
    void stateChanged();

private:
    void connectDataSet();
    void notifyFields(bool keepEdits);
    QPointer<TDataSet> dataSet_;
    TDataSetState lastState_ = dsInactive;
    std::vector<QMetaObject::Connection> conns_;
    std::map<QString, std::unique_ptr<FieldAccessor>> fields_;
};

} // namespace zalp
