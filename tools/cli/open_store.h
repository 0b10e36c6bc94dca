#pragma once

#include "records/exam_store.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace hc::cli {

// Opens an examination database for a command, or says on standard error why
// it cannot (the caller exits 1).
inline bool openForCommand(records::ExamStore& store, const std::string& file)
{
    const records::OpenStatus status = store.open(file);
    if (status == records::OpenStatus::Ok)
        return true;
    std::fprintf(stderr, "hcultws-cli: cannot open %s: %s\n", file.c_str(),
        records::openFailureText(status, file).c_str());
    return false;
}

} // namespace hc::cli
