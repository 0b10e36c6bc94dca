#include "tools/cli/commands.h"

#include <cstdio>

namespace hc::cli {

int runDb(const Args&)
{
    std::fputs("hcultws-cli: not available yet\n", stderr);
    return 2;
}

} // namespace hc::cli
