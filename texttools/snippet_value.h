#pragma once

#include <string>
#include <string_view>

// How a personal template or personal note keeps its texts in one INI value.
// A template's value is description + "★◎◆" + conclusion; a note's value is its
// content. Every line break inside is stored as "△▲", so the value stays on one
// line. Texts are UTF-8 with CR LF line breaks.
namespace hc::texttools {

inline constexpr std::string_view kPartSeparator = "★◎◆";
inline constexpr std::string_view kStoredLineBreak = "△▲";
inline constexpr std::string_view kLineBreak = "\r\n";

// The one section of the personal notes file.
inline constexpr std::string_view kNotesSection = "个人备注";

struct TemplateTexts {
    std::string description; // for 超声所见
    std::string conclusion; // for 超声提示

    friend bool operator==(const TemplateTexts&, const TemplateTexts&) = default;
};

// Without a separator the whole value is the description. Otherwise the text
// before the first separator is the description and the text between the first
// and the second the conclusion; anything after a second separator is ignored.
// The pieces keep their places, so an entry saved with an empty description
// gives its conclusion back as the conclusion.
TemplateTexts decodeTemplateValue(std::string_view value);

// description + "★◎◆" + conclusion with every line break stored as "△▲".
std::string encodeTemplateValue(std::string_view description, std::string_view conclusion);

// A note's content with "△▲" turned back into CR LF, and the reverse. Line
// breaks of any form (CR LF, LF, CR) are stored alike.
std::string decodeNoteValue(std::string_view value);
std::string encodeNoteValue(std::string_view content);

// The text with trailing blanks and line breaks removed, as texts are taken
// from the boxes to be applied or saved.
std::string withoutTrailingBlanks(std::string_view text);

} // namespace hc::texttools
