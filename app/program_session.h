#pragma once

#include "app/backup_settings.h"
#include "app/dicom_settings.h"
#include "app/machine.h"
#include "records/exam_identity.h"
#include "records/exam_record.h"
#include "report/report_pictures.h"
#include "templates/quick_state.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace hc::records {
class ExamStore;
class ServerStore;
class StoreBackend;
}

namespace hc::app {

class Settings;

// The examination last shown in the record area. The reprint of a stored report
// reads it; it changes only when an examination record is shown (a year or
// month item leaves it as it was).
struct ShownRecord {
    int treeIndex = -1; // 项目索引 when it was shown; -1 before the first
    int recordNumber = 0; // table position + 1; 0 before the first
    std::string itemName; // 项目名称
    std::optional<records::ExamRecord> record; // its fields as stored, picture included

    bool isSet() const { return record.has_value(); }
};

// What the pages of the main window share for one run of the program: the
// settings, the open examination table, the logged-in flag, the shown record,
// the quick template state, the report pictures, the computer (working folders,
// desktop, video inputs, clock) and the scratch table. Made once at start-up and handed to the window and its
// pages, so that no page has to reach into another page's controls for them.
//
// A plain object without widgets; the UI thread alone uses it.
class ProgramSession {
public:
    // settings and store outlive the session; scratchTable may be null (it could
    // not be made) and is owned by the caller as well.
    ProgramSession(Settings& settings, records::ExamStore& store, Machine machine,
        records::ExamStore* scratchTable = nullptr);

    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    // The DICOM section of the same settings file, read when the session is made.
    DicomSettings& dicomSettings() { return m_dicomSettings; }
    const DicomSettings& dicomSettings() const { return m_dicomSettings; }

    // The table "超声库": open from a successful login to shutdown.
    records::ExamStore& store() { return m_store; }
    const records::ExamStore& store() const { return m_store; }

    // The store the pages read and write: the server's when the login chose
    // one ("服务器数据库"), otherwise the pair above.
    records::StoreBackend& backend();
    const records::StoreBackend& backend() const;
    // The server's store, or null while the pair is in use.
    records::ServerStore* server() { return m_server.get(); }
    void useServer(std::unique_ptr<records::ServerStore> server);
    // A store is open: the pair, or a server.
    bool storeOpen() const;

    const Machine& machine() const { return m_machine; }
    const WorkingPaths& paths() const { return m_machine.paths(); }
    // The scratch table 临时库, or null.
    records::ExamStore* scratchTable() { return m_scratchTable; }

    // True after a database was opened through the login.
    bool isLoggedIn() const { return m_loggedIn; }
    void setLoggedIn(bool loggedIn) { m_loggedIn = loggedIn; }

    const ShownRecord& shownRecord() const { return m_shown; }
    void setShownRecord(int treeIndex, int position, records::ExamRecord record);

    templates::QuickState& quickState() { return m_quickState; }
    const templates::QuickState& quickState() const { return m_quickState; }

    // The DICOM identity of the examination on the 诊断 page: that of the
    // worklist step chosen for it, blank when none was (新建 clears it).
    const records::ExamIdentity& entryIdentity() const { return m_entryIdentity; }
    void setEntryIdentity(records::ExamIdentity identity) { m_entryIdentity = std::move(identity); }

    report::ReportPictures& reportPictures() { return m_pictures; }
    const report::ReportPictures& reportPictures() const { return m_pictures; }

    // The backup and recycle bin settings (set.dll, read when the session is made).
    BackupSettings& backupSettings() { return m_backup; }
    const BackupSettings& backupSettings() const { return m_backup; }
    // The examining doctor on the 诊断 form, spaces removed: who the audit
    // trail names for a deletion or a log-in.
    const std::string& examiner() const { return m_examiner; }
    void setExaminer(std::string name) { m_examiner = std::move(name); }

private:
    Settings& m_settings;
    DicomSettings m_dicomSettings;
    records::ExamStore& m_store;
    std::unique_ptr<records::StoreBackend> m_local;
    std::unique_ptr<records::ServerStore> m_server;
    Machine m_machine;
    records::ExamStore* m_scratchTable;
    bool m_loggedIn = false;
    ShownRecord m_shown;
    templates::QuickState m_quickState;
    report::ReportPictures m_pictures;
    BackupSettings m_backup;
    std::string m_examiner;
    records::ExamIdentity m_entryIdentity;
};

} // namespace hc::app
