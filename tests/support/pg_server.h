#pragma once

// A private PostgreSQL 15 server for tests: initdb into a fresh temporary
// folder, pg_ctl on a free port with the socket in that folder, stopped and
// removed at the end. The server refuses to run as root, so under root it runs
// as the ordinary user "nobody" (setpriv, as tests/support/unprivileged.sh).
// The client side (the tests, hcultws-cli) keeps its own user and reaches the
// server through the socket as the superuser the folder was made with.

#include <filesystem>
#include <string>

namespace hc::testing {

class PgServer {
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // False when the server could not be started; why() says what failed.
    bool running() const { return m_running; }
    const std::string& why() const { return m_why; }

    // A connection URI for the database `name` (created by createDatabase).
    std::string uri(const std::string& name = "postgres") const;
    // The same over TCP on the loopback.
    std::string tcpUri(const std::string& name = "postgres") const;
    // A new empty database with a unique name; returns its name, or "" on failure.
    std::string createDatabase();

    // Runs SQL through psql on `database`; stdout of psql (tuples only, unaligned).
    std::string psql(const std::string& database, const std::string& sql) const;

    // Ends the server at once (immediate shutdown), as a crash would.
    void kill();
    // Starts it again on the same folder and port after kill().
    bool restart();

    int port() const { return m_port; }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    bool start();
    int run(const std::string& command) const; // through /bin/sh, as the server's user

    std::filesystem::path m_folder;
    std::string m_user; // the system user the server runs as ("" = ourselves)
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
    std::string m_why;
};

// The PostgreSQL programs of Debian's postgresql-15.
std::filesystem::path pgBinFolder();

// One server shared by every test of the program that asks for it, started at
// the first call and stopped at exit.
PgServer& sharedPgServer();

} // namespace hc::testing
