#pragma once

#include "ui/layout_metrics.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QString;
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

// A double click with the left button empties the box (the system's rule for its input boxes).
void clearOnDoubleClick(QLineEdit* box);

// A list edit of an editable combo box that leaves what the box shows alone: the
// first item added to an empty list, or the removal of the shown item, would
// otherwise replace the text the user typed.
void addItemKeepingText(QComboBox* box, const QString& item);
void removeItemKeepingText(QComboBox* box, int position);

} // namespace hc::ui
