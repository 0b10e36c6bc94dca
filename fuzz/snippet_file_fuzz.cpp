// Any bytes as a personal template or note file (GBK INI): listing, reading
// and decoding must neither crash nor loop; every listed organ and entry can
// be picked for a move; a rename keeps the organ's entries and values, and a
// value written reads back and leaves with its removal.

#include "texttools/snippet_file.h"
#include "texttools/snippet_value.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace hc::texttools;

const std::filesystem::path& scratchFile()
{
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hc-snippet-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data())) / "个人模板.txt";
    }();
    return path;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries entriesOf(const SnippetFile& file, const std::string& section)
{
    Entries out;
    for (const std::string& key : file.keys(section))
        out.emplace_back(key, file.value(section, key));
    return out;
}

// Decoding and encoding again settles after one round: a template or note
// saved again unchanged stays as it is.
void checkValueCodings(const std::string& value)
{
    const TemplateTexts texts = decodeTemplateValue(value);
    const std::string stored = encodeTemplateValue(texts.description, texts.conclusion);
    const TemplateTexts again = decodeTemplateValue(stored);
    if (encodeTemplateValue(again.description, again.conclusion) != stored)
        std::abort();
    const std::string note = encodeNoteValue(decodeNoteValue(value));
    if (encodeNoteValue(decodeNoteValue(note)) != note)
        std::abort();
    (void)withoutTrailingBlanks(texts.description);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SnippetFile file(scratchFile());
    (void)file.health();
    const std::vector<std::string> sections = file.sections();
    for (const std::string& section : sections) {
        if (file.pickSection(section).empty())
            std::abort(); // a listed organ can always be picked
        for (const std::string& key : file.keys(section)) {
            checkValueCodings(file.value(section, key));
            if (!file.hasKey(section, key) || file.pickEntry(section, key).empty())
                std::abort();
        }
    }
    if (sections.empty())
        return 0;

    // Rename the first organ to a name the file does not have, then add and
    // remove an entry under it.
    const std::string& first = sections.front();
    const std::string fresh = "模糊测试器官";
    for (const std::string& section : hc::platform::IniFile(scratchFile()).sections(1u << 20)) {
        if (section == fresh)
            return 0;
    }
    const Entries before = entriesOf(file, first);
    const SnippetEdit renamed = file.renameSection(first, fresh);
    if (renamed.outcome != SnippetEdit::Outcome::Changed)
        return 0;
    if (entriesOf(file, fresh) != before)
        std::abort();

    const std::string key = "模糊测试疾病";
    if (file.hasKey(fresh, key))
        return 0;
    const std::string value = encodeTemplateValue("描述\r\n第二行", "提示");
    if (!file.write(fresh, key, value, SnippetLevel::Disease).changed() || file.value(fresh, key) != value)
        std::abort();
    if (!file.removeKey(fresh, key).changed() || file.hasKey(fresh, key) || entriesOf(file, fresh) != before)
        std::abort();
    return 0;
}
