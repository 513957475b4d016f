#pragma once
// The program's edit components, thin layers over the platform's controls:
//   TEvDateEdit    date with an empty state (Date() null when empty)
//   TEvTimeEdit    time "HH:mm:ss"
//   TEvSpinEdit    integer spin edit (Value, MinValue, MaxValue)
//   TEvNumEdit     number edit whose Value is Currency
//   TEvDBDateEdit  data-aware date edit
//   TEvDBCheckBox  data-aware check box

#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

#include <QSpinBox>
#include <QTimeEdit>

namespace zalp {

class TEvDateEdit : public TDateEdit {
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget* parent = nullptr, const QString& name = {})
        : TDateEdit(parent, name) {}
};

class TEvTimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit TEvTimeEdit(QWidget* parent = nullptr, const QString& name = {});
    QTime Time() const { return time(); }
    void setTimeValue(const QTime& t) { setTime(t); }
};

class TEvSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TEvSpinEdit(QWidget* parent = nullptr, const QString& name = {});
    int Value() const { return value(); }
    void setValueInt(int v) { setValue(v); }
    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void setMinValue(int v) { setMinimum(v); }
    void setMaxValue(int v) { setMaximum(v); }
};

class TEvNumEdit : public TNumEdit {
    Q_OBJECT
public:
    explicit TEvNumEdit(QWidget* parent = nullptr, const QString& name = {})
        : TNumEdit(parent, name) {}
};

class TEvDBDateEdit : public TDBDateEdit {
    Q_OBJECT
public:
    explicit TEvDBDateEdit(QWidget* parent = nullptr, const QString& name = {})
        : TDBDateEdit(parent, name) {}
};

class TEvDBCheckBox : public TDBCheckBox {
    Q_OBJECT
public:
    explicit TEvDBCheckBox(const QString& caption, QWidget* parent = nullptr,
                           const QString& name = {})
        : TDBCheckBox(caption, parent, name) {}
};

} // namespace zalp
