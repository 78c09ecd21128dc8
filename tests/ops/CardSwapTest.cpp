// A card swapped for another in the middle of a whole-card operation, in both card modes: the
// other card has the same frame 1 and differs only further in its directory (and in its data).
// Nothing may be written to it and no result may mix the two cards; the user is asked for the
// same card.
#include "WholeCardFixture.h"
#include "ops/Backup.h"
#include "ops/Duplicate.h"
#include "ops/Reformat.h"
#include "ops/Restore.h"
#include "vreader/VirtualReader.h"
#include <tuple>

namespace ombrel::test {
namespace {

// The card with one byte changed in its directory past frame 1 (a file name byte of entry 3 on a
// PlayStation card, a note name byte on a pak) and every data byte changed.
std::vector<Byte> otherCard(std::vector<Byte> card, bool n64) {
    const std::size_t frame = n64 ? 256 : 128;
    card[3 * frame + 20] ^= 0x01;
    for (std::size_t i = (n64 ? 5 : 64) * frame; i < card.size(); ++i)
        card[i] ^= 0x5A;
    return card;
}

class NoViewUpdates : public ops::DuplicateView {
public:
    std::function<void()> onFirstPass;
    void showInstructions(int, int) override {}
    void showActivity(int) override {}
    void waitPass() override {
        if (onFirstPass)
            std::exchange(onFirstPass, {})();
    }
};

enum class Op { Backup, Restore, Duplicate, Format };
enum class Swap {
    Pulled,         // the reader answers "no card", then the other card is in
    WithinAttempts, // the reader answers nothing while the card is out; the other card answers
                    // a later attempt at the same frame
};

class CardSwapTest : public WholeCardTest,
                     public ::testing::WithParamInterface<std::tuple<bool, Op, Swap>> {};

TEST_P(CardSwapTest, NothingGoesToTheOtherCardAndNoResultMixesThem) {
    // Plain variables, not a structured binding: the lambdas below capture them.
    const bool n64 = std::get<0>(GetParam());
    const Op op = std::get<1>(GetParam());
    const Swap swap = std::get<2>(GetParam());
    start(n64 ? vreader::ReaderKind::N64 : vreader::ReaderKind::PlayStation);
    const std::vector<Byte> first = device().image();
    const std::vector<Byte> other = otherCard(first, n64);
    const int identityFrames = n64 ? 5 : 16;

    // Pulled after `frames` served frame transfers, the other card in right after.
    auto swapAfter = [&](int frames) {
        vreader::Faults faults;
        faults.pullCardAfterFrames = frames;
        faults.reinsertImage = other;
        // The first command that finds the card out: a read, or a write's data phase (on a pak
        // after its address phase).
        faults.reinsertAfterCommands = (swap == Swap::Pulled ? 1 : 3) + (n64 ? 1 : 0);
        faults.silentWhilePulled = swap == Swap::WithinAttempts;
        device().setFaults(faults);
    };
    int retries = 0;
    hooked.onMessage = [&](const Message& m) -> std::optional<Answer> {
        if (m.text == text(str::kInsertSameCard))
            return ++retries < 3 ? Answer::Retry : Answer::Cancel;
        if (m.buttons == Buttons::RetryCancel)
            return ++retries < 20 ? Answer::Retry : Answer::Cancel;
        return positiveAnswer(m.buttons);
    };
    auto c = context();
    switch (op) {
    case Op::Backup: {
        swapAfter(20);
        const ops::BackupOutcome outcome =
            ops::RunBackup(c, files, {dir.file("card").string(), true});
        EXPECT_EQ(outcome.result, ops::BackupResult::Cancelled);
        break;
    }
    case Op::Restore: {
        const std::filesystem::path source = dir.file(n64 ? "s.N64" : "s.GME");
        std::vector<Byte> image = patternCard({0x51, 0x53});
        if (n64)
            image = std::vector<Byte>(first.begin(), first.end()), image[300] ^= 0xFF;
        ASSERT_FALSE(files.commit(source, databaseFile(image, n64)));
        swapAfter(identityFrames + 2 * 3);
        EXPECT_TRUE(ops::RunRestore(c, files, source.string()).stopped);
        break;
    }
    case Op::Duplicate: {
        std::atomic<ops::DuplicateStage> stage{ops::DuplicateStage::Idle};
        NoViewUpdates view;
        view.onFirstPass = [&] {
            // The target is a card like the source; the count of its saves reads frame 0..15
            // (page 1 of a pak) before the write tells its card.
            EXPECT_TRUE(device().insert(first));
            swapAfter((n64 ? 1 : 16) + identityFrames + 2 * 3);
            stage = ops::DuplicateStage::Target;
        };
        EXPECT_EQ(ops::RunDuplicate(c, view, stage).targetsWritten, 0);
        break;
    }
    case Op::Format:
        // A PlayStation format reads frame 0 for its question; then from frame 5 on.
        swapAfter((n64 ? 0 : 1) + identityFrames + 2 * 5);
        EXPECT_EQ(ops::RunReformat(c, 7u).result, ops::ReformatResult::Stopped);
        break;
    }
    EXPECT_EQ(device().counters().cardReinserts, 1);
    EXPECT_TRUE(device().image() == other) << "the other card was written to";
    EXPECT_NE(std::find(texts().begin(), texts().end(), text(str::kInsertSameCard)), texts().end());
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, CardSwapTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Op::Backup, Op::Restore,
                                                              Op::Duplicate, Op::Format),
                                            ::testing::Values(Swap::Pulled, Swap::WithinAttempts)));

} // namespace
} // namespace ombrel::test
