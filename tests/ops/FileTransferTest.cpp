// The database file's own side of the single-save jobs: a file that cannot be read or
// committed, and the notes a delete clears and Undelete brings back. What a job does to the card
// image, as on the card, is in SaveEngineTest. Files are built from the layouts with literal
// offsets and held in a store in memory.
#include "convert/ConvertFixture.h"
#include "ops/FileMedium.h"
#include "ops/SaveCopy.h"
#include "ops/SaveDelete.h"
#include "ops/SavePaste.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include "support/FailingFileStore.h"
#include "support/MemoryFileStore.h"
#include "support/ScriptedUser.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

using conv::Image;

// Keys into the memory store, not paths on the disk.
const std::filesystem::path kGme = "/db/CARD.GME";
const std::filesystem::path kN64 = "/db/PAK.N64";

// The copy of the save at position of the file of side; true when it was copied.
bool copyFromFile(const ops::FileSide& side, int position, ops::SaveClipboard& clipboard) {
    // Each job gets a medium of its own. What passes from one job to the next is the store, the
    // clipboard and the undelete record, which the caller keeps.
    ops::FileMedium medium(side);
    return ops::CopySave(medium, side.user, clipboard, position).done();
}
ops::TransferOutcome pasteIntoFile(const ops::FileSide& side, int position,
                                   const ops::SaveClipboard& clipboard) {
    ops::FileMedium medium(side);
    return ops::PasteSave(medium, side.user, clipboard, position);
}
ops::TransferOutcome deleteFromFile(const ops::FileSide& side, int position,
                                    ops::DeleteTarget target, ops::SaveClipboard& clipboard,
                                    ops::UndeleteRecord& record) {
    ops::FileMedium medium(side);
    return ops::DeleteSave(medium, side.user, clipboard, record, position, target);
}
ops::TransferOutcome undeleteInFile(const ops::FileSide& side, ops::UndeleteRecord& record) {
    ops::FileMedium medium(side);
    return ops::Undelete(medium, side.user, record);
}

class FileTransferTest : public ::testing::Test {
protected:
    ops::FileSide gme() { return {store, kGme, CardMode::PlayStation, user}; }
    ops::FileSide n64() { return {store, kN64, CardMode::N64, user}; }
    // Assigning through this creates the file or replaces it whole. The reference shows the
    // store's current bytes, so a test that compares with an earlier state must take a copy first.
    Image& file(const std::filesystem::path& path) { return store.files[path]; }
    std::string lastText() const {
        return user.messages.empty() ? std::string() : user.messages.back().text;
    }
    static std::string text(int id) { return std::string(str::text(id)); }

    // A two-block save copied from a file of its own.
    void copyTwoBlockSave() {
        Image card = conv::psCard();
        // Block 1 stays free, yet the copy below asks for position 1: positions count the listed
        // saves, not the blocks.
        conv::addPsSave(card, {2, 3}, 7);
        store.files["/db/SOURCE.GME"] = conv::gmeFile(card);
        ASSERT_EQ(
            copyFromFile({store, "/db/SOURCE.GME", CardMode::PlayStation, user}, 1, clipboard),
            true);
    }

    MemoryFileStore store;
    ScriptedUser user;
    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;
};

TEST_F(FileTransferTest, AnEmptyClipboardPastesNothing) {
    file(kGme) = conv::gmeFile(conv::psCard());
    // A copy, not a reference, so that the last check can show that neither refused paste changed
    // the file.
    const Image before = file(kGme);
    EXPECT_EQ(pasteIntoFile(gme(), 1, clipboard).refusalText, str::kPasteWithNothingCopied);
    EXPECT_EQ(lastText(), text(str::kPasteWithNothingCopied));
    // A copy from a file that cannot be read leaves nothing to paste.
    copyTwoBlockSave();
    // A folder of that name makes the read fail. The clipboard was filled just before, so the
    // refusal that follows shows that the failed copy emptied it.
    store.folders.insert("/db/GONE.GME");
    EXPECT_EQ(copyFromFile({store, "/db/GONE.GME", CardMode::PlayStation, user}, 1, clipboard),
              false);
    EXPECT_EQ(pasteIntoFile(gme(), 1, clipboard).refusalText, str::kPasteWithNothingCopied);
    EXPECT_EQ(file(kGme), before);
}

