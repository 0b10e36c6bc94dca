/*
 * Label that ignores the mouse, shows plain text, writes only on a change and announces each
 * write.
 */
#include "ui/hint_label.h"

namespace hc::ui {

HintLabel::HintLabel(QWidget* parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
}

void HintLabel::showHint(const QString& text)
{
    if (text == this->text())
        return;
    setText(text);
    emit hintWritten(text);
}

} // namespace hc::ui
