#include "card/SaveCodes.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

TEST(SaveCodes, ProductAndRegionComeFromTheDirectoryName) {
    struct Case {
        const char* name;
        const char* product;
        Region region;
    } cases[] = {
        {"BASLUS-00594GAME", "SLUS-00594", Region::NorthAmerica},
        {"BASLUS00594GAME", "SLUS-00594", Region::NorthAmerica},
        {"BESCES-01234", "SCES-01234", Region::Europe},
        {"BASLUSP00892042600", "SLUS-00892", Region::NorthAmerica},
        {"BISLPM-86023ABCDEFGH", "SLPM-86023", Region::Japan},
        {"bislps00001", "SLPS-00001", Region::Japan},
        {"SCUS-94900DATA", "SCUS-94900", Region::NorthAmerica}, // no region code
        // The product's letter wins over a region code that disagrees with it.
        {"BESLUS-00594", "SLUS-00594", Region::NorthAmerica},
        // No product: the region code alone, or nothing.
        {"BEDEMO-0012", "", Region::Europe},
        {"BIMYSAVE", "", Region::Japan},
        {"SAVEDATA", "", Region::Unknown},
        {"BXPAPX-90001", "PAPX-90001", Region::Japan},
        {"", "", Region::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveGame game = gameOfDirectoryName(c.name);
        EXPECT_EQ(game.product, c.product);
        EXPECT_EQ(game.region, c.region);
    }
}

} // namespace
} // namespace ombrel::test
