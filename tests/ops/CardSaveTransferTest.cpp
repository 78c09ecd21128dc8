#include "WholeCardFixture.h"
#include "n64pak/PakFixture.h"
#include "ops/CardMedium.h"
#include "ops/SaveCopy.h"
#include "ops/CardSaveDelete.h"
#include "ops/CardSavePaste.h"
#include "pscard/PsCardFixture.h"
#include "res/SaveTransferTexts.h"

namespace ombrel::test {
namespace {

using ops::TransferResult;

// Frames 1..63 of a block hold a byte pattern of their block; frame 0 (the title frame) is left.
void fillBlock(PsCard& card, int block) {
    for (std::size_t f = 1; f < 64; ++f)
        for (std::size_t i = 0; i < 128; ++i)
            card.frame(std::size_t(block) * 64 + f)[i] = Byte(block * 16 + f + i);
}

std::vector<Byte> slice(const std::vector<Byte>& bytes, std::size_t at, std::size_t size) {
    return {bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size)};
}
std::vector<Byte> psBlock(const std::vector<Byte>& card, int block) {
    return slice(card, std::size_t(block) * 8192, 8192);
}
std::vector<Byte> psFrame(const std::vector<Byte>& card, int frame) {
    return slice(card, std::size_t(frame) * 128, 128);
}
Byte xor127(const std::vector<Byte>& frame) {
    Byte x = 0;
    for (int i = 0; i < 127; ++i)
        x ^= frame[std::size_t(i)];
    return x;
}

// A clipboard holding a PlayStation save of `blocks` blocks (filled with `seed`), its directory
// frames as a card's chain of blocks 1, 2, ... would carry them, and its title `title`.
ops::SaveClipboard psClipboard(int blocks, const std::string& title, Byte seed) {
    ops::SaveClipboard clip;
    clip.startCopy(CardMode::PlayStation);
    clip.data.assign(128 + std::size_t(blocks) * 8192, seed);
    for (std::size_t i = 0; i < title.size(); ++i)
        clip.data[128 + 4 + i] = Byte(title[i]);
    for (int i = 0; i < blocks; ++i) {
        std::array<Byte, 128> frame{};
        frame[0] = i == 0 ? 0x51 : i + 1 == blocks ? 0x53 : 0x52;
        frame[8] = i + 1 == blocks ? 0xFF : Byte(i + 1);
        frame[9] = i + 1 == blocks ? 0xFF : 0x00;
        frame[20] = Byte(0x60 + i); // a byte of the file name, carried along
        clip.directoryFrames.push_back(frame);
    }
    clip.length = 128 + std::size_t(blocks) * 8192;
    return clip;
}

ops::TransferOutcome copySave(ops::OperationContext& context, ops::SaveClipboard& clipboard,
                              int position) {
    ops::CardMedium card(context);
    return ops::CopySave(card, context.user, clipboard, position);
}

class CardSaveTransferTest : public WholeCardTest {
protected:
    void insert(const std::vector<Byte>& image) {
        device().remove();
        ASSERT_TRUE(device().insert(image));
        forget();
    }
    // The frames (PlayStation) or pages (N64) written, in order.
    std::vector<unsigned> framesWritten() const {
        std::vector<unsigned> frames;
        const bool ps = reader->isPlayStation();
        for (const auto& w : line.writesOf(ps ? 0x04 : 0x03))
            frames.push_back(ps ? unsigned(w[4]) << 8 | w[5] : unsigned(w[5]) << 8 | w[4]);
        return frames;
    }

    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;
};

TEST_F(CardSaveTransferTest, CopiesAThreeBlockSaveWithItsDirectoryFrames) {
    start();
    PsCard card;
    card.addSave({4}, sjis("ONE"));
    card.addSave({2, 5, 6}, sjis("THREE"));
    for (int b : {2, 5, 6})
        fillBlock(card, b);
    insert(card.bytes);
    auto c = context();

    // The three-block save is listed second to fourth: its middle block's row copies it whole.
    const ops::TransferOutcome outcome = copySave(c, clipboard, 3);

    ASSERT_EQ(outcome.result, TransferResult::Done);
    EXPECT_TRUE(clipboard.hasSave);
    EXPECT_EQ(clipboard.length, 24704u);
    ASSERT_EQ(clipboard.directoryFrames.size(), 3u);
    std::vector<Byte> expected = psFrame(card.bytes, 0);
    for (int i = 0; i < 3; ++i) {
        const int b = std::array{2, 5, 6}[std::size_t(i)];
        const auto& frame = clipboard.directoryFrames[std::size_t(i)];
        EXPECT_EQ(std::vector<Byte>(frame.begin(), frame.end()), psFrame(card.bytes, b)) << b;
        const std::vector<Byte> data = psBlock(card.bytes, b);
        expected.insert(expected.end(), data.begin(), data.end());
    }
    EXPECT_EQ(clipboard.data, expected);
    EXPECT_EQ(hooked.progressTexts, std::vector<std::string>{"Copying ..."});
    EXPECT_EQ(hooked.progress.back(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(device().counters().frameWrites, 0);
}

TEST_F(CardSaveTransferTest, CopyOfAFreeOrUnlistedPositionIsRefused) {
    start();
    PsCard card;
    card.addSave({1}, sjis("ONE"));
    card.setDirectory(3, 0x00, 0xFF); // neither a save nor free: the last position names no block
    insert(card.bytes);
    for (int position : {2, 15}) {
        auto c = context();
        const ops::TransferOutcome outcome = copySave(c, clipboard, position);
        EXPECT_EQ(outcome.result, TransferResult::Refused) << position;
        EXPECT_EQ(outcome.refusalText, str::kNullGameSelected) << position;
    }
    EXPECT_FALSE(clipboard.holdsCompleteSave());
}

TEST_F(CardSaveTransferTest, PastesIntoTheFirstFreeBlocksDataFirstAndTheFirstBlockLast) {
    start();
    PsCard card;
    for (int b = 1; b <= 15; ++b)
        if (b != 6 && b != 9 && b != 12)
            card.addSave({b}, sjis("GAME " + std::to_string(b)));
    insert(card.bytes);
    clipboard = psClipboard(2, "NEW", 0x5A);
    auto c = context();

    // The last row is the free block 12: the save goes to 6 and 9 all the same.
    const ops::TransferOutcome outcome = ops::PasteSave(c, clipboard, 15);

    ASSERT_EQ(outcome.result, TransferResult::Done);
    EXPECT_TRUE(outcome.written);
    const std::vector<Byte> after = device().image();
    EXPECT_EQ(psBlock(after, 6), slice(clipboard.data, 128, 8192));
    EXPECT_EQ(psBlock(after, 9), slice(clipboard.data, 128 + 8192, 8192));
    EXPECT_EQ(psBlock(after, 12), psBlock(card.bytes, 12));
    const std::vector<Byte> first = psFrame(after, 6), last = psFrame(after, 9);
    EXPECT_EQ(first[0], 0x51);
    EXPECT_EQ(first[8], 8);
    EXPECT_EQ(first[20], 0x60);
    EXPECT_EQ(first[127], xor127(first));
    EXPECT_EQ(last[0], 0x53);
    EXPECT_EQ(last[8], 0xFF);
    EXPECT_EQ(last[9], 0xFF);
    EXPECT_EQ(last[20], 0x61);
    EXPECT_EQ(last[127], xor127(last));
    EXPECT_EQ(psFrame(after, 12), psFrame(card.bytes, 12));

    std::vector<unsigned> order = framesWritten();
    ASSERT_EQ(order.size(), 130u);
    EXPECT_EQ(order[0], 6u * 64);
    EXPECT_EQ(order[127], 9u * 64 + 63);
    EXPECT_EQ(order[128], 9u);
    EXPECT_EQ(order[129], 6u);
}

TEST_F(CardSaveTransferTest, OverwritesASaveAndFreesItsLeftoverBlocks) {
    start();
    PsCard card;
    card.addSave({3, 7, 8}, sjis("OLD"));
    card.addSave({5}, sjis("SMALL"));
    insert(card.bytes);
    clipboard = psClipboard(1, "NEW", 0x33);
    hooked.answerNext(Answer::Ok);
    auto c = context();

    // Row 2 is the old save's middle block.
    ASSERT_EQ(ops::PasteSave(c, clipboard, 2).result, TransferResult::Done);

    ASSERT_EQ(hooked.messages.size(), 1u);
    EXPECT_EQ(hooked.messages[0].text, text(str::kOverwriteSaveQuestion));
    EXPECT_TRUE(hooked.messages[0].negativeDefault);
    const std::vector<Byte> after = device().image();
    EXPECT_EQ(psBlock(after, 3), slice(clipboard.data, 128, 8192));
    const std::vector<Byte> kept = psFrame(after, 3);
    EXPECT_EQ(kept[0], 0x51);
    EXPECT_EQ(kept[8], 0xFF);
    EXPECT_EQ(kept[9], 0xFF);
    EXPECT_EQ(kept[127], xor127(kept));
    for (auto [block, state] : {std::pair{7, 0xA2}, std::pair{8, 0xA3}}) {
        const std::vector<Byte> freed = psFrame(after, block);
        EXPECT_EQ(freed[0], state) << block;
        EXPECT_EQ(freed[127], xor127(freed)) << block;
        EXPECT_EQ(psBlock(after, block).back(), psBlock(card.bytes, block).back()) << block;
    }

    // Three blocks over the one-block save, now listed second: refused, though free blocks
    // abound.
    hooked.messages.clear();
    clipboard = psClipboard(3, "BIG", 0x44);
    hooked.answerNext(Answer::Ok);
    forget();
    const ops::TransferOutcome refused = ops::PasteSave(c, clipboard, 2);
    EXPECT_EQ(refused.refusalText, str::kNotEnoughSpace);
    EXPECT_EQ(device().counters().frameWrites, 0);
}

TEST_F(CardSaveTransferTest, RefusesAGameAlreadyOnTheCardAndAnEmptyClipboard) {
    start();
    PsCard card;
    card.addSave({2}, sjis("SAME"));
    insert(card.bytes);
    auto c = context();
    ASSERT_EQ(copySave(c, clipboard, 1).result, TransferResult::Done);

    for (int position : {1, 5}) {
        const ops::TransferOutcome outcome = ops::PasteSave(c, clipboard, position);
        EXPECT_EQ(outcome.refusalText, str::kSameGameTwice) << position;
    }
    ops::SaveClipboard empty;
    EXPECT_EQ(ops::PasteSave(c, empty, 5).refusalText, str::kPasteWithNothingCopied);
    clipboard.length = 0; // a copy that stopped
    EXPECT_EQ(ops::PasteSave(c, clipboard, 5).refusalText, str::kPasteWithNothingCopied);
    EXPECT_EQ(device().counters().frameWrites, 0);
    EXPECT_EQ(texts().back(), text(str::kPasteWithNothingCopied));
}

TEST_F(CardSaveTransferTest, DeletesAndUndeletesAPlayStationSave) {
    start();
    PsCard card;
    card.addSave({1, 4}, sjis("TWO"));
    card.addSave({2}, sjis("ONE"));
    insert(card.bytes);
    hooked.answerNext(Answer::Ok);
    auto c = context();

    const ops::TransferOutcome deleted = ops::DeleteSaveOnCard(c, clipboard, record, 1);

    ASSERT_EQ(deleted.result, TransferResult::Done);
    EXPECT_EQ(texts(), std::vector<std::string>{text(str::kDeleteOnCardQuestion)});
    EXPECT_EQ(hooked.progressTexts.front(), "Deleting ...");
    EXPECT_FALSE(clipboard.hasSave);
    EXPECT_TRUE(record.available);
    std::vector<Byte> after = device().image();
    EXPECT_EQ(psFrame(after, 1)[0], 0xA1);
    EXPECT_EQ(psFrame(after, 4)[0], 0xA3);
    EXPECT_EQ(psFrame(after, 4)[8], 0xFF);
    EXPECT_EQ(psFrame(after, 1)[127], xor127(psFrame(after, 1)));
    EXPECT_EQ(psFrame(after, 2), psFrame(card.bytes, 2));

    ASSERT_EQ(ops::UndeleteOnCard(c, record).result, TransferResult::Done);
    EXPECT_EQ(device().image(), card.bytes);
    EXPECT_FALSE(record.available);
}

TEST_F(CardSaveTransferTest, UndeleteRefusesAnotherCardAndTheOtherMode) {
    start();
    PsCard card;
    card.addSave({1}, sjis("ONE"));
    insert(card.bytes);
    hooked.answerNext(Answer::Ok);
    auto c = context();
    ASSERT_TRUE(ops::DeleteSaveOnCard(c, clipboard, record, 1).done());

    PsCard other;
    other.addSave({1}, sjis("OTHER"));
    insert(other.bytes);
    hooked.messages.clear();
    EXPECT_EQ(ops::UndeleteOnCard(c, record).refusalText, str::kUndeleteOtherCard);
    EXPECT_EQ(texts(), (std::vector<std::string>{text(str::kInsertSameCard),
                                                 text(str::kUndeleteOtherCard)}));
    EXPECT_EQ(device().counters().frameWrites, 0);
    EXPECT_TRUE(record.available);

    record.mode = CardMode::N64;
    EXPECT_EQ(ops::UndeleteOnCard(c, record).refusalText, str::kUndeleteOtherMode);
}

TEST_F(CardSaveTransferTest, DeletesAndUndeletesAnN64NoteAndPastesItBack) {
    start(vreader::ReaderKind::N64);
    TestPak pak;
    pak.addNote(0, {5, 6}, "FIRST");
    pak.addNote(1, {7, 9, 8}, "SECOND");
    pak.noteEntry(1)[12] = 0x1B; // the extension's first character
    pak.addNote(2, {10}, "THIRD");
    for (int p = 5; p <= 10; ++p)
        std::fill_n(pak.page(p).begin(), 256, Byte(p));
    insert(pak.image());
    hooked.answerNext(Answer::Ok);
    auto c = context();

    ASSERT_TRUE(ops::DeleteSaveOnCard(c, clipboard, record, 2).done());
    EXPECT_EQ(hooked.progressTexts.front(), "Preparing for Undelete ...");
    EXPECT_EQ(clipboard.pageList, (std::vector<Byte>{7, 9, 8}));
    std::vector<Byte> after = device().image();
    for (int p : {7, 8, 9})
        EXPECT_EQ(after[256 + 2 * std::size_t(p) + 1], 3) << p;
    EXPECT_EQ(after[768 + 32 + 7], 0);
    EXPECT_EQ(after[768 + 32 + 16], pak.noteEntry(1)[16]);

    ASSERT_TRUE(ops::UndeleteOnCard(c, record).done());
    EXPECT_EQ(device().image(), pak.image());

    // Deleted again, then pasted from the clipboard the delete filled: the note comes back on
    // the first free pages, data first, its entry keeping byte 12.
    hooked.answerNext(Answer::Ok);
    ASSERT_TRUE(ops::DeleteSaveOnCard(c, clipboard, record, 2).done());
    clipboard.hasSave = true;
    forget();
    ASSERT_TRUE(ops::PasteSave(c, clipboard, 0).done());
    after = device().image();
    EXPECT_EQ(framesWritten(), (std::vector<unsigned>{7, 8, 9, 1, 2, 3, 4}));
    EXPECT_EQ(after[768 + 32 + 7], 7);
    EXPECT_EQ(after[768 + 32 + 12], 0x1B);
    EXPECT_EQ(after[256 + 2 * 7 + 1], 8);
    EXPECT_EQ(after[256 + 2 * 8 + 1], 9);
    EXPECT_EQ(after[256 + 2 * 9 + 1], 1);
    EXPECT_EQ(slice(after, 8 * 256, 256), slice(pak.image(), 9 * 256, 256));
}

TEST_F(CardSaveTransferTest, SixteenNotesRefuseAPasteThoughPagesAreFree) {
    start(vreader::ReaderKind::N64);
    TestPak pak;
    for (int n = 0; n < 16; ++n)
        pak.addNote(n, {5 + n}, "N");
    for (int n = 0; n < 16; ++n)
        pak.page(5 + n)[0] = Byte(n);
    insert(pak.image());
    clipboard.startCopy(CardMode::N64);
    clipboard.data.assign(256, 0xEE);
    clipboard.pageList = {40};
    auto c = context();
    EXPECT_EQ(ops::PasteSave(c, clipboard, 0).refusalText, str::kSixteenNotesOnly);
    EXPECT_EQ(device().counters().frameWrites, 0);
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

        const ops::TransferOutcome outcome = ops::PasteSave(c, clipboard, 0);

        EXPECT_EQ(outcome.result, TransferResult::Stopped);
        EXPECT_EQ(texts(), std::vector<std::string>{text(ps ? str::kNoCardSonyRetryInvalidates
                                                            : str::kNoCardN64RetryInvalidates)});
        for (int i = 0; i < 300 && device().counters().cardReinserts == 0; ++i)
            reader->GetStatus();
        const std::vector<Byte> after = device().image();
        const std::size_t systemBytes = ps ? 16 * 128 : 5 * 256;
        EXPECT_EQ(slice(after, 0, systemBytes), slice(before, 0, systemBytes));
    }
}

} // namespace
} // namespace ombrel::test
