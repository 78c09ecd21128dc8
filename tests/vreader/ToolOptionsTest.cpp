// The command line of ombrel-vreader: the demo card's page count, images as pages, and what is
// refused.
#include "vreader/ToolOptions.h"
#include <gtest/gtest.h>

namespace ombrel::vreader {
namespace {

// Each case gives the arguments, then the page count and the images expected. 0x80 shows that
// hexadecimal is read and that 128 is still allowed; the last case shows that images keep their
// order and leave the default count of 3.
TEST(ToolOptions, TheDemoCardHasThreePagesUnlessACountIsGiven) {
    struct Case {
        std::vector<std::string> arguments;
        int pages;
        std::vector<std::string> images;
    };
    const Case cases[] = {
        {{}, 3, {}},
        {{"--pages", "1"}, 1, {}},
        {{"--pages", "0x80"}, 128, {}},
        {{"--baud", "38400", "--pages", "7"}, 7, {}},
        {{"one.mcd", "two.gme", "three.mcd"}, 3, {"one.mcd", "two.gme", "three.mcd"}},
    };
    for (const Case& c : cases) {
        const auto options = parseToolOptions(c.arguments);
        // Refused arguments give an empty result, so this has to stop the test before options is
        // dereferenced.
        ASSERT_TRUE(options) << testing::PrintToString(c.arguments);
        EXPECT_EQ(options->pages, c.pages) << testing::PrintToString(c.arguments);
        EXPECT_EQ(options->images, c.images) << testing::PrintToString(c.arguments);
    }
    // Asking for help is not a refusal: options come back with help set.
    EXPECT_TRUE(parseToolOptions({"--help"})->help);
}

TEST(ToolOptions, PageCountsOutsideOneTo128OrBesideAnotherCardAreRefused) {
    // 0 and 129 lie just outside the range. A count is also refused beside an image in either
    // order, and a shortened option name is not accepted.
    const std::vector<std::vector<std::string>> refused = {
        {"--pages", "0"},
        {"--pages", "129"},
        {"--pages", "-2"},
        {"--pages", "three"},
        {"--pages"},
        {"--pages", "2", "card.mcd"},
        {"card.mcd", "--pages", "2"},
        {"--pages", "2", "--empty"},
        {"--n64", "--pages", "2"},
        {"--page", "2"},
    };
    for (const auto& arguments : refused)
        EXPECT_FALSE(parseToolOptions(arguments)) << testing::PrintToString(arguments);
}

} // namespace
} // namespace ombrel::vreader
