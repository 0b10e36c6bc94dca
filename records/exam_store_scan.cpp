// Reading many records in one pass: the slices of the search and the export.

#include "records/exam_store_impl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hc::records {

using namespace detail;
using sql::Use;

namespace detail {

RowTexts::RowTexts(std::span<const Field> fields)
    : m_fields(fields)
    , m_buffers(fields.size())
    , m_texts(fields.size())
{
}

std::span<const std::string_view> RowTexts::read(const sql::Statement& s, int firstColumn)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const int col = firstColumn + static_cast<int>(i);
        char* buffer = m_buffers[i].data();
        switch (definitionOf(m_fields[i]).type) {
        case FieldType::Int32:
        case FieldType::Boolean: {
            const int value = definitionOf(m_fields[i]).type == FieldType::Int32 ? s.columnInt(col)
                                                                                 : s.columnInt(col) != 0;
            m_texts[i] = std::string_view(buffer, std::to_chars(buffer, buffer + 24, value).ptr - buffer);
            break;
        }
        case FieldType::Text:
        case FieldType::Memo:
            m_texts[i] = s.columnText(col);
            break;
        case FieldType::DateTime: {
            // A text DateTime reads is already in this form, but for a 'T'
            // between the date and the time.
            const std::string_view stored = s.isNull(col) ? std::string_view() : s.columnText(col);
            if (stored.empty() || stored.size() > 24 || !DateTime::fromText(stored)) {
                m_texts[i] = {};
                break;
            }
            std::copy(stored.begin(), stored.end(), buffer);
            buffer[10] = ' ';
            m_texts[i] = std::string_view(buffer, stored.size());
            break;
        }
        case FieldType::Binary:
            m_texts[i] = {};
            break;
        }
    }
    return m_texts;
}

} // namespace detail

std::optional<std::vector<ExamRecord>> ExamStore::recordsIn(int first, int last, ScanOrder order) const
{
    if (!m_impl)
        return std::nullopt;
    std::vector<ExamRecord> out;
    first = std::max(first, 0);
    last = std::min(last, m_impl->count() - 1);
    const auto from = m_impl->keyAt(first);
    const auto to = m_impl->keyAt(last);
    if (first > last || !from || !to)
        return out;
    Use s(m_impl->prepared(m_impl->recordSelect(false) + " WHERE s." + std::string(kKey) + " BETWEEN ?1 AND ?2"
        + " ORDER BY s." + std::string(kKey) + (order == ScanOrder::Backward ? " DESC" : " ASC")));
    if (!s)
        return std::nullopt;
    s->bind(1, *from);
    s->bind(2, *to);
    out.reserve(static_cast<std::size_t>(last - first + 1));
    int rc;
    while ((rc = s->step()) == SQLITE_ROW)
        out.push_back(Impl::readRecord(*s));
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

std::optional<std::vector<ExamRecord>> ExamStore::recordsOnDays(int firstDay, int lastDay) const
{
    if (!m_impl)
        return std::nullopt;
    // A stored 时间 reads "YYYY-MM-DD HH:MM:SS" (or 'T' for the space); a day
    // number written with the same fixed widths sorts as the number does, so
    // the day's text and the next character after the time's separators bound
    // every time of those days.
    const auto dayText = [](int day) {
        day = std::clamp(day, 0, 99'999'999);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
        return std::string(text);
    };
    std::vector<ExamRecord> out;
    if (firstDay > lastDay)
        return out;
    const std::string time = m_impl->expr(Field::Time);
    Use s(m_impl->prepared(m_impl->recordSelect(false) + " WHERE " + time + " >= ?1 AND " + time + " < ?2"
        + " ORDER BY s." + std::string(kKey)));
    if (!s)
        return std::nullopt;
    s->bind(1, std::string_view(dayText(firstDay)));
    s->bind(2, std::string_view(dayText(lastDay) + "~"));
    int rc;
    while ((rc = s->step()) == SQLITE_ROW)
        out.push_back(Impl::readRecord(*s));
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

bool ExamStore::scanTexts(
    int first, int last, ScanOrder order, std::span<const Field> fields, const TextVisitor& visit) const
{
    if (!m_impl)
        return false;
    first = std::max(first, 0);
    last = std::min(last, m_impl->count() - 1);
    const auto from = m_impl->keyAt(first);
    const auto to = m_impl->keyAt(last);
    if (first > last || !from || !to)
        return true;
    std::string list;
    bool memo = false;
    for (const Field f : fields) {
        list += (list.empty() ? "" : ", ")
            + (definitionOf(f).type == FieldType::Binary ? std::string("NULL") : m_impl->expr(f));
        memo = memo || m_impl->needsJoin(f, Group::Memo);
    }
    Use s(m_impl->prepared("SELECT " + list + " FROM " + m_impl->fromClause(memo, false) + " WHERE s."
        + std::string(kKey) + " BETWEEN ?1 AND ?2 ORDER BY s." + std::string(kKey)
        + (order == ScanOrder::Backward ? " DESC" : " ASC")));
    if (!s)
        return false;
    s->bind(1, *from);
    s->bind(2, *to);
    RowTexts texts(fields);
    int position = order == ScanOrder::Backward ? last : first;
    const int stepBy = order == ScanOrder::Backward ? -1 : 1;
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
        if (!visit(position, texts.read(*s, 0)))
            return true;
        position += stepBy;
    }
    return rc == SQLITE_DONE;
}

void ExamStore::readAhead() const
{
    if (!m_impl)
        return;
    const int fd = ::open(m_impl->path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        // The system reads at most its read-ahead window per request, so the
        // file is asked for in pieces of that order: from the end, where the
        // newest records' pages are, which a walk reads first.
        constexpr off_t kPiece = 512 * 1024;
        for (off_t at = (st.st_size - 1) / kPiece * kPiece; at >= 0; at -= kPiece)
            ::posix_fadvise(fd, at, kPiece, POSIX_FADV_WILLNEED);
    }
    ::close(fd);
}

} // namespace hc::records
