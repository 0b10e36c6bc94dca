/*
 * Builds the page font and finds out which characters it, or the fallback faces Qt picks, can
 * draw. pageFont fixes the family list, pixel size, weight and antialiasing. Both scans lay single
 * characters out in that font and read the glyph runs Qt produces, where glyph index 0 means
 * missing. fallbackFacesOf also reads each fallback face's name table for the name a PDF uses.
 */
#include "report/page_face.h"

#include "report/sheet_fitting.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace hc::report {

namespace {

// Whether Qt finds a face for the character: its layout, fallbacks included,
// holds no missing glyph (index 0).
bool drawnBySomeFace(char32_t c, const QFont& font)
{
    // A one-line layout is what makes Qt shape the character and choose a face for it.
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

// The PostScript name of a face (its name table's ID 6), as PDFs name it.
std::string postscriptName(const QRawFont& face)
{
    const QByteArray table = face.fontTable("name");
    // Reads a big-endian 16-bit value; a read past the table's end gives 0 instead of reading out
    // of bounds.
    const auto u16 = [&table](qsizetype at) {
        return at + 1 < table.size()
            ? (static_cast<uchar>(table[at]) << 8) | static_cast<uchar>(table[at + 1])
            : 0;
    };
    // The header holds the record count at byte 2 and the string storage offset at byte 4; records
    // of 12 bytes follow from byte 6.
    const int count = u16(2);
    const int strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const int platform = u16(record);
        const qsizetype length = u16(record + 8);
        const qsizetype at = strings + u16(record + 10);
        // Bytes 6–7 of a record are its name ID; other names, and strings running past the table,
        // are skipped.
        if (u16(record + 6) != 6 || at + length > table.size())
            continue;
        // Platform 1 stores single-byte strings, which are taken as they are.
        if (platform == 1)
            return table.mid(at, length).toStdString();
        std::string name; // Unicode platforms: UTF-16BE, ASCII in practice
        // Only the low byte of each UTF-16 unit is kept.
        for (qsizetype k = 0; k + 1 < length; k += 2)
            name += static_cast<char>(u16(at + k));
        return name;
    }
    return {};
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
    // The pixel size is at least one pixel: 10 points at 96/72 gives lround(13.33) = 13.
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
            // Control characters, line breaks among them, and repeats are skipped.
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

std::vector<DrawnFace> fallbackFacesOf(const std::vector<DrawOps>& pages)
{
    // Ink boxes come out in pixels, which at this size are thousandths of an em, the units of
    // inkAscent and inkDescent.
    constexpr int kPixels = 1000; // one pixel a thousandth of an em
    const QFont font = pageFont(kPixels, false, 1);
    const QRawFont pageFace = QRawFont::fromFont(font);
    std::vector<DrawnFace> faces;
    std::set<char32_t> seenCharacters;
    std::set<std::pair<std::string, quint32>> seenGlyphs;
    for (const DrawOps& page : pages)
        for (const std::string& text : textsOf(page))
            for (const char32_t c : QString::fromStdString(text).toUcs4()) {
                if (c < 0x20 || pageFace.supportsCharacter(c) || !seenCharacters.insert(c).second)
                    continue;
                QTextLayout layout(QString::fromUcs4(&c, 1), font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                const QList<QGlyphRun> runs = layout.glyphRuns();
                // Only the first glyph of the first run counts; index 0 means no face has the
                // character.
                if (runs.isEmpty() || runs.front().glyphIndexes().isEmpty()
                    || runs.front().glyphIndexes().front() == 0)
                    continue;
                const QRawFont face = runs.front().rawFont();
                const quint32 glyph = runs.front().glyphIndexes().front();
                const std::string name = postscriptName(face);
                if (name.empty())
                    continue;
                auto entry = std::find_if(
                    faces.begin(), faces.end(), [&](const DrawnFace& f) { return f.fontName == name; });
                if (entry == faces.end())
                    entry = faces.insert(faces.end(), DrawnFace { name, {}, 0, 0 });
                const QRectF ink = face.boundingRect(glyph);
                // The ink top is negative above the baseline. Each face keeps the largest ascent
                // and descent over its glyphs, rounded up.
                entry->inkAscent = std::max(entry->inkAscent, static_cast<int>(std::ceil(-ink.top())));
                entry->inkDescent = std::max(entry->inkDescent, static_cast<int>(std::ceil(ink.bottom())));
                // Characters in the Basic Multilingual Plane are not listed; a wider one is listed
                // once per face and glyph.
                if (c >= 0x10000 && seenGlyphs.insert({ name, glyph }).second)
                    entry->wide.push_back(c);
            }
    return faces;
}

} // namespace hc::report
