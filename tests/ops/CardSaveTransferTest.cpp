// The card's own side of the single-save jobs: the order of its writes, its progress lines, and
// a card pulled or swapped in the middle. What a job does to the card, as to a database file, is
// in SaveEngineTest.
#include "WholeCardFixture.h"
#include "n64pak/PakFixture.h"
#include "ops/CardMedium.h"
#include "ops/SaveCopy.h"
#include "ops/SaveDelete.h"
#include "ops/SavePaste.h"
#include "pscard/PsCardFixture.h"
#include "res/CardSafetyTexts.h"

namespace ombrel::test {
namespace {

using ops::TransferResult;

std::vector<Byte> slice(const std::vector<Byte>& bytes, std::size_t at, std::size_t size) {
    return {bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size)};
}
std::vector<Byte> psFrame(const std::vector<Byte>& card, int frame) {
    return slice(card, std::size_t(frame) * 128, 128);
}

// A clipboard holding a PlayStation save of `blocks` blocks (filled with `seed`), its directory
// frames as a card's chain of blocks 1, 2, ... would carry them, and its title `title`.
ops::SaveClipboard psClipboard(int blocks, const std::string& title, Byte seed) {
    ops::SaveClipboard clip;
    clip.startCopy(CardMode::PlayStation);
    // The layout a copy produces: one 128-byte frame for the card's frame 0, then the blocks in
    // chain order. Hence the title below goes to 128 + 4, byte 4 of the first block's title frame.
    clip.data.assign(128 + std::size_t(blocks) * 8192, seed);
    for (std::size_t i = 0; i < title.size(); ++i)
        clip.data[128 + 4 + i] = Byte(title[i]);
    for (int i = 0; i < blocks; ++i) {
        std::array<Byte, 128> frame{};
        // 0x51 marks the first block, 0x52 a middle one, 0x53 the last. The first test wins for a
        // one-block save, which is 0x51 and still ends its chain with FF FF.
        frame[0] = i == 0 ? 0x51 : i + 1 == blocks ? 0x53 : 0x52;
        // The link holds the next block's number less one. With three blocks, block 1 points to
        // block 2 as 1, block 2 to block 3 as 2, and block 3 has 0xFF. Byte 127 stays zero, so a
        // paste has to work out the checksum itself.
        frame[8] = i + 1 == blocks ? 0xFF : Byte(i + 1);
        frame[9] = i + 1 == blocks ? 0xFF : 0x00;
        frame[20] = Byte(0x60 + i); // a byte of the file name, carried along
        clip.directoryFrames.push_back(frame);
    }
    // Without a length the paste takes the clipboard for an unfinished copy and refuses it.
    clip.length = 128 + std::size_t(blocks) * 8192;
    return clip;
}

ops::TransferOutcome copySave(ops::OperationContext& context, ops::SaveClipboard& clipboard,
                              int position) {
    ops::CardMedium card(context);
    return ops::CopySave(card, context.user, clipboard, position);
}
ops::TransferOutcome pasteSave(ops::OperationContext& context, const ops::SaveClipboard& clipboard,
                               int position) {
    ops::CardMedium card(context);
    return ops::PasteSave(card, context.user, clipboard, position);
}

class CardSaveTransferTest : public WholeCardTest {
protected:
    // Swaps the card and drops what was recorded so far, so later counts concern this card only. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void insert(const std::vector<Byte>& image) {
        device().remove();
        ASSERT_TRUE(device().insert(image));
        forget();
    }
    // The frames (PlayStation) or pages (N64) written, in order.
    std::vector<unsigned> framesWritten() const {
        std::vector<unsigned> frames;
        // The write command and the byte order of its address depend on the mode: PlayStation
        // sends the high byte first, N64 the low byte first. PlayStation frame 639 is 02 7F in
        // w[4] and w[5].
        const bool ps = reader->isPlayStation();
        for (const auto& w : line.writesOf(ps ? 0x04 : 0x03))
            frames.push_back(ps ? unsigned(w[4]) << 8 | w[5] : unsigned(w[5]) << 8 | w[4]);
        return frames;
    }

    ops::TransferOutcome deleteSave(ops::OperationContext& context, int position) {
        ops::CardMedium card(context);
        return ops::DeleteSave(card, context.user, clipboard, record, position);
    }

    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;
};

