/*
 * Builds the per-run session. The DICOM and backup settings open the same file as Settings, and
 * the local store backend is made once from the table. backend() prefers a server store whenever
 * one has been set.
 */
#include "app/program_session.h"

#include "app/settings.h"
#include "records/pg_store.h"

#include <utility>

namespace hc::app {

ProgramSession::ProgramSession(
    Settings& settings, records::ExamStore& store, Machine machine, records::ExamStore* scratchTable)
    : m_settings(settings)
    , m_dicomSettings(settings.file())
    , m_store(store)
    , m_local(records::localBackend(store))
    , m_machine(std::move(machine))
    , m_scratchTable(scratchTable)
    , m_backup(settings.file())
{
    m_dicomSettings.load();
}

ProgramSession::~ProgramSession() = default;

records::StoreBackend& ProgramSession::backend()
{
    return m_server ? static_cast<records::StoreBackend&>(*m_server) : *m_local;
}

const records::StoreBackend& ProgramSession::backend() const
{
    return m_server ? static_cast<const records::StoreBackend&>(*m_server) : *m_local;
}

void ProgramSession::useServer(std::unique_ptr<records::ServerStore> server)
{
    // Passing null returns the pages to the local pair.
    m_server = std::move(server);
}

bool ProgramSession::storeOpen() const
{
    return m_server != nullptr || m_store.isOpen();
}

void ProgramSession::setShownRecord(int treeIndex, int position, records::ExamRecord record)
{
    m_shown.treeIndex = treeIndex;
    m_shown.recordNumber = position + 1;
    // The item name is copied before the record is moved into the session, since the move leaves
    // the argument in an unspecified state.
    m_shown.itemName = record.itemName;
    m_shown.record = std::move(record);
}

} // namespace hc::app
