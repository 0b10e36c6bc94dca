#include "export/xls_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace hc::exporting {

namespace {

// ---- little-endian bytes

void put8(std::string& b, unsigned v)
{
    b += static_cast<char>(v & 0xFF);
}
void put16(std::string& b, unsigned v)
{
    put8(b, v);
    put8(b, v >> 8);
}
void put32(std::string& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putDouble(std::string& b, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    put32(b, static_cast<std::uint32_t>(bits & 0xFFFFFFFF));
    put32(b, static_cast<std::uint32_t>(bits >> 32));
}
void patch32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            extra = -1;
        }
        ++i;
        if (extra > 0) {
            bool ok = i + static_cast<std::size_t>(extra) <= s.size();
            for (int k = 0; ok && k < extra; ++k) {
                const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
                ok = (t & 0xC0) == 0x80;
                cp = (cp << 6) | (t & 0x3F);
            }
            constexpr std::uint32_t kMin[] = { 0, 0x80, 0x800, 0x10000 };
            if (ok && cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
                i += static_cast<std::size_t>(extra);
            else
                cp = 0xFFFD;
        } else if (extra < 0) {
            cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// A cell text cut to what a cell holds, never between the halves of a pair.
std::u16string cellText(std::string_view s)
{
    std::u16string t = utf16(s);
    if (t.size() > static_cast<std::size_t>(kXlsCellChars)) {
        std::size_t n = kXlsCellChars;
        if (t[n - 1] >= 0xD800 && t[n - 1] <= 0xDBFF)
            --n;
        t.resize(n);
    }
    return t;
}

bool fitsOneByte(const std::u16string& t)
{
    return std::all_of(t.begin(), t.end(), [](char16_t c) { return c < 0x100; });
}

void putChars(std::string& b, const std::u16string& t, std::size_t from, std::size_t count, bool compressed)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (compressed)
            put8(b, t[i]);
        else
            put16(b, t[i]);
    }
}

// A short string with an 8-bit length (font and sheet names).
void putShortString(std::string& b, const std::u16string& t)
{
    const bool compressed = fitsOneByte(t);
    put8(b, static_cast<unsigned>(t.size()));
    put8(b, compressed ? 0 : 1);
    putChars(b, t, 0, t.size(), compressed);
}

// ---- BIFF8 records

constexpr std::size_t kMaxRecordData = 8224;

enum : unsigned {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodepage = 0x0042,
    kWindow1 = 0x003D,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kLabelSst = 0x00FD,
    kSupBook = 0x01AE,
    kExternSheet = 0x0017,
    kName = 0x0018,
    kWsBool = 0x0081,
    kSetup = 0x00A1,
    kColInfo = 0x007D,
    kPane = 0x0041,
};

void record(std::string& stream, unsigned type, const std::string& data)
{
    put16(stream, type);
    put16(stream, static_cast<unsigned>(data.size()));
    stream += data;
}

std::string bof(unsigned kind)
{
    std::string d;
    put16(d, 0x0600); // BIFF8
    put16(d, kind); // 0x0005 workbook globals, 0x0010 worksheet
    put16(d, 0x0DBB); // build
    put16(d, 0x07CC); // year
    put32(d, 0); // file history
    put32(d, 0x06); // lowest version that can read all records
    return d;
}

// 宋体 at 10 points (height in twentieths of a point), normal weight, GB2312.
std::string font()
{
    std::string d;
    put16(d, 200);
    put16(d, 0); // no italic, strikeout ...
    put16(d, 0x7FFF); // automatic colour
    put16(d, 400); // normal weight
    put16(d, 0); // no super- or subscript
    put8(d, 0); // no underline
    put8(d, 0); // family
    put8(d, 134); // GB2312 character set
    put8(d, 0);
    putShortString(d, u"宋体");
    return d;
}

// An XF: font index, style or cell XF, wrapping, which attributes it sets.
std::string xf(unsigned fontIndex, bool style, bool wrap, unsigned usedAttributes)
{
    std::string d;
    put16(d, fontIndex);
    put16(d, 0); // number format General
    put16(d, style ? 0xFFF5 : 0x0001); // locked; a style XF has parent 0xFFF, a cell XF parent 0 (Normal)
    put8(d, 0x20 | (wrap ? 0x08 : 0)); // bottom aligned, wrap
    put8(d, 0); // no rotation
    put8(d, 0); // no indent
    put8(d, usedAttributes);
    put32(d, 0); // no borders
    put32(d, 0);
    put16(d, 0x20C0); // pattern colours: system foreground 64, background 65
    return d;
}

// The shared string table with its CONTINUE records, and the EXTSST index
// into it. A string header never splits; a string's characters may, and the
// CONTINUE record then starts with the option byte for the rest of them.
void sharedStrings(std::string& stream, const std::vector<std::u16string>& strings, std::uint32_t totalCells)
{
    const std::size_t dsst = std::max<std::size_t>(8, (strings.size() + 127) / 128);
    struct Bucket {
        std::uint32_t streamPos;
        unsigned recordOffset;
    };
    std::vector<Bucket> buckets;

    std::string data;
    put32(data, totalCells);
    put32(data, static_cast<std::uint32_t>(strings.size()));
    unsigned type = kSst;
    auto flush = [&] {
        record(stream, type, data);
        data.clear();
        type = kContinue;
    };

    for (std::size_t i = 0; i < strings.size(); ++i) {
        const std::u16string& t = strings[i];
        const bool compressed = fitsOneByte(t);
        const std::size_t unit = compressed ? 1 : 2;
        // The header and at least one character stay together.
        if (data.size() + 3 + (t.empty() ? 0 : unit) > kMaxRecordData)
            flush();
        if (i % dsst == 0)
            buckets.push_back({ static_cast<std::uint32_t>(stream.size() + 4 + data.size()),
                static_cast<unsigned>(4 + data.size()) });
        put16(data, static_cast<unsigned>(t.size()));
        put8(data, compressed ? 0 : 1);
        std::size_t done = 0;
        while (done < t.size()) {
            std::size_t room = (kMaxRecordData - data.size()) / unit;
            if (room == 0) {
                flush();
                put8(data, compressed ? 0 : 1);
                room = (kMaxRecordData - data.size()) / unit;
            }
            const std::size_t n = std::min(room, t.size() - done);
            putChars(data, t, done, n, compressed);
            done += n;
        }
    }
    flush();

    std::string ext;
    put16(ext, static_cast<unsigned>(dsst));
    for (const Bucket& b : buckets) {
        put32(ext, b.streamPos);
        put16(ext, b.recordOffset);
        put16(ext, 0);
    }
    record(stream, kExtSst, ext);
}

// The built-in name Print_Titles of sheet 1: row 0 printed on every page.
// A name's 3-D reference goes through the link table, which here holds the
// book itself (SUPBOOK) and one entry for its first sheet (EXTERNSHEET).
void printTitles(std::string& stream)
{
    {
        std::string d;
        put16(d, 1); // sheets in this book
        put16(d, 0x0401); // the book itself
        record(stream, kSupBook, d);
    }
    {
        std::string d;
        put16(d, 1);
        put16(d, 0); // SUPBOOK 0
        put16(d, 0); // first and last sheet 0
        put16(d, 0);
        record(stream, kExternSheet, d);
    }
    std::string formula;
    put8(formula, 0x3B); // tArea3d
    put16(formula, 0); // EXTERNSHEET entry
    put16(formula, 0); // rows 0 .. 0
    put16(formula, 0);
    put16(formula, 0); // columns 0 .. 255, absolute
    put16(formula, 0xFF);
    std::string d;
    put16(d, 0x0020); // built-in name
    put8(d, 0); // no shortcut key
    put8(d, 1); // name length
    put16(d, static_cast<unsigned>(formula.size()));
    put16(d, 0);
    put16(d, 1); // local to sheet 1
    put32(d, 0); // no menu, description, help or status texts
    put8(d, 0); // name characters compressed
    put8(d, 0x07); // Print_Titles
    d += formula;
    record(stream, kName, d);
}

// Landscape on A4, fitted to one page wide (as many pages down as it takes).
void pageSetup(std::string& stream)
{
    {
        std::string d;
        put16(d, 0x05C1); // the usual outline flags, and fit to pages
        record(stream, kWsBool, d);
    }
    std::string d;
    put16(d, 9); // A4
    put16(d, 100); // scale (unused when fitting)
    put16(d, 1); // first page number
    put16(d, 1); // one page wide
    put16(d, 0); // any number of pages down
    put16(d, 0); // landscape; printer fields valid
    put16(d, 600); // resolution
    put16(d, 600);
    putDouble(d, 0.3); // header and footer margins, inches
    putDouble(d, 0.3);
    put16(d, 1); // copies
    record(stream, kSetup, d);
}

// Column widths in 1/256 of a character, each column with the default cell XF.
void columnInfo(std::string& stream, const std::vector<double>& widths)
{
    for (std::size_t c = 0; c < widths.size() && c < 256; ++c) {
        std::string d;
        put16(d, static_cast<unsigned>(c));
        put16(d, static_cast<unsigned>(c));
        put16(d, static_cast<unsigned>(std::lround(std::clamp(widths[c], 0.0, 255.0) * 256)));
        put16(d, 15);
        put16(d, 0); // shown
        put16(d, 0);
        record(stream, kColInfo, d);
    }
}

// The sheet's window; with a title row, row 0 frozen above the rest.
void window(std::string& stream, bool frozenTitleRow)
{
    std::string d;
    // Grid lines, headings, zeros, automatic grid colour, outline symbols,
    // selected, shown; frozen panes without a split bar.
    put16(d, 0x06B6 | (frozenTitleRow ? 0x0108 : 0));
    put16(d, 0); // top row
    put16(d, 0); // left column
    put32(d, 64); // grid colour: automatic
    put16(d, 0);
    put16(d, 0);
    put32(d, 0);
    record(stream, kWindow2, d);
    if (!frozenTitleRow)
        return;
    std::string pane;
    put16(pane, 0); // no columns frozen
    put16(pane, 1); // one row frozen
    put16(pane, 1); // first row shown in the lower pane
    put16(pane, 0);
    put8(pane, 2); // the lower pane is active
    put8(pane, 0);
    record(stream, kPane, pane);
}

} // namespace

