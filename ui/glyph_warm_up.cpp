#include "ui/glyph_warm_up.h"

#include <QFontMetrics>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace hc::ui {

namespace {

struct WarmUp {
    QList<QFont> fonts;
    std::function<QString()> makeText;
    QString text;
};

// A box of the same kind as the report boxes, tall enough to show all of the
// text, drawn through QWidget::render so that its glyphs land in the cache the
// window's own painting uses.
void drawOnce(const QFont& font, const QString& text)
{
    constexpr int kWidth = 1024;
    QPlainTextEdit box;
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.setFont(font);
    const QFontMetrics metrics(font);
    const int lines = metrics.horizontalAdvance(text) / (kWidth / 2) + 2;
    box.resize(kWidth, lines * metrics.lineSpacing() + 16);
    box.setPlainText(text);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    box.render(&image);
}

void step(const QPointer<QObject>& context, const std::shared_ptr<WarmUp>& w)
{
    if (!context)
        return;
    if (w->makeText) {
        w->text = w->makeText();
        w->makeText = nullptr;
    } else if (!w->fonts.isEmpty()) {
        drawOnce(w->fonts.takeFirst(), w->text);
    }
    if (!w->fonts.isEmpty() && !w->text.isEmpty())
        QTimer::singleShot(0, context, [context, w] { step(context, w); });
}

} // namespace

void warmUpGlyphs(QObject* context, const QList<QWidget*>& widgets, std::function<QString()> makeText)
{
    auto w = std::make_shared<WarmUp>();
    for (const QWidget* widget : widgets)
        if (!w->fonts.contains(widget->font()))
            w->fonts.append(widget->font());
    w->makeText = std::move(makeText);
    QTimer::singleShot(0, context, [context = QPointer<QObject>(context), w] { step(context, w); });
}

} // namespace hc::ui
