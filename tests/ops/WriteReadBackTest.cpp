// Every frame a whole-card write sends is read back: a write that the card acknowledged and did
// not keep, or kept changed, is written again; one that never reads back right stops the
// operation with a text that names the frame and the save on it.
#include "ops/Restore.h"
#include "WholeCardFixture.h"
#include "res/CardSafetyTexts.h"
#include "vreader/VirtualReader.h"

namespace ombrel::test {
namespace {

// A PlayStation card with a two-block save "BESLES-12345SAVE" in blocks 1 and 2.
std::vector<Byte> psCard() {
    std::vector<Byte> card = patternCard({0x51, 0x53});
    const std::string name = "BESLES-12345SAVE";
    std::copy(name.begin(), name.end(), card.begin() + 128 + 10);
    card[128 + 10 + name.size()] = 0;
    card[128 + 8] = 1; // linked to block 2
    card[2 * 128 + 8] = 0xFF;
    return card;
}

class WriteReadBackTest : public WholeCardTest {};

TEST_F(WriteReadBackTest, RestoreRewritesWhatTheCardDidNotKeep) {
    struct Case {
        const char* name;
        bool n64;
        bool lost;    // acknowledged and not kept, else kept changed
        int times;    // how many writes of the frame go wrong (0: every one)
        bool verify;  // the user's setting
        bool stopped; // the restore stops, told
    } cases[] = {
        {"lost once", false, true, 1, true, false},
        {"changed twice", false, false, 2, true, false},
        {"never kept", false, true, 0, true, true},
        {"page lost once", true, true, 1, true, false},
        {"page always changed", true, false, 0, true, true},
        {"not read back", false, true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.n64 ? vreader::ReaderKind::N64 : vreader::ReaderKind::PlayStation);
        const std::vector<Byte> image = c.n64 ? vreader::demoN64Pak() : psCard();
        const unsigned frame = c.n64 ? 10 : 70;
        const std::filesystem::path source = dir.file(c.n64 ? "s.N64" : "s.GME");
        ASSERT_FALSE(files.commit(source, databaseFile(image, c.n64)));
        vreader::Faults faults;
        (c.lost ? faults.unkeptWriteFrames : faults.changedWriteFrames) = {frame};
        (c.lost ? faults.unkeptWrites : faults.changedWrites) = c.times;
        device().setFaults(faults);
        device().setBaud(38400); // so that the reads back take time
        hooked = HookedUser{};
        hooked.answerNext(Answer::Ok); // the restore question
        auto ctx = context();
        const ops::RestoreOutcome outcome =
            ops::RunRestore(ctx, files, source.string(), {}, c.verify);

        EXPECT_EQ(outcome.stopped, c.stopped);
        const std::vector<Byte> card = device().image();
        const std::size_t size = c.n64 ? 256 : 128;
        const bool frameRight = std::equal(card.begin() + frame * size,
                                           card.begin() + (frame + 1) * size,
                                           image.begin() + frame * size);
        EXPECT_EQ(frameRight, c.verify && !c.stopped);
        if (c.stopped) {
            ASSERT_EQ(hooked.messages.size(), 2u);
            const std::string told = hooked.messages[1].text;
            if (c.n64)
                EXPECT_EQ(told.rfind("The controller pak did not keep what was written to page 10 (",
                                     0),
                          0u)
                    << told;
            else
                EXPECT_EQ(told, str::format(str::kWriteNotKeptFrame, {"70", "BESLES-12345SAVE"}));
        } else {
            EXPECT_EQ(hooked.messages.size(), 1u);
        }
        EXPECT_EQ(outcome.verifyMs > 0, c.verify);
    }
}

} // namespace
} // namespace ombrel::test
