// hcultws-crashtest: kills `hcultws-cli db add` and `db delete` with SIGKILL at
// random moments and checks the database after every kill:
//   - `hcultws-cli db check` passes;
//   - PRAGMA integrity_check of the .edb and of the .edt says "ok";
//   - every year and month record has what the save put under it;
//   - every examination the CLI acknowledged ("saved LINE INDEX") is there,
//     once, with its texts and picture; nothing appears that was never sent;
//     an examination whose save was killed unacknowledged is whole or absent;
//   - a killed deletion removed all of its subtree or nothing.
// Where the CLI has no `db add` yet, `db seed` is killed instead and the
// count of examinations must be as before or fully grown.
//
// usage: hcultws-crashtest --cli PATH --dir DIR [--kills N] [--seed S] [--max-delay-ms M]

#include "platform/imaging.h"
#include "records/exam_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace hc::records;

namespace {

// Command-line settings; main fills them from --cli, --dir, --kills, --seed and --max-delay-ms.
struct Options {
    std::string cli;
    fs::path dir;
    int kills = 20;
    std::uint64_t seed = 1;
    int maxDelayMs = 400;
};

// Outcome of one CLI run, filled by runCli.
struct RunResult {
    bool killed = false; // SIGKILLed by us before it ended
    int exitStatus = -1; // when it ended on its own
    std::vector<std::string> stdoutLines;
};

// Runs the CLI; SIGKILLs it after `delay` unless it ended before.
RunResult runCli(const std::string& cli, const std::vector<std::string>& args, std::chrono::microseconds delay)
{
    // Child stdout goes into a pipe, so the parent can read the "saved" lines while the child
    // runs.
    RunResult result;
    int out[2];
    // If the pipe cannot be made, the result reads as a run that ended with status -1 and was not
    // killed.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return result;
    // In the child, stdout becomes the pipe and stderr goes to /dev/null. If execv fails the child
    // exits with 127.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDERR_FILENO);
        std::vector<char*> argv { const_cast<char*>(cli.c_str()) };
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(cli.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // With a negative delay the deadline is never enforced and the run goes on until the CLI
    // closes its output.
    const auto deadline = std::chrono::steady_clock::now() + delay;
    std::string pending;
    bool eof = false;
    while (!eof) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Kills only once the deadline has passed and a delay was given.
        if (left.count() <= 0 && delay.count() >= 0) {
            ::kill(pid, SIGKILL);
            result.killed = true;
            break;
        }
        pollfd p { out[0], POLLIN, 0 };
        // Waits at most the time left, but at least 1 ms. With delay -1 the time left is negative,
        // so it polls every millisecond until end of file.
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(1, left.count())));
        // A timeout or interrupted poll goes back to check the deadline again.
        if (ready <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // A read of zero (or an error) means the CLI closed its stdout, usually by exiting.
        if (n <= 0) {
            eof = true;
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
    }
    // What it printed before the kill still counts: the pipe keeps it.
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
        result.killed = false; // it ended before the signal landed
    }
    std::size_t start = 0;
    // Splits on '\n'. A last line cut off without a newline is dropped, so a half-printed "saved"
    // line is never counted.
    for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
        result.stdoutLines.push_back(pending.substr(start, end - start));
    return result;
}

// Runs SQLite's integrity_check on one file. All result rows are joined, and only the exact text
// "ok" passes.
bool integrityOk(const fs::path& file, std::string& message)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail instead of creating an empty
    // database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        message = "cannot open " + file.filename().string();
        // sqlite3_open_v2 can return a handle even on failure; closing it frees it.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW)
            text += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (text == "ok")
        return true;
    message = file.filename().string() + ": " + (text.empty() ? "integrity_check failed" : text);
    return false;
}