std::string xlsWorkbook(const std::vector<std::vector<std::string>>& rows, const XlsSheetSetup& setup)
{
    const std::size_t rowCount = std::min(rows.size(), static_cast<std::size_t>(kXlsSheetRows));
    std::size_t columnCount = 0;
    for (std::size_t r = 0; r < rowCount; ++r)
        columnCount = std::max(columnCount, rows[r].size());
    columnCount = std::min<std::size_t>(columnCount, 256);

    // Shared strings, each text once.
    std::vector<std::u16string> strings;
    std::unordered_map<std::string, std::uint32_t> index;
    std::vector<std::vector<std::uint32_t>> cells(rowCount);
    std::uint32_t totalCells = 0;
    for (std::size_t r = 0; r < rowCount; ++r) {
        const std::size_t n = std::min(rows[r].size(), columnCount);
        cells[r].reserve(n);
        for (std::size_t c = 0; c < n; ++c) {
            const std::string& text = rows[r][c];
            auto [it, added] = index.try_emplace(text, static_cast<std::uint32_t>(strings.size()));
            if (added)
                strings.push_back(cellText(text));
            cells[r].push_back(it->second);
            ++totalCells;
        }
    }

    std::string stream;
    record(stream, kBof, bof(0x0005));
    {
        std::string d;
        put16(d, 1200); // texts are UTF-16
        record(stream, kCodepage, d);
    }
    {
        std::string d;
        put16(d, 0);
        put16(d, 0);
        put16(d, 0x3000);
        put16(d, 0x2000);
        put16(d, 0x0038); // horizontal and vertical scroll bars, sheet tabs
        put16(d, 0); // active sheet
        put16(d, 0); // first visible tab
        put16(d, 1); // selected tabs
        put16(d, 600); // tab bar width ratio (per mille)
        record(stream, kWindow1, d);
    }
    // Fonts 0-3 are the book's default font (0 is the default itself); index
    // 4 is never used in BIFF, so the font added for the cell format is 5.
    for (int i = 0; i < 5; ++i)
        record(stream, kFont, font());
    // 15 style XFs, the default cell XF 15, and the one cell format 16.
    record(stream, kXf, xf(0, true, false, 0x00));
    for (int i = 1; i < 15; ++i)
        record(stream, kXf, xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, true, false, 0xF4));
    record(stream, kXf, xf(0, false, false, 0x00));
    record(stream, kXf, xf(5, false, true, 0x18)); // font and alignment of its own
    {
        std::string d;
        put16(d, 0x8000); // built-in style on XF 0
        put8(d, 0); // Normal
        put8(d, 0xFF);
        record(stream, kStyle, d);
    }
    const std::size_t sheetPositionAt = stream.size() + 4;
    {
        std::string d;
        put32(d, 0); // patched below
        put8(d, 0); // visible
        put8(d, 0); // worksheet
        putShortString(d, u"sheet1");
        record(stream, kBoundSheet, d);
    }
    if (setup.titleRow)
        printTitles(stream);
    sharedStrings(stream, strings, totalCells);
    record(stream, kEof, {});

    patch32(stream, sheetPositionAt, static_cast<std::uint32_t>(stream.size()));
    record(stream, kBof, bof(0x0010));
    if (setup.titleRow)
        pageSetup(stream);
    columnInfo(stream, setup.columnWidths);
    {
        std::string d;
        put32(d, 0);
        put32(d, static_cast<std::uint32_t>(rowCount));
        put16(d, 0);
        put16(d, static_cast<unsigned>(columnCount));
        put16(d, 0);
        record(stream, kDimensions, d);
    }
    std::string cell;
    for (std::size_t r = 0; r < rowCount; ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            cell.clear();
            put16(cell, static_cast<unsigned>(r));
            put16(cell, static_cast<unsigned>(c));
            put16(cell, 16);
            put32(cell, cells[r][c]);
            record(stream, kLabelSst, cell);
        }
    }
    window(stream, setup.titleRow);
    record(stream, kEof, {});
    return compoundFile(stream);
}

