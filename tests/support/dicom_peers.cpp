/*
 * Starts DCMTK peer programs as child processes on the loopback and builds worklist files for
 * them. spawn runs a program found through PATH with its output and error streams sent to
 * /dev/null. DicomPeerProcess keeps one child's pid and port: start stops any earlier child, picks
 * a port, puts it into the arguments, and then polls with accepts until the child takes
 * connections. stop, also called by the destructor, signals the child and reaps it.
 * writeWorklistFile writes a text dump, converts it with dump2dcm and waits for that tool to
 * finish.
 */
#include "tests/support/dicom_peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace hc::testing {

namespace fs = std::filesystem;

namespace {

bool accepts(std::uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// Returns the child's pid, or -1 when it could not be started. Unlike runProcess it searches PATH,
// and standard input is inherited.
pid_t spawn(const std::string& program, const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The peers talk on their standard streams; the tests read what they wrote to disk.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all { program };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

// Binds port 0 so the kernel picks a port, reads the number back, then releases it. Returns 0 when
// bind or getsockname fails.
std::uint16_t freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

DicomPeerProcess::~DicomPeerProcess()
{
    stop();
}

bool DicomPeerProcess::start(const std::string& program, std::vector<std::string> args, std::uint16_t port)
{
    // Stops any earlier child first, so calling start twice never leaves two peers running.
    stop();
    m_port = port != 0 ? port : freeLoopbackPort();
    // Replaces only arguments that are exactly "{port}", each of them. With port 40123, { "-dfp",
    // dir, "{port}" } becomes { "-dfp", dir, "40123" }.
    for (std::string& a : args) {
        if (a == "{port}")
            a = std::to_string(m_port);
    }
    m_pid = spawn(program, args);
    if (m_pid <= 0)
        return false;
    // Polls every 20 ms for at most five seconds, about 250 tries.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (accepts(m_port))
            return true;
        int status = 0;
        // A child that has already exited is reaped here without blocking, and m_pid is cleared so
        // stop() never signals a reaped pid.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On timeout the child is stopped, so a false result never leaves a peer process running.
    stop();
    return false;
}

void DicomPeerProcess::stop()
{
    // m_pid is -1 both before any start and after a failed spawn.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // Blocks until the child has exited, retrying on EINTR, so no zombie remains.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    m_pid = -1;
}

bool writeWorklistFile(
    const fs::path& folder, const std::string& aeTitle, const std::string& name, const ScheduledStep& step)
{
    const fs::path aeFolder = folder / aeTitle;
    std::error_code ec;
    fs::create_directories(aeFolder, ec);
    // Creates the lock file, or truncates it to empty when it already exists.
    std::ofstream(aeFolder / "lockfile").flush();
    std::string dump;
    // Adds one dump line of the form "tag VR [value]", with the value copied byte for byte.
    auto line = [&](const char* tag, const char* vr, const std::string& value) {
        dump += std::string(tag) + " " + vr + " [" + value + "]\n";
    };
    // With an empty charset no Specific Character Set element is written at all.
    if (!step.charset.empty())
        line("(0008,0005)", "CS", step.charset);
    line("(0008,0050)", "SH", step.accession);
    line("(0008,0090)", "PN", step.referrer);
    line("(0010,0010)", "PN", step.name);
    line("(0010,0020)", "LO", step.patientId);
    line("(0010,0030)", "DA", step.birthDate);
    line("(0010,0040)", "CS", step.sex);
    if (!step.patientAge.empty())
        line("(0010,1010)", "AS", step.patientAge);
    line("(0020,000d)", "UI", step.studyUid);
    line("(0032,1060)", "LO", step.procedure);
    line("(0038,0010)", "LO", "ADM");
    // Opens a sequence holding one item; the lines after it belong to that item until the item and
    // sequence delimiters below.
    dump += "(0040,0100) SQ\n(fffe,e000) -\n";
    line("(0008,0060)", "CS", step.modality);
    line("(0040,0001)", "AE", step.station);
    line("(0040,0002)", "DA", step.date);
    line("(0040,0003)", "TM", "0900");
    line("(0040,0006)", "PN", "Zhao");
    line("(0040,0007)", "LO", "US");
    // Step and procedure IDs derive from the accession: accession "A1" gives "SPS-A1" and "RP-A1".
    line("(0040,0009)", "SH", "SPS-" + step.accession);
    line("(0040,0010)", "SH", "ROOM1");
    line("(0040,0011)", "SH", "US");
    dump += "(fffe,e00d)\n(fffe,e0dd)\n";
    line("(0040,1001)", "SH", "RP-" + step.accession);
    line("(0040,1003)", "SH", "ROUTINE");
    dump += "(0008,1110) SQ\n(fffe,e0dd)\n";
    const fs::path dumpFile = aeFolder / (name + ".dump");
    std::ofstream(dumpFile, std::ios::binary) << dump;
    // The converted file is written as "<name>.wl" next to the dump; the tool's messages go to
    // /dev/null.
    const pid_t pid = spawn("dump2dcm", { "+te", dumpFile.string(), (aeFolder / (name + ".wl")).string() });
    int status = 0;
    // The pid guard skips waiting when dump2dcm could not be started.
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // The dump is removed whether or not conversion succeeded.
    fs::remove(dumpFile, ec);
    // True only when dump2dcm ran and exited normally with status 0.
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool startWorklistServer(DicomPeerProcess& peer, const fs::path& folder, std::uint16_t port)
{
    // start replaces "{port}" with the chosen port, and the folder is passed as given.
    return peer.start("wlmscpfs", { "-csk", "-dfp", folder.string(), "{port}" }, port);
}

bool startStorageServer(DicomPeerProcess& peer, const fs::path& folder, std::uint16_t port)
{
    return peer.start("storescp", { "+xa", "-od", folder.string(), "{port}" }, port);
}

} // namespace hc::testing
