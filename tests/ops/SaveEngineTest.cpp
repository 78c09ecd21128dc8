// The single-save jobs on both media, through the one engine: every case runs on the card in the
// virtual reader and on a database file in a store in memory, from the same card or pak image
// built from the layouts with literal offsets. Where the media differ by their own policy (a
// file's header mirrors and notes, how an overwritten save's leftover blocks are freed), the case
// says so.
#include "WholeCardFixture.h"
#include "convert/ConvertFixture.h"
#include "ops/CardMedium.h"
#include "ops/FileMedium.h"
#include "ops/SaveCopy.h"
#include "ops/SaveDelete.h"
#include "ops/SavePaste.h"
#include "res/CardSafetyTexts.h"
#include "res/SaveTransferTexts.h"
#include "support/MemoryFileStore.h"
#include <memory>
#include <optional>

namespace ombrel::test {
namespace {

using conv::Image;
using ops::Side;
using ops::TransferResult;

// Both paths are keys of the store in memory. The source has a key of its own, so copyFrom can
// fill the clipboard without touching the medium under test, even when that medium is a file.
const std::filesystem::path kFile = "/db/CARD";
const std::filesystem::path kSource = "/db/SOURCE";

// The checksum a PlayStation directory frame must carry in byte 127: the XOR of bytes 0 to 126. It
// is computed here on its own, so the engine's result is compared with an independent one.
Byte xor127(const Byte* frame) {
    Byte x = 0;
    for (int i = 0; i < 127; ++i)
        x ^= frame[i];
    return x;
}

// A journal that keeps what it is told.
struct KeptJournal : ops::ChangeJournal {
    // One entry for each beforeChange and one for each afterChange, so a test can tell from the
    // two sizes that a change was announced once and ended once.
    std::vector<ops::BeforeImage> images;
    std::vector<bool> ends;
    [[nodiscard]] bool beforeChange(const ops::BeforeImage& image) override {
        images.push_back(image);
        return true;
    }
    void afterChange(bool done, const ops::MediumPlace&) override { ends.push_back(done); }
};

// Runs each case once per Side. A case puts an image on the medium, calls a job, then compares
// image() with what it expects; put() sets the mode that medium() and image() go by, so it must
// come first. The clipboard and the undelete record outlive the medium, which is how a copy from
// one card can be pasted into the next.
class SaveEngineTest : public WholeCardTest, public ::testing::WithParamInterface<Side> {
protected:
    bool onCard() const { return GetParam() == Side::Card; }
    bool ps() const { return m_mode == CardMode::PlayStation; }

    // Puts a card or pak image of the mode on the medium under test.
    void put(CardMode mode, const Image& image) {
        // Set before the branch because ps() reads it from here on, both to wrap the image and
        // later to find it again inside the file.
        m_mode = mode;
        if (!onCard()) {
            store.files[kFile] = ps() ? conv::gmeFile(image) : conv::n64File(image);
            return;
        }
        // The reader is started only when the mode changes; another card of the same mode is just
        // swapped in. m_started begins as Unknown, so the first put on the card side starts it.
        if (m_started != mode) {
            start(ps() ? vreader::ReaderKind::PlayStation : vreader::ReaderKind::N64);
            m_started = mode;
        }
        device().remove();
        ASSERT_TRUE(device().insert(image));
        forget();
    }
    // The card or pak image on the medium now.
    Image image() {
        // The file side cuts the raw image out from behind the database header, so both sides give
        // 131072 bytes for a PlayStation card or 32768 for a pak, and one set of offsets serves
        // both.
        if (onCard())
            return device().image();
        const Image& file = store.files[kFile];
        return ps() ? conv::slice(file, conv::kGmeImage, 131072)
                    : conv::slice(file, conv::kN64Image, 32768);
    }
    // Builds a fresh medium on each call, so no job can lean on what an earlier one had read. The
    // reference returned is good only until the next call, and whatever was set on the medium,
    // such as a journal, goes with it.
    ops::SaveMedium& medium() {
        if (onCard()) {
            m_context.emplace(context());
            m_medium = std::make_unique<ops::CardMedium>(*m_context);
        } else {
            m_medium =
                std::make_unique<ops::FileMedium>(ops::FileSide{store, kFile, m_mode, hooked});
        }
        return *m_medium;
    }
    // The save at position of another card or pak, copied into the clipboard.
    void copyFrom(const Image& source, int position) {
        // The size alone tells the kinds apart: 32768 bytes is a pak, and anything else is taken
        // for a PlayStation card. The copy always runs through a FileMedium, so on the card side
        // the reader and the card in it are left alone.
        const bool pak = source.size() == 32768;
        store.files[kSource] = pak ? conv::n64File(source) : conv::gmeFile(source);
        ops::FileMedium file({store, kSource, pak ? CardMode::N64 : CardMode::PlayStation, hooked});
        ASSERT_TRUE(ops::CopySave(file, hooked, clipboard, position).done());
    }