// Standard base64 with '=' padding, used to put the picture into a JSON line.
std::string base64(const std::vector<std::uint8_t>& bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Encodes full three-byte groups; one or two bytes left over get the padded tail below. E.g. 4
    // bytes give 4 + 4 = 8 characters ending "==".
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += { table[v >> 18], table[(v >> 12) & 63], table[(v >> 6) & 63], table[v & 63] };
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = bytes[i] << 16;
        out += { table[v >> 18], table[(v >> 12) & 63], '=', '=' };
    } else if (i + 2 == bytes.size()) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += { table[v >> 18], table[(v >> 12) & 63], table[(v >> 6) & 63], '=' };
    }
    return out;
}

// What the harness sent for one examination, by its unique name.
struct Sent {
    std::string findings;
    bool picture = false;
    bool acknowledged = false; // or found stored after a kill: it must stay
};

class CrashTest {
public:
    // The fixed seed makes names, texts, dates and delays repeat for the same --seed. Every
    // examination sent with a picture carries the same JPEG bytes built here.
    explicit CrashTest(Options options)
        : m_options(std::move(options))
        , m_random(m_options.seed)
    {
        hc::platform::RgbImage image(64, 48);
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = static_cast<std::uint8_t>(i * 7);
        m_picture = hc::platform::encodeJpeg(image, 75);
    }

