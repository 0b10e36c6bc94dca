/*
 * Saves and deletes examinations so that each change and its audit entries commit in one ExamStore
 * transaction. deleteAudited first reads what the trail keeps of every examination in the subtree,
 * including digests taken before removal; it then copies those rows to 回收站 when asked, deletes the
 * subtree and appends one entry per examination. A store below kAuditVersion skips the trail:
 * saves still go through, and only final deletion is allowed.
 */
#include "records/audited_changes.h"

#include "records/audit_trail.h"
#include "records/exam_digest.h"
#include "records/exam_store.h"
#include "records/sqlite_statement.h"
#include "records/tree_statistics.h"

#include <vector>

namespace hc::records {

namespace {

// Prefers the store's own error text and falls back to the given message.
DeletionOutcome failed(const ExamStore& store, std::string fallback)
{
    DeletionOutcome out;
    out.error = store.errorText();
    if (out.error.empty())
        out.error = std::move(fallback);
    return out;
}

// The examinations among the items first..last, with what the trail keeps of them.
std::optional<std::vector<AuditEntry>> examinationsIn(ExamStore& store, int first, int last)
{
    sqlite3* db = store.connection();
    sql::Statement keys(db,
        "SELECT \"键\", \"项目索引\" FROM main.\"超声库\" WHERE \"项目索引\" BETWEEN ?1 AND ?2 "
        "AND \"图片索引\" BETWEEN 0 AND 3 ORDER BY \"项目索引\"");
    detail::DigestReader reader(db, "main", "\"附属\"", "\"超声库\"");
    if (!keys.ok() || !reader.ok())
        return std::nullopt;
    keys.bind(1, first);
    keys.bind(2, last);
    std::vector<AuditEntry> out;
    int rc;
    while ((rc = keys.step()) == SQLITE_ROW) {
        // One summary that cannot be read fails the whole list.
        const auto summary = reader.read(keys.columnInt64(0));
        if (!summary)
            return std::nullopt;
        AuditEntry e;
        // Time, actor and action stay empty here; deleteAudited fills them in.
        e.itemIndex = keys.columnInt(1);
        e.name = summary->name;
        e.examTime = summary->time;
        e.digest = summary->digest;
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

// One INSERT … SELECT copies every matching row. The LEFT JOIN with coalesce still copies rows
// that have no 检查标识 row, with empty identity fields; ?3 is the deletion time.
bool copyToBin(ExamStore& store, int first, int last, const std::string& now)
{
    sqlite3* db = store.connection();
    const char* fields = "\"项目名称\", \"姓名\", \"性别\", \"年龄单位\", \"年龄\", \"地址标识\", \"地址\", "
                         "\"送检科室\", \"送检医师\", \"检查医师\", \"时间\"";
    // The DICOM identity goes with them, so that one put back stays in its study.
    const char* identity = "\"患者编号\", \"检查号\", \"研究UID\"";
    sql::Statement s(db,
        std::string("INSERT INTO main.\"回收站\" (\"键\", \"删除时间\", ") + fields + ", " + identity
            + ") SELECT r.\"键\", ?3, " + fields
            + ", coalesce(i.\"患者编号\", ''), coalesce(i.\"检查号\", ''), "
            + "coalesce(i.\"研究UID\", '') FROM main.\"超声库\" AS r LEFT JOIN main.\"检查标识\" AS i ON "
              "i.\"键\" = r.\"键\" "
            + "WHERE r.\"项目索引\" BETWEEN ?1 AND ?2 AND r.\"图片索引\" BETWEEN 0 AND 3");
    if (!s.ok())
        return false;
    s.bind(1, first);
    s.bind(2, last);
    s.bind(3, now);
    const int rc = s.step();
    if (rc != SQLITE_DONE)
        sql::noteFailure(db, rc);
    return rc == SQLITE_DONE;
}

} // namespace

std::optional<SavedExamination> saveAudited(
    ExamStore& store, const Examination& exam, std::string_view actor, const platform::DateTime& now)
{
    // A pair whose audit step could not run yet (a full disk at its open)
    // still takes saves; the step and the trail come at the next open.
    if (store.version() < kAuditVersion)
        return saveExamination(store, exam);
    // Save and audit share this transaction; if the append or the commit fails, the result is
    // nullopt.
    ExamStore::Transaction t(store);
    if (!t.ok())
        return std::nullopt;
    auto saved = saveExamination(store, exam);
    if (!saved)
        return std::nullopt;
    const ExamRecord stored = examinationRecord(exam);
    // Saves carry no digest.
    AuditEntry e { now.toText(), std::string(actor), std::string(actionText(AuditAction::Save)),
        saved->examIndex, stored.name, stored.time ? stored.time->toText() : std::string(), {} };
    if (!appendAudit(store, e) || !t.commit())
        return std::nullopt;
    return saved;
}

DeletionOutcome deleteAudited(
    ExamStore& store, int itemIndex, DeletionKind kind, std::string_view actor, const platform::DateTime& now)
{
    if (!store.isOpen())
        return failed(store, "数据库未打开");
    // On an older store, final deletion still proceeds without a trail; moving to the bin is
    // refused.
    if (store.version() < kAuditVersion) {
        if (kind == DeletionKind::Final)
            return deleteSubtree(store, itemIndex);
        return failed(store, "数据库需要升级后才能使用回收站");
    }
    ExamStore::Transaction t(store);
    if (!t.ok())
        return failed(store, "数据库不能写入");
    // A negative end means the item was not found.
    const int end = subtreeEnd(store, itemIndex);
    if (!store.findItem(itemIndex) || end < 0)
        return failed(store, "没有这一项");
    // Read before deletion, so the digests describe the content being removed.
    auto entries = examinationsIn(store, itemIndex, end);
    if (!entries)
        return failed(store, "读取数据库出错");
    const std::string when = now.toText();
    // The copy comes before the delete, inside the same transaction.
    if (kind == DeletionKind::ToBin && !copyToBin(store, itemIndex, end, when))
        return failed(store, "删除失败");
    DeletionOutcome out = deleteSubtree(store, itemIndex);
    if (!out.ok)
        return out;
    const AuditAction action = kind == DeletionKind::ToBin ? AuditAction::ToBin : AuditAction::Delete;
    // All entries share one time text; a subtree with no examinations adds no entry.
    for (AuditEntry& e : *entries) {
        e.time = when;
        e.actor = std::string(actor);
        e.action = std::string(actionText(action));
        if (!appendAudit(store, e))
            return failed(store, "删除失败");
    }
    if (!t.commit())
        return failed(store, "删除失败");
    return out;
}

} // namespace hc::records
