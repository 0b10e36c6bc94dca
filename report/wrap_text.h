#pragma once

#include <string>
#include <string_view>
#include <vector>

// Line breaking of the report sheet's long texts (findings, impression,
// notes). Widths are counted in GBK bytes: an ASCII character takes one byte,
// every other character two. Lines end with CR LF.
//
// The rule keeps a word of single-byte letters whole when it would cross the
// limit (unless it starts the line), never ends a line with an opening mark
// such as "（" and never starts one with a closing mark such as "，" or "。"
// (the line's last character moves down with it). Beyond that, every line
// takes at least one whole character, and neither a CR LF pair nor a
// two-byte character is ever split.
namespace hc::report {

// The text with a CR LF after every line but the last.
std::string wrapText(std::string_view utf8, int widthBytes);

// The same lines as drawn, without their CR LF: every CR LF ends a line, and
// what follows the last one is a line when it is not empty. An empty text
// gives no lines.
std::vector<std::string> wrapLines(std::string_view utf8, int widthBytes);

// Every line break typed as a lone LF (as Qt's text boxes and Unix files give
// it) becomes the CR LF the report texts carry; CR LF pairs stay.
std::string withCrLf(std::string_view utf8);

} // namespace hc::report
