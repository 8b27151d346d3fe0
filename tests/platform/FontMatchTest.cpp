#include "platform/FontMatch.h"

#include <gtest/gtest.h>

namespace {

// The faces the documents name stand for the installed families of the same widths
// (fonts-liberation); an installed family is itself; a face fontconfig knows nothing of takes the
// default of its kind, so a fixed-pitch report stays fixed-pitch.
TEST(FontMatchTest, FacesMapToInstalledMetricCompatibleFamilies) {
    const std::string monospace = InstalledFontFamily("monospace", GenericFont::Any);
    const std::string serif = InstalledFontFamily("serif", GenericFont::Any);
    ASSERT_NE(monospace, "monospace");
    struct Case {
        const char* face;
        GenericFont generic;
        std::string family;
    };
    const Case cases[] = {
        {"Courier New", GenericFont::Any, "Liberation Mono"},
        {"Courier New", GenericFont::SansSerif, "Liberation Mono"},
        {"courier new", GenericFont::Monospace, "Liberation Mono"},
        {"Arial", GenericFont::Any, "Liberation Sans"},
        {"Arial", GenericFont::Monospace, "Liberation Sans"},
        {"Times New Roman", GenericFont::Any, "Liberation Serif"},
        {"Liberation Serif", GenericFont::Monospace, "Liberation Serif"},
        {"No Such Face", GenericFont::Monospace, monospace},
        {"No Such Face", GenericFont::Serif, serif},
        {"", GenericFont::Monospace, monospace},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstalledFontFamily(c.face, c.generic), c.family) << c.face;
    }
}

} // namespace