TEST_F(CardSaveTransferTest, PastesDataFirstAndTheFirstBlocksFrameLast) {
    start();
    PsCard card;
    for (int b = 1; b <= 15; ++b)
        if (b != 6 && b != 9 && b != 12)
            card.addSave({b}, sjis("GAME " + std::to_string(b)));
    insert(card.bytes);
    clipboard = psClipboard(2, "NEW", 0x5A);
    auto c = context();

    const ops::TransferOutcome outcome = pasteSave(c, clipboard, 15);

    ASSERT_EQ(outcome.result, TransferResult::Done);
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(hooked.progressTexts, std::vector<std::string>{"Copying ..."});
    EXPECT_EQ(hooked.progress.back(), (std::pair<int, int>{0, 0}));
    const std::vector<Byte> after = device().image();
    EXPECT_EQ(psFrame(after, 6)[20], 0x60); // the copied frames' own bytes are kept
    EXPECT_EQ(psFrame(after, 9)[20], 0x61);
    std::vector<unsigned> order = framesWritten();
    ASSERT_EQ(order.size(), 130u);
    EXPECT_EQ(order[0], 6u * 64);
    EXPECT_EQ(order[127], 9u * 64 + 63);
    EXPECT_EQ(order[128], 9u);
    EXPECT_EQ(order[129], 6u);
}

TEST_F(CardSaveTransferTest, ADeleteShowsItsProgressLineAndANotePastesDataFirst) {
    start();
    PsCard card;
    card.addSave({1, 4}, sjis("TWO"));
    insert(card.bytes);
    hooked.answerNext(Answer::Ok);
    auto c = context();
    ASSERT_TRUE(deleteSave(c, 1).done());
    EXPECT_EQ(hooked.progressTexts.front(), "Deleting ...");

    start(vreader::ReaderKind::N64);
    TestPak pak;
    pak.addNote(0, {5, 6}, "FIRST");
    pak.addNote(1, {7, 9, 8}, "SECOND");
    for (int p = 5; p <= 9; ++p)
        std::fill_n(pak.page(p).begin(), 256, Byte(p));
    insert(pak.image());
    hooked.progressTexts.clear();
    hooked.answerNext(Answer::Ok);
    auto n = context();
    ASSERT_TRUE(deleteSave(n, 2).done());
    EXPECT_EQ(hooked.progressTexts.front(), "Preparing for Undelete ...");

    // Pasted from the clipboard the delete filled: the note's pages first, then the inode table,
    // its copy and the note table.
    clipboard.hasSave = true;
    forget();
    ASSERT_TRUE(pasteSave(n, clipboard, 0).done());
    EXPECT_EQ(framesWritten(), (std::vector<unsigned>{7, 8, 9, 1, 2, 3, 4}));
}

TEST_F(CardSaveTransferTest, ACopyOfAListedSaveReadsOnlyItsOwnDirectoryFrames) {
    start();
    PsCard card;
    card.addSave({4}, sjis("ONE"));
    card.addSave({2, 5, 6}, sjis("THREE"));
    insert(card.bytes);
    auto c = context();
    ops::CardMedium medium(c);

    // Listed second to fourth: frame 1, frame 0, the three directory frames and the data.
    ASSERT_TRUE(ops::CopySave(medium, hooked, clipboard, 3, ops::CopyPurpose::Copy, {2, 5, 6})
                    .done());
    EXPECT_EQ(device().counters().frameReads, 1 + 1 + 3 + 192);
    EXPECT_EQ(clipboard.directoryFrames[2][0], 0x53);

    // Without a listing (the command-line tool's copy): frame 1 once, the rest of the directory
    // once, and the data.
    device().resetCounters();
    ops::CardMedium unlisted(c);
    ASSERT_TRUE(ops::CopySave(unlisted, hooked, clipboard, 3).done());
    EXPECT_EQ(device().counters().frameReads, 1 + 15 + 192);

    // A listing the card no longer matches: the directory is read, and the save there copied.
    PsCard changed;
    changed.addSave({3, 7}, sjis("OTHER"));
    insert(changed.bytes);
    ops::CardMedium again(c);
    ASSERT_TRUE(
        ops::CopySave(again, hooked, clipboard, 1, ops::CopyPurpose::Copy, {2, 5, 6}).done());
    EXPECT_EQ(clipboard.psBlockCount(), 2u);
    EXPECT_EQ(psFrame(changed.bytes, 7),
              std::vector<Byte>(clipboard.directoryFrames[1].begin(),
                                clipboard.directoryFrames[1].end()));
}

