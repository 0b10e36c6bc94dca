// The store's operations on both backends: every case is run on the local
// pair and on a real PostgreSQL server with the same examinations, and the
// server must give what the pair gives.

#include "records/pg_store.h"
#include "records/store_backend.h"
#include "search/store_search.h"
#include "tests/support/pg_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace hc::records {
namespace {

using hc::testing::sharedPgServer;
using hc::testing::TempDir;

Examination exam(std::string name, DateTime when, std::string sex = "男", std::string findings = {},
    std::string impression = {})
{
    Examination e;
    e.name = std::move(name);
    e.sexText = std::move(sex);
    e.age = "45";
    e.ageUnitText = "岁";
    e.addressCaption = "住院号";
    e.address = "A-17";
    e.department = "内科";
    e.findings = std::move(findings);
    e.impression = std::move(impression);
    e.referringDoctor = "王医生";
    e.examiningDoctor = "Li Ming";
    e.time = when;
    e.jpeg = { 0xFF, 0xD8, 0xFF, 0xE0, static_cast<std::uint8_t>(e.name.size()), 0xFF, 0xD9 };
    return e;
}

// Three years, months with several days, a patient without a picture.
std::vector<Examination> sampleExaminations()
{
    std::vector<Examination> out {
        exam("张三", { 2022, 11, 3, 9, 0, 0 }, "男", "肝脏大小正常，包膜光滑。", "1.肝囊肿"),
        exam("李四", { 2022, 11, 3, 10, 0, 0 }, "女", "胆囊壁毛糙 CDFI：未见异常", "1、胆囊炎\r\n2.脂肪肝"),
        exam("王五", { 2022, 12, 12, 8, 30, 0 }, "女", "Liver normal", "HEPATIC cyst"),
        exam("赵六", { 2023, 1, 1, 8, 0, 0 }, "男", "右肾结石 约5mmX4mm", "右肾结石"),
        exam("钱七", { 2023, 1, 12, 8, 0, 0 }, "男", "肝内多发囊肿", "多发肝囊肿"),
        exam("孙八", { 2023, 1, 12, 9, 0, 0 }, "女", "子宫前位 100%_", "未见异常"),
        exam("周九", { 2024, 3, 5, 7, 0, 0 }, "男", "", "肝囊肿？"),
    };
    out[5].jpeg.clear();
    return out;
}

// The same examinations in a fresh pair and a fresh server database.
struct Both {
    TempDir dir { "hc-pg-pair" };
    std::unique_ptr<StoreBackend> local;
    std::unique_ptr<ServerStore> server;
    std::string uri;

