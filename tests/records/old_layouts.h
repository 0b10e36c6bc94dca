/*
 * Builds .edb/.edt pairs in an older layout for upgrade tests, writing straight through SQLite.
 * oldShape derives an older field list from kExamSchema, and writeOldPair takes such a list with
 * records. It creates 字段表 and three data tables, split by field type across the .edb and the
 * attached companion. Old column names are mapped back to current fields, so records in today's
 * shape can fill the old columns. All of it is written inside one transaction.
 */
#pragma once

// Pairs in the layout older versions wrote, for the upgrade tests of the store
// and of the command-line tool.

#include "records/exam_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records::test {

// The examination schema as an older version had it: 送检科室 and 地址 under
// their old names 科别 and 住址 (or not), with or without 地址标识.
inline std::vector<FieldDef> oldShape(bool oldNames, bool withAddressKind)
{
    // Keeps kExamSchema's order and each field's type and width. For example, oldShape(true,
    // false) gives the schema with 科别 and 住址 in place of 送检科室 and 地址, and without 地址标识.
    std::vector<FieldDef> fields;
    for (const FieldDef& f : kExamSchema) {
        if (oldNames && f.name == "送检科室")
            fields.push_back({ "科别", f.type, f.width });
        else if (oldNames && f.name == "地址")
            fields.push_back({ "住址", f.type, f.width });
        else if (f.name != "地址标识" || withAddressKind)
            fields.push_back(f);
    }
    return fields;
}

