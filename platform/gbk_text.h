#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text inside the program is UTF-8; files the system shares with its users
// (settings, personal templates and notes, exported texts) are GBK, code page
// 936. These helpers are the one place where the two meet. None of them
// throws or crashes on malformed input: bytes that cannot be converted become
// "?" on the way to GBK and U+FFFD on the way back.
namespace hc::platform {

// UTF-8 -> GBK bytes. Characters GBK lacks, and invalid UTF-8 bytes, become "?".
std::string toGbk(std::string_view utf8);

// The characters of the text that GBK lacks (each once, in order of first
// appearance; an invalid byte counts as U+FFFD): what toGbk() would turn into "?".
std::string charactersGbkLacks(std::string_view utf8);

// GBK bytes -> UTF-8. Invalid or truncated sequences become U+FFFD.
std::string fromGbk(std::string_view gbk);

// Byte length of the UTF-8 character the text starts with: 1 to 4; 1 for a
// byte that starts no well-formed sequence (it stands for itself); 0 when empty.
std::size_t utf8CharLength(std::string_view utf8);

// Length of the text in GBK bytes (ASCII 1, Chinese 2): the unit of the
// legacy field widths and of line breaking on the report sheet.
std::size_t gbkLength(std::string_view utf8);

// The longest leading part of the text whose GBK form fits in maxBytes,
// never splitting a character.
std::string gbkLeft(std::string_view utf8, std::size_t maxBytes);

// Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space become
// their half-width counterparts; everything else is kept.
std::string toHalfWidth(std::string_view utf8);

// Every ASCII space and full-width (ideographic) space removed.
std::string removeAllSpaces(std::string_view utf8);

// Letter-case folding for searches: ASCII, full-width Latin, Greek and Cyrillic
// capitals become small letters; everything else is kept.
std::string foldCase(std::string_view utf8);

// Whether `haystack` contains `needle`, ignoring letter case as foldCase does.
// An empty needle is contained in every text.
bool containsIgnoringCase(std::string_view haystack, std::string_view needle);

// Whether the two texts are equal, ignoring letter case as foldCase does.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace hc::platform
