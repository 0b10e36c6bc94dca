/*
 * Runs a throwaway PostgreSQL cluster for tests in a temporary folder. The constructor makes the
 * folder, hands it to the user nobody when running as root, picks a free port, runs initdb and
 * starts the server. Every server tool goes through run(), which builds a /bin/sh command line and
 * drops to that user when needed. m_why keeps the reason for the last failure, and m_running
 * tracks whether the server should be up; kill and restart switch that state. uri and tcpUri build
 * connection strings, psql returns a query's raw output, and sharedPgServer gives one cluster per
 * test process.
 */
#include "tests/support/pg_server.h"

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace hc::testing {

namespace fs = std::filesystem;

namespace {

// Single quotes for /bin/sh.
std::string quoted(const std::string& text)
{
    // Wraps the text in single quotes and turns each embedded quote into '\''. For example, it's
    // becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// A port nobody listens on now: the one the system hands out for port 0.
int freePort()
{
    // Returns 0 when no socket can be made.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// This superuser is given to initdb and used in every connection URI.
constexpr const char* kSuperuser = "hc";

} // namespace

fs::path pgBinFolder()
{
    return "/usr/lib/postgresql/15/bin";
}

PgServer::PgServer()
{
    // mkdtemp fills in the XXXXXX in place, so `pattern` then holds the real folder path.
    std::string pattern = (fs::temp_directory_path() / "hcpg-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_why = "cannot make a temporary folder";
        return;
    }
    m_folder = pattern;
    // PostgreSQL will not run as root, so the folder goes to nobody. m_user is set only once chown
    // succeeds, which makes run() switch users.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("nobody");
        if (user == nullptr || ::chown(m_folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
            m_why = "cannot hand the folder to the user nobody";
            return;
        }
        m_user = "nobody";
    }
    m_port = freePort();
    const std::string initdb = (pgBinFolder() / "initdb").string();
    // Trust authentication means connections need no password; -N skips syncing to disk. initdb's
    // output is kept in a log that becomes m_why on failure.
    if (run(quoted(initdb) + " -D " + quoted((m_folder / "data").string()) + " -U " + kSuperuser
            + " --auth=trust --encoding=UTF8 --locale=C.UTF-8 -N > "
            + quoted((m_folder / "initdb.log").string()) + " 2>&1")
        != 0) {
        m_why = "initdb failed: " + slurp(m_folder / "initdb.log");
        return;
    }
    // The constructor never throws: a failure shows as m_running false with m_why set.
    m_running = start();
}

PgServer::~PgServer()
{
    // Stops the server only when it is running, but removes the folder whenever one was made.
    if (m_running)
        run(quoted((pgBinFolder() / "pg_ctl").string()) + " -D " + quoted((m_folder / "data").string())
            + " -m fast -w stop > /dev/null 2>&1");
    if (!m_folder.empty()) {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
}

int PgServer::run(const std::string& command) const
{
    std::string line = command;
    // When switching users, the command runs under sh -c as that user's uid and gid with no extra
    // groups and HOME set to the folder. The group name falls back to the user name when the
    // lookup fails.
    if (!m_user.empty()) {
        const passwd* user = ::getpwnam(m_user.c_str());
        const group* grp = user ? ::getgrgid(user->pw_gid) : nullptr;
        line = "setpriv --reuid=" + m_user + " --regid=" + (grp ? std::string(grp->gr_name) : m_user)
            + " --clear-groups env HOME=" + quoted(m_folder.string()) + " /bin/sh -c " + quoted(command);
    }
    const int status = std::system(line.c_str());
    // Gives the shell's exit status, or -1 when it did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PgServer::start()
{
    // The Unix socket goes into the folder and TCP listens only on 127.0.0.1. All options reach
    // pg_ctl as one quoted -o argument.
    const std::string options = "-p " + std::to_string(m_port) + " -k " + m_folder.string()
        + " -c listen_addresses=127.0.0.1 -c max_connections=60";
    // -w -t 60 waits up to 60 seconds until the server accepts connections.
    if (run(quoted((pgBinFolder() / "pg_ctl").string()) + " -D " + quoted((m_folder / "data").string())
            + " -l " + quoted((m_folder / "server.log").string()) + " -o " + quoted(options)
            + " -w -t 60 start > /dev/null 2>&1")
        != 0) {
        m_why = "pg_ctl start failed: " + slurp(m_folder / "server.log");
        return false;
    }
    return true;
}

void PgServer::kill()
{
    if (!m_running)
        return;
    // Immediate mode stops the server without a clean shutdown.
    run(quoted((pgBinFolder() / "pg_ctl").string()) + " -D " + quoted((m_folder / "data").string())
        + " -m immediate -w stop > /dev/null 2>&1");
    m_running = false;
}

bool PgServer::restart()
{
    // Starts the server only when it is down; when it is already running it is left alone and true
    // is returned.
    if (!m_running)
        m_running = start();
    return m_running;
}

std::string PgServer::uri(const std::string& name) const
{
    // Connects over the Unix socket in the folder, because host names that folder.
    return "postgresql://" + std::string(kSuperuser) + "@/" + name + "?host=" + m_folder.string()
        + "&port=" + std::to_string(m_port);
}

std::string PgServer::tcpUri(const std::string& name) const
{
    return "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(m_port) + "/" + name;
}

std::string PgServer::createDatabase()
{
    // The name holds the pid and a per-instance counter, so the second call in process 4242 gives
    // "t4242_2".
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++m_databases);
    psql("postgres", "CREATE DATABASE " + name);
    // With -At, an existing database prints exactly "1\n"; anything else returns an empty name.
    return psql("postgres", "SELECT 1 FROM pg_database WHERE datname = '" + name + "'") == "1\n"
        ? name
        : std::string();
}

std::string PgServer::psql(const std::string& database, const std::string& sql) const
{
    // Runs psql directly through popen, not through run(). -X ignores any psqlrc, -Atq prints bare
    // rows, and stderr is discarded, so a failing statement yields empty or partial output.
    const std::string command = quoted((pgBinFolder() / "psql").string()) + " -XAtq -v ON_ERROR_STOP=1 "
        + quoted(uri(database)) + " -c " + quoted(sql) + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return {};
    std::string out;
    std::array<char, 4096> buffer {};
    // Reads the pipe until end of file, and pclose then reaps psql.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

PgServer& sharedPgServer()
{
    // Built on first call and destroyed at program exit, which stops the server and removes its
    // folder.
    static PgServer server;
    return server;
}

} // namespace hc::testing
