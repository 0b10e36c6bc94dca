#include "platform/unique_uid.h"

#include <algorithm>
#include <random>

namespace hc::platform {

std::string uuidDerivedUid()
{
    // random_device reads the system's entropy source: every call independent.
    std::random_device source;
    unsigned __int128 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 32) | static_cast<std::uint32_t>(source());
    // Version 4 in bits 76-79, the variant 10 in bits 62-63.
    const unsigned __int128 one = 1;
    value &= ~((one * 0xF) << 76);
    value |= (one * 0x4) << 76;
    value &= ~((one * 0x3) << 62);
    value |= (one * 0x2) << 62;
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return "2.25." + digits;
}

} // namespace hc::platform
