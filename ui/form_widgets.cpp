/*
 * Sets up the form's widgets: the date box's format and calendar pop-up, wrapping report boxes,
 * the address and department geometry, a filter that empties a line edit on a left double click,
 * and combo box list edits that put back the shown text and current index while the box's signals
 * are blocked. The helpers keep no state of their own; each acts only on the widgets passed in.
 */
#include "ui/form_widgets.h"

#include "ui/report_text_lines.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace hc::ui {

namespace {

// Parented to its box, so the filter is deleted with the box; each box gets its own instance.
class DoubleClickClears final : public QObject {
public:
    explicit DoubleClickClears(QLineEdit* box)
        : QObject(box)
        , m_box(box)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_box->clear();
            // Returning true swallows the double click, so the box does not also act on it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_box;
};

} // namespace

void setUpDateBox(QDateTimeEdit* box)
{
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    box->setCalendarPopup(true);
}

void setUpReportBox(QPlainTextEdit* box)
{
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setTabChangesFocus(true);
    keepWholeLines(box);
}

void applyAddressGeometry(const AddressGeometry& g, QWidget* label, QWidget* edit, QWidget* departmentLabel,
                          QWidget* departmentBox)
{
    // A negative field leaves that coordinate alone; for example, editLeft -1 with editWidth 200
    // keeps the box's left edge and sets its width to 200.
    if (g.labelWidth >= 0)
        label->resize(g.labelWidth, label->height());
    QRect e = edit->geometry();
    if (g.editLeft >= 0)
        e.moveLeft(g.editLeft);
    if (g.editWidth >= 0)
        e.setWidth(g.editWidth);
    edit->setGeometry(e);
    if (g.departmentLabelLeft >= 0)
        departmentLabel->move(g.departmentLabelLeft, departmentLabel->y());
    QRect d = departmentBox->geometry();
    if (g.departmentBoxLeft >= 0)
        d.moveLeft(g.departmentBoxLeft);
    if (g.departmentBoxWidth >= 0)
        d.setWidth(g.departmentBoxWidth);
    departmentBox->setGeometry(d);
}

void clearOnDoubleClick(QLineEdit* box)
{
    box->installEventFilter(new DoubleClickClears(box));
}

void addItemKeepingText(QComboBox* box, const QString& item)
{
    // Nothing the user sees changes, so nothing is announced as a change of the form.
    const QSignalBlocker quiet(box);
    const QString shown = box->currentText();
    const int index = box->currentIndex();
    box->addItem(item);
    box->setCurrentIndex(index);
    // Adding the first item to an empty box makes it current and replaces the typed text, so the
    // saved text is put back.
    box->setEditText(shown);
}

void removeItemKeepingText(QComboBox* box, int position)
{
    if (position < 0 || position >= box->count())
        return;
    const QSignalBlocker quiet(box);
    const QString shown = box->currentText();
    const int index = box->currentIndex();
    box->removeItem(position);
    // The items after the removed one move up; the box keeps its text either way.
    box->setCurrentIndex(index == position ? -1 : index > position ? index - 1 : index);
    box->setEditText(shown);
}

} // namespace hc::ui
