// Single saves of other programs' forms placed onto the card in the reader.
#include "WholeCardFixture.h"
#include "n64pak/PakFixture.h"
#include "ops/CardMedium.h"
#include "ops/CardSaveImport.h"
#include "pscard/PsCardFixture.h"
#include "res/SaveFormTexts.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <algorithm>

namespace ombrel::test {
namespace {

// Builds a new CardMedium for each import, so a second import through the same context reads the
// card through a medium with no earlier state.
ops::TransferOutcome importOntoCard(ops::OperationContext& context, ConstBytes bytes,
                                    std::string_view name) {
    ops::CardMedium card(context);
    return ops::ImportSaveOntoCard(card, context.user, bytes, name);
}

std::vector<Byte> slice(const std::vector<Byte>& bytes, std::size_t at, std::size_t size) {
    return {bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size)};
}

class SaveFormsCardTest : public WholeCardTest {
protected:
    // The card before it has to come out first, as the reader holds one at a time.
    void insert(const std::vector<Byte>& image) {
        device().remove();
        ASSERT_TRUE(device().insert(image));
        forget();
    }
};

// One block that begins "SC", behind the header of each PlayStation form.
TEST_F(SaveFormsCardTest, EveryPlayStationFormLandsWithItsDirectoryNameAndSize) {
    std::vector<Byte> block(8192);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = Byte(i * 3);
    block[0] = 'S';
    block[1] = 'C';
    const std::string name = "BESLES-01234SAVE";
    // Two of the forms carry the directory name in a header: at byte 0 of a 54-byte one, and at
    // 0x64 of the 0x84-byte PSV header. The block follows directly behind each.
    std::vector<Byte> device(54, 0), psv(0x84, 0);
    std::copy(name.begin(), name.end(), device.begin());
    psv[1] = 0x56, psv[2] = 0x53, psv[3] = 0x50, psv[0x38] = 0x14, psv[0x3C] = 1;
    // The size is little-endian, so 0x20 in the second byte gives 0x2000, which is 8192.
    psv[0x41] = 0x20, psv[0x5D] = 0x20; // 8,192
    std::copy(name.begin(), name.end(), psv.begin() + 0x64);
    device.insert(device.end(), block.begin(), block.end());
    psv.insert(psv.end(), block.begin(), block.end());
    // The raw form has no header at all, so its directory name can come only from the file's name.
    struct Case {
        std::string file;
        std::vector<Byte> bytes;
    } cases[] = {{"x.pda", device}, {"x.PSV", psv}, {name + ".raw", block}};

    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PsCard card;
        // The old save takes block 1, so each import must land in block 2: its directory frame is
        // at 2 * 128 and its data at 2 * 8192.
        card.addSave({1}, sjis("OLD"));
        insert(card.bytes);
        auto context = this->context();
        ASSERT_TRUE(importOntoCard(context, c.bytes, c.file).done());
        // The local vector device hides the fixture's device(), hence the this->.
        const std::vector<Byte> after = this->device().image();
        const std::vector<Byte> frame = slice(after, 2 * 128, 128);
        EXPECT_EQ(frame[0], 0x51);
        EXPECT_EQ(frame[4] | frame[5] << 8, 8192);
        EXPECT_EQ(frame[8], 0xFF);
        EXPECT_EQ(std::string(frame.begin() + 10, frame.begin() + 26), name);
        Byte x = 0;
        for (int i = 0; i < 127; ++i)
            x ^= frame[std::size_t(i)];
        EXPECT_EQ(frame[127], x);
        EXPECT_EQ(slice(after, 2 * 8192, 8192), block);
    }
}

TEST_F(SaveFormsCardTest, RawPagesTakeTheirCodesFromTheNameAndOtherFilesAreRefused) {
    start(vreader::ReaderKind::N64);
    TestPak pak;
    insert(pak.image());
    // 512 bytes are two pak pages. They carry no note entry, so the codes and the title must come
    // from the file's name.
    std::vector<Byte> pages(512, 0x77);
    auto context = this->context();
    ASSERT_TRUE(importOntoCard(context, pages, "NSME_01 MARIO").done());
    const std::vector<Byte> after = device().image();
    // "NSME_01 MARIO" gives the codes "NSME" and "01", stored without the underscore, and the rest
    // becomes the title. On an empty pak the first free page is 5.
    EXPECT_EQ(std::string(after.begin() + 768, after.begin() + 774), "NSME01");
    EXPECT_EQ(after[768 + 7], 5);
    // The pak's own character codes put A at 0x1A, so M, twelve letters on, is 0x26. The 0 shows
    // that the title ends after five letters.
    const std::vector<Byte> mario = {0x26, 0x1A, 0x2B, 0x22, 0x28, 0};
    EXPECT_EQ(slice(after, 768 + 16, 6), mario);
    EXPECT_EQ(slice(after, 5 * 256, 512), pages);

    // "pages.raw" holds no codes. The refusal must name the file and leave the pak exactly as the
    // first import left it.
    const ops::TransferOutcome refused = importOntoCard(context, pages, "pages.raw");
    EXPECT_FALSE(refused.done());
    ASSERT_FALSE(hooked.messages.empty());
    EXPECT_EQ(hooked.messages.back().text, str::format(str::kRawPagesNeedCodes, "pages.raw"));
    EXPECT_EQ(device().image(), after);
}

// Drives the command line tool with the virtual reader. Two file names are refused for different
// reasons, and a third shows that the same save can be exported.
TEST(SaveFormsCli, AnExportFromTheCardIsWrittenByItsNameAndNeverAsPsvOrAWholeCard) {
    TempDir dir;
    for (const char* name : {"out.PSV", "out.mcd"}) {
        SCOPED_TRACE(name);
        const ToolRun run =
            runTool({"--virtual", "save-export", "card", "1", dir.file(name).string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(std::string(name) == "out.PSV"
                                   ? std::string(str::text(str::kPsvReadOnly))
                                   : str::format(str::kNoPsSaveName, ".mcd")),
                  std::string::npos)
            << run.err;
        // A refused export must not leave even an empty file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file(name)));
    }
    // The devices' form is written from the card: the name field, then the demo save's block.
    const ToolRun run =
        runTool({"--virtual", "save-export", "card", "1", dir.file("out.psx").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Byte> device = readFile(dir.file("out.psx"));
    // The 54-byte header and one block of 8192. A directory name takes at most 20 bytes, so byte
    // 20 must be the zero behind it.
    ASSERT_EQ(device.size(), 54u + 8192);
    EXPECT_EQ(device[20], 0);
    EXPECT_EQ(std::string(device.begin() + 54, device.begin() + 56), "SC");
}

} // namespace
} // namespace ombrel::test
