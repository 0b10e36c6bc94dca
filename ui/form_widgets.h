#pragma once

#include "ui/layout_metrics.h"

class QDateTimeEdit;
class QPlainTextEdit;
class QWidget;

namespace hc::ui {

// Small set-ups shared by the entry form of the 诊断 page and the record area.

// The examination date box: date and time, a calendar pop-up.
void setUpDateBox(QDateTimeEdit* box);
// A report text box: wraps at the box edge, plain text only.
void setUpReportBox(QPlainTextEdit* box);
// Moves the address label, its box and the department pair to the given geometry;
// negative values leave that coordinate alone.
void applyAddressGeometry(const AddressGeometry& g, QWidget* label, QWidget* edit, QWidget* departmentLabel,
                          QWidget* departmentBox);

} // namespace hc::ui
