#include "app/program_session.h"

#include "app/settings.h"

#include <utility>

namespace hc::app {

ProgramSession::ProgramSession(
    Settings& settings, records::ExamStore& store, Machine machine, records::ExamStore* scratchTable)
    : m_settings(settings)
    , m_dicomSettings(settings.file())
    , m_store(store)
    , m_machine(std::move(machine))
    , m_scratchTable(scratchTable)
    , m_backup(settings.file())
{
    m_dicomSettings.load();
}

void ProgramSession::setShownRecord(int treeIndex, int position, records::ExamRecord record)
{
    m_shown.treeIndex = treeIndex;
    m_shown.recordNumber = position + 1;
    m_shown.itemName = record.itemName;
    m_shown.record = std::move(record);
}

} // namespace hc::app
