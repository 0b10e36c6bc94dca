#include "report/page_face.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace hc::report {

namespace {

// Whether Qt finds a face for the character: its layout, fallbacks included,
// holds no missing glyph (index 0).
bool drawnBySomeFace(char32_t c, const QFont& font)
{
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun& run : runs)
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                return false;
    return true;
}

} // namespace

QString reportFontFamily()
{
    return QStringLiteral("AR PL UMing CN");
}

QFont pageFont(double points, bool bold, double pixelsPerPoint)
{
    QFont font(reportFontFamily());
    // What the face lacks (腘 of 腘窝, say) comes from a Song face for Simplified
    // Chinese rather than whatever fontconfig offers first.
    font.setFamilies({ reportFontFamily(), QStringLiteral("Noto Serif CJK SC") });
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint))));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString unprintableCharacters(const std::vector<std::string>& utf8Texts)
{
    const QFont font = pageFont(12, false, 1);
    const QRawFont face = QRawFont::fromFont(font);
    QSet<char32_t> seen;
    QString missing;
    for (const std::string& text : utf8Texts) {
        for (const char32_t c : QString::fromStdString(text).toUcs4()) {
            if (c < 0x20 || seen.contains(c))
                continue;
            seen.insert(c);
            // Asking the face first keeps the layout for the rare character.
            if (!face.supportsCharacter(c) && !drawnBySomeFace(c, font))
                missing += QString::fromUcs4(&c, 1);
        }
    }
    return missing;
}

} // namespace hc::report