// Writes an .edb/.edt pair in the layout older versions wrote, straight through
// SQLite rather than the store, which writes only the current one: 字段表 lists
// the fields, 超声库 holds the short fields by 键, the companion's 长字段 and
// 图象数据 hold the long texts and the picture bytes; both files carry the
// application id, the .edb the format version 1.
inline void writeOldPair(const std::filesystem::path& edb, const std::vector<FieldDef>& fields,
    const std::vector<ExamRecord>& records)
{
    auto quoted = [](std::string_view name) { return "\"" + std::string(name) + "\""; };
    // Maps an old column name back to the current field, so 科别 reads the department and 住址 the
    // address. A name with no Field gives monostate, which the binding loop writes as NULL.
    auto value = [](const ExamRecord& r, std::string_view name) -> Value {
        const auto field = fieldNamed(name == "科别" ? "送检科室" : name == "住址" ? "地址" : name);
        if (!field)
            return std::monostate {};
        switch (*field) {
        case Field::ItemNumber:
            return r.itemNumber;
        case Field::ItemIndex:
            return r.itemIndex;
        case Field::ParentIndex:
            return r.parentIndex;
        case Field::ImageIndex:
            return r.imageIndex;
        case Field::SelectedImageIndex:
            return r.selectedImageIndex;
        case Field::Expanded:
            return r.expanded;
        case Field::Cut:
            return r.cut;
        case Field::Scratch:
            return r.scratch;
        case Field::CopyIndex:
            return r.copyIndex;
        case Field::CopyParent:
            return r.copyParent;
        case Field::ItemName:
            return r.itemName;
        case Field::Name:
            return r.name;
        case Field::Sex:
            return r.sex;
        case Field::AgeUnit:
            return r.ageUnit;
        case Field::Age:
            return r.age;
        case Field::AddressKind:
            return r.addressKind;
        case Field::Address:
            return r.address;
        case Field::Department:
            return r.department;
        case Field::Findings:
            return r.findings;
        case Field::Impression:
            return r.impression;
        case Field::Notes:
            return r.notes;
        case Field::ReferringDoctor:
            return r.referringDoctor;
        case Field::ExaminingDoctor:
            return r.examiningDoctor;
        case Field::Time:
            // A record without a time yields monostate, so the column is stored as NULL.
            return r.time ? Value(*r.time) : Value(std::monostate {});
        case Field::Picture:
            return r.picture;
        }
        return std::monostate {};
    };

    std::filesystem::path companion = edb;
    // The companion lies beside the .edb, with the same stem and the .edt extension.
    companion.replace_extension(".edt");
    // The store's type words, in FieldType order.
    static const char* const kTypeWords[] = { "int32", "boolean", "text", "memo", "datetime", "binary" };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(edb.c_str(), &db), SQLITE_OK);
    auto exec = [&](const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
    };
    exec("ATTACH DATABASE '" + companion.string() + "' AS c");
    exec("BEGIN");
    exec("CREATE TABLE \"字段表\" (\"序号\" INTEGER PRIMARY KEY, \"名称\" TEXT NOT NULL UNIQUE, \"类型\" "
         "TEXT NOT "
         "NULL, \"宽度\" INTEGER NOT NULL DEFAULT 0)");
    // The three tables and the fields each holds.
    std::vector<std::string_view> groups[3];
    // Memo fields go to group 1 (c.长字段), Binary fields to group 2 (c.图象数据), and everything else to
    // group 0 (main.超声库). These indices must match the order of tables below.
    for (const FieldDef& f : fields)
        groups[f.type == FieldType::Memo ? 1 : f.type == FieldType::Binary ? 2 : 0].push_back(f.name);
    const std::string tables[3] = { "main.\"超声库\"", "c.\"长字段\"", "c.\"图象数据\"" };
    for (int g = 0; g < 3; ++g) {
        // Every table starts with 键 as INTEGER PRIMARY KEY, followed by its group's columns in
        // field-list order.
        std::string sql = "CREATE TABLE " + tables[g] + " (\"键\" INTEGER PRIMARY KEY";
        for (std::string_view name : groups[g])
            sql += ", " + quoted(name);
        exec(sql + ")");
    }
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "INSERT INTO \"字段表\" VALUES (?, ?, ?, ?)", -1, &s, nullptr), SQLITE_OK);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // 序号 is the 1-based position in the field list, so fields[0] gets 1.
        sqlite3_bind_int(s, 1, static_cast<int>(i) + 1);
        sqlite3_bind_text(
            s, 2, fields[i].name.data(), static_cast<int>(fields[i].name.size()), SQLITE_TRANSIENT);
        // kTypeWords is indexed by the FieldType enumerator value, so its order must follow the
        // enum.
        sqlite3_bind_text(s, 3, kTypeWords[static_cast<int>(fields[i].type)], -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 4, fields[i].width);
        ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
        // Resetting lets the same statement insert the next field; each bind overwrites the
        // previous value.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    for (std::size_t key = 0; key < records.size(); ++key) {
        // Each record gets one row in each of the three tables under the same 键, so the rows line
        // up by key. A group with no fields still gets a row holding only the key.
        for (int g = 0; g < 3; ++g) {
            std::string sql = "INSERT INTO " + tables[g] + " VALUES (?";
            for (std::size_t i = 0; i < groups[g].size(); ++i)
                sql += ", ?";
            ASSERT_EQ(sqlite3_prepare_v2(db, (sql + ")").c_str(), -1, &s, nullptr), SQLITE_OK);
            // Records 0, 1 and 2 get keys 5, 8 and 11.
            sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(key) * 3 + 5); // keys need not be dense
            // Parameter 1 is the key, so field values start at parameter 2, in the same order as
            // the created columns.
            int i = 2;
            for (std::string_view name : groups[g]) {
                const Value v = value(records[key], name);
                // The binding follows the value's alternative. SQLITE_TRANSIENT makes SQLite copy
                // the bytes, which matters for the temporary string from toText.
                if (const auto* n = std::get_if<std::int32_t>(&v))
                    sqlite3_bind_int(s, i, *n);
                else if (const auto* b = std::get_if<bool>(&v))
                    sqlite3_bind_int(s, i, *b ? 1 : 0);
                else if (const auto* t = std::get_if<std::string>(&v))
                    sqlite3_bind_text(s, i, t->c_str(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
                else if (const auto* d = std::get_if<DateTime>(&v))
                    sqlite3_bind_text(s, i, d->toText().c_str(), -1, SQLITE_TRANSIENT);
                else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&v))
                    sqlite3_bind_blob(s, i, bytes->data(), static_cast<int>(bytes->size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(s, i);
                ++i;
            }
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
            // A new statement is prepared and finalized for every record and table, because each
            // table has its own column count.
            sqlite3_finalize(s);
        }
    }
    // Both files get the same application id, set inside the transaction.
    exec("PRAGMA main.application_id = " + std::to_string(0x48435553));
    exec("PRAGMA c.application_id = " + std::to_string(0x48435553));
    exec("PRAGMA main.user_version = 1");
    exec("COMMIT");
    sqlite3_close(db);
}

} // namespace hc::records::test
