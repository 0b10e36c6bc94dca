#pragma once

#include <string_view>

namespace hc::platform {

// The blanks trimmed around INI names and values. Ctrl-Z counts as one: old
// editors left it at the end of the file.
bool isIniBlank(char c);
std::string_view trimIniBlanks(std::string_view text);

// One line of an INI file as the INI store reads it. The views point into the
// text handed to readIniLine.
struct IniLine {
    enum class Kind {
        Blank, // nothing but blanks
        Comment, // starts with ';'
        Section, // [name]
        Entry, // name=value
        Unreadable, // none of these: no '=', or nothing before it
    };
    Kind kind = Kind::Blank;
    std::string_view name; // section or key name, trimmed
    std::string_view value; // entries only: the text after the first '=', trimmed
};

// utf8 is the line without its ending; on the file's first line a UTF-8
// byte-order mark is not part of the text.
IniLine readIniLine(std::string_view utf8, bool firstLine);

} // namespace hc::platform
