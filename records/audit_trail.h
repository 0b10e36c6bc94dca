#pragma once

// The audit trail: who did what to which examination, one entry per change,
// written in the same transaction as the change itself. Entries are only ever
// appended; the table refuses any change or removal of one.

#include "platform/date_time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

class ExamStore;

enum class AuditAction { Save, Delete, ToBin, FromBin, EmptyBin, Backup, Restore, LogIn };

// "记录备案", "删除", "放入回收站", "从回收站恢复", "清空回收站", "备份", "恢复", "登录".
std::string_view actionText(AuditAction action);
std::optional<AuditAction> actionOfText(std::string_view text);

// Who works from the command line.
inline constexpr std::string_view kAdministrator = "管理员";

struct AuditEntry {
    std::string time; // "YYYY-MM-DD HH:MM:SS", the machine's clock
    std::string actor; // the examining doctor on the form, or 管理员
    std::string action; // actionText()
    std::optional<int> itemIndex; // 项目索引 of the examination, when one is concerned
    std::string name; // 姓名
    std::string examTime; // 时间 of the examination, "YYYY-MM-DD HH:MM:SS" or ""
    std::string digest; // SHA-256 of the content before a deletion or a move to the bin, else ""
};

// The machine's local clock to the second.
platform::DateTime localNow();

// Appends an entry; joins the store's open transaction (or makes its own).
// False when the store cannot take it (closed, of an older format, a write failed).
bool appendAudit(ExamStore& store, const AuditEntry& entry);

// The entries in the order they were appended, those whose time lies within
// the days from..to (either end may be open). nullopt when unreadable.
std::optional<std::vector<AuditEntry>> auditEntries(const ExamStore& store,
    std::optional<platform::DateTime> from = {}, std::optional<platform::DateTime> to = {});

} // namespace hc::records
