/*
 * Converts examination particulars between the form's texts and the stored ExamRecord, and builds
 * the tree's year, month and examination item names. examinationRecord strips every space from the
 * short fields, turns line breaks in the report texts into CR LF, and maps the sex, age-unit and
 * address captions to codes. particularFault screens the short fields before a save.
 * shownExamination maps codes back to captions over what the page showed before, keeping old
 * values where a code has no caption.
 */
#include "records/examination_input.h"

#include "platform/gbk_text.h"

#include <algorithm>
#include <utility>

namespace hc::records {

namespace {

using platform::removeAllSpaces;

constexpr std::string_view kDash = "—";

// C0 controls, DEL and the C1 controls U+0080..U+009F (UTF-8 C2 80..C2 9F).
bool hasControlCharacter(std::string_view text)
{
    // Scans byte by byte. UTF-8 lead and continuation bytes are all 0x80 or above, so only genuine
    // C0 controls match the first test. For example, "a\tb" stops at the tab, while "张" (E5 BC A0)
    // passes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // A C1 control is the two-byte sequence C2 followed by 80..9F. A C2 as the last byte is
        // not flagged.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F
            && static_cast<unsigned char>(text[i + 1]) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

std::string yearItemName(const DateTime& time)
{
    return std::to_string(time.year) + "年";
}

std::string monthItemName(const DateTime& time)
{
    // No zero padding: month 3 becomes "3月".
    return std::to_string(time.month) + "月";
}

std::string examItemName(const DateTime& time, std::string_view name)
{
    // The day, a dash, and the name with its spaces removed. For example, day 7 and name "张 三"
    // give "7—张三".
    return std::to_string(time.day) + std::string(kDash) + removeAllSpaces(name);
}

ExamRecord examinationRecord(const Examination& typed)
{
    // Only the exact text "男" counts as male. Anything else, including empty, stores kSexOther and
    // its image.
    const bool male = typed.sexText == "男";
    ExamRecord r;
    r.itemName = examItemName(typed.time, typed.name);
    // The selected image is always the next image after the plain one.
    r.imageIndex = male ? kImageMale : kImageOther;
    r.selectedImageIndex = r.imageIndex + 1;
    r.sex = male ? kSexMale : kSexOther;
    r.name = removeAllSpaces(typed.name);
    r.age = removeAllSpaces(typed.age);
    // Compared against the first two captions only, so any other text, including empty, stores
    // code 2.
    r.ageUnit = typed.ageUnitText == kAgeUnitCaptions[0] ? 0 : typed.ageUnitText == kAgeUnitCaptions[1] ? 1 : 2;
    // Any other caption writes nothing: the field keeps its blank value.
    const auto caption = std::find(kAddressCaptions.begin(), kAddressCaptions.end(), typed.addressCaption);
    if (caption != kAddressCaptions.end())
        r.addressKind = static_cast<std::int32_t>(caption - kAddressCaptions.begin());
    r.address = removeAllSpaces(typed.address);
    // Report texts keep their spaces. Only their line breaks are rewritten.
    r.findings = withCrLfBreaks(typed.findings);
    r.impression = withCrLfBreaks(typed.impression);
    r.notes = withCrLfBreaks(typed.notes);
    r.time = typed.time;
    r.referringDoctor = removeAllSpaces(typed.referringDoctor);
    r.examiningDoctor = removeAllSpaces(typed.examiningDoctor);
    r.department = removeAllSpaces(typed.department);
    r.picture = typed.jpeg;
    return r;
}

std::optional<ParticularFault> particularFault(const Examination& typed)
{
    // Listed in form order, so the loop returns the fault of the earliest field.
    const std::pair<Field, const std::string*> shortFields[]
        = { { Field::Name, &typed.name }, { Field::Age, &typed.age }, { Field::Address, &typed.address },
              { Field::Department, &typed.department }, { Field::ReferringDoctor, &typed.referringDoctor },
              { Field::ExaminingDoctor, &typed.examiningDoctor } };
    for (const auto& [field, text] : shortFields) {
        if (hasControlCharacter(*text))
            return ParticularFault { field, ParticularFault::Kind::ControlCharacter };
        // Only 姓名 has a length limit. It is counted in bytes after removing spaces, as it is
        // stored: a 256-byte name is refused, while 255 bytes pass.
        if (field == Field::Name && removeAllSpaces(*text).size() > kMaxNameBytes)
            return ParticularFault { field, ParticularFault::Kind::TooLong };
    }
    return std::nullopt;
}

std::string withCrLfBreaks(std::string_view text)
{
    std::string out;
    // The extra sixteenth allows for some LF-to-CR LF growth. The string still grows past it if
    // needed.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // A CR followed by LF is consumed as one break, so "a\r\nb" stays one break, while
            // "a\n\rb" becomes two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

Examination emptyRecordArea(const DateTime& now)
{
    Examination e;
    e.ageUnitText = kAgeUnitCaptions[0];
    e.addressCaption = kAddressCaptions[0];
    e.time = now;
    return e;
}

Examination shownExamination(const ExamRecord& r, Examination shown)
{
    // A code outside the caption list leaves the shown caption as it was.
    const auto captionOf = [](const auto& captions, int code, std::string& caption) {
        if (code >= 0 && code < static_cast<int>(captions.size()))
            caption = captions[static_cast<std::size_t>(code)];
    };
    shown.name = r.name;
    // A sex code other than the two known ones keeps the earlier text.
    if (r.sex == kSexMale || r.sex == kSexOther)
        shown.sexText = r.sex == kSexMale ? "男" : "女";
    shown.age = r.age;
    captionOf(kAgeUnitCaptions, r.ageUnit, shown.ageUnitText);
    captionOf(kAddressCaptions, r.addressKind, shown.addressCaption);
    shown.address = r.address;
    shown.department = r.department;
    shown.findings = r.findings;
    shown.impression = r.impression;
    shown.notes = r.notes;
    if (r.time)
        shown.time = *r.time;
    shown.referringDoctor = r.referringDoctor;
    shown.examiningDoctor = r.examiningDoctor;
    // The picture is cleared so the result carries none from the earlier display.
    shown.jpeg.clear();
    return shown;
}

} // namespace hc::records
