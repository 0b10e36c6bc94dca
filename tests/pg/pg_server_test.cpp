#include "tests/support/pg_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace hc::testing {
namespace {

TEST(PgServer, RunsInItsOwnFolderAndComesBackAfterAKill)
{
    PgServer server;
    ASSERT_TRUE(server.running()) << server.why();
    EXPECT_TRUE(std::filesystem::exists(server.folder() / (".s.PGSQL." + std::to_string(server.port()))));
    const std::string name = server.createDatabase();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(server.psql(name, "SELECT current_setting('server_encoding')"), "UTF8\n");
    EXPECT_EQ(server.psql(name, "SELECT rolsuper FROM pg_roles WHERE rolname = current_user"), "t\n");
    server.kill();
    EXPECT_EQ(server.psql(name, "SELECT 1"), "");
    ASSERT_TRUE(server.restart()) << server.why();
    EXPECT_EQ(server.psql(name, "SELECT 1"), "1\n");
}

TEST(PgServer, FolderIsGoneAfterTheServerStops)
{
    std::filesystem::path folder;
    {
        PgServer server;
        ASSERT_TRUE(server.running()) << server.why();
        folder = server.folder();
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
} // namespace hc::testing