    // Each round adds, seeds or deletes, and then verifies the database whether the CLI was killed
    // or not. The loop ends once enough kills have happened, or at the first failed check with the
    // folder kept.
    int run()
    {
        // A folder of this run's own, removed when all went well.
        std::error_code ec;
        fs::create_directories(m_options.dir, ec);
        std::string pattern = (m_options.dir / "run-XXXXXX").string();
        // mkdtemp replaces XXXXXX in place, which is why a writable copy of the pattern is passed.
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a folder in %s\n", m_options.dir.c_str());
            return 2;
        }
        m_folder = pattern;
        m_db = m_folder / "崩溃测试.edb";
        if (!ExamStore::create(m_db)) {
            std::fprintf(stderr, "cannot create %s\n", m_db.c_str());
            return 2;
        }
        // Asks the CLI's --help which commands it has, which decides between db add and db seed.
        m_hasAdd = cliKnows("db add");
        m_hasDelete = cliKnows("db delete");
        std::printf("crash test: %d kills, seed %llu, commands: %s%s\n", m_options.kills,
            static_cast<unsigned long long>(m_options.seed), m_hasAdd ? "db add" : "db seed",
            m_hasDelete ? " + db delete" : "");
        while (m_kills < m_options.kills) {
            ++m_rounds;
            // Deletes only when the last check counted more than 20 examinations, and then in 30%
            // of rounds.
            const bool remove = m_hasDelete && m_examCount > 20 && chance(0.3);
            const bool killed = remove ? deleteRound() : m_hasAdd ? addRound() : seedRound();
            // A round counts toward the kill total only if its CLI run was really killed.
            m_kills += killed;
            if (!verify()) {
                std::printf("FAILED after round %d (%d kills); the database is kept in %s\n", m_rounds, m_kills,
                    m_folder.c_str());
                report();
                return 1;
            }
            if (m_examCount > 3000)
                restart();
        }
        report();
        // Passing also needs no damaged database and no lost acknowledged save counted along the
        // way.
        const bool passed = m_damaged == 0 && m_lost == 0;
        if (passed)
            fs::remove_all(m_folder, ec);
        else
            std::printf("the database is kept in %s\n", m_folder.c_str());
        return passed ? 0 : 1;
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(m_random) < p; }
    // Both bounds are inclusive.
    int uniform(int low, int high) { return std::uniform_int_distribution<>(low, high)(m_random); }

    // E.g. with the default 400 ms, the delay is drawn from 0 to 400,000 microseconds.
    std::chrono::microseconds killDelay()
    {
        // Mostly inside the work, now and then long enough to let it finish.
        return std::chrono::microseconds(uniform(0, m_options.maxDelayMs * 1000));
    }

    // Runs --help without a kill. A command counts as known if any output line contains its name
    // followed by a space.
    bool cliKnows(const std::string& command)
    {
        const RunResult r = runCli(m_options.cli, { "--help" }, std::chrono::microseconds(-1));
        for (const auto& line : r.stdoutLines)
            if (line.find(command + " ") != std::string::npos)
                return true;
        return false;
    }

    // A fresh database now and then keeps each round's cost flat.
    void restart()
    {
        // Removes both files and their -journal files, plus any leftover in the folder whose name
        // contains "-mj". It then creates an empty store and forgets what was sent.
        std::error_code ec;
        for (const char* suffix : { "", "-journal" }) {
            fs::remove(m_db.string() + suffix, ec);
            fs::remove(ExamStore::companionPath(m_db).string() + suffix, ec);
        }
        for (const auto& entry : fs::directory_iterator(m_folder, ec))
            if (entry.path().filename().string().find("-mj") != std::string::npos)
                fs::remove(entry.path(), ec);
        ExamStore::create(m_db);
        // m_nameCounter is not reset, so names stay unique across fresh databases.
        m_sent.clear();
        m_examCount = 0;
        ++m_restarts;
    }

    // Returns a text date in the form "YYYY-MM-DD hh:mm:ss".
    std::string nextDate()
    {
        // Mostly onward by a few days; sometimes a jump, back or forth, so new
        // years and months (and earlier months after later ones) are common.
        if (chance(0.2))
            m_day = uniform(0, 6 * 365);
        else
            m_day += uniform(0, 9);
        // E.g. m_day 400 gives year 2021. 400 % 365 = 35 and 35 / 31 = 1 give February, and 400 %
        // 28 = 8 gives day 9. Days stop at 28, so every date exists, and years wrap within 2020 to
        // 2026.
        const int year = 2020 + m_day / 365 % 7;
        const int month = 1 + m_day % 365 / 31 % 12;
        const int day = 1 + m_day % 28;
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, uniform(8, 17),
            uniform(0, 59), uniform(0, 59));
        return text;
    }

    bool addRound()
    {
        // Writes 1 to 25 examinations as JSON lines for db add. Each one is recorded in m_sent
        // before the run, still unacknowledged.
        const fs::path jsonl = m_folder / "lines.jsonl";
        std::vector<std::string> names;
        {
            std::ofstream out(jsonl, std::ios::binary | std::ios::trunc);
            const int lines = uniform(1, 25);
            for (int i = 0; i < lines; ++i) {
                const std::string name = "测" + std::to_string(++m_nameCounter);
                Sent sent;
                // The findings carry the name's number and up to 600 filler characters, so texts
                // differ in length.
                sent.findings = "所见" + std::to_string(m_nameCounter) + "：" + std::string(uniform(0, 600), 'x');
                sent.picture = chance(0.6);
                out << "{\"姓名\":\"" << name << "\",\"性别\":\"" << (chance(0.5) ? "男" : "女")
                    << "\",\"年龄\":\"" << uniform(1, 90)
                    << "\",\"年龄单位\":\"岁\",\"地址标识\":\"住院号\",\"地址\":\"A" << m_nameCounter
                    << "\",\"送检科室\":\"内科\",\"描述\":\"" << sent.findings << "\",\"诊断\":\"提示"
                    << m_nameCounter << "\",\"备注\":\"\",\"送检医师\":\"甲\",\"检查医师\":\"乙\",\"时间\":\""
                    << nextDate() << "\"";
                if (sent.picture)
                    out << ",\"图象\":\"" << base64(m_picture) << "\"";
                out << "}\n";
                m_sent[name] = sent;
                names.push_back(name);
            }
        }
        // The kill may land before, during or after any of the saves.
        const RunResult r = runCli(m_options.cli, { "db", "add", m_db.string(), "--jsonl", jsonl.string() }, killDelay());
        for (const auto& line : r.stdoutLines) {
            unsigned lineNumber = 0;
            int index = 0;
            // A "saved LINE INDEX" line marks the examination on line LINE, counted from 1, as
            // acknowledged. Line numbers outside the batch are ignored.
            if (std::sscanf(line.c_str(), "saved %u %d", &lineNumber, &index) == 2 && lineNumber >= 1
                && lineNumber <= names.size()) {
                m_sent[names[lineNumber - 1]].acknowledged = true;
                ++m_acknowledged;
            }
        }
        // A CLI that ended on its own with a non-zero status counts as damage.
        if (!r.killed && r.exitStatus != 0) {
            std::printf("db add ended with status %d\n", r.exitStatus);
            ++m_damaged;
        }
        return r.killed;
    }

    // db seed makes examinations the harness cannot name, so only their count can be checked: as
    // before, or grown by all of count.
    bool seedRound()
    {
        const int before = m_examCount;
        const int count = uniform(1, 60);
        const RunResult r = runCli(m_options.cli,
            { "db", "seed", m_db.string(), "--count", std::to_string(count), "--seed", std::to_string(m_rounds) },
            killDelay());
        m_seedExpectation = { before, before + count };
        if (!r.killed && r.exitStatus != 0) {
            std::printf("db seed ended with status %d\n", r.exitStatus);
            ++m_damaged;
        }
        return r.killed;
    }

    // Deletes an examination of a month holding more, a month of a year
    // holding more, or a whole year, so no deletion leaves an empty folder.
    bool deleteRound()
    {
        ExamStore store;
        // If the store cannot be opened, or nothing can be chosen, the round runs no CLI and
        // counts as not killed.
        if (store.open(m_db) != OpenStatus::Ok)
            return false;
        const auto rows = store.treeRows();
        std::vector<int> candidates;
        const bool years = chance(0.05), months = !years && chance(0.2);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A row is a folder when its image is at least kImageFolderClosed. A folder at the
            // root is a year.
            const bool folder = rows[i].imageIndex >= kImageFolderClosed;
            const bool year = folder && rows[i].parentIndex == -1;
            const int parent = rows[i].parentIndex;
            const int siblings = parent >= 0 ? childCount(rows, parent) : 0;
            // Only subtrees whose parent keeps another child are candidates, and any year. So no
            // year or month is left empty.
            if ((years && year) || (months && folder && !year && siblings > 1)
                || (!years && !months && !folder && siblings > 1))
                candidates.push_back(static_cast<int>(i));
        }
        if (candidates.empty())
            return false;
        const int position = candidates[static_cast<std::size_t>(uniform(0, static_cast<int>(candidates.size()) - 1))];
        const int end = subtreeEnd(rows, position);
        // Names of the examinations inside the chosen subtree, read while the harness still has
        // the store open.
        std::set<std::string> doomed;
        for (int p = position; p < end; ++p)
            if (rows[static_cast<std::size_t>(p)].imageIndex < kImageFolderClosed)
                doomed.insert(store.recordAt(p)->name);
        const int countBefore = store.count();
        // Closes the store so the harness holds no handle while the CLI works on the file.
        store.close();

        const RunResult r = runCli(m_options.cli,
            { "db", "delete", m_db.string(), "--index", std::to_string(rows[static_cast<std::size_t>(position)].itemIndex) },
            killDelay());
        // The deletion is acknowledged only when the CLI exited with 0; then verify accepts
        // nothing short of complete removal.
        m_pendingDeletion = Deletion { doomed, countBefore, end - position, !r.killed && r.exitStatus == 0 };
        if (!r.killed && r.exitStatus != 0) {
            std::printf("db delete ended with status %d\n", r.exitStatus);
            ++m_damaged;
        }
        ++m_deleteRounds;
        return r.killed;
    }

    // Counts every row whose parent is the item index of the row at position.
    static int childCount(const std::vector<TreeRow>& rows, int position)
    {
        int n = 0;
        for (const auto& row : rows)
            n += row.parentIndex == rows[static_cast<std::size_t>(position)].itemIndex;
        return n;
    }

    // Returns one past the last position of the subtree. E.g. for an examination under month p,
    // the next sibling also has parent p, which is not greater, so the end is position + 1. For a
    // year the scan runs until the next root row.
    static int subtreeEnd(const std::vector<TreeRow>& rows, int position)
    {
        const int parent = rows[static_cast<std::size_t>(position)].parentIndex;
        int end = position + 1;
        while (end < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(end)].parentIndex > parent)
            ++end;
        return end;
    }

    // Prints the problem and returns false, so callers can write return fail(...).
    bool fail(const std::string& what)
    {
        std::printf("  %s\n", what.c_str());
        return false;
    }

    bool verify()
    {
        // The CLI's own check runs to its end without a kill; its output lines are printed if it
        // fails.
        const RunResult check = runCli(m_options.cli, { "db", "check", m_db.string() }, std::chrono::microseconds(-1));
        std::string message;
        bool ok = true;
        if (check.exitStatus != 0) {
            ok = fail("db check failed:");
            for (const auto& line : check.stdoutLines)
                fail("    " + line);
        }
        // Both the main file and its companion must pass SQLite's integrity check.
        for (const fs::path& file : { m_db, ExamStore::companionPath(m_db) })
            if (!integrityOk(file, message))
                ok = fail(message);
        if (!ok) {
            ++m_damaged;
            return false;
        }

        ExamStore store;
        if (const OpenStatus status = store.open(m_db); status != OpenStatus::Ok) {
            ++m_damaged;
            return fail("cannot open: " + std::string(describe(status)));
        }
        const auto rows = store.treeRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].imageIndex < kImageFolderClosed)
                continue;
            // Under a year the next row is a month, and under a month an examination. So a folder
            // whose next row is not its child, or which is the last row, has nothing under it.
            if (i + 1 == rows.size() || rows[i + 1].parentIndex != rows[i].itemIndex) {
                ++m_damaged;
                return fail("folder record " + rows[i].itemName + " at " + std::to_string(i) + " has nothing under it");
            }
        }

        std::map<std::string, int> present;
        int exams = 0;
        for (int p = 0; p < store.count(); ++p) {
            if (rows[static_cast<std::size_t>(p)].imageIndex >= kImageFolderClosed)
                continue;
            ++exams;
            const auto record = store.recordAt(p, WithPicture::Yes);
            if (!record)
                return fail("record " + std::to_string(p) + " unreadable");
            if (m_hasAdd) {
                const auto sent = m_sent.find(record->name);
                if (sent == m_sent.end()) {
                    ++m_damaged;
                    return fail("examination " + record->name + " was never sent, or came back after deletion");
                }
                // picture.empty() equal to sent picture means a mismatch: a picture was sent but
                // is missing, or none was sent but one is stored.
                if (record->findings != sent->second.findings || record->picture.empty() == sent->second.picture) {
                    ++m_damaged;
                    return fail("examination " + record->name + " lost its texts or picture");
                }
            }
            // Counts each name. A repeat fails only with db add, since names made by db seed are
            // not known to be unique.
            if (++present[record->name] > 1 && m_hasAdd) {
                ++m_damaged;
                return fail("examination " + record->name + " stored twice");
            }
        }

        // A deletion must be all or nothing. "None left" needs every doomed name gone and the
        // count down by the subtree size. For a month with three examinations, that is 30 records
        // before and 26 after. "All left" needs the count unchanged, and is allowed only if the
        // CLI did not acknowledge.
        if (m_pendingDeletion) {
            const Deletion& d = *m_pendingDeletion;
            std::size_t left = 0;
            for (const auto& name : d.doomed)
                left += present.count(name);
            const bool none = left == 0 && store.count() == d.countBefore - d.size;
            const bool all = left == d.doomed.size() && store.count() == d.countBefore;
            if (!(none || (all && !d.acknowledged))) {
                ++m_damaged;
                return fail("a deletion was half done or lost: " + std::to_string(left) + " of "
                    + std::to_string(d.doomed.size()) + " examinations left, " + std::to_string(store.count())
                    + " records (" + std::to_string(d.countBefore) + " before)");
            }
            // Names of a completed deletion leave m_sent. If one shows up later it fails as never
            // sent, or back after deletion.
            for (const auto& name : d.doomed)
                if (none)
                    m_sent.erase(name);
            m_pendingDeletion.reset();
        }

        // A stored examination becomes acknowledged, so it must be present after every later kill.
        // A missing acknowledged one is lost. A missing unacknowledged one is forgotten, so it may
        // never appear later.
        if (m_hasAdd) {
            for (auto it = m_sent.begin(); it != m_sent.end();) {
                if (present.count(it->first)) {
                    it->second.acknowledged = true; // stored for good from now on
                    ++it;
                } else if (it->second.acknowledged) {
                    ++m_lost;
                    return fail("acknowledged examination " + it->first + " is missing");
                } else {
                    it = m_sent.erase(it); // never stored; must never appear
                }
            }
        } else if (m_seedExpectation) {
            // After a seed round the examination count must be one of the two values seedRound
            // allowed.
            if (exams != m_seedExpectation->first && exams != m_seedExpectation->second) {
                ++m_damaged;
                return fail("db seed stored " + std::to_string(exams) + " examinations, expected "
                    + std::to_string(m_seedExpectation->first) + " or " + std::to_string(m_seedExpectation->second));
            }
            m_seedExpectation.reset();
        }
        // Updated only after a passing check; run uses it to decide on deletion rounds and
        // restarts.
        m_examCount = exams;
        return true;
    }

    void report() const
    {
        std::printf("rounds %d, kills %d, deletion rounds %d, fresh databases %d, acknowledged saves %d, "
                    "damaged databases %d, lost acknowledged saves %d\n",
            m_rounds, m_kills, m_deleteRounds, m_restarts, m_acknowledged, m_damaged, m_lost);
    }

    // One deletion awaiting the next verify: the examination names in the subtree, the record
    // count before, the subtree's size in records (folders included), and whether the CLI
    // acknowledged it.
    struct Deletion {
        std::set<std::string> doomed;
        int countBefore = 0;
        int size = 0;
        bool acknowledged = false;
    };

    Options m_options;
    std::mt19937_64 m_random;
    fs::path m_folder;
    fs::path m_db;
    std::vector<std::uint8_t> m_picture;
    bool m_hasAdd = false;
    bool m_hasDelete = false;
    // What was sent per examination name, and whether it must now stay.
    std::map<std::string, Sent> m_sent;
    // Set by deleteRound and cleared by the next verify.
    std::optional<Deletion> m_pendingDeletion;
    // The two allowed examination counts after a seed round.
    std::optional<std::pair<int, int>> m_seedExpectation;
    int m_nameCounter = 0;
    // Day counter behind nextDate; like the name counter it survives restarts.
    int m_day = 0;
    int m_examCount = 0;
    int m_rounds = 0, m_kills = 0, m_deleteRounds = 0, m_restarts = 0, m_acknowledged = 0;
    int m_damaged = 0, m_lost = 0;
};

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // Arguments come in key and value pairs. A trailing key without a value is ignored, and an
    // unknown key prints the usage and exits with 2.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--cli")
            options.cli = value;
        else if (key == "--dir")
            options.dir = value;
        else if (key == "--kills")
            options.kills = std::stoi(value);
        else if (key == "--seed")
            options.seed = std::stoull(value);
        else if (key == "--max-delay-ms")
            options.maxDelayMs = std::stoi(value);
        else {
            std::fprintf(stderr, "usage: hcultws-crashtest --cli PATH --dir DIR [--kills N] [--seed S] "
                                 "[--max-delay-ms M]\n");
            return 2;
        }
    }
    if (options.cli.empty() || options.dir.empty()) {
        std::fprintf(stderr, "hcultws-crashtest: --cli and --dir are needed\n");
        return 2;
    }
    // Line buffering writes each progress line at once, also when stdout is a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return CrashTest(options).run();
}
