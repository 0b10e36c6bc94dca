#include "search/substring.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hc::search {

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameFolded(const char* text, const char* lowerWord, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (lowerAscii(text[i]) != lowerWord[i])
            return false;
    }
    return true;
}

// Candidates are the places where the word's first and last bytes both
// match (in either letter case when folding), sixteen places at a time; only
// those are compared in full. In Chinese text the pair is rare even where
// the first byte, a common lead byte, is not.
template<bool Fold>
bool find(std::string_view text, std::string_view word)
{
    const std::size_t length = word.size();
    if (length == 0)
        return true;
    if (text.size() < length)
        return false;
    const char* const s = text.data();
    const std::size_t places = text.size() - length + 1; // where a match may start
    const char first = word.front();
    const char last = word.back();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i firstLower = _mm_set1_epi8(first);
    const __m128i firstUpper = _mm_set1_epi8(Fold ? upperAscii(first) : first);
    const __m128i lastLower = _mm_set1_epi8(last);
    const __m128i lastUpper = _mm_set1_epi8(Fold ? upperAscii(last) : last);
    for (; i + 16 <= places; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + length - 1));
        __m128i hitA = _mm_cmpeq_epi8(a, firstLower);
        __m128i hitB = _mm_cmpeq_epi8(b, lastLower);
        if constexpr (Fold) {
            hitA = _mm_or_si128(hitA, _mm_cmpeq_epi8(a, firstUpper));
            hitB = _mm_or_si128(hitB, _mm_cmpeq_epi8(b, lastUpper));
        }
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
        while (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (Fold ? sameFolded(s + at, word.data(), length) : std::memcmp(s + at, word.data(), length) == 0)
                return true;
            mask &= mask - 1;
        }
    }
#endif
    // The rest (and short texts) one place at a time, the end bytes first.
    const char firstOther = Fold ? upperAscii(first) : first;
    const char lastOther = Fold ? upperAscii(last) : last;
    for (; i < places; ++i) {
        const char a = s[i];
        const char b = s[i + length - 1];
        if ((a != first && a != firstOther) || (b != last && b != lastOther))
            continue;
        if (Fold ? sameFolded(s + i, word.data(), length) : std::memcmp(s + i, word.data(), length) == 0)
            return true;
    }
    return false;
}

} // namespace

bool containsBytes(std::string_view text, std::string_view word)
{
    return find<false>(text, word);
}

bool containsFolded(std::string_view text, std::string_view lowerWord)
{
    return find<true>(text, lowerWord);
}

} // namespace hc::search
