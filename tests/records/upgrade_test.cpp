#include "records/exam_store.h"

#include "records/exam_check.h"
#include "tests/records/old_layouts.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hc::records {
namespace {

using test::oldShape;
using test::TempDir;
using test::writeOldPair;

// A year, a month and two examinations, then a second year with one, with
// every kind of value filled in.
std::vector<ExamRecord> oldRecords()
{
    auto folder = [](int index, int parent, std::string name) {
        ExamRecord r;
        r.itemNumber = index + 1;
        r.itemIndex = index;
        r.parentIndex = parent;
        r.itemName = std::move(name);
        r.imageIndex = 4;
        r.selectedImageIndex = 5;
        return r;
    };
    auto patient = [](int index, int parent, std::string name, int sex) {
        ExamRecord r;
        r.itemNumber = index + 1;
        r.itemIndex = index;
        r.parentIndex = parent;
        r.itemName = "3—" + name;
        r.name = std::move(name);
        r.sex = sex;
        r.imageIndex = sex == 1 ? 0 : 2;
        r.selectedImageIndex = r.imageIndex + 1;
        r.age = std::to_string(20 + index);
        r.address = "滨江路" + std::to_string(index) + "号";
        r.department = index % 2 ? "内科" : "外科";
        r.findings = "肝脏大小形态正常，包膜光滑。" + std::to_string(index);
        r.impression = "肝脏未见明显异常";
        r.notes = index == 2 ? "复查" : "";
        r.referringDoctor = "李明";
        r.examiningDoctor = "王芳";
        r.time = DateTime { 2023 + index / 4, 12, 3, 10, index, 0 };
        r.picture = { 0xFF, 0xD8, 0xFF, 0xE0, static_cast<std::uint8_t>(index), 0xFF, 0xD9 };
        return r;
    };
    return { folder(0, -1, "2023年"), folder(1, 0, "12月"), patient(2, 1, "张伟", 1),
        patient(3, 1, "李娜", 2), folder(4, -1, "2024年"), folder(5, 4, "12月"), patient(6, 5, "王秀英", 2) };
}

TEST(Upgrade, OlderFilesAreUpgradedKeepingOrderAndValues)
{
    const struct {
        const char* what;
        bool withAddressKind;
        bool throughSortTable;
    } cases[] = {
        { "科别 and 住址 with 地址标识: renames only", true, false },
        { "no 地址标识: copied through the sort table", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto path = dir / "旧库.edb";
        const auto scratch = dir.path() / "工作站附属文件";
        std::filesystem::create_directory(scratch);
        std::vector<ExamRecord> records = oldRecords();
        if (c.withAddressKind)
            records[3].addressKind = 2; // kept as it was
        writeOldPair(path, oldShape(true, c.withAddressKind), records);

        ExamStore store;
        ASSERT_EQ(store.open(path), OpenStatus::Ok);
        ASSERT_TRUE(store.needsUpgrade());
        ASSERT_EQ(store.upgrade(scratch), UpgradeStatus::Done);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.path(), path);
        EXPECT_EQ(std::filesystem::exists(sortTablePath(scratch)), c.throughSortTable);
        EXPECT_FALSE(store.needsUpgrade());
        // The copy is made in today's format, text index and all; the renames
        // leave the index to its own step.
        EXPECT_EQ(store.version(), c.throughSortTable ? kStoreVersion : kAuditVersion);
        EXPECT_EQ(store.needsTextIndex(), !c.throughSortTable);

        const auto fields = store.fields();
        ASSERT_EQ(fields.size(), kExamSchema.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i].name, kExamSchema[i].name) << i;

        ASSERT_EQ(store.count(), static_cast<int>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(store.recordAt(static_cast<int>(i), WithPicture::Yes), records[i]) << "record " << i;
        EXPECT_TRUE(checkStore(store).empty());

        // The upgraded file opens as a current one.
        store.close();
        ASSERT_EQ(store.open(path), OpenStatus::Ok);
        EXPECT_FALSE(store.needsUpgrade());
        EXPECT_EQ(store.recordAt(6, WithPicture::Yes), records[6]);
        store.close();
        deleteScratchTables(scratch);
        EXPECT_FALSE(std::filesystem::exists(sortTablePath(scratch)));
    }
}

// The copy replaces the companion first and the main file second. Were the
// program stopped between the two, the renamed old main file meets the new
// companion: its texts and pictures must still belong to the right records.
TEST(Upgrade, AnInterruptedSwapLeavesAReadablePair)
{
    TempDir dir;
    const auto path = dir / "旧库.edb";
    const auto renamedOnly = dir / "renamed.edb";
    writeOldPair(path, oldShape(true, false), oldRecords());
    std::vector<ExamRecord> before;
    {
        ExamStore store;
        ASSERT_EQ(store.open(path), OpenStatus::Ok);
        // The first year goes, so the records left no longer start the file.
        ASSERT_TRUE(store.deleteRange(0, 3));
        ASSERT_TRUE(store.renameField("科别", "送检科室"));
        ASSERT_TRUE(store.renameField("住址", "地址"));
        for (int i = 0; i < store.count(); ++i)
            before.push_back(store.recordAt(i, WithPicture::Yes).value());
        ASSERT_EQ(before.size(), 3u);
        ASSERT_FALSE(before[2].findings.empty());
    }
    std::filesystem::copy_file(path, renamedOnly);
    {
        ExamStore store;
        ASSERT_EQ(store.open(path), OpenStatus::Ok);
        ASSERT_EQ(store.upgrade(dir.path()), UpgradeStatus::Done);
    }
    std::filesystem::copy_file(renamedOnly, path, std::filesystem::copy_options::overwrite_existing);

    ExamStore store;
    ASSERT_EQ(store.open(path), OpenStatus::Ok);
    EXPECT_TRUE(store.needsUpgrade());
    ASSERT_EQ(store.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store.recordAt(i, WithPicture::Yes), before[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(store.upgrade(dir.path()), UpgradeStatus::Done);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store.recordAt(i, WithPicture::Yes), before[static_cast<std::size_t>(i)]) << i;
}

TEST(Upgrade, EachOldSignAsksForTheUpgrade)
{
    auto without = [](std::string_view name) {
        std::vector<FieldDef> fields;
        for (const FieldDef& f : kExamSchema) {
            if (f.name != name)
                fields.push_back(f);
        }
        return fields;
    };
    auto renamed = [](std::string_view from, std::string_view to) {
        std::vector<FieldDef> fields(kExamSchema.begin(), kExamSchema.end());
        for (FieldDef& f : fields) {
            if (f.name == from)
                f.name = to;
        }
        return fields;
    };
    const struct {
        const char* what;
        std::vector<FieldDef> fields;
        bool needed;
    } cases[] = {
        { "current", std::vector<FieldDef>(kExamSchema.begin(), kExamSchema.end()), false },
        { "科别", renamed("送检科室", "科别"), true },
        { "住址", renamed("地址", "住址"), true },
        { "no 地址标识", without("地址标识"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(ExamStore::create(dir / "a.edb", c.fields));
        ExamStore store;
        ASSERT_EQ(store.open(dir / "a.edb"), OpenStatus::Ok);
        EXPECT_EQ(store.needsUpgrade(), c.needed);
        EXPECT_EQ(store.upgrade(dir.path()), c.needed ? UpgradeStatus::Done : UpgradeStatus::NotNeeded);
        EXPECT_FALSE(store.needsUpgrade());
    }
}

} // namespace
// The upgrade of a file without 地址标识 is one step: until the finished copy
// replaces it the original is not written, so a failure on the way (here the
// sort table cannot be made) leaves both files exactly as they were.
TEST(Upgrade, AFailureOnTheWayLeavesTheOriginalUntouched)
{
    TempDir dir;
    const auto path = dir / "旧库.edb";
    writeOldPair(path, oldShape(true, false), oldRecords());
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    {
        ExamStore store;
        ASSERT_EQ(store.open(path), OpenStatus::Ok); // marks the older pair
    }
    const std::string edb = bytes(path), edt = bytes(ExamStore::companionPath(path));
    {
        ExamStore store;
        ASSERT_EQ(store.open(path), OpenStatus::Ok);
        EXPECT_EQ(store.upgrade(dir / "no such folder"), UpgradeStatus::Failed);
        EXPECT_TRUE(store.isOpen());
        EXPECT_TRUE(store.fieldExists("科别"));
    }
    EXPECT_EQ(bytes(path), edb);
    EXPECT_EQ(bytes(ExamStore::companionPath(path)), edt);
}

// What an interrupted upgrade or commit left beside the pair goes at the next
// open: the half-made copies and super-journals no journal names any more.
TEST(Upgrade, LeftoversOfAnInterruptedRunGoAtTheNextOpen)
{
    TempDir dir;
    const auto path = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(path));
    const std::vector<std::string> leftovers = { "库.edb.part", "库.edt.part", "库.edb-mj0A1B2C93F" };
    for (const auto& name : leftovers)
        std::ofstream(dir / name) << "left over";
    std::ofstream(dir / "其他.edb-mj0A1B2C93F") << "another database's";
    ExamStore store;
    ASSERT_EQ(store.open(path), OpenStatus::Ok);
    for (const auto& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(dir / "其他.edb-mj0A1B2C93F"));
}

} // namespace hc::records
