/*
 * Runs a program as a child process without a shell and captures everything it writes. runProcess
 * puts the bytes for standard input in a file, points the child's standard input, output and error
 * at files in a TempDir scoped to the call, waits for the child to end, then reads both output
 * files into a CliRun. readFile and writeFile move whole files as raw bytes, and operator<< prints
 * a run for failure messages.
 */
#include "tests/support/cli_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

extern char** environ;

namespace hc::testing {

namespace fs = std::filesystem;

std::ostream& operator<<(std::ostream& os, const CliRun& run)
{
    // Prints the exit code, a note when the process did not exit normally, then stdout and stderr
    // exactly as captured, with no newline added after stderr.
    return os << "exit " << run.exitCode << (run.exited ? "" : " (no normal exit)") << "\n--- stdout\n"
              << run.out << "--- stderr\n"
              << run.err;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary; a file that cannot be opened yields an empty string.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // Truncates so that shorter content fully replaces an older, longer file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

CliRun runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input)
{
    CliRun run;
    const TempDir streams("hc-cli-run");
    const std::string inPath = (streams / "in").string();
    const std::string outPath = (streams / "out").string();
    const std::string errPath = (streams / "err").string();
    // The input file is complete before the spawn, so the child reads every byte of it and then
    // reaches end of file.
    writeFile(inPath, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens happen in the child before exec, so the parent's own standard streams are
    // untouched.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // argv points into the strings of `all`, so `all` must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<std::string> all { program };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn does no PATH search, so `program` must be a path. It returns an error number
    // instead of setting errno.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    int status = 0;
    // Retries the wait when a signal interrupts it, so the child is always reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    // Read only after the child has ended, so both files hold all of its output.
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

} // namespace hc::testing