// ---- the compound-file container (version 3, 512-byte sectors)

std::string compoundFile(std::string_view workbookStream)
{
    constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    constexpr std::size_t kSector = 512, kPerSector = kSector / 4, kHeaderDifat = 109;

    // Streams under 4096 bytes would live in the mini stream; padding keeps
    // the one stream in ordinary sectors (readers stop at the final EOF record).
    std::string body(workbookStream);
    if (body.size() < 4096)
        body.resize(4096, '\0');
    const std::size_t streamSize = body.size();
    body.resize((body.size() + kSector - 1) / kSector * kSector, '\0');
    const std::size_t streamSectors = body.size() / kSector;

    // Sectors: the stream, one directory sector, the FAT, the DIFAT.
    std::size_t fat = 1, difat = 0;
    for (;;) {
        difat = fat > kHeaderDifat ? (fat - kHeaderDifat + kPerSector - 2) / (kPerSector - 1) : 0;
        const std::size_t total = streamSectors + 1 + fat + difat;
        if (fat * kPerSector >= total)
            break;
        ++fat;
    }
    const auto dirSector = static_cast<std::uint32_t>(streamSectors);
    const auto firstFat = dirSector + 1;
    const auto firstDifat = static_cast<std::uint32_t>(firstFat + fat);

    std::string out;
    out.reserve(kSector * (1 + streamSectors + 1 + fat + difat));
    // Header
    out += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0'); // class id
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE); // little-endian
    put16(out, 9); // 512-byte sectors
    put16(out, 6); // 64-byte mini sectors
    out.append(6, '\0');
    put32(out, 0); // directory sectors (always 0 in version 3)
    put32(out, static_cast<std::uint32_t>(fat));
    put32(out, dirSector);
    put32(out, 0); // transactions
    put32(out, 4096); // mini stream cut-off
    put32(out, kEnd); // no mini FAT
    put32(out, 0);
    put32(out, difat ? firstDifat : kEnd);
    put32(out, static_cast<std::uint32_t>(difat));
    for (std::size_t i = 0; i < kHeaderDifat; ++i)
        put32(out, i < fat ? static_cast<std::uint32_t>(firstFat + i) : kFree);

    out += body;

    // Directory: the root (no mini stream) and "Workbook" as its only child.
    auto entry = [&out](std::u16string_view name, unsigned type, std::uint32_t child, std::uint32_t start,
                     std::uint32_t size) {
        std::string e;
        for (char16_t c : name)
            put16(e, c);
        e.resize(64, '\0');
        put16(e, name.empty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
        put8(e, type);
        put8(e, 1); // black
        put32(e, kFree); // left sibling
        put32(e, kFree); // right sibling
        put32(e, child);
        e.append(16, '\0'); // class id
        put32(e, 0); // state
        e.append(16, '\0'); // times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out += e;
    };
    entry(u"Root Entry", 5, 1, kEnd, 0);
    entry(u"Workbook", 2, kFree, 0, static_cast<std::uint32_t>(streamSize));
    entry({}, 0, kFree, 0, 0);
    entry({}, 0, kFree, 0, 0);

    // FAT
    std::vector<std::uint32_t> table(fat * kPerSector, kFree);
    for (std::size_t i = 0; i < streamSectors; ++i)
        table[i] = i + 1 < streamSectors ? static_cast<std::uint32_t>(i + 1) : kEnd;
    table[dirSector] = kEnd;
    for (std::size_t i = 0; i < fat; ++i)
        table[firstFat + i] = kFatSect;
    for (std::size_t i = 0; i < difat; ++i)
        table[firstDifat + i] = kDifSect;
    for (std::uint32_t v : table)
        put32(out, v);

    // DIFAT sectors: the FAT sectors after the first 109, 127 to a sector,
    // each sector ending with the next one's number.
    for (std::size_t d = 0; d < difat; ++d) {
        for (std::size_t k = 0; k < kPerSector - 1; ++k) {
            const std::size_t f = kHeaderDifat + d * (kPerSector - 1) + k;
            put32(out, f < fat ? static_cast<std::uint32_t>(firstFat + f) : kFree);
        }
        put32(out, d + 1 < difat ? static_cast<std::uint32_t>(firstDifat + d + 1) : kEnd);
    }
    return out;
}

} // namespace hc::exporting
