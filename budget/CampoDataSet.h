#pragma once
// A field of a data set as the data-aware controls see it: the controls of the budget forms
// bind to the records of their data module through it.

#include "platform/ui/FieldLink.h"

#include <QPointer>

namespace zalp {
class TDataSet;
}

namespace zalp::budget {

class CampoDataSet : public FieldAccessor {
    Q_OBJECT
public:
    CampoDataSet(TDataSet* ds, const QString& campo, QObject* parent = nullptr);
    QString FieldName() const override { return campo_; }
    QVariant Value() const override;
    void SetValue(const QVariant& v) override;
    QString DisplayText() const override;
    bool CanModify() const override;
    int Size() const override;
    QString EditMask() const override;

private:
    QPointer<TDataSet> ds_;
    QString campo_;
};

} // namespace zalp::budget