TEST_F(CardSaveTransferTest, ACardSwappedDuringACopyIsAskedBackUntilCancel) {
    start();
    PsCard card;
    card.addSave({1, 2}, sjis("TWO"));
    insert(card.bytes);
    PsCard other;
    vreader::Faults faults;
    faults.pullCardAfterFrames = 40;
    faults.reinsertImage = other.bytes;
    faults.reinsertAfterCommands = 1; // right after the read that found no card
    device().setFaults(faults);
    hooked.answerNext(Answer::Retry);  // no card: try again
    hooked.answerNext(Answer::Retry);  // another card: look again
    hooked.answerNext(Answer::Cancel); // give up
    auto c = context();

    const ops::TransferOutcome outcome = copySave(c, clipboard, 1);

    EXPECT_EQ(outcome.result, TransferResult::Stopped);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{text(str::kNoCardSonyRetry), text(str::kInsertSameCard),
                                        text(str::kInsertSameCard)}));
    // While the other card is in, the status bar says a card is in.
    EXPECT_EQ(hooked.statusAtMessage,
              (std::vector<int>{status::kCardNotInserted, status::kNewCardInserted,
                                status::kNewCardInserted}));
    EXPECT_EQ(str::statusText(status::kNewCardInserted), "New memory card inserted");
    EXPECT_FALSE(clipboard.holdsCompleteSave());
}

TEST_F(CardSaveTransferTest, APasteStoppedWhileWritingDataLeavesTheDirectory) {
    for (auto kind : {vreader::ReaderKind::PlayStation, vreader::ReaderKind::N64}) {
        start(kind);
        const bool ps = kind == vreader::ReaderKind::PlayStation;
        if (ps) {
            PsCard card;
            card.addSave({2}, sjis("ONE"));
            insert(card.bytes);
            clipboard = psClipboard(3, "NEW", 0x11);
        } else {
            TestPak pak;
            pak.addNote(0, {5}, "ONE");
            insert(pak.image());
            clipboard.startCopy(CardMode::N64);
            clipboard.data.assign(3 * 256, 0x22);
            clipboard.pageList = {30, 31, 32};
            clipboard.noteEntry[16] = 0x1A;
        }
        const std::vector<Byte> before = device().image();
        vreader::Faults faults;
        // Past the reads of the start (fingerprint, directory, the one save's first frame or page).
        faults.pullCardAfterFrames = ps ? 18 + 100 : 5 + 2;
        faults.reinsertSameCard = true;
        faults.reinsertAfterCommands = 200; // after the stop: the test looks at the card then
        device().setFaults(faults);
        hooked.messages.clear();
        hooked.answerNext(Answer::Cancel);
        auto c = context();

        const ops::TransferOutcome outcome = pasteSave(c, clipboard, 0);

        EXPECT_EQ(outcome.result, TransferResult::Stopped);
        EXPECT_EQ(texts(), std::vector<std::string>{text(ps ? str::kNoCardSonyRetryInvalidates
                                                            : str::kNoCardN64RetryInvalidates)});
        // Polls only count commands until the device puts the card back; what they answer
        // does not matter here.
        for (int i = 0; i < 300 && device().counters().cardReinserts == 0; ++i) {
            [[maybe_unused]] const Byte status = reader->GetStatus();
        }
        const std::vector<Byte> after = device().image();
        const std::size_t systemBytes = ps ? 16 * 128 : 5 * 256;
        EXPECT_EQ(slice(after, 0, systemBytes), slice(before, 0, systemBytes));
    }
}

// A paste over a save that stops part-way, with no history of changes to keep that save: the user
// is told it cannot be put back.
TEST_F(CardSaveTransferTest, APasteOverASaveThatStopsWithoutHistorySaysTheSaveIsNotKept) {
    start();
    PsCard card;
    card.addSave({2}, sjis("OLD"));
    insert(card.bytes);
    clipboard = psClipboard(1, "NEW", 0x33);
    vreader::Faults faults;
    faults.failingWriteFrames = {2 * 64 + 5};
    device().setFaults(faults);
    hooked.answerNext(Answer::Ok); // the question before overwriting the save
    auto c = context();

    EXPECT_EQ(pasteSave(c, clipboard, 1).result, TransferResult::Stopped);

    ASSERT_FALSE(hooked.messages.empty());
    EXPECT_EQ(hooked.messages.back().text, text(str::kPasteOverSaveStoppedLost));
}

} // namespace
} // namespace ombrel::test
