#include "records/exam_store.h"

// Interim: the API compiles while the SQLite implementation lands.
namespace hc::records {

struct ExamStore::Impl {
    std::filesystem::path path;
};

std::string_view describe(OpenStatus) { return "not available yet"; }
ExamStore::ExamStore() = default;
ExamStore::~ExamStore() = default;
std::filesystem::path ExamStore::companionPath(const std::filesystem::path& edb)
{
    return std::filesystem::path(edb).replace_extension(".edt");
}
bool ExamStore::create(const std::filesystem::path&) { return false; }
bool ExamStore::create(const std::filesystem::path&, std::span<const FieldSpec>) { return false; }
OpenStatus ExamStore::open(const std::filesystem::path&) { return OpenStatus::NotAStore; }
void ExamStore::close() { }
bool ExamStore::isOpen() const { return false; }
const std::filesystem::path& ExamStore::path() const
{
    static const std::filesystem::path none;
    return none;
}
std::vector<FieldInfo> ExamStore::fields() const { return {}; }
bool ExamStore::fieldExists(std::string_view) const { return false; }
bool ExamStore::renameField(std::string_view, std::string_view) { return false; }
int ExamStore::version() const { return 0; }
bool ExamStore::needsUpgrade() const { return false; }
UpgradeStatus ExamStore::upgrade(const std::filesystem::path&) { return UpgradeStatus::Failed; }
int ExamStore::count() const { return 0; }
std::optional<ExamRecord> ExamStore::recordAt(int, WithPicture) const { return {}; }
std::optional<LocatedRecord> ExamStore::recordByItem(int, WithPicture) const { return {}; }
std::optional<int> ExamStore::findItem(int) const { return {}; }
std::vector<std::uint8_t> ExamStore::pictureAt(int) const { return {}; }
std::optional<int> ExamStore::findFirst(std::span<const Clause>, int) const { return {}; }
int ExamStore::countWhere(std::span<const Clause>) const { return 0; }
std::optional<Extreme> ExamStore::greatest(Field, std::span<const Clause>) const { return {}; }
std::optional<Extreme> ExamStore::smallest(Field, std::span<const Clause>) const { return {}; }
Value ExamStore::readField(int, Field) const { return {}; }
Value ExamStore::readField(int, std::string_view) const { return {}; }
bool ExamStore::writeField(int, Field, const Value&) { return false; }
bool ExamStore::writeField(int, std::string_view, const Value&) { return false; }
std::optional<int> ExamStore::append(const ExamRecord&) { return {}; }
std::optional<int> ExamStore::appendBlank() { return {}; }
bool ExamStore::deleteRange(int, int) { return false; }
bool ExamStore::appendAllFrom(const std::filesystem::path&) { return false; }
bool ExamStore::copyTo(const std::filesystem::path&) const { return false; }
std::vector<TreeRow> ExamStore::treeRows() const { return {}; }
bool ExamStore::begin() { return false; }
bool ExamStore::commit() { return false; }
void ExamStore::rollback() { }
ExamStore::Transaction::Transaction(ExamStore& store) : m_store(store) { m_ok = m_store.begin(); }
ExamStore::Transaction::~Transaction()
{
    if (m_ok && !m_done)
        m_store.rollback();
}
bool ExamStore::Transaction::commit()
{
    m_done = true;
    return m_ok && m_store.commit();
}
std::filesystem::path scratchTablePath(const std::filesystem::path& folder) { return folder / "临时库.edb"; }
std::filesystem::path sortTablePath(const std::filesystem::path& folder) { return folder / "排序库.edb"; }
std::unique_ptr<ExamStore> createScratchTables(const std::filesystem::path&) { return nullptr; }
void deleteScratchTables(const std::filesystem::path&) { }
bool companionNearLimit(const std::filesystem::path&) { return false; }
std::optional<Field> fieldNamed(std::string_view) { return {}; }
std::string DateTime::toText() const { return {}; }
std::optional<DateTime> DateTime::fromText(std::string_view) { return {}; }

} // namespace hc::records
