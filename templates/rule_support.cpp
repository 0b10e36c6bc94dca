/*
 * replaceAll copies the text between matches and appends `to` at each one. dropLastChar trims one
 * whole UTF-8 character. standardFinish chains them, so every full stop becomes a comma and the
 * final character gives way to a single full stop.
 */
#include "templates/rule_support.h"

namespace hc::templates {

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // Searching resumes after each match, so text inserted from `to` is never searched again.
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string dropLastChar(std::string text)
{
    if (text.empty())
        return text;
    std::size_t end = text.size() - 1;
    // Step back over UTF-8 continuation bytes to the lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string standardFinish(std::string text)
{
    if (text.empty())
        return text;
    text = dropLastChar(replaceAll(std::move(text), "。", "，"));
    return text + "。";
}

} // namespace hc::templates
