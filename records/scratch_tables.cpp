// The scratch tables 临时库 and 排序库 in the attached-files folder, and the
// login's size check of the companion file.

#include "records/exam_store_impl.h"

#include <system_error>

namespace hc::records {

namespace fs = std::filesystem;
using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

fs::path scratchTablePath(const fs::path& folder)
{
    return folder / "临时库.edb";
}

fs::path sortTablePath(const fs::path& folder)
{
    return folder / "排序库.edb";
}

std::unique_ptr<ExamStore> createScratchTables(const fs::path& folder)
{
    const fs::path path = scratchTablePath(folder);
    // Made fresh at every start: what a killed run left of it is scratch too.
    removePair(path);
    if (!ExamStore::create(path))
        return nullptr;
    auto store = std::make_unique<ExamStore>();
    if (store->open(path) != OpenStatus::Ok)
        return nullptr;
    return store;
}

void deleteScratchTables(const fs::path& folder)
{
    removePair(scratchTablePath(folder));
    removePair(sortTablePath(folder));
}

bool companionNearLimit(const fs::path& edb)
{
    std::string text = edb.string();
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) == 'e' && lower(text[i + 1]) == 'd' && lower(text[i + 2]) == 'b') {
            text.replace(i, 3, "edt");
            i += 2;
        }
    }
    std::error_code ec;
    const auto size = fs::file_size(fs::path(text), ec);
    return !ec && size > kCompanionSizeLimit;
}

} // namespace hc::records
