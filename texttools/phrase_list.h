#pragma once

#include "texttools/phrase_rule.h"

#include <string>
#include <string_view>

namespace hc::texttools {

// The joining grammar of the impression phrases: the first phrase is written
// unchanged, every later one is preceded by the joiner ("伴" for an accompanied
// list, "，" for a comma list); the caller closes it with "。".
class PhraseList {
public:
    explicit PhraseList(std::string_view joiner) : m_joiner(joiner) {}

    void add(std::string_view phrase)
    {
        if (!m_text.empty())
            m_text += m_joiner;
        m_text += phrase;
    }
    // A phrase that replaces everything written so far; later phrases still join it.
    void replace(std::string_view phrase) { m_text = phrase; }

    bool empty() const { return m_text.empty(); }

    // The list closed with "。"; a finding when anything was written.
    PhraseResult finish() const
    {
        PhraseResult result;
        result.finding = !m_text.empty();
        result.phrase = m_text + "。";
        return result;
    }
    const std::string& text() const { return m_text; }

private:
    std::string_view m_joiner;
    std::string m_text;
};

inline constexpr std::string_view kAccompanied = "伴";
inline constexpr std::string_view kComma = "，";

} // namespace hc::texttools
