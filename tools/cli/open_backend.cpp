/*
 * Chooses the backend for a DB argument. A file path opens a local ExamStore, and Write access
 * selects the stricter write checks. A server URI opens a ServerStore. On failure the reason goes
 * to standard error and null is returned.
 */
#include "tools/cli/open_store.h"

#include "records/pg_store.h"

namespace hc::cli {

using namespace hc::records;

std::unique_ptr<StoreBackend> openBackend(const std::string& db, Access access, ExamStore::TreeRead treeRead)
{
    if (!isServerUri(db)) {
        auto store = std::make_unique<ExamStore>();
        const bool opened
            = access == Access::Write ? openForWriting(*store, db) : openForCommand(*store, db, treeRead);
        return opened ? localBackend(std::move(store)) : nullptr;
    }
    ServerOpen opened = ServerStore::open(db);
    if (opened.status == ServerOpenStatus::Ok)
        return std::move(opened.store);
    // A server without a store gets a pointer to 'db create'; any other failure prints the
    // server's own reason.
    if (opened.status == ServerOpenStatus::NoStore)
        std::fprintf(stderr,
            "hcultws-cli: %s holds no examination store; run 'hcultws-cli db create URI' first\n",
            db.c_str());
    else
        std::fprintf(stderr, "hcultws-cli: cannot open %s: %s\n", db.c_str(), opened.reason.c_str());
    return nullptr;
}

} // namespace hc::cli
