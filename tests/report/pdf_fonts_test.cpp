// The font mends on bytes that are not the PDF Qt writes: left as they are.
#include "report/pdf_fonts.h"

#include <gtest/gtest.h>

namespace {

using hc::report::withReadableFonts;

// Each input lacks something the rewrite needs: any bytes, a cross-reference table, a table where
// startxref points, or a name after the tags. Each must come back byte for byte.
TEST(PdfFonts, BytesNotLaidOutAsQtWritesThemStayAsTheyAre)
{
    const std::string tagged
        = "1 0 obj\n<< /FontName /ABCDEF+Face >>\nendobj\n2 0 obj\n<< /BaseFont /Face >>\nendobj\n";
    for (const std::string& bytes : {
             std::string(),
             std::string("not a PDF"),
             tagged, // a font to rename but no cross-reference table
             tagged + "xref\n0 1\n0000000000 65535 f \ntrailer\n<< >>\nstartxref\n99999\n%%EOF\n",
             std::string("/FontName /ABCDEF+") + "\n/BaseFont /",
         })
        EXPECT_EQ(withReadableFonts(bytes, { { "Face", { U'𠮷' } } }), bytes);
}

// The subset tag on /FontName is copied onto /BaseFont, and the cross-reference data is rewritten
// to match the longer body.
TEST(PdfFonts, BaseFontTakesTheSubsetTagAndOffsetsFollow)
{
    const std::string objects
        = "%PDF-1.4\n1 0 obj\n<< /FontName /ABCDEF+Face >>\nendobj\n2 0 obj\n<< /BaseFont /Face >>\nendobj\n";
    const std::size_t second = objects.find("2 0 obj");
    // Builds one 20-byte cross-reference entry: a ten-digit offset, generation 00000, in use.
    const auto entry = [](std::size_t offset) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        return std::string(line);
    };
    const auto pdf = [&](const std::string& body, std::size_t secondAt) {
        // Object 1 starts at offset 9, right after the 9-byte "%PDF-1.4\n" header. startxref
        // equals the body size because the table follows the body directly.
        return body + "xref\n0 3\n0000000000 65535 f \n" + entry(9) + entry(secondAt)
            + "trailer\n<< /Size 3 >>\nstartxref\n" + std::to_string(body.size()) + " \n%%EOF\n";
    };
    std::string expected = objects;
    // 11 is the length of "/BaseFont /". The tag lands after object 2's start, so that offset
    // stays the same and only startxref grows by 7.
    expected.insert(objects.find("/BaseFont /") + 11, "ABCDEF+");
    EXPECT_EQ(withReadableFonts(pdf(objects, second)), pdf(expected, second));
}

} // namespace
