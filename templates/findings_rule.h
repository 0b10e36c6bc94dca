#pragma once

#include <string>
#include <string_view>

namespace hc::templates {

// What an organ's findings rule gives back to the composer.
struct FindingsResult {
    std::string text;
    bool cdfiStated = false; // the text already carries a CDFI statement
    bool bilateral = false;  // adnexa only: the text describes both ovaries, no side word
};

// A findings rule is pure: it reads only its arguments.
//   selection  the organ's selection string (markers in check order, UTF-8)
//   side       "右", "左" or "双" for the eyes, kidneys, testes and leg vessels; empty otherwise
//   cdfi       the colour-Doppler flag (report type 彩超报告)
using FindingsRule = FindingsResult (*)(std::string_view selection, std::string_view side, bool cdfi);

} // namespace hc::templates
