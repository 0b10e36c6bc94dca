// Transactions: nested begin/commit pairs join the outermost one; a failure
// rolls back both files together. Also the words for why a write failed.

#include "records/exam_store_impl.h"
#include "records/store_pairing.h"

#include <cerrno>

namespace hc::records {

using namespace detail;

std::string detail::failureText(int rc, int systemErrno)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return {};
    if ((rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG)
        return "磁盘空间不足";
    if (rc == SQLITE_READONLY_DBMOVED || systemErrno == ENOENT || (rc & 0xff) == SQLITE_CANTOPEN)
        return "数据库文件已被删除或移走";
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM || systemErrno == EROFS
        || systemErrno == EACCES || systemErrno == EPERM)
        return "数据库文件只读，不能写入";
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return "数据库正被其他程序使用";
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        return "数据库文件已损坏";
    if ((rc & 0xff) == SQLITE_IOERR)
        return "读写数据库文件出错";
    return "数据库写入失败";
}

std::string ExamStore::errorText() const
{
    if (!m_impl || sql::lastFailure.db != m_impl->db)
        return {};
    return failureText(sql::lastFailure.rc, sql::lastFailure.systemErrno);
}

namespace {

bool isDamage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

} // namespace

bool ExamStore::begin()
{
    if (!m_impl)
        return false;
    if (m_impl->depth == 0) {
        // A read that met damage counts as well: writing into a damaged
        // b-tree can only spread it.
        if (sql::lastFailure.db == m_impl->db && isDamage(sql::lastFailure.rc))
            m_impl->damaged = true;
        if (m_impl->damaged) {
            sql::lastFailure = { m_impl->db, SQLITE_CORRUPT, 0 };
            return false;
        }
        sql::lastFailure = {};
        // Rows read at open no longer stand once anything is written.
        m_impl->openingRows.reset();
        if (!m_impl->filesInPlace()) {
            sql::lastFailure = { m_impl->db, SQLITE_READONLY_DBMOVED, ENOENT };
            return false;
        }
        if (!m_impl->filesWritable()) {
            sql::lastFailure = { m_impl->db, SQLITE_READONLY, EACCES };
            return false;
        }
        // Deferred: the store holds both files' locks since it opened, so only
        // the files actually written join the transaction. A commit that
        // touches one file then needs no super-journal, which costs a file
        // created and removed and three more syncs.
        if (m_impl->exec("BEGIN") != SQLITE_OK)
            return false;
        m_impl->failed = false;
    }
    ++m_impl->depth;
    return true;
}

bool ExamStore::commit()
{
    if (!m_impl || m_impl->depth == 0)
        return false;
    if (--m_impl->depth > 0)
        return !m_impl->failed;
    if (!m_impl->failed && !m_impl->filesInPlace()) {
        sql::lastFailure = { m_impl->db, SQLITE_READONLY_DBMOVED, ENOENT };
        m_impl->failed = true;
    }
    // Whatever changes the companion moves both files' generation on, so that
    // neither file can later be matched with an older copy of the other.
    if (!m_impl->failed && m_impl->format6 && !sqlite3_get_autocommit(m_impl->db)
        && sqlite3_txn_state(m_impl->db, "附属") == SQLITE_TXN_WRITE
        && advanceGeneration(m_impl->db) != SQLITE_OK) {
        noteFailure(m_impl->db, sqlite3_errcode(m_impl->db));
        m_impl->failed = true;
    }
    // A failed statement may have ended the transaction already (autocommit on).
    if (m_impl->failed || sqlite3_get_autocommit(m_impl->db) || m_impl->exec("COMMIT") != SQLITE_OK) {
        if (sql::lastFailure.db == m_impl->db && isDamage(sql::lastFailure.rc))
            m_impl->damaged = true;
        // The rollback must not hide why the commit failed.
        execute(m_impl->db, "ROLLBACK");
        m_impl->keysValid = false;
        return false;
    }
    return true;
}

void ExamStore::rollback()
{
    if (!m_impl || m_impl->depth == 0)
        return;
    m_impl->failed = true;
    m_impl->keysValid = false;
    if (sql::lastFailure.db == m_impl->db && isDamage(sql::lastFailure.rc))
        m_impl->damaged = true;
    if (--m_impl->depth == 0)
        execute(m_impl->db, "ROLLBACK");
}

void ExamStore::markDamaged()
{
    if (m_impl)
        m_impl->damaged = true;
}

bool ExamStore::isDamaged() const
{
    return m_impl && m_impl->damaged;
}

std::vector<std::string> ExamStore::integrityProblems() const
{
    if (!m_impl)
        return {};
    std::vector<std::string> problems;
    for (const auto& [schema, file] : { std::pair { std::string_view("main"), ".edb" }, { kCompanion, ".edt" } })
        for (std::string& line : detail::integrityProblems(m_impl->db, schema))
            problems.push_back(std::string(file) + ": " + line);
    if (!problems.empty())
        m_impl->damaged = true;
    return problems;
}

ExamStore::Transaction::Transaction(ExamStore& store)
    : m_store(store)
{
    m_ok = m_store.begin();
}

ExamStore::Transaction::~Transaction()
{
    if (m_ok && !m_done)
        m_store.rollback();
}

bool ExamStore::Transaction::commit()
{
    if (!m_ok || m_done)
        return false;
    m_done = true;
    return m_store.commit();
}

} // namespace hc::records
