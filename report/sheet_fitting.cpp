#include "report/sheet_fitting.h"

#include "report/page_layout.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace hc::report {

namespace {

// The sizes a text steps down through, largest first.
constexpr double kPaperText[] = { 13, 12, 11, 10.5, 10, 9 };
constexpr double kPaperNotes[] = { 10, 9, 8 };
// The exported picture draws in whole pixels at 96 dpi: each step is one
// pixel smaller (13 px down to 9 px; notes 11 px down to 8 px).
constexpr double kExportText[] = { 10, 9, 8.5, 7.5, 7 };
constexpr double kExportNotes[] = { 8, 7.5, 7, 6 };

constexpr std::string_view kContinued = "（续页）";
constexpr std::string_view kEllipsis = "……";

// Room on a continuation page: from "（续页）" to the first caption, and between blocks.
constexpr int kPaperAfterMark = 800;
constexpr int kPaperBetweenBlocks = 400;

// A block's lines that go on continuation pages.
struct Rest {
    const BlockRoom* room;
    double size;
    int width;
    std::vector<std::string> lines;
};

// GBK bytes of a UTF-8 character by its lead byte: ASCII one, any other two.
std::size_t characterLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return 2;
}

// The longest start of the line that takes at most `bytes` GBK bytes.
std::string cutToBytes(const std::string& line, int bytes)
{
    std::size_t at = 0;
    int used = 0;
    while (at < line.size()) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const int cost = lead < 0x80 ? 1 : 2;
        if (used + cost > bytes)
            break;
        used += cost;
        at += characterLength(lead);
    }
    return line.substr(0, std::min(at, line.size()));
}

class Fitter {
public:
    Fitter(const TextMeasure& measure, const SheetRooms& rooms, bool export_)
        : m_measure(measure)
        , m_rooms(rooms)
        , m_text(export_ ? std::span<const double>(kExportText) : std::span<const double>(kPaperText))
        , m_notes(export_ ? std::span<const double>(kExportNotes) : std::span<const double>(kPaperNotes))
    {
    }

    // The size at which a single-line text ends within `room`: its own when it
    // does, else the first smaller step of the ladder that does, else (a text
    // too long for every step) the largest tenth of a point that does.
    double lineSize(const std::string& text, double size, double room) const
    {
        if (room <= 0 || fitsLine(text, size, room))
            return size;
        for (const double step : m_text)
            if (step < size && fitsLine(text, step, room))
                return step;
        const double smallest = std::min(size, m_text.back());
        const double wide = m_measure.width(text, smallest, false);
        long tenths = std::lround(std::floor(smallest * 10 * room / std::max(wide, 1.0)));
        while (tenths > 1 && !fitsLine(text, tenths / 10.0, room))
            --tenths;
        return std::max(1L, tenths) / 10.0;
    }

    // How many of `count` wrapped lines at `size` starting at y fit above `bottom`
    // (the top of an item drawn in `bottomSize`, or a plain limit when 0).
    int linesThatFit(int count, double size, double y, double bottom, double bottomSize) const
    {
        const LineMetrics line = m_measure.lineMetrics(size);
        const double limit = bottom - (bottomSize > 0 ? m_measure.lineMetrics(bottomSize).above : 0);
        const double room = limit - y - line.below;
        if (room < 0)
            return 0;
        const double more = line.spacing > 0 ? std::floor(room / line.spacing + 1e-9) : count;
        return static_cast<int>(std::min<double>(count, 1 + more));
    }

    // Steps the block down until its lines fit its room; returns the lines
    // that do not fit even at the smallest step, taken off the block.
    std::vector<std::string> fitBlock(WrappedOp& op, const BlockRoom& room) const
    {
        const int count = static_cast<int>(op.lines.size());
        const std::span<const double> ladder = &room == &m_rooms.notes ? m_notes : m_text;
        if (linesThatFit(count, op.size, room.y, room.bottom, room.bottomSize) == count)
            return {};
        for (const double step : ladder) {
            if (step >= op.size)
                continue;
            op.size = step;
            if (linesThatFit(count, step, room.y, room.bottom, room.bottomSize) == count)
                return {};
        }
        const int kept = linesThatFit(count, op.size, room.y, room.bottom, room.bottomSize);
        std::vector<std::string> rest(op.lines.begin() + kept, op.lines.end());
        op.lines.resize(static_cast<std::size_t>(kept));
        return rest;
    }

    const BlockRoom* blockAt(int x, int y) const
    {
        for (const BlockRoom* room : { &m_rooms.findings, &m_rooms.impression, &m_rooms.notes })
            if (room->x == x && room->y == y)
                return room;
        return nullptr;
    }

    const LineRoom* lineAt(int x, int y) const
    {
        for (const LineRoom& room : m_rooms.lines)
            if (room.x == x && room.y == y)
                return &room;
        return nullptr;
    }