TEST_F(FileTransferTest, AFailingCommitLeavesTheFileAsItWasAndNamesIt) {
    copyTwoBlockSave();
    file(kGme) = conv::gmeFile(conv::psCard());
    const Image before = file(kGme);
    // The failing store wraps the fixture's own, so file(kGme) still shows what really reached the
    // file.
    FailingFileStore failing(store);
    failing.failAtCommit();
    const ops::FileSide side{failing, kGme, CardMode::PlayStation, user};
    EXPECT_EQ(pasteIntoFile(side, 1, clipboard).result, ops::TransferResult::Stopped);
    EXPECT_NE(lastText().find(kGme.string()), std::string::npos);
    EXPECT_EQ(file(kGme), before);
    // The delete asks first. Without this Ok it could end at the question and not come to the
    // commit that is to fail.
    user.answerNext(Answer::Ok);
    Image card = conv::psCard();
    conv::addPsSave(card, {2}, 5);
    file(kGme) = conv::gmeFile(card);
    const Image withSave = file(kGme);
    EXPECT_EQ(deleteFromFile(side, 1, ops::DeleteTarget::Entry, clipboard, record).result,
              ops::TransferResult::Stopped);
    EXPECT_EQ(file(kGme), withSave);
    // A delete that was not committed has nothing to bring back, so no record may be offered, and
    // the save copied at the start must still be there to paste.
    EXPECT_FALSE(record.available);
    EXPECT_TRUE(clipboard.hasSave);
}

TEST_F(FileTransferTest, DeleteClearsTheSavesNotesAndUndeleteBringsAllBack) {
    Image card = conv::psCard();
    conv::addPsSave(card, {1}, 2);
    conv::addPsSave(card, {6, 10}, 3);
    // The notes are keyed by block number less one: 0 is block 1, 5 and 9 are blocks 6 and 10 of
    // the save to be deleted, and 11 is block 12, which holds no save.
    file(kGme) = conv::gmeFile(card, {{0, "one"}, {5, "six"}, {9, "ten"}, {11, "free"}});
    const Image before = file(kGme);
    // Fills the clipboard with a save that can be pasted, so that the later check of hasSave shows
    // a change made by the delete.
    copyTwoBlockSave();
    user.answerNext(Answer::Ok);
    // Position 3 is a row of the list, not block 3, which is free. Block 1's save is row 1 and the
    // save in blocks 6 and 10 takes rows 2 and 3, so naming its second row deletes the whole save.
    ASSERT_EQ(deleteFromFile(gme(), 3, ops::DeleteTarget::Entry, clipboard, record).result,
              ops::TransferResult::Done);
    EXPECT_EQ(user.messages.back().text, text(str::kDeleteInGmeFileQuestion));
    const Image& bytes = file(kGme);
    // A note takes 256 bytes from offset 64 on, so block 6's begins at 64 + 256 * 5 = 1344. A zero
    // first byte makes it an empty text. The notes of block 1 and of free block 12 must stay.
    EXPECT_EQ(bytes[64 + 256 * 5], 0);
    EXPECT_EQ(bytes[64 + 256 * 9], 0);
    EXPECT_EQ(bytes[64], 'o');
    EXPECT_EQ(bytes[64 + 256 * 11], 'f');
    // The file header keeps two bytes of its own for each block, from 21 and 37 on. They must
    // follow the card image, but not byte for byte: block 6 has 0xA0 here and 0xA1 in its
    // directory frame.
    EXPECT_EQ(bytes[21 + 6], 0xA0);
    EXPECT_EQ(bytes[37 + 6], 0xFF);
    EXPECT_EQ(bytes[3904 + 128 * 6], 0xA1);
    // Links count blocks from 0, so 9 is block 10.
    EXPECT_EQ(bytes[3904 + 128 * 6 + 8], 9); // the old link stays for Undelete
    EXPECT_EQ(bytes[3904 + 128 * 10], 0xA3);
    // The deleted save is in the clipboard but cannot be pasted.
    EXPECT_FALSE(clipboard.hasSave);
    // One directory frame of 128 bytes and two blocks of 8192 make 16512 bytes.
    EXPECT_EQ(clipboard.length, 128u + 2 * 8192);
    ASSERT_TRUE(record.available);
    EXPECT_EQ(undeleteInFile(gme(), record).result, ops::TransferResult::Done);
    // The whole file is compared, so notes, header bytes and directory frames must all be back.
    EXPECT_EQ(file(kGme), before);
}

