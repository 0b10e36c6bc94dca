#pragma once

// The examination store on a PostgreSQL server, shared by several rooms.
//
// Tables (prefix hc_ so the store can live beside others in the hospital's
// database): hc_store_format holds the format version; hc_exams one row per
// record of "超声库" with its physical position (pos, 0-based, gapless) and
// the 24 fields other than 图象; hc_pictures the picture bytes of an
// examination (bytea), so that the tree and the search never read them.
//
// Several writers: a save or a deletion runs in one transaction that first
// takes a transaction-scoped advisory lock on the tree, so two rooms never
// give out the same 项目索引; readers take no lock and are never blocked.
// Each committed change of the tree is announced on the channel "hc_tree".
//
// Every value reaches the server as a bound parameter; the statements
// themselves are fixed text. Errors are results, never exceptions.

#include "records/store_backend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hc::records {

// The format version in hc_store_format. Each version's step runs at open, in
// order: 1 the tables and their indices, 2 the trigram index of the search
// (pg_trgm), 3 the tree columns in an index of their own (the log-in), 4 the
// DICOM identity of the examinations.
inline constexpr int kServerStoreVersion = 4;

// The NOTIFY channel of tree changes.
inline constexpr std::string_view kTreeChannel = "hc_tree";

enum class ServerOpenStatus {
    Ok,
    Unreachable, // no connection: the reason is libpq's
    PasswordNeeded, // the server asks for a password libpq could not find
    NoStore, // the database holds no examination store (run db create)
    TooNew, // written by a newer version of this program
    Failed, // the upgrade or a query failed
};

class ServerStore;

struct ServerOpen {
    std::unique_ptr<ServerStore> store;
    ServerOpenStatus status = ServerOpenStatus::Failed;
    std::string reason; // libpq's message or ours, one line, English
};

// The URI without a password written into it (user:password@, password=…).
std::string withoutPassword(const std::string& uri);
bool holdsPassword(const std::string& uri);

// A 32-byte digest of every field of a record, picture included.
using RecordDigest = std::array<std::uint8_t, 32>;
RecordDigest digestOf(const ExamRecord& record);

class ServerStore final : public StoreBackend {
public:
    // Connects to the URI (a password, when given, is added to it; otherwise
    // libpq's own means apply: the password file, PGPASSWORD) and brings an
    // older schema up to date.
    static ServerOpen open(const std::string& uri, const std::string& password = {});
    // Makes the store's tables in a database without them. False with the
    // reason when it cannot (unreachable, or a store is there already).
    static bool create(const std::string& uri, std::string& reason);

    ~ServerStore() override;

    std::string location() const override;
    bool isServer() const override { return true; }
    int count() const override;
    std::optional<std::vector<TreeRow>> treeRows() const override;
    std::optional<LocatedRecord> recordByItem(int itemIndex, WithPicture picture) const override;
    std::optional<ExamRecord> recordAt(int position, WithPicture picture) const override;
    ExamIdentity identityAt(int position) const override;
    std::optional<int> findSame(const ExamRecord& record) const override;
    bool forEachRecord(
        WithPicture picture, const std::function<bool(const ExamRecord&)>& visit) const override;
    bool forEachRecordAndIdentity(WithPicture picture,
        const std::function<bool(const ExamRecord&, const ExamIdentity&)>& visit) const override;
    std::optional<std::vector<std::string>> pathsOf(std::span<const int> positions) const override;
    bool scanTextsBackward(std::span<const Field> fields, const TextHint& hint,
        const ExamStore::TextVisitor& visit) const override;
    std::optional<SavedExamination> save(const Examination& exam) override;
    std::optional<std::vector<SavedExamination>> saveAll(std::span<const Examination> exams) override;
    std::optional<std::string> countMessage(int itemIndex) const override;
    DeletionOutcome deleteSubtree(int itemIndex) override;
    bool finishDeletions() override { return true; }
    std::vector<Problem> check() const override;
    std::string errorText() const override;

    int version() const;
    // Sets a run-time parameter of this session (set_config), e.g. to
    // measure a plan against another.
    bool configure(const std::string& setting, const std::string& value);
    // `count` records appended as they are, 项目索引 and all, after the last
    // one, in one transaction under the writer lock (copying a pair over);
    // recordAt(i) gives the i-th, nullopt to give up.
    bool appendAsIs(int count, const std::function<std::optional<ExamRecord>(int i)>& recordAt,
        const std::function<ExamIdentity(int i)>& identityAt = {});
    // Runs `work` inside one transaction holding the writer lock; commits when it returns true.
    bool underWriterLock(const std::function<bool()>& work);

    // Live tree: after listen(), socket() becomes readable when another
    // session changed the tree; takeNotifications() then reads them and says
    // whether any arrived. A lost connection shows in connectionLost().
    bool listen();
    int socket() const;
    bool takeNotifications();
    bool connectionLost() const;

    struct Impl;

private:
    explicit ServerStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The pair at `source` copied into the empty store at `target`, then checked:
// the record counts and every record's digest. `source` is only read.
struct MigrationOutcome {
    bool ok = false;
    bool refused = false; // the target holds records already
    int examinations = 0;
    std::vector<std::string> differences; // what the check found, one line each
    std::string error;
};
MigrationOutcome migrateToServer(const ExamStore& source, ServerStore& target);

} // namespace hc::records