    double below(double size) const { return m_measure.lineMetrics(size).below; }
    double spacing(double size) const { return m_measure.lineMetrics(size).spacing; }

private:
    bool fitsLine(const std::string& text, double size, double room) const
    {
        return m_measure.width(text, size, false) <= room;
    }

    const TextMeasure& m_measure;
    const SheetRooms& m_rooms;
    std::span<const double> m_text;
    std::span<const double> m_notes;
};

// The head of a continuation page: the first page's title, logo, particulars
// and their underlines, then "（续页）".
DrawOps continuationHead(const DrawOps& first, const SheetRooms& rooms)
{
    DrawOps head;
    for (const DrawOp& op : first) {
        if (const auto* t = std::get_if<TextOp>(&op)) {
            if ((t->y == rooms.titleY && t->bold) || t->y == rooms.particularsY)
                head.push_back(op);
        } else if (const auto* l = std::get_if<LineOp>(&op)) {
            if (l->y1 == rooms.underlineY && l->y2 == rooms.underlineY)
                head.push_back(op);
        } else if (std::holds_alternative<LogoOp>(op)) {
            head.push_back(op);
        }
    }
    head.push_back(TextOp {
        0, rooms.continuedY, static_cast<double>(rooms.captionSize), false, std::string(kContinued) });
    return head;
}

void continueOnMorePages(
    FittedSheet& sheet, std::vector<Rest>& rests, const SheetRooms& rooms, const Fitter& fitter)
{
    const DrawOps head = continuationHead(sheet.pages.front(), rooms);
    DrawOps page = head;
    bool fresh = true;
    int top = rooms.continuedY + kPaperAfterMark; // where the next caption goes
    for (Rest& rest : rests) {
        const BlockRoom& room = *rest.room;
        std::size_t from = 0;
        while (from < rest.lines.size()) {
            const int textY = top + (room.y - room.captionY);
            const int left = static_cast<int>(rest.lines.size() - from);
            int fit = fitter.linesThatFit(left, rest.size, textY, rooms.pageBottom, 0);
            if (fit == 0 && !fresh) {
                sheet.pages.push_back(std::move(page));
                page = head;
                fresh = true;
                top = rooms.continuedY + kPaperAfterMark;
                continue;
            }
            fit = std::max(fit, 1); // a page too short for one line still takes one
            page.push_back(
                TextOp { room.x, top, static_cast<double>(rooms.captionSize), false, room.caption });
            page.push_back(WrappedOp { room.x, textY, rest.size, rest.width,
                std::vector<std::string>(rest.lines.begin() + static_cast<std::ptrdiff_t>(from),
                    rest.lines.begin() + static_cast<std::ptrdiff_t>(from) + fit) });
            from += static_cast<std::size_t>(fit);
            fresh = false;
            top = static_cast<int>(
                      std::ceil(textY + (fit - 1) * fitter.spacing(rest.size) + fitter.below(rest.size)))
                + kPaperBetweenBlocks;
        }
    }
    sheet.pages.push_back(std::move(page));
}

} // namespace

FittedSheet fitSheet(const PageSources& sources, PageForm form, const TextMeasure& measure)
{
    const bool exported = form == PageForm::Export;
    const SheetRooms rooms = sheetRooms(form);
    const Fitter fitter(measure, rooms, exported);
    FittedSheet sheet;
    DrawOps ops = layoutPage(sources, form);
    std::vector<Rest> rests;
    for (auto it = ops.begin(); it != ops.end();) {
        if (auto* text = std::get_if<TextOp>(&*it); text && !text->bold) {
            if (const LineRoom* room = fitter.lineAt(text->x, text->y))
                text->size = fitter.lineSize(text->text, text->size, room->right - room->x);
        } else if (auto* block = std::get_if<WrappedOp>(&*it)) {
            if (const BlockRoom* room = fitter.blockAt(block->x, block->y)) {
                std::vector<std::string> rest = fitter.fitBlock(*block, *room);
                if (!rest.empty() && exported) {
                    sheet.cutShort = true;
                    if (!block->lines.empty()) {
                        std::string& last = block->lines.back();
                        last = cutToBytes(last, block->width - 4) + std::string(kEllipsis);
                    }
                } else if (!rest.empty()) {
                    rests.push_back({ room, block->size, block->width, std::move(rest) });
                }
                if (block->lines.empty()) {
                    it = ops.erase(it);
                    continue;
                }
            }
        }
        ++it;
    }
    sheet.pages.push_back(std::move(ops));
    if (!rests.empty())
        continueOnMorePages(sheet, rests, rooms, fitter);
    return sheet;
}

std::vector<std::string> textsOf(const DrawOps& ops)
{
    std::vector<std::string> texts;
    for (const DrawOp& op : ops) {
        if (const auto* t = std::get_if<TextOp>(&op))
            texts.push_back(t->text);
        else if (const auto* w = std::get_if<WrappedOp>(&op))
            texts.insert(texts.end(), w->lines.begin(), w->lines.end());
    }
    return texts;
}

} // namespace hc::report
