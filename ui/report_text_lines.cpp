#include "ui/report_text_lines.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <cmath>

namespace hc::ui {

namespace {

void fitWholeLines(QPlainTextEdit* box)
{
    const int room = box->height() - 2 * box->frameWidth();
    const qreal margin = box->document()->documentMargin();
    const qreal line = QFontMetricsF(box->font()).lineSpacing();
    if (room <= 0 || line <= 0)
        return;
    const int lines = std::max(1, static_cast<int>(std::floor((room - margin) / line)));
    const int used = std::min(room, static_cast<int>(std::ceil(margin + lines * line)));
    // The scroll area lays its viewport out over the whole box; the cap keeps it to
    // whole lines, and the rest of the box below shows as an empty band.
    QWidget* viewport = box->viewport();
    viewport->setMaximumHeight(used);
    if (viewport->height() != used)
        viewport->resize(viewport->width(), used);
}

class WholeLines : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            fitWholeLines(static_cast<QPlainTextEdit*>(watched));
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void keepWholeLines(QPlainTextEdit* box)
{
    // The bands belong to the box: they are painted with its text background.
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    box->installEventFilter(new WholeLines(box));
    fitWholeLines(box);
}

} // namespace hc::ui
