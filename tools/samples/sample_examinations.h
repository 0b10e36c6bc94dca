#pragma once

// Synthetic examinations for filling a database (hcultws-cli db seed, the
// benchmarks): Chinese names, particulars, findings and impressions that go
// together, and a small ultrasound-like JPEG picture, spread evenly over a
// date range in date order. The same seed gives the same examinations.

#include "records/save_examination.h"

#include <cstdint>
#include <random>
#include <vector>

namespace hc::samples {

using records::DateTime;
using records::Examination;

class SampleExaminations {
public:
    // pictureShrink > 1 keeps every pictureShrink-th pixel of each row and
    // column: the same pictures at a fraction of the size, for filling large
    // databases on a small disk.
    SampleExaminations(int count, std::uint64_t seed, DateTime first = { 2019, 1, 2, 8, 0, 0 },
        DateTime last = { 2024, 12, 30, 18, 0, 0 }, int pictureShrink = 1);

    int remaining() const { return m_count - m_next; }
    // The next examination; dates never go back.
    Examination next();

private:
    int random(int below); // 0 .. below-1

    int m_count;
    int m_next = 0;
    std::int64_t m_firstDay;
    std::int64_t m_days;
    std::mt19937_64 m_random;
    std::vector<std::vector<std::uint8_t>> m_pictures;
};

} // namespace hc::samples