    explicit Both(const std::vector<Examination>& exams = sampleExaminations())
    {
        auto store = std::make_unique<ExamStore>();
        EXPECT_TRUE(ExamStore::create(dir / "t.edb"));
        EXPECT_EQ(store->open(dir / "t.edb"), OpenStatus::Ok);
        local = localBackend(std::move(store));
        auto& pg = sharedPgServer();
        EXPECT_TRUE(pg.running()) << pg.why();
        uri = pg.uri(pg.createDatabase());
        std::string why;
        EXPECT_TRUE(ServerStore::create(uri, why)) << why;
        auto opened = ServerStore::open(uri);
        EXPECT_EQ(opened.status, ServerOpenStatus::Ok) << opened.reason;
        server = std::move(opened.store);
        for (const Examination& e : exams) {
            const auto a = local->save(e);
            const auto b = server ? server->save(e) : std::nullopt;
            EXPECT_TRUE(a && b) << server->errorText();
            if (a && b) {
                EXPECT_EQ(a->examIndex, b->examIndex);
                EXPECT_EQ(a->yearIndex, b->yearIndex);
                EXPECT_EQ(a->monthIndex, b->monthIndex);
                EXPECT_EQ(a->monthName, b->monthName);
            }
        }
    }
};

std::vector<ExamRecord> everything(const StoreBackend& store)
{
    std::vector<ExamRecord> out;
    EXPECT_TRUE(store.forEachRecord(WithPicture::Yes, [&](const ExamRecord& r) {
        out.push_back(r);
        return true;
    }));
    return out;
}

TEST(StoreBackends, SavesGiveTheSameRecordsAndTree)
{
    Both both;
    ASSERT_TRUE(both.server);
    EXPECT_EQ(both.server->count(), both.local->count());
    EXPECT_EQ(both.server->treeRows(), both.local->treeRows());
    EXPECT_EQ(everything(*both.server), everything(*both.local));
    for (int item : { 2, 9, 12 }) {
        const auto server = both.server->recordByItem(item, WithPicture::Yes);
        const auto local = both.local->recordByItem(item, WithPicture::Yes);
        ASSERT_TRUE(server && local);
        EXPECT_EQ(server->record, local->record);
        EXPECT_EQ(server->position, local->position);
        EXPECT_EQ(both.server->recordAt(item, WithPicture::Yes), local->record);
        EXPECT_EQ(both.server->countMessage(item), both.local->countMessage(item)) << item;
    }
    EXPECT_TRUE(both.server->recordByItem(9, WithPicture::No)->record.picture.empty());
    EXPECT_FALSE(both.server->recordByItem(99, WithPicture::No));
    EXPECT_TRUE(both.server->check().empty());
}

TEST(StoreBackends, CountsAndDeletionsRenumberAsThePairDoes)
{
    // Every item of the sample tree (14 records): examinations, months, years, first and last.
    for (int item = 0; item < 14; ++item) {
        SCOPED_TRACE(item);
        Both both;
        ASSERT_TRUE(both.server);
        ASSERT_EQ(both.local->count(), 14);
        EXPECT_EQ(both.server->countMessage(item), both.local->countMessage(item));
        const ExamRecord last = *both.local->recordAt(13, WithPicture::No);
        const DeletionOutcome a = both.local->deleteSubtree(item);
        const DeletionOutcome b = both.server->deleteSubtree(item);
        ASSERT_EQ(a.ok, b.ok) << b.error;
        EXPECT_EQ(b.first, a.first);
        EXPECT_EQ(b.last, a.last);
        EXPECT_EQ(b.newSelection, a.newSelection);
        EXPECT_EQ(both.server->treeRows(), both.local->treeRows());
        EXPECT_EQ(everything(*both.server), everything(*both.local));
        EXPECT_TRUE(both.server->check().empty());
        // The last examination is found again under its new number, or is gone with the subtree.
        EXPECT_EQ(both.server->findSame(last), both.local->findSame(last));
        // A save after the deletion numbers on from the same place.
        const Examination later = exam("吴十", { 2024, 3, 6, 7, 0, 0 });
        EXPECT_EQ(both.server->save(later)->examIndex, both.local->save(later)->examIndex);
        EXPECT_EQ(everything(*both.server), everything(*both.local));
    }
}

TEST(StoreBackends, SearchFindsTheRowsOfTheLocalSearch)
{
    Both both;
    ASSERT_TRUE(both.server);
    using search::Criteria;
    using search::Scope;
    struct Case {
        const char* name;
        const char* referrer;
        const char* examiner;
        const char* keyword;
        const char* exclusion;
        Scope scope;
        bool findsNothing = false;
    };
    const Case cases[] = {
        { "", "", "", "肝囊肿", "", Scope::AllItems }, // three characters: the trigram index
        { "", "", "", "肝", "", Scope::AllItems }, // one and two characters: a scan
        { "", "", "", "囊肿", "多发", Scope::Impression },
        { "", "", "", "hepatic", "", Scope::AllItems }, // letter case ignored
        { "", "", "", "LIVER", "", Scope::Findings },
        { "", "", "", "100%_", "", Scope::Findings }, // LIKE's wildcards are plain characters
        { "", "", "", "2023-01-12", "", Scope::AllItems }, // 时间 as text
        { "张", "", "", "", "", Scope::AllItems },
        { "", "王医", "li ming", "", "", Scope::AllItems, true }, // a doctor's letter case counts
        { "", "王医", "Li Ming", "", "", Scope::AllItems },
        { "", "", "Li Ming", "", "结石", Scope::AllItems },
        { "", "", "", "1", "", Scope::AllItems }, // numbers as digits
    };
    for (const Case& c : cases) {
        const Criteria criteria
            = Criteria::fromInputs(c.name, c.referrer, c.examiner, c.keyword, c.exclusion, c.scope);
        const auto expected = search::searchStore(*both.local, criteria);
        const auto got = search::searchStore(*both.server, criteria);
        EXPECT_FALSE(got.failed);
        EXPECT_EQ(expected.rows.empty(), c.findsNothing) << c.keyword;
        EXPECT_EQ(got.rows, expected.rows)
            << c.name << c.referrer << c.examiner << c.keyword << "/" << c.exclusion;
    }
}

TEST(StoreBackends, MigrationCopiesEveryRecordAndRefusesAFilledServer)
{
    Both both;
    ASSERT_TRUE(both.server);
    auto& pg = sharedPgServer();
    const std::string uri = pg.uri(pg.createDatabase());
    std::string why;
    ASSERT_TRUE(ServerStore::create(uri, why)) << why;
    auto target = ServerStore::open(uri).store;
    ASSERT_TRUE(target);
    const MigrationOutcome moved = migrateToServer(*both.local->localStore(), *target);
    EXPECT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.examinations, 7);
    EXPECT_EQ(everything(*target), everything(*both.local));
    const MigrationOutcome again = migrateToServer(*both.local->localStore(), *target);
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.refused);
    EXPECT_EQ(target->count(), both.local->count());
}

