#pragma once

#include <string_view>

// The personal template and personal note files a fresh installation starts
// with, as UTF-8 text; written in GBK they are the files' exact bytes.
namespace hc::texttools {

std::string_view defaultPersonalTemplates(); // 个人模板.txt, 742 bytes in GBK
std::string_view defaultPersonalNotes(); // 个人备注.txt

} // namespace hc::texttools
