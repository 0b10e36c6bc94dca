/*
 * Finds a field by its schema name; the position in kExamSchema becomes the Field value.
 */
#include "records/exam_record.h"

namespace hc::records {

std::optional<Field> fieldNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kExamSchema.size(); ++i) {
        if (kExamSchema[i].name == name)
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

} // namespace hc::records
