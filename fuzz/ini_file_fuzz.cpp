// The INI store reading any bytes as a settings or snippet file: listing,
// reading, writing and deleting must neither crash nor lose a value it
// has just written.

#include "platform/ini_file.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& scratchFile()
{
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hc-ini-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data())) / "set.dll";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    hc::platform::IniFile ini(scratchFile());
    for (const std::string& section : ini.sections()) {
        for (const std::string& key : ini.keys(section, 4096)) {
            (void)ini.read(section, key, "默认");
            (void)ini.readNumber(section, key, "10");
        }
    }
    if (ini.write("jcys", "jcysxm", "张三§李四§") && ini.read("jcys", "jcysxm") != "张三§李四§")
        std::abort(); // a value just written must read back
    ini.deleteKey("sjks", "内科");
    ini.deleteSection("set");
    (void)ini.sections();
    return 0;
}