TEST(ServerStore, SchemaIsMadeOnceAndBroughtUpInSteps)
{
    auto& pg = sharedPgServer();
    ASSERT_TRUE(pg.running()) << pg.why();
    const std::string name = pg.createDatabase();
    const std::string uri = pg.uri(name);
    EXPECT_EQ(ServerStore::open(uri).status, ServerOpenStatus::NoStore);
    std::string why;
    ASSERT_TRUE(ServerStore::create(uri, why)) << why;
    EXPECT_FALSE(ServerStore::create(uri, why));
    EXPECT_NE(why.find("already"), std::string::npos);
    // A store of format 1 gets the trigram index and the tree index at the next open.
    pg.psql(
        name, "DROP INDEX hc_exams_words; DROP INDEX hc_exams_tree; UPDATE hc_store_format SET version = 1");
    auto opened = ServerStore::open(uri);
    ASSERT_EQ(opened.status, ServerOpenStatus::Ok) << opened.reason;
    EXPECT_EQ(opened.store->version(), kServerStoreVersion);
    EXPECT_EQ(pg.psql(name,
                  "SELECT count(*) FROM pg_indexes WHERE indexname IN ('hc_exams_words', 'hc_exams_tree')"),
        "2\n");
    pg.psql(name, "UPDATE hc_store_format SET version = 99");
    EXPECT_EQ(ServerStore::open(uri).status, ServerOpenStatus::TooNew);
}

TEST(ServerStore, UnreachableServerIsToldWithLibpqsReason)
{
    auto opened = ServerStore::open("postgresql://hc@/x?host=/nonexistent-hc&port=1");
    EXPECT_EQ(opened.status, ServerOpenStatus::Unreachable);
    EXPECT_NE(opened.reason.find("/nonexistent-hc"), std::string::npos) << opened.reason;
}

TEST(ServerStore, PasswordsAreTakenOutOfAUri)
{
    EXPECT_EQ(withoutPassword("postgresql://hc:secret@db.example/hc?port=5433"),
        "postgresql://hc@db.example/hc?port=5433");
    EXPECT_EQ(withoutPassword("postgresql://hc@db/hc?password=x&port=1"), "postgresql://hc@db/hc?port=1");
    EXPECT_EQ(withoutPassword("postgresql://hc@db/hc?port=1&password=x"), "postgresql://hc@db/hc?port=1");
    EXPECT_FALSE(holdsPassword("postgresql://hc@db/hc?host=/run/postgresql"));
    EXPECT_TRUE(holdsPassword("postgres://u:p@h/d"));
}

