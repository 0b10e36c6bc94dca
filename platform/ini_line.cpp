/*
 * Splits one decoded line into a kind plus name and value views into the caller's text, trimming
 * with isIniBlank. The order of tests settles conflicts: a '[' line holding any ']' is a section
 * even if it contains '='; a ';' line is a comment; otherwise the first '=' divides name from
 * value.
 */
#include "platform/ini_line.h"

namespace hc::platform {

bool isIniBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view trimIniBlanks(std::string_view s)
{
    while (!s.empty() && isIniBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isIniBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

IniLine readIniLine(std::string_view view, bool firstLine)
{
    IniLine line;
    if (firstLine && view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    view = trimIniBlanks(view);
    if (view.empty())
        return line;
    if (view.front() == '[') {
        // The last ']' closes the name, so a name may itself hold brackets.
        const std::size_t close = view.rfind(']');
        // A '[' with no ']' falls through and may become an entry: "[a=b" gives key "[a". "[]"
        // gives a section with an empty name.
        if (close != std::string_view::npos) {
            line.kind = IniLine::Kind::Section;
            line.name = trimIniBlanks(view.substr(1, close - 1));
            return line;
        }
    }
    if (view.front() == ';') {
        line.kind = IniLine::Kind::Comment;
        return line;
    }
    const std::size_t eq = view.find('=');
    // "=x" and lines with no '=' at all are Unreadable.
    const std::string_view name = eq == std::string_view::npos ? std::string_view() : trimIniBlanks(view.substr(0, eq));
    if (name.empty()) {
        line.kind = IniLine::Kind::Unreadable;
        return line;
    }
    line.kind = IniLine::Kind::Entry;
    line.name = name;
    line.value = trimIniBlanks(view.substr(eq + 1));
    return line;
}

} // namespace hc::platform
