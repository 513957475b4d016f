/*
 * Gives the time edit a 24-hour display with seconds and the spin edit the full non-negative int
 * range.
 */
#include "common/EvEdits.h"

namespace zalp {

TEvTimeEdit::TEvTimeEdit(QWidget* parent, const QString& name) : QTimeEdit(parent) {
    setObjectName(name);
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
}

TEvSpinEdit::TEvSpinEdit(QWidget* parent, const QString& name) : QSpinBox(parent) {
    setObjectName(name);
    setRange(0, 2147483647);
}

} // namespace zalp
