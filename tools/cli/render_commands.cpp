/*
 * Implements the render and wrap commands. runRender parses its options and fetches one
 * examination by its 项目索引, with its picture; the store is open only for that. It then builds the
 * page sources as a fresh 记录 page shows them and fits them into pages under an offscreen Qt Gui
 * application. The fitted draw operations go either to standard output as one JSON object a line
 * (--ops), or through writeOut into a PDF or one picture file a page. runWrap wraps text from
 * standard input and prints each line as a JSON string. Misunderstood command lines return 2,
 * other failures 1.
 */
#include "tools/cli/commands.h"
#include "tools/cli/json_text.h"
#include "tools/cli/open_store.h"

#include "app/settings.h"
#include "app/sheet_sources.h"
#include "app/startup.h"
#include "app/working_paths.h"
#include "records/exam_store.h"
#include "report/font_measure.h"
#include "report/logo.h"
#include "report/page_layout.h"
#include "report/page_painter.h"
#include "report/qimage_bridge.h"
#include "report/sheet_fitting.h"
#include "report/wrap_text.h"

#include <QBuffer>
#include <QDateTime>
#include <QGuiApplication>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace hc::cli {

namespace {

namespace fs = std::filesystem;
using namespace hc::report;

// Both usage texts are string literals, which is what lets usage() hand data() to fputs: a
// string_view from elsewhere need not end in a null byte.
constexpr std::string_view kRenderUsage
    = "usage: hcultws-cli render DB --index N --form 16k|a4|export [--title T]\n"
      "                          [--logo default|custom|none] [--logo-place H,V,W,G] (--out FILE | --ops)\n";
constexpr std::string_view kWrapUsage = "usage: hcultws-cli wrap --width W   (UTF-8 text on standard input)\n";

// Exit status 2 marks a command line that was not understood; failures to open, find or write
// return 1 instead.
int usage(std::string_view text)
{
    std::fputs(text.data(), stderr);
    return 2;
}

// Accepts only a whole, plain decimal int: empty text, a leading '+', spaces, trailing characters
// such as "12x", or a value out of int range all give nullopt.
std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// ---- JSON lines

std::string n(int v)
{
    return std::to_string(v);
}

// Sizes are whole points or tenths: 13, 10.5.
std::string points(double size)
{
    // Rounding to tenths comes first: 10.46 gives 105 tenths and prints "10.5", while 12.98 gives
    // 130 and prints "13".
    const long tenths = std::lround(size * 10);
    if (tenths % 10 == 0)
        return std::to_string(tenths / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
}

// One operation a line; those of a continuation page say which page they are on.
struct JsonLine {
    // Page numbers count from 1; the lines of the first page carry no page field, so a one-page
    // sheet prints none.
    int page = 1;

    // Starts every object with {"op":"KIND", adds ,"page":N past page 1, and ends in a comma that
    // each operator() follows with its own fields and the closing brace. A line on page 2 thus
    // begins {"op":"line","page":2,.
    std::string head(const char* kind) const
    {
        return std::string("{\"op\":\"") + kind + "\"" + (page > 1 ? ",\"page\":" + n(page) : std::string())
            + ",";
    }
    std::string operator()(const TextOp& op) const
    {
        // The text goes through jsonString for quoting, and the size through points() so
        // fractional font sizes keep one decimal.
        return head("text") + "\"x\":" + n(op.x) + ",\"y\":" + n(op.y) + ",\"size\":" + points(op.size)
            + ",\"bold\":" + (op.bold ? "true" : "false") + ",\"text\":" + jsonString(op.text) + "}";
    }
    std::string operator()(const WrappedOp& op) const
    {
        std::string lines;
        // Joins the quoted lines with commas; an op without lines prints "lines":[].
        for (const std::string& line : op.lines)
            lines += (lines.empty() ? "" : ",") + jsonString(line);
        return head("wrapped") + "\"x\":" + n(op.x) + ",\"y\":" + n(op.y) + ",\"size\":" + points(op.size)
            + ",\"width\":" + n(op.width) + ",\"lines\":[" + lines + "]}";
    }
    std::string operator()(const LineOp& op) const
    {
        return head("line") + "\"x1\":" + n(op.x1) + ",\"y1\":" + n(op.y1) + ",\"x2\":" + n(op.x2)
            + ",\"y2\":" + n(op.y2) + ",\"pen\":" + n(op.pen) + "}";
    }
    // Picture and logo boxes print the same four fields under their own op names.
    std::string operator()(const PictureOp& op) const { return box("picture", op.x, op.y, op.w, op.h); }
    std::string operator()(const LogoOp& op) const { return box("logo", op.x, op.y, op.w, op.h); }
    std::string box(const char* kind, int x, int y, int w, int h) const
    {
        return head(kind) + "\"x\":" + n(x) + ",\"y\":" + n(y) + ",\"w\":" + n(w) + ",\"h\":" + n(h) + "}";
    }
};

// The stored examination as a freshly opened 记录 page shows it: a code it
// cannot name keeps the page's designed caption, a record without a date today.
records::Examination shownOnFreshPage(const records::ExamRecord& r)
{
    // The local clock is read once, so every field of today comes from the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    const records::DateTime today { now.date().year(), now.date().month(), now.date().day(),
        now.time().hour(), now.time().minute(), now.time().second() };
    return records::shownExamination(r, records::emptyRecordArea(today));
}

fs::path executableFolder()
{
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running program. If it cannot be read, the current
    // directory stands in; if that fails too, the result is an empty path.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

std::string lowerExtension(const fs::path& file)
{
    std::string ext = file.extension().string();
    // Casting through unsigned char keeps std::tolower defined for bytes above 127, such as those
    // of a UTF-8 file name.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    // trunc replaces an existing file of that name; good() is read after close() so a failure
    // while flushing also counts as not written.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

// A continuation page's picture: FILE-2.png beside FILE.png.
fs::path pagePath(const fs::path& out, std::size_t page)
{
    // Page 0 keeps the given name; page i becomes STEM-(i+1) with the same extension, so the third
    // page of out.png is out-3.png.
    if (page == 0)
        return out;
    fs::path file = out;
    file.replace_filename(out.stem().string() + "-" + std::to_string(page + 1) + out.extension().string());
    return file;
}

int writeOut(const fs::path& out, PageForm form, const std::vector<DrawOps>& pages, const PageImages& images,
    const QString& title)
{
    // The extension is compared in lower case, so REPORT.PNG is written as a PNG.
    const std::string ext = lowerExtension(out);
    bool written = false;
    QString why;
    // A PDF holds all pages in one file, and writePdf is the only writer here that fills why.
    if (ext == ".pdf") {
        written = writePdf(out, form, pages, images, title, &why);
    } else if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        written = true;
        // Each page goes to its own file through pagePath. The loop stops at the first page that
        // fails to write, and files already written stay.
        for (std::size_t i = 0; i < pages.size() && written; ++i) {
            // Paper forms as a picture of the whole sheet at 100 dpi.
            const QImage page = form == PageForm::Export
                ? renderExportPicture(pages[i], images)
                : renderPaperPicture(form, pages[i], images, pictureDpi(form));
            // PNG bytes are encoded into memory through a QBuffer, then written by writeBytes just
            // like the JPEG bytes.
            if (ext == ".png")
                written = writeBytes(pagePath(out, i), [&] {
                    QByteArray data;
                    QBuffer buffer(&data);
                    page.save(&buffer, "PNG");
                    return std::vector<std::uint8_t>(data.begin(), data.end());
                }());
            else
                written = writeBytes(pagePath(out, i), encodeExportJpeg(page, pictureDpi(form)));
        }
    } else {
        // Any other extension is a usage error (exit 2), found only here, after the store was read
        // and the sheet fitted.
        std::fprintf(stderr, "hcultws-cli: %s: the file name must end in .pdf, .png or .jpg\n", out.c_str());
        return 2;
    }
    if (!written) {
        // The separator prints only when why has text, giving either 'cannot write FILE' or
        // 'cannot write FILE: REASON'.
        std::fprintf(stderr, "hcultws-cli: cannot write %s%s%s\n", out.c_str(), why.isEmpty() ? "" : ": ",
            why.toStdString().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int runRender(const Args& args)
{
    // The database must be the first argument; anything beginning with -- in its place is a usage
    // error.
    if (args.empty() || args[0].starts_with("--"))
        return usage(kRenderUsage);
    const std::string db = args[0];
    std::optional<int> index;
    std::optional<PageForm> form;
    // Defaults when an option is absent: the configured report title, the built-in logo and a
    // default-constructed placement.
    std::string title(app::kDefaultReportTitle);
    LogoChoice logo = LogoChoice::BuiltIn;
    LogoPlacement place;
    std::optional<fs::path> out;
    bool ops = false;
    // Options may come in any order, and a repeated option overrides the earlier value.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --ops is the only option without a value, so any other word in last place, even an
        // unknown one, is reported as needing a value.
        const bool hasValue = i + 1 < args.size();
        if (a == "--ops") {
            ops = true;
        } else if (!hasValue) {
            std::fprintf(stderr, "hcultws-cli: %s needs a value\n", a.c_str());
            return usage(kRenderUsage);
        } else if (a == "--index") {
            // ++i consumes the value so the loop resumes at the next option.
            index = parseInt(args[++i]);
            if (!index) {
                std::fprintf(stderr, "hcultws-cli: --index must be a whole number, not '%s'\n", args[i].c_str());
                return 2;
            }
        } else if (a == "--form") {
            const std::string& v = args[++i];
            if (v == "16k")
                form = PageForm::Paper16k;
            else if (v == "a4")
                form = PageForm::PaperA4;
            else if (v == "export")
                form = PageForm::Export;
            else {
                std::fprintf(stderr, "hcultws-cli: --form must be 16k, a4 or export, not '%s'\n", v.c_str());
                return 2;
            }
        } else if (a == "--title") {
            title = args[++i];
        } else if (a == "--logo") {
            const std::string& v = args[++i];
            if (v == "default")
                logo = LogoChoice::BuiltIn;
            else if (v == "custom")
                logo = LogoChoice::UserPicture;
            else if (v == "none")
                logo = LogoChoice::None;
            else {
                std::fprintf(stderr, "hcultws-cli: --logo must be default, custom or none, not '%s'\n", v.c_str());
                return 2;
            }
        } else if (a == "--logo-place") {
            const std::string& v = args[++i];
            int values[4] {};
            std::size_t start = 0;
            int count = 0;
            bool good = true;
            // Reads at most four comma-separated parts. An empty or non-numeric part ends the loop
            // with good false, and a part with no comma after it ends it as well.
            while (good && count < 4) {
                const std::size_t comma = v.find(',', start);
                // A part runs from start to the next comma, or to the end for the last one;
                // "120,80,3000,50" gives 120, 80, 3000 and 50.
                const auto part = parseInt(std::string_view(v).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                good = part.has_value();
                if (good)
                    values[count++] = *part;
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            // count != 4 refuses a list that ran out early, such as "1,2,3".
            if (!good || count != 4 || v.find(',', start) != std::string::npos) {
                std::fprintf(stderr,
                    "hcultws-cli: --logo-place takes four whole numbers H,V,W,G (hundredths of a millimetre), "
                    "not '%s'\n",
                    v.c_str());
                return 2;
            }
            place = { values[0], values[1], values[2], values[3] };
        } else if (a == "--out") {
            out = fs::path(args[++i]);
        } else {
            std::fprintf(stderr, "hcultws-cli: unknown option '%s'\n", a.c_str());
            return usage(kRenderUsage);
        }
    }
    // index and form are required, and exactly one of --ops and --out: ops == out.has_value() is
    // true when both or neither were given.
    if (!index || !form || (ops == out.has_value()))
        return usage(kRenderUsage);

    auto store = openBackend(db, Access::Read);
    if (!store)
        return 1;
    // The record is fetched with its picture, which both the picture-box check and images.picture
    // use later.
    const auto found = store->recordByItem(*index, records::WithPicture::Yes);
    if (!found) {
        std::fprintf(stderr, "hcultws-cli: %s has no record with 项目索引 %d\n", db.c_str(), *index);
        return 1;
    }
    // An index can name a year or month record, which has no examination sheet to render.
    if (!found->record.isExamination()) {
        std::fprintf(stderr, "hcultws-cli: the record with 项目索引 %d is a year or month record, not an examination\n",
            *index);
        return 1;
    }
    // The store is closed here, before Qt starts and the sheet is fitted; everything after this
    // line reads only found.
    store.reset();

    const PageSources sources
        = app::sheetSources(shownOnFreshPage(found->record), PageOrigin::Record, { title, logo, place });

    // Fitting the texts measures the page face: fonts need the Gui
    // application, which needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv, so both live on this stack frame as long as
    // application does; argv ends in the null pointer Qt expects.
    int argc = 1;
    char name[] = "hcultws-cli";
    char* argv[] = { name, nullptr };
    QGuiApplication application(argc, argv);
    // A PDF of the exported picture is drawn finer than the picture itself.
    const bool pdf = out && lowerExtension(*out) == ".pdf";
    FittedSheet sheet = fitSheet(sources, *form, pdf ? FontMeasure::forPdf(*form) : FontMeasure(*form));
    // An examination without a picture has no picture box to speak of.
    if (found->record.picture.empty())
        for (DrawOps& page : sheet.pages)
            std::erase_if(page, [](const DrawOp& op) { return std::holds_alternative<PictureOp>(op); });
    // The notice built from the pages and cutShort goes to standard error, leaving standard output
    // to the JSON lines.
    const QString notice = sheetNotice(sheet.pages, sheet.cutShort);
    if (!notice.isEmpty())
        std::fprintf(stderr, "hcultws-cli: note: %s\n", notice.toStdString().c_str());
    if (ops) {
        for (std::size_t i = 0; i < sheet.pages.size(); ++i)
            for (const DrawOp& op : sheet.pages[i])
                std::printf("%s\n", std::visit(JsonLine { static_cast<int>(i) + 1 }, op).c_str());
        return 0;
    }

    PageImages images;
    images.picture = decodeJpegToQImage(found->record.picture);
    // The logo file is looked up in the folder app::attachedFolderOf derives from the executable's
    // folder and the XDG data folder.
    const fs::path logoFile
        = app::attachedFolderOf(executableFolder(), app::xdgDataFolder()) / app::kLogoPictureFileName;
    images.logo = loadLogo(logo, logoFile);
    // A missing or unreadable custom logo is only a note: the sheet is still written, without a
    // logo.
    if (logo == LogoChoice::UserPicture && images.logo.isNull())
        std::fprintf(stderr, "hcultws-cli: note: no logo drawn, %s is missing or not a picture\n", logoFile.c_str());
    // documentTitle(sources) becomes the title of a PDF; the picture writers do not use it.
    return writeOut(*out, *form, sheet.pages, images, documentTitle(sources));
}

int runWrap(const Args& args)
{
    // Takes exactly --width W and nothing more; the text itself comes from standard input.
    if (args.size() != 2 || args[0] != "--width")
        return usage(kWrapUsage);
    const auto width = parseInt(args[1]);
    // Widths below 1 are refused along with non-numbers, with exit 2.
    if (!width || *width < 1) {
        std::fprintf(stderr, "hcultws-cli: --width must be a whole number of bytes, at least 1, not '%s'\n",
            args[1].c_str());
        return 2;
    }
    // The whole of standard input is read into one string before any wrapping.
    std::string text { std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>() };
    // One final line break is the end of the input, not part of the text.
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with('\n'))
        text.pop_back();
    // Each wrapped line prints as one JSON string on its own line, so breaks or quotes inside a
    // line stay escaped.
    for (const std::string& line : wrapLines(withCrLf(text), *width))
        std::printf("%s\n", jsonString(line).c_str());
    return 0;
}

} // namespace hc::cli
