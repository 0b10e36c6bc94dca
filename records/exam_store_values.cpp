// Values: field types to SQL declarations and tokens, and moving record members
// and field values in and out of statements.

#include "records/exam_store_impl.h"

#include <array>
#include <variant>

namespace hc::records::detail {

using sql::Statement;

// Memo and Binary fields each get a group of their own; every other type falls to Main through the
// default, so a new type lands in Main unless a case is added here.
Group groupOf(FieldType type)
{
    switch (type) {
    case FieldType::Memo:
        return Group::Memo;
    case FieldType::Binary:
        return Group::Binary;
    default:
        return Group::Main;
    }
}

// Each group has a distinct one-letter name. Main, and any group without a case, share "s".
std::string_view aliasOf(Group group)
{
    switch (group) {
    case Group::Memo:
        return "m";
    case Group::Binary:
        return "p";
    default:
        return "s";
    }
}

// One table serves both directions, so tokenOf and typeOfToken stay inverse for all six types
// listed.
constexpr std::array<std::pair<FieldType, std::string_view>, 6> kTypeTokens { {
    { FieldType::Int32, "int32" },
    { FieldType::Boolean, "boolean" },
    { FieldType::Text, "text" },
    { FieldType::Memo, "memo" },
    { FieldType::DateTime, "datetime" },
    { FieldType::Binary, "binary" },
} };

// Linear search of the six pairs, so the table order does not matter.
std::string_view tokenOf(FieldType type)
{
    for (const auto& [t, token] : kTypeTokens) {
        if (t == type)
            return token;
    }
    // Reached only for a value not in the table, which is then written as "text".
    return "text";
}

// The match is byte-for-byte and case-sensitive. For example, "Memo" gives nullopt, not
// FieldType::Memo.
std::optional<FieldType> typeOfToken(std::string_view token)
{
    for (const auto& [t, name] : kTypeTokens) {
        if (name == token)
            return t;
    }
    // An unknown token yields nothing rather than a default, so the caller decides whether to
    // reject it.
    return std::nullopt;
}

// Booleans share INTEGER with Int32 and are stored as 0 or 1 by bindMember. DateTime is TEXT
// without NOT NULL because an absent time is bound as NULL.
std::string_view declarationOf(FieldType type)
{
    switch (type) {
    case FieldType::Int32:
    case FieldType::Boolean:
        return "INTEGER NOT NULL DEFAULT 0";
    case FieldType::Text:
    case FieldType::Memo:
        return "TEXT NOT NULL DEFAULT ''";
    case FieldType::DateTime:
        return "TEXT";
    case FieldType::Binary:
        return "BLOB";
    }
    // Only a value outside the enumerators gets past the switch.
    return "TEXT";
}

// The literal matches the DEFAULT that declarationOf gives each type. DateTime and Binary have no
// default, so their blank is NULL, the same as bindValue binds for a blank value.
std::string_view blankOf(FieldType type)
{
    switch (type) {
    case FieldType::Int32:
    case FieldType::Boolean:
        return "0";
    case FieldType::Text:
    case FieldType::Memo:
        return "''";
    default:
        return "NULL";
    }
}

// ---- ExamRecord members in schema order

using Member = std::variant<std::int32_t ExamRecord::*, bool ExamRecord::*, std::string ExamRecord::*,
    std::optional<DateTime> ExamRecord::*, std::vector<std::uint8_t> ExamRecord::*>;

// bindMember and readMember index this array by the Field's number, so the entries must follow
// Field's order exactly. Each entry's pointer type selects the visitor branch that converts it.
const std::array<Member, kFieldCount> kMembers {
    &ExamRecord::itemNumber,
    &ExamRecord::itemIndex,
    &ExamRecord::parentIndex,
    &ExamRecord::imageIndex,
    &ExamRecord::selectedImageIndex,
    &ExamRecord::expanded,
    &ExamRecord::cut,
    &ExamRecord::scratch,
    &ExamRecord::copyIndex,
    &ExamRecord::copyParent,
    &ExamRecord::itemName,
    &ExamRecord::name,
    &ExamRecord::sex,
    &ExamRecord::ageUnit,
    &ExamRecord::age,
    &ExamRecord::addressKind,
    &ExamRecord::address,
    &ExamRecord::department,
    &ExamRecord::findings,
    &ExamRecord::impression,
    &ExamRecord::notes,
    &ExamRecord::referringDoctor,
    &ExamRecord::examiningDoctor,
    &ExamRecord::time,
    &ExamRecord::picture,
};

// Merges the lambdas into one callable with every operator() visible, so std::visit picks the
// branch by the member pointer's type.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
// The deduction guide lets Overloaded { ... } deduce its bases from the lambdas given.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Binds one member of a record; texts and bytes are copied by SQLite.
void bindMember(Statement& s, int i, const ExamRecord& r, Field f)
{
    // Int32 is bound as int, a boolean as 1 or 0, and text as a view of the member. An absent time
    // is bound as NULL, a present one as its text form, and bytes as a blob.
    std::visit(Overloaded {
                   [&](std::int32_t ExamRecord::*m) { s.bind(i, static_cast<int>(r.*m)); },
                   [&](bool ExamRecord::*m) { s.bind(i, r.*m ? 1 : 0); },
                   [&](std::string ExamRecord::*m) { s.bind(i, std::string_view(r.*m)); },
                   [&](std::optional<DateTime> ExamRecord::*m) {
                       if (r.*m)
                           s.bind(i, std::string_view((r.*m)->toText()));
                       else
                           s.bindNull(i);
                   },
                   [&](std::vector<std::uint8_t> ExamRecord::*m) { s.bindBlob(i, r.*m); },
               },
        kMembers[static_cast<std::size_t>(f)]);
}

// The inverse of bindMember, through the same member table: any non-zero integer reads back as
// true.
void readMember(ExamRecord& r, Field f, const Statement& s, int col)
{
    std::visit(Overloaded {
                   [&](std::int32_t ExamRecord::*m) { r.*m = s.columnInt(col); },
                   [&](bool ExamRecord::*m) { r.*m = s.columnInt(col) != 0; },
                   [&](std::string ExamRecord::*m) { r.*m = s.columnText(col); },
                   [&](std::optional<DateTime> ExamRecord::*m) {
                       // A NULL column gives an empty time. Text that DateTime::fromText rejects
                       // gives one as well.
                       r.*m = s.isNull(col) ? std::nullopt : DateTime::fromText(s.columnText(col));
                   },
                   [&](std::vector<std::uint8_t> ExamRecord::*m) {
                       // The bytes are copied out of the statement's column into the record's own
                       // vector.
                       const auto bytes = s.columnBlob(col);
                       (r.*m).assign(bytes.begin(), bytes.end());
                   },
               },
        kMembers[static_cast<std::size_t>(f)]);
}

// Reads a column by its declared type into a Value instead of a record member. A DateTime that is
// NULL, or cannot be parsed, becomes monostate, the blank value.
Value columnValue(const Statement& s, int col, FieldType type)
{
    switch (type) {
    case FieldType::Int32:
        return static_cast<std::int32_t>(s.columnInt(col));
    case FieldType::Boolean:
        return s.columnInt(col) != 0;
    case FieldType::Text:
    case FieldType::Memo:
        return std::string(s.columnText(col));
    case FieldType::DateTime: {
        if (s.isNull(col))
            return std::monostate {};
        if (auto t = DateTime::fromText(s.columnText(col)))
            return *t;
        return std::monostate {};
    }
    case FieldType::Binary: {
        const auto bytes = s.columnBlob(col);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    }
    // Reached only for a type outside the enumerators.
    return std::monostate {};
}

// Binds a value as the field type stores it; a blank value binds the blank.
void bindValue(Statement& s, int i, const Value& v, FieldType type)
{
    // A blank value binds the stored blank per type: 0 for numbers and booleans, empty text for
    // Text and Memo, NULL otherwise. These are the same blanks as blankOf.
    std::visit(Overloaded {
                   [&](std::monostate) {
                       if (type == FieldType::Int32 || type == FieldType::Boolean)
                           s.bind(i, 0);
                       else if (type == FieldType::Text || type == FieldType::Memo)
                           s.bind(i, std::string_view());
                       else
                           s.bindNull(i);
                   },
                   [&](std::int32_t x) { s.bind(i, static_cast<int>(x)); },
                   [&](bool x) { s.bind(i, x ? 1 : 0); },
                   [&](const std::string& x) { s.bind(i, std::string_view(x)); },
                   [&](const DateTime& x) { s.bind(i, std::string_view(x.toText())); },
                   [&](const std::vector<std::uint8_t>& x) { s.bindBlob(i, x); },
               },
        v);
}

} // namespace hc::records::detail
