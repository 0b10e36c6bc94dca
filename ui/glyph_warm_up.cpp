#include "ui/glyph_warm_up.h"

#include <QFontMetrics>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <future>
#include <memory>

namespace hc::ui {

namespace {

constexpr int kStartDelayMs = 100; // the window paints what the user asked for first
constexpr int kRetryMs = 20;
constexpr int kChunk = 96; // characters drawn in one turn: about 4 ms

struct WarmUp {
    QList<QFont> fonts;
    std::function<QString()> makeText;
    std::future<QString> making;
    QString text;
    int font = 0;
    qsizetype next = 0; // first character of the next chunk
};

// A box of the same kind as the report boxes, tall enough to show all of its
// text, drawn through QWidget::render so that the glyphs land in the cache the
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
    int wait = 0;
    if (w->makeText) {
        w->making = std::async(std::launch::async, std::move(w->makeText));
        w->makeText = nullptr;
        wait = kRetryMs;
    } else if (w->making.valid()) {
        if (w->making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            wait = kRetryMs;
        } else {
            w->text = w->making.get();
        }
    } else {
        drawOnce(w->fonts.at(w->font), w->text.mid(w->next, kChunk));
        w->next += kChunk;
        if (w->next >= w->text.size()) {
            w->next = 0;
            ++w->font;
        }
    }
    if (w->font < w->fonts.size() && (w->making.valid() || !w->text.isEmpty()))
        QTimer::singleShot(wait, context, [context, w] { step(context, w); });
}

} // namespace

void warmUpGlyphs(QObject* context, const QList<QWidget*>& widgets, std::function<QString()> makeText)
{
    auto w = std::make_shared<WarmUp>();
    for (const QWidget* widget : widgets)
        if (!w->fonts.contains(widget->font()))
            w->fonts.append(widget->font());
    if (w->fonts.isEmpty())
        return;
    w->makeText = std::move(makeText);
    QTimer::singleShot(kStartDelayMs, context, [context = QPointer<QObject>(context), w] { step(context, w); });
}

} // namespace hc::ui