TEST(ServerStore, LocationHidesThePassword)
{
    auto& pg = sharedPgServer();
    const std::string name = pg.createDatabase();
    std::string why;
    ASSERT_TRUE(ServerStore::create(pg.uri(name), why));
    const std::string uri = "postgresql://hc:secret@/" + name + "?host=" + pg.folder().string()
        + "&port=" + std::to_string(pg.port());
    auto opened = ServerStore::open(uri);
    ASSERT_EQ(opened.status, ServerOpenStatus::Ok) << opened.reason;
    EXPECT_EQ(opened.store->location().find("secret"), std::string::npos);
}

TEST(ServerStore, CheckFindsABrokenTree)
{
    Both both;
    ASSERT_TRUE(both.server);
    auto& pg = sharedPgServer();
    const std::string name
        = both.uri.substr(both.uri.find("@/") + 2, both.uri.find('?') - both.uri.find("@/") - 2);
    pg.psql(name,
        "UPDATE hc_exams SET item_index = 40 WHERE pos = 3;"
        " UPDATE hc_pictures SET bytes = '\\x00' WHERE exam_id = (SELECT id FROM hc_exams WHERE pos = 2)");
    const auto problems = both.server->check();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].text.find("项目索引 is 40"), std::string::npos) << problems[0].text;
    EXPECT_NE(problems[1].text.find("not JPEG"), std::string::npos) << problems[1].text;
}

TEST(ServerStore, ReadersAreNotHeldUpByAWriter)
{
    Both both;
    ASSERT_TRUE(both.server);
    auto reader = ServerStore::open(both.uri).store;
    ASSERT_TRUE(reader);
    // A wait for a lock would end in an error here rather than hang the test.
    ASSERT_TRUE(reader->configure("statement_timeout", "2000"));
    std::optional<std::vector<TreeRow>> seen;
    std::optional<std::string> counted;
    EXPECT_TRUE(both.server->underWriterLock([&] {
        seen = reader->treeRows();
        counted = reader->countMessage(12);
        return true;
    }));
    EXPECT_EQ(seen, both.local->treeRows());
    EXPECT_EQ(counted, both.local->countMessage(12));
}

TEST(ServerStore, AnotherSessionsChangesAreAnnounced)
{
    Both both(std::vector<Examination> {});
    ASSERT_TRUE(both.server);
    auto other = ServerStore::open(both.uri).store;
    ASSERT_TRUE(other);
    ASSERT_TRUE(both.server->listen());
    EXPECT_FALSE(both.server->takeNotifications());
    ASSERT_TRUE(other->save(exam("甲", { 2024, 1, 1, 8, 0, 0 })));
    bool arrived = false;
    for (int i = 0; i < 100 && !arrived; ++i) {
        arrived = both.server->takeNotifications();
        if (!arrived)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(both.server->count(), 3);
}

TEST(ServerStore, AcknowledgedSavesSurviveAServerKilledMidway)
{
    hc::testing::PgServer pg;
    ASSERT_TRUE(pg.running()) << pg.why();
    const std::string uri = pg.uri(pg.createDatabase());
    std::string why;
    ASSERT_TRUE(ServerStore::create(uri, why)) << why;
    auto store = ServerStore::open(uri).store;
    ASSERT_TRUE(store);
    int acknowledged = 0;
    for (int i = 0; i < 20; ++i) {
        if (i == 12)
            pg.kill();
        if (store->save(exam("病人" + std::to_string(i), { 2024, 2, 1 + i, 8, 0, 0 })))
            ++acknowledged;
    }
    EXPECT_EQ(acknowledged, 12);
    EXPECT_TRUE(store->connectionLost());
    EXPECT_NE(store->errorText().find("连接已断开"), std::string::npos) << store->errorText();
    ASSERT_TRUE(pg.restart()) << pg.why();
    auto reopened = ServerStore::open(uri).store;
    ASSERT_TRUE(reopened);
    const auto rows = reopened->treeRows();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 2u + 12u);
    EXPECT_EQ(rows->back().itemName, "12—病人11");
    EXPECT_TRUE(reopened->check().empty());
}

} // namespace
} // namespace hc::records