TEST_F(FileTransferTest, DeleteRefusesTheTotalsLineAndFreeEntries) {
    file(kGme) = conv::gmeFile(conv::psCard());
    const Image before = file(kGme);
    // Any question would be answered with Ok, so the file stays unchanged because of the refusal
    // and not because the user declined.
    user.setDefaultAnswer(Answer::Ok);
    EXPECT_EQ(deleteFromFile(gme(), 1, ops::DeleteTarget::Entry, clipboard, record).result,
              ops::TransferResult::Refused);
    EXPECT_EQ(lastText(), text(str::kNullGameSelected));
    // The same position as before. The target alone makes this the totals line, which has a
    // refusal text of its own.
    EXPECT_EQ(deleteFromFile(gme(), 1, ops::DeleteTarget::TotalsLine, clipboard, record).result,
              ops::TransferResult::Refused);
    EXPECT_EQ(lastText(), text(str::kCannotSelectAll));
    EXPECT_EQ(file(kGme), before);
    EXPECT_FALSE(record.available);
}

TEST_F(FileTransferTest, DeletingANoteMovesLaterNotesUpAndUndeleteMovesThemBack) {
    Image p = conv::pak();
    conv::addNote(p, 0, {5}, 1);
    conv::addNote(p, 1, {6, 7}, 2);
    conv::addNote(p, 2, {8}, 3);
    // Here the notes are keyed by the pak's note number from 0, while positions count from 1:
    // position 2 below is note 1, "second", in pages 6 and 7.
    file(kN64) = conv::n64File(p, {{0, "first"}, {1, "second"}, {2, "third"}, {15, "last"}});
    const Image before = file(kN64);
    user.answerNext(Answer::Ok);
    ASSERT_EQ(deleteFromFile(n64(), 2, ops::DeleteTarget::Entry, clipboard, record).result,
              ops::TransferResult::Done);
    EXPECT_EQ(user.messages.back().text, text(str::kDeleteInN64FileQuestion));
    const Image& bytes = file(kN64);
    // The third text has moved from slot 2 to slot 1, at 64 + 256 = 320. The text in slot 15 keeps
    // its place.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 64 + 256)), "third");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 64 + 256 * 15)), "last");
    // Byte 7 of entry 1 in the note table, the low byte of its start page. Only the file's texts
    // move up: had the pak's own entries moved too, this would be 8, the page of the third note.
    EXPECT_EQ(bytes[4160 + 3 * 256 + 32 + 7], 0);
    // Each page has a two-byte link in the inode page, and the low byte is read here. 3 marks a
    // free page and 1 the end of a chain, so pages 6 and 7 are free and page 8 still ends the
    // third note.
    EXPECT_EQ(bytes[4160 + 256 + 2 * 6 + 1], 3);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 7 + 1], 3);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 8 + 1], 1);
    EXPECT_EQ(undeleteInFile(n64(), record).result, ops::TransferResult::Done);
    EXPECT_EQ(file(kN64), before);
}

TEST_F(FileTransferTest, DeletingFromADamagedPakFreesOnlyTheNotesOwnPages) {
    Image p = conv::pak();
    conv::addNote(p, 0, {5, 6}, 1);
    conv::addNote(p, 1, {7}, 2);
    // Note 2's chain goes on into page 6, which note 1 also holds.
    conv::pakPage(p, 1)[2 * 7 + 1] = 6;
    // Comes after the link was changed by hand, so that the pages are sealed over the changed
    // bytes.
    conv::sealInodePages(p);
    file(kN64) = conv::n64File(p);
    user.answerNext(Answer::Ok);
    ASSERT_EQ(deleteFromFile(n64(), 2, ops::DeleteTarget::Entry, clipboard, record).result,
              ops::TransferResult::Done);
    const Image& bytes = file(kN64);
    // Page 7 belongs to the deleted note alone and is freed. Page 6 keeps its end mark 1, since
    // freeing it as well would cut the end off note 1's chain 5, 6.
    EXPECT_EQ(bytes[4160 + 256 + 2 * 7 + 1], 3);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 6 + 1], 1);
}

} // namespace
} // namespace ombrel::test