    ops::TransferOutcome copy(int position) {
        return ops::CopySave(medium(), hooked, clipboard, position);
    }
    ops::TransferOutcome paste(int position) {
        return ops::PasteSave(medium(), hooked, clipboard, position);
    }
    ops::TransferOutcome remove(int position) {
        return ops::DeleteSave(medium(), hooked, clipboard, record, position);
    }
    ops::TransferOutcome undelete() { return ops::Undelete(medium(), hooked, record); }

    MemoryFileStore store;
    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;

private:
    CardMode m_mode = CardMode::PlayStation;
    CardMode m_started = CardMode::Unknown;
    std::optional<ops::OperationContext> m_context;
    // Declared after m_context and so destroyed before it, since a CardMedium is built from that
    // context.
    std::unique_ptr<ops::SaveMedium> m_medium;
};

TEST_P(SaveEngineTest, CopiesAPlayStationSaveInChainOrder) {
    Image card = conv::psCard();
    conv::addPsSave(card, {4}, 1);
    conv::addPsSave(card, {2, 5, 6}, 3);
    put(CardMode::PlayStation, card);

    // Listed second to fourth: the middle block's row copies the whole save.
    const ops::TransferOutcome copied = copy(3);

    ASSERT_EQ(copied.result, TransferResult::Done);
    EXPECT_FALSE(copied.written);
    EXPECT_TRUE(clipboard.hasSave);
    // 24704 is 128 + 3 * 8192: one leading frame and the three blocks of the save.
    EXPECT_EQ(clipboard.length, 24704u);
    ASSERT_EQ(clipboard.directoryFrames.size(), 3u);
    // The clipboard's data opens with the card's frame 0. The blocks follow in chain order, 2, 5,
    // 6, each 8192 bytes at 8192 times its number.
    Image expected = conv::slice(card, 0, 128);
    for (std::size_t i = 0; i < 3; ++i) {
        const int block = std::array{2, 5, 6}[i];
        const auto& frame = clipboard.directoryFrames[i];
        EXPECT_EQ(Image(frame.begin(), frame.end()), conv::slice(card, 128 * block, 128));
        const Image data = conv::slice(card, 8192 * std::size_t(block), 8192);
        expected.insert(expected.end(), data.begin(), data.end());
    }
    EXPECT_EQ(clipboard.data, expected);

    // A free entry, and the last entry of a card whose block 7 is listed by no save's chain.
    conv::setPsDirectory(card, 7, 0x52, 0xFF);
    put(CardMode::PlayStation, card);
    for (int position : {5, 15}) {
        // Cleared in each round so that texts() must hold exactly the one refusal of this
        // position.
        hooked.messages.clear();
        EXPECT_EQ(copy(position).refusalText, str::kNullGameSelected) << position;
        EXPECT_EQ(texts(), std::vector<std::string>{text(str::kNullGameSelected)});
    }
    EXPECT_EQ(clipboard.length, 24704u); // a refused copy leaves the clipboard
}

TEST_P(SaveEngineTest, CopiesANoteWithItsPagesAndEntry) {
    Image pak = conv::pak();
    conv::addNote(pak, 0, {5}, 1);
    // The pages are out of ascending order on purpose: a copy that sorted them, or read them as
    // one run from page 7, would fail the checks on the page list and on the data.
    conv::addNote(pak, 1, {7, 9, 8}, 2, 0x1B);
    put(CardMode::N64, pak);

    ASSERT_TRUE(copy(2).done());

    EXPECT_EQ(clipboard.pageList, (std::vector<Byte>{7, 9, 8}));
    Image pages;
    for (int p : {7, 9, 8}) {
        const Image page = conv::slice(pak, 256 * std::size_t(p), 256);
        pages.insert(pages.end(), page.begin(), page.end());
    }
    EXPECT_EQ(clipboard.data, pages);
    // The note table starts at 768, which is page 3, with 32 bytes an entry, so 768 + 32 is entry
    // 1, the second note.
    EXPECT_EQ(Image(clipboard.noteEntry.begin(), clipboard.noteEntry.end()),
              conv::slice(pak, 768 + 32, 32));
    // The pak holds two notes, so row 3 has nothing to copy.
    EXPECT_EQ(copy(3).refusalText, str::kNullGameSelected);
}

TEST_P(SaveEngineTest, PastesIntoTheFirstFreeBlocksWhateverFreeEntryIsSelected) {
    Image source = conv::psCard();
    conv::addPsSave(source, {2, 3}, 7);
    copyFrom(source, 1);
    Image card = conv::psCard();
    // Free blocks 4, 9 and 11; the rest hold one-block saves.
    int seed = 20;
    for (int b : {1, 2, 3, 5, 6, 7, 8, 10, 12, 13, 14, 15})
        conv::addPsSave(card, {b}, Byte(seed++));
    for (int position : {0, 13, 15}) {
        SCOPED_TRACE(position);
        // The same card is put back in each round, as the paste before it has filled blocks 4 and
        // 9.
        put(CardMode::PlayStation, card);

        const ops::TransferOutcome pasted = paste(position);

        ASSERT_EQ(pasted.result, TransferResult::Done);
        EXPECT_TRUE(pasted.written);
        const Image after = image();
        const Byte* first = after.data() + 128 * 4;
        const Byte* last = after.data() + 128 * 9;
        EXPECT_EQ(first[0], 0x51);
        // Links count blocks from 0, so the link from block 4 to block 9 is stored as 8. The last
        // block's link is 0xFFFF, checked below as two bytes.
        EXPECT_EQ(first[8], 8);
        EXPECT_EQ(last[0], 0x53);
        EXPECT_EQ(last[8], 0xFF);
        EXPECT_EQ(last[9], 0xFF);
        EXPECT_EQ(first[127], xor127(first));
        EXPECT_EQ(last[127], xor127(last));
        // The source's blocks 2 and 3 land in 4 and 9 in chain order. Block 11, the third free
        // one, must keep both its data and its free state, 0xA0.
        EXPECT_EQ(conv::slice(after, 8192 * 4, 8192), conv::slice(source, 8192 * 2, 8192));
        EXPECT_EQ(conv::slice(after, 8192 * 9, 8192), conv::slice(source, 8192 * 3, 8192));
        EXPECT_EQ(conv::slice(after, 8192 * 11, 8192), conv::slice(card, 8192 * 11, 8192));
        EXPECT_EQ(after[128 * 11], 0xA0);
        if (!onCard()) {
            // The header mirrors follow the directory frames.
            const Image& file = store.files[kFile];
            // The header holds the state of block b at byte 21 + b and the low byte of its link at
            // 37 + b, so blocks 4 and 9 are checked in both places.
            EXPECT_EQ(file[21 + 4], 0x51);
            EXPECT_EQ(file[21 + 9], 0x53);
            EXPECT_EQ(file[37 + 4], 8);
            EXPECT_EQ(file[37 + 9], 0xFF);
            EXPECT_EQ(file[21 + 11], 0xA0);
        }
    }
}

TEST_P(SaveEngineTest, PastesANoteIntoFreePagesAndTheFirstFreeEntry) {
    Image source = conv::pak();
    conv::addNote(source, 0, {5, 6}, 4, 0x41);
    copyFrom(source, 1);
    Image pak = conv::pak();
    conv::addNote(pak, 0, {5, 7}, 1);
    put(CardMode::N64, pak);

    ASSERT_TRUE(paste(0).done());

    const Image after = image();
    // Each inode entry takes two bytes with the page number in the second. Pages 5 and 7 are in
    // use, so the note takes 6 and 8: the entry of page 6 names 8, and that of page 8 holds 1, the
    // end of the chain.
    EXPECT_EQ(after[256 + 2 * 6 + 1], 8);
    EXPECT_EQ(after[256 + 2 * 8 + 1], 1);
    // Page 2 is the copy of the inode table in page 1, and a paste must leave the two equal.
    EXPECT_EQ(conv::slice(after, 256, 256), conv::slice(after, 512, 256));
    const std::size_t entry = 768 + 32;
    // Byte 7 of the entry is the note's first page. It has to be the new page 6, not the 5 it had
    // in the source.
    EXPECT_EQ(after[entry + 7], 6);
    EXPECT_EQ(after[entry + 12], 0x41);
    EXPECT_EQ(std::string(after.begin() + entry, after.begin() + entry + 6), "NTWE01");
    EXPECT_EQ(conv::slice(after, 256 * 6, 256), conv::slice(source, 256 * 5, 256));
    EXPECT_EQ(conv::slice(after, 256 * 8, 256), conv::slice(source, 256 * 6, 256));
}

TEST_P(SaveEngineTest, OverwritesASaveAndFreesItsLeftoverBlocksAsTheMediumDoes) {
    Image source = conv::psCard();
    conv::addPsSave(source, {1}, 9);
    copyFrom(source, 1);
    Image card = conv::psCard();
    conv::addPsSave(card, {3, 7, 8}, 4);
    put(CardMode::PlayStation, card);
    // A paste onto a row that holds a save asks first, so the answer must be queued before the
    // call.
    hooked.answerNext(Answer::Ok);

    // Row 2 is the old save's middle block.
    ASSERT_TRUE(paste(2).done());

    EXPECT_EQ(texts(), std::vector<std::string>{text(str::kOverwriteSaveQuestion)});
    const Image after = image();
    // The new save starts in the old one's first block, 3, although the selected row belongs to
    // block 7. One block is all it needs, so its link is 0xFFFF and blocks 7 and 8 are left over.
    const Byte* kept = after.data() + 128 * 3;
    EXPECT_EQ(kept[0], 0x51);
    EXPECT_EQ(kept[8], 0xFF);
    EXPECT_EQ(kept[9], 0xFF);
    EXPECT_EQ(kept[127], xor127(kept));
    EXPECT_EQ(conv::slice(after, 8192 * 3, 8192), conv::slice(source, 8192, 8192));
    // Block 7 linked to block 8, stored as 7, and block 8 ended the chain with 0xFF. The states
    // change from 0x52 and 0x53 to their deleted forms, 0xA2 and 0xA3, on both media.
    for (auto [block, state, oldLink] : {std::tuple{7, 0xA2, 7}, std::tuple{8, 0xA3, 0xFF}}) {
        const Byte* freed = after.data() + 128 * block;
        EXPECT_EQ(freed[0], state) << block;
        EXPECT_EQ(freed[127], xor127(freed)) << block;
        // The card marks them deleted and keeps their links; a file cuts them.
        EXPECT_EQ(freed[8], onCard() ? oldLink : 0xFF) << block;
        if (!onCard()) {
            // The header's mirror shows a freed block as plain free, 0xA0, while its directory
            // frame in the image says 0xA2 or 0xA3.
            EXPECT_EQ(store.files[kFile][21 + std::size_t(block)], 0xA0) << block;
        }
    }
}

TEST_P(SaveEngineTest, ATooSmallTargetIsRefusedBeforeTheOverwriteQuestion) {
    Image source = conv::psCard();
    conv::addPsSave(source, {1, 2, 3}, 9);
    copyFrom(source, 1);
    Image card = conv::psCard();
    conv::addPsSave(card, {5}, 4);
    put(CardMode::PlayStation, card);

    // The save needs three blocks and the selected one has a single block. The 14 free blocks
    // elsewhere on the card do not count when a save is overwritten.
    EXPECT_EQ(paste(1).refusalText, str::kNotEnoughSpace);

    // Exactly one message: the refusal came without the overwrite question having been shown.
    EXPECT_EQ(texts(), std::vector<std::string>{text(str::kNotEnoughSpace)});
    EXPECT_EQ(image(), card);
}

TEST_P(SaveEngineTest, RefusesTheSameGameTwiceAndASeventeenthNote) {
    Image card = conv::psCard();
    conv::addPsSave(card, {2}, 5);
    put(CardMode::PlayStation, card);
    ASSERT_TRUE(copy(1).done());
    // Position 1 is the very save that was copied and position 5 is a free entry; replacing a save
    // with itself is refused just as a second copy is.
    for (int position : {1, 5}) {
        hooked.answerNext(Answer::Ok);
        EXPECT_EQ(paste(position).refusalText, str::kSameGameTwice) << position;
    }
    EXPECT_EQ(image(), card);

    Image full = conv::pak();
    // The sixteen notes fill the table but take only pages 5 to 20, so what stops a further note
    // is the table and not a lack of pages.
    for (int entry = 0; entry < 16; ++entry)
        conv::addNote(full, entry, {5 + entry}, Byte(entry));
    put(CardMode::N64, full);
    ASSERT_TRUE(copy(3).done());
    // The table is full here too, yet the refusal names the same game, so that check comes before
    // the count of notes. Only a note from another game gets as far as kSixteenNotesOnly.
    EXPECT_EQ(paste(0).refusalText, str::kSameGameTwice);
    Image other = conv::pak();
    conv::addNote(other, 0, {40}, 99);
    copyFrom(other, 1);
    EXPECT_EQ(paste(0).refusalText, str::kSixteenNotesOnly);
    EXPECT_EQ(image(), full);
}

TEST_P(SaveEngineTest, APasteOfNothingCopiedWritesNothing) {
    put(CardMode::PlayStation, conv::psCard());
    EXPECT_EQ(paste(0).refusalText, str::kPasteWithNothingCopied);
    Image card = conv::psCard();
    conv::addPsSave(card, {2}, 5);
    put(CardMode::PlayStation, card);
    ASSERT_TRUE(copy(1).done());
    // hasSave is still true from the finished copy, so the length of 0 alone must be enough to
    // refuse.
    clipboard.length = 0; // a copy that stopped
    EXPECT_EQ(paste(0).refusalText, str::kPasteWithNothingCopied);
    EXPECT_EQ(image(), card);
}

TEST_P(SaveEngineTest, DeletesAPlayStationSaveAndUndeleteBringsItBack) {
    Image card = conv::psCard();
    conv::addPsSave(card, {1}, 2);
    conv::addPsSave(card, {6, 10}, 3);
    put(CardMode::PlayStation, card);
    hooked.answerNext(Answer::Ok);

    const ops::TransferOutcome deleted = remove(2);

    ASSERT_TRUE(deleted.done());
    EXPECT_EQ(hooked.messages.front().text,
              text(onCard() ? str::kDeleteOnCardQuestion : str::kDeleteInGmeFileQuestion));
    Image after = image();
    // Deleting changes the state's high digit from 5 to A: 0x51 becomes 0xA1 and 0x53 becomes
    // 0xA3. The checksum in byte 127 has to follow.
    EXPECT_EQ(after[128 * 6], 0xA1);
    EXPECT_EQ(after[128 * 6 + 8], 9); // the old link stays for Undelete
    EXPECT_EQ(after[128 * 10], 0xA3);
    EXPECT_EQ(after[128 * 6 + 127], xor127(after.data() + 128 * 6));
    EXPECT_EQ(after[128 * 1], 0x51);
    // The deleted save is in the clipboard but cannot be pasted.
    EXPECT_FALSE(clipboard.hasSave);
    EXPECT_EQ(clipboard.length, 128u + 2 * 8192);
    ASSERT_TRUE(record.available);

    ASSERT_TRUE(undelete().done());
    // The whole image is compared, so states, links and checksums must all be back as they were.
    // The record is then used up.
    EXPECT_EQ(image(), card);
    EXPECT_FALSE(record.available);
}

TEST_P(SaveEngineTest, DeletesANoteAndUndeleteBringsItBack) {
    Image pak = conv::pak();
    conv::addNote(pak, 0, {5}, 1);
    conv::addNote(pak, 1, {6, 7}, 2);
    conv::addNote(pak, 2, {8}, 3);
    put(CardMode::N64, pak);
    hooked.answerNext(Answer::Ok);

    ASSERT_TRUE(remove(2).done());

    Image after = image();
    // An inode value of 3 marks a free page. Pages 6 and 7 are freed while page 8, the next note's
    // only page, keeps its end mark 1.
    EXPECT_EQ(after[256 + 2 * 6 + 1], 3);
    EXPECT_EQ(after[256 + 2 * 7 + 1], 3);
    EXPECT_EQ(after[256 + 2 * 8 + 1], 1);
    EXPECT_EQ(after[768 + 32 + 7], 0);
    EXPECT_EQ(conv::slice(after, 256, 256), conv::slice(after, 512, 256));
    EXPECT_EQ(clipboard.pageList, (std::vector<Byte>{6, 7}));

    ASSERT_TRUE(undelete().done());
    EXPECT_EQ(image(), pak);
}

TEST_P(SaveEngineTest, AnUndeleteRefusedElsewhereKeepsItsRecordForTheRightPlace) {
    Image card = conv::psCard();
    conv::addPsSave(card, {4}, 2);
    put(CardMode::PlayStation, card);
    hooked.answerNext(Answer::Ok);
    ASSERT_TRUE(remove(1).done());
    const Image deleted = image();

    Image other = conv::psCard();
    conv::addPsSave(other, {1}, 7);
    // The card with a save added since (the blocks the delete freed may hold it), frame 1 as the
    // delete left it.
    Image changed = deleted;
    conv::addPsSave(changed, {5}, 8);
    for (const Image& elsewhere : {other, changed}) {
        if (onCard()) {
            put(CardMode::PlayStation, elsewhere);
            hooked.answerNext(Answer::Cancel); // the same-card question
        } else {
            // On the file side the record's path is altered and not the medium, so the file itself
            // never changes and must still equal the image the delete left.
            record.image.place.filePath = "/db/OTHER";
        }
        hooked.messages.clear();
        const ops::TransferOutcome refused = undelete();
        EXPECT_EQ(refused.refusalText,
                  onCard() ? str::kUndeleteOtherCard : str::kUndeleteOtherFile);
        EXPECT_TRUE(record.available);
        EXPECT_EQ(image(), onCard() ? elsewhere : deleted);
    }

    // Each side gets its right place back: the card as the delete left it, or the path in normal
    // form. The record must have survived both refusals for this undelete to work.
    if (onCard())
        put(CardMode::PlayStation, deleted);
    else
        record.image.place.filePath = kFile.lexically_normal().string();
    ASSERT_TRUE(undelete().done());
    EXPECT_EQ(image(), card);

    // The undelete that succeeded has cleared the flag, so it is set by hand to reach the check of
    // the mode.
    record.available = true;
    record.image.place.mode = CardMode::N64;
    EXPECT_EQ(undelete().refusalText, str::kUndeleteOtherMode);
}

TEST_P(SaveEngineTest, AJournalGetsTheBeforeImageOfAPasteThatWritingItBackUndoes) {
    Image source = conv::psCard();
    conv::addPsSave(source, {5, 6}, 7);
    copyFrom(source, 1);
    Image card = conv::psCard();
    conv::addPsSave(card, {1}, 2);
    put(CardMode::PlayStation, card);
    KeptJournal journal;
    ops::SaveMedium& target = medium();
    // The journal is set on this one medium, so the paste below goes to PasteSave directly; the
    // fixture's paste() would build a new medium without it.
    target.setJournal(&journal);

    ASSERT_TRUE(ops::PasteSave(target, hooked, clipboard, 0).done());

    ASSERT_EQ(journal.images.size(), 1u);
    EXPECT_EQ(journal.ends, std::vector<bool>{true});
    const ops::BeforeImage& before = journal.images[0];
    EXPECT_EQ(before.place.side, GetParam());
    EXPECT_EQ(before.fileLead.empty(), onCard());
    // Blocks 2 and 3: their 128 data frames, then their directory frames, the first block's last.
    ASSERT_EQ(before.frames.size(), 130u);
    // A block has 64 frames, so block 2 starts at frame 2 * 64 = 128. With 64 frames from each of
    // two blocks, the directory frames begin at index 128.
    EXPECT_EQ(before.frames.front().number, 128u);
    EXPECT_EQ(before.frames[128].number, 3u);
    EXPECT_EQ(before.frames[129].number, 2u);
    EXPECT_EQ(before.frames[129].bytes, conv::slice(card, 256, 128));

    // This replaces the medium, so target must not be used from here on. The new one has no
    // journal, so writing back adds nothing to journal.images and the reference before stays
    // valid.
    ops::SaveMedium& back = medium();
    ASSERT_TRUE(back.open());
    ASSERT_TRUE(back.writeBack(before));
    ASSERT_TRUE(back.commit(ChangeKind::Undo));
    EXPECT_EQ(image(), card);
    if (!onCard()) {
        // The whole file is compared and not just the image in it, so the header's mirrors must be
        // restored too.
        EXPECT_EQ(store.files[kFile], conv::gmeFile(card));
    }
}

// A paste into free space whose directory writes fail, with the card still in the reader: the
// entries already written are put back, so that no block or page is left that no save reaches.
TEST_P(SaveEngineTest, ADirectoryPhaseThatFailsPutsBackWhatItWrote) {
    if (!onCard())
        GTEST_SKIP() << "a database file takes a change whole or not at all";
    struct Case {
        CardMode mode;
        unsigned failing; // the directory frame or table page whose writes fail
        bool staleCopy = false; // the pak's inode copy (page 2) is older than page 1
    } cases[] = {
        // Blocks 1, 3, 4 take the save; frames 4 and 3 are written before frame 1.
        {CardMode::PlayStation, 1},
        // The inode table and its copy are written before the note table.
        {CardMode::N64, n64::kNotePage0},
        {CardMode::N64, n64::kNotePage0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failing) + (c.staleCopy ? ", stale copy" : ""));
        const bool pak = c.mode == CardMode::N64;
        Image card = pak ? conv::pak() : conv::psCard();
        Image source = pak ? conv::pak() : conv::psCard();
        if (pak) {
            // Taken before the note is added. Copied back into page 2 afterwards, it leaves a copy
            // that does not know the note, and the put-back must restore those old bytes, not a
            // duplicate of page 1.
            const Image emptyCopy = conv::slice(card, 2 * 256, 256);
            conv::addNote(card, 0, {5}, 1, 'A');
            if (c.staleCopy)
                std::copy(emptyCopy.begin(), emptyCopy.end(), conv::pakPage(card, 2));
            conv::addNote(source, 0, {5, 6, 7}, 2, 'B');
        } else {
            conv::addPsSave(card, {2}, 1);
            conv::addPsSave(source, {1, 2, 3}, 2);
        }
        put(c.mode, card);
        copyFrom(source, 1);
        // Starts the user afresh for each case, so the last message checked below comes from this
        // paste.
        hooked = HookedUser{};
        vreader::Faults faults;
        faults.failingWriteFrames = {c.failing};
        device().setFaults(faults);

        EXPECT_EQ(paste(2).result, TransferResult::Stopped);

        // Only the directory is compared: pages 0 to 4 of a pak, or frames 0 to 15 of a card. The
        // data area is left out, since the save's data may already lie in blocks or pages that
        // were free.
        const std::size_t directory = pak ? 5 * 256 : 16 * 128;
        EXPECT_EQ(conv::slice(image(), 0, directory), conv::slice(card, 0, directory));
        ASSERT_FALSE(hooked.messages.empty());
        EXPECT_EQ(hooked.messages.back().text, text(str::kPasteDirectoryPutBack));
    }
}

// The Side's name becomes the end of each test's name, so a failure shows which medium it happened
// on.
INSTANTIATE_TEST_SUITE_P(BothMedia, SaveEngineTest, ::testing::Values(Side::Card, Side::File),
                         [](const ::testing::TestParamInfo<Side>& info) {
                             return info.param == Side::Card ? "Card" : "File";
                         });

} // namespace
} // namespace ombrel::test
