// Copy, paste, delete and undelete of single saves in a database file, on files built from the
// layouts with literal offsets and held in a store in memory.
#include "convert/ConvertFixture.h"
#include "ops/FileMedium.h"
#include "ops/SaveCopy.h"
#include "ops/DeleteInFile.h"
#include "ops/PasteIntoFile.h"
#include "ops/UndeleteInFile.h"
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

const std::filesystem::path kGme = "/db/CARD.GME";
const std::filesystem::path kN64 = "/db/PAK.N64";

// The copy of the save at position of the file of side; true when it was copied.
bool copyFromFile(const ops::FileSide& side, int position, ops::SaveClipboard& clipboard) {
    ops::FileMedium medium(side);
    return ops::CopySave(medium, side.user, clipboard, position).done();
}

class FileTransferTest : public ::testing::Test {
protected:
    ops::FileSide gme() { return {store, kGme, CardMode::PlayStation, user}; }
    ops::FileSide n64() { return {store, kN64, CardMode::N64, user}; }
    Image& file(const std::filesystem::path& path) { return store.files[path]; }
    std::string lastText() const {
        return user.messages.empty() ? std::string() : user.messages.back().text;
    }
    static std::string text(int id) { return std::string(str::text(id)); }

    // A two-block save copied from a file of its own.
    void copyTwoBlockSave() {
        Image card = conv::psCard();
        conv::addPsSave(card, {2, 3}, 7);
        store.files["/db/SOURCE.GME"] = conv::gmeFile(card);
        ASSERT_EQ(
            copyFromFile({store, "/db/SOURCE.GME", CardMode::PlayStation, user}, 1, clipboard), true);
    }

    MemoryFileStore store;
    ScriptedUser user;
    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;
};

TEST_F(FileTransferTest, CopiesAThreeBlockSaveInChainOrder) {
    Image card = conv::psCard();
    conv::addPsSave(card, {2, 5, 6}, 3);
    file(kGme) = conv::gmeFile(card);
    // Position 2 is the save's middle block: the copy starts at its first.
    ASSERT_EQ(copyFromFile(gme(), 2, clipboard), true);
    EXPECT_TRUE(clipboard.hasSave);
    EXPECT_EQ(clipboard.length, 24704u);
    ASSERT_EQ(clipboard.directoryFrames.size(), 3u);
    EXPECT_EQ(clipboard.directoryFrames[1][0], 0x52);
    EXPECT_EQ(clipboard.directoryFrames[1][8], 5);
    const Image& bytes = file(kGme);
    for (int i = 0; i < 3; ++i) {
        const int block = std::array{2, 5, 6}[std::size_t(i)];
        EXPECT_TRUE(std::equal(clipboard.data.begin() + 128 + 8192 * i,
                               clipboard.data.begin() + 128 + 8192 * (i + 1),
                               bytes.begin() + 3904 + 8192 * block));
    }
}

TEST_F(FileTransferTest, CopyOfAFreeOrMissingPositionIsRefused) {
    Image card = conv::psCard();
    conv::addPsSave(card, {1}, 3);
    Image gmeBytes = conv::gmeFile(card);
    // Block 4 is listed as a middle block that no save's chain reaches: it names no save.
    gmeBytes[21 + 4] = 0x52;
    file(kGme) = gmeBytes;
    for (int position : {2, 15}) {
        user.messages.clear();
        EXPECT_EQ(copyFromFile(gme(), position, clipboard), false);
        EXPECT_EQ(lastText(), text(str::kNullGameSelected));
    }
    EXPECT_FALSE(clipboard.hasSave);
}

TEST_F(FileTransferTest, PastesIntoTheFirstFreeBlocksWhateverFreeEntryIsSelected) {
    copyTwoBlockSave();
    Image card = conv::psCard();
    // Free blocks 4, 9 and 11; the rest hold one-block saves.
    int seed = 20;
    for (int b : {1, 2, 3, 5, 6, 7, 8, 10, 12, 13, 14, 15})
        conv::addPsSave(card, {b}, Byte(seed++));
    // Position 0 (the file item), 13 (a free entry) and 15 (the last free entry) alike.
    for (int position : {0, 13, 15}) {
        file(kGme) = conv::gmeFile(card);
        ASSERT_EQ(ops::PasteIntoFile(gme(), position, clipboard), ops::PasteResult::Pasted)
            << position;
        const Image& bytes = file(kGme);
        EXPECT_EQ(bytes[25], 0x51);
        EXPECT_EQ(bytes[30], 0x53);
        EXPECT_EQ(bytes[41], 8);
        EXPECT_EQ(bytes[46], 0xFF);
        EXPECT_EQ(bytes[32], 0xA0); // block 11 stays free
        const Byte* frame4 = bytes.data() + 3904 + 128 * 4;
        const Byte* frame9 = bytes.data() + 3904 + 128 * 9;
        EXPECT_EQ(frame4[0], 0x51);
        EXPECT_EQ(frame4[8], 8);
        EXPECT_EQ(frame9[0], 0x53);
        EXPECT_EQ(frame9[8], 0xFF);
        EXPECT_EQ(frame9[9], 0xFF);
        for (const Byte* frame : {frame4, frame9}) {
            Byte x = 0;
            for (int i = 0; i < 127; ++i)
                x ^= frame[i];
            EXPECT_EQ(frame[127], x);
        }
        EXPECT_TRUE(std::equal(clipboard.data.begin() + 128, clipboard.data.begin() + 128 + 8192,
                               bytes.begin() + 3904 + 8192 * 4));
        EXPECT_TRUE(std::equal(clipboard.data.begin() + 128 + 8192, clipboard.data.end(),
                               bytes.begin() + 3904 + 8192 * 9));
    }
}

TEST_F(FileTransferTest, OneBlockOverThreeFreesTheOtherTwo) {
    Image source = conv::psCard();
    conv::addPsSave(source, {1}, 9);
    store.files["/db/SOURCE.GME"] = conv::gmeFile(source);
    ASSERT_EQ(
        copyFromFile({store, "/db/SOURCE.GME", CardMode::PlayStation, user}, 1, clipboard), true);
    Image card = conv::psCard();
    conv::addPsSave(card, {3, 7, 8}, 4);
    file(kGme) = conv::gmeFile(card);
    user.answerNext(Answer::Ok);
    ASSERT_EQ(ops::PasteIntoFile(gme(), 2, clipboard), ops::PasteResult::Pasted);
    EXPECT_EQ(user.messages.back().text, text(str::kOverwriteSaveQuestion));
    const Image& bytes = file(kGme);
    EXPECT_EQ(bytes[21 + 3], 0x51);
    EXPECT_EQ(bytes[37 + 3], 0xFF);
    EXPECT_EQ(bytes[3904 + 128 * 3 + 8], 0xFF);
    for (int b : {7, 8})
        EXPECT_EQ(bytes[21 + b], 0xA0) << b;
    EXPECT_EQ(bytes[3904 + 128 * 7], 0xA2);
    EXPECT_EQ(bytes[3904 + 128 * 8], 0xA3);
    EXPECT_TRUE(std::equal(clipboard.data.begin() + 128, clipboard.data.end(),
                           bytes.begin() + 3904 + 8192 * 3));
}

TEST_F(FileTransferTest, RefusalsLeaveTheFileAsItWas) {
    copyTwoBlockSave();
    // Two blocks over a one-block save, with free blocks left.
    Image card = conv::psCard();
    conv::addPsSave(card, {1}, 4);
    file(kGme) = conv::gmeFile(card);
    const Image before = file(kGme);
    user.answerNext(Answer::Ok);
    EXPECT_EQ(ops::PasteIntoFile(gme(), 1, clipboard), ops::PasteResult::Refused);
    EXPECT_EQ(lastText(), text(str::kNotEnoughSpace));
    // Cancel on the overwrite question.
    user.answerNext(Answer::Cancel);
    EXPECT_EQ(ops::PasteIntoFile(gme(), 1, clipboard), ops::PasteResult::Cancelled);
    // The same game a second time.
    ASSERT_EQ(ops::PasteIntoFile(gme(), 5, clipboard), ops::PasteResult::Pasted);
    const Image once = file(kGme);
    EXPECT_EQ(ops::PasteIntoFile(gme(), 5, clipboard), ops::PasteResult::Refused);
    EXPECT_EQ(lastText(), text(str::kSameGameTwice));
    EXPECT_EQ(file(kGme), once);
    EXPECT_NE(before, once);
}

TEST_F(FileTransferTest, AnEmptyClipboardPastesNothing) {
    file(kGme) = conv::gmeFile(conv::psCard());
    const Image before = file(kGme);
    EXPECT_EQ(ops::PasteIntoFile(gme(), 1, clipboard), ops::PasteResult::NothingToPaste);
    EXPECT_EQ(lastText(), text(str::kPasteWithNothingCopied));
    // A copy from a file that cannot be read leaves nothing to paste.
    copyTwoBlockSave();
    store.folders.insert("/db/GONE.GME");
    EXPECT_EQ(copyFromFile({store, "/db/GONE.GME", CardMode::PlayStation, user}, 1, clipboard), false);
    EXPECT_EQ(ops::PasteIntoFile(gme(), 1, clipboard), ops::PasteResult::NothingToPaste);
    EXPECT_EQ(file(kGme), before);
}

TEST_F(FileTransferTest, AFailingCommitLeavesTheFileAsItWasAndNamesIt) {
    copyTwoBlockSave();
    file(kGme) = conv::gmeFile(conv::psCard());
    const Image before = file(kGme);
    FailingFileStore failing(store);
    failing.failAtCommit();
    const ops::FileSide side{failing, kGme, CardMode::PlayStation, user};
    EXPECT_EQ(ops::PasteIntoFile(side, 1, clipboard), ops::PasteResult::Failed);
    EXPECT_NE(lastText().find(kGme.string()), std::string::npos);
    EXPECT_EQ(file(kGme), before);
    user.answerNext(Answer::Ok);
    Image card = conv::psCard();
    conv::addPsSave(card, {2}, 5);
    file(kGme) = conv::gmeFile(card);
    const Image withSave = file(kGme);
    EXPECT_EQ(ops::DeleteFromFile(side, 1, false, clipboard, record), ops::DeleteResult::Failed);
    EXPECT_EQ(file(kGme), withSave);
    EXPECT_FALSE(record.available);
    EXPECT_TRUE(clipboard.hasSave);
}

TEST_F(FileTransferTest, DeleteClearsTheSavesNotesAndUndeleteBringsAllBack) {
    Image card = conv::psCard();
    conv::addPsSave(card, {1}, 2);
    conv::addPsSave(card, {6, 10}, 3);
    file(kGme) = conv::gmeFile(card, {{0, "one"}, {5, "six"}, {9, "ten"}, {11, "free"}});
    const Image before = file(kGme);
    copyTwoBlockSave();
    user.answerNext(Answer::Ok);
    ASSERT_EQ(ops::DeleteFromFile(gme(), 3, false, clipboard, record), ops::DeleteResult::Deleted);
    EXPECT_EQ(user.messages.back().text, text(str::kDeleteInGmeFileQuestion));
    const Image& bytes = file(kGme);
    EXPECT_EQ(bytes[64 + 256 * 5], 0);
    EXPECT_EQ(bytes[64 + 256 * 9], 0);
    EXPECT_EQ(bytes[64], 'o');
    EXPECT_EQ(bytes[64 + 256 * 11], 'f');
    EXPECT_EQ(bytes[21 + 6], 0xA0);
    EXPECT_EQ(bytes[37 + 6], 0xFF);
    EXPECT_EQ(bytes[3904 + 128 * 6], 0xA1);
    EXPECT_EQ(bytes[3904 + 128 * 6 + 8], 9); // the old link stays for Undelete
    EXPECT_EQ(bytes[3904 + 128 * 10], 0xA3);
    // The deleted save is in the clipboard but cannot be pasted.
    EXPECT_FALSE(clipboard.hasSave);
    EXPECT_EQ(clipboard.length, 128u + 2 * 8192);
    ASSERT_TRUE(record.available);
    EXPECT_EQ(ops::UndeleteInFile(gme(), record), ops::UndeleteResult::Undeleted);
    EXPECT_EQ(file(kGme), before);
}

TEST_F(FileTransferTest, DeleteRefusesTheTotalsLineAndFreeEntries) {
    file(kGme) = conv::gmeFile(conv::psCard());
    const Image before = file(kGme);
    user.setDefaultAnswer(Answer::Ok);
    EXPECT_EQ(ops::DeleteFromFile(gme(), 1, false, clipboard, record), ops::DeleteResult::Refused);
    EXPECT_EQ(lastText(), text(str::kNullGameSelected));
    EXPECT_EQ(ops::DeleteFromFile(gme(), 1, true, clipboard, record), ops::DeleteResult::Refused);
    EXPECT_EQ(lastText(), text(str::kCannotSelectAll));
    EXPECT_EQ(file(kGme), before);
    EXPECT_FALSE(record.available);
}

TEST_F(FileTransferTest, UndeleteIsRefusedOnAnotherFileOrCardMode) {
    Image card = conv::psCard();
    conv::addPsSave(card, {4}, 2);
    file(kGme) = conv::gmeFile(card);
    store.files["/db/OTHER.GME"] = conv::gmeFile(card);
    user.answerNext(Answer::Ok);
    ASSERT_EQ(ops::DeleteFromFile(gme(), 1, false, clipboard, record), ops::DeleteResult::Deleted);
    const Image other = store.files["/db/OTHER.GME"];
    EXPECT_EQ(ops::UndeleteInFile({store, "/db/OTHER.GME", CardMode::PlayStation, user}, record),
              ops::UndeleteResult::Refused);
    EXPECT_NE(lastText().find("/db/CARD.GME"), std::string::npos);
    EXPECT_EQ(store.files["/db/OTHER.GME"], other);
    EXPECT_EQ(ops::UndeleteInFile({store, kGme, CardMode::N64, user}, record),
              ops::UndeleteResult::Refused);
    EXPECT_EQ(lastText(), text(str::kUndeleteOtherMode));
}

// --- N64 -----------------------------------------------------------------------------------

TEST_F(FileTransferTest, NotePasteTakesFreePagesAndKeepsItsEntry) {
    Image source = conv::pak();
    conv::addNote(source, 0, {5, 6}, 4, 0x41);
    store.files["/db/SOURCE.N64"] = conv::n64File(source);
    ASSERT_EQ(copyFromFile({store, "/db/SOURCE.N64", CardMode::N64, user}, 1, clipboard), true);
    EXPECT_EQ(clipboard.pageList, (std::vector<Byte>{5, 6}));
    Image target = conv::pak();
    conv::addNote(target, 0, {5, 7}, 1);
    file(kN64) = conv::n64File(target);
    ASSERT_EQ(ops::PasteIntoFile(n64(), 0, clipboard), ops::PasteResult::Pasted);
    const Image& bytes = file(kN64);
    const std::size_t inode = 4160 + 256;
    EXPECT_EQ(bytes[inode + 2 * 6 + 1], 8);
    EXPECT_EQ(bytes[inode + 2 * 8 + 1], 1);
    EXPECT_TRUE(std::equal(bytes.begin() + inode, bytes.begin() + inode + 256,
                           bytes.begin() + inode + 256));
    const std::size_t entry = 4160 + 3 * 256 + 32;
    EXPECT_EQ(bytes[entry + 7], 6);
    EXPECT_EQ(std::string(bytes.begin() + std::ptrdiff_t(entry),
                          bytes.begin() + std::ptrdiff_t(entry) + 6),
              "NTWE01");
}

TEST_F(FileTransferTest, SixteenNotesRefuseAPasteWithPagesLeft) {
    Image source = conv::pak();
    conv::addNote(source, 0, {5}, 99);
    store.files["/db/SOURCE.N64"] = conv::n64File(source);
    ASSERT_EQ(copyFromFile({store, "/db/SOURCE.N64", CardMode::N64, user}, 1, clipboard), true);
    Image full = conv::pak();
    for (int entry = 0; entry < 16; ++entry)
        conv::addNote(full, entry, {5 + entry}, Byte(entry));
    file(kN64) = conv::n64File(full);
    const Image before = file(kN64);
    EXPECT_EQ(ops::PasteIntoFile(n64(), 0, clipboard), ops::PasteResult::Refused);
    EXPECT_EQ(lastText(), text(str::kSixteenNotesOnly));
    EXPECT_EQ(file(kN64), before);
}

TEST_F(FileTransferTest, DeletingANoteMovesLaterNotesUpAndUndeleteMovesThemBack) {
    Image p = conv::pak();
    conv::addNote(p, 0, {5}, 1);
    conv::addNote(p, 1, {6, 7}, 2);
    conv::addNote(p, 2, {8}, 3);
    file(kN64) = conv::n64File(p, {{0, "first"}, {1, "second"}, {2, "third"}, {15, "last"}});
    const Image before = file(kN64);
    user.answerNext(Answer::Ok);
    ASSERT_EQ(ops::DeleteFromFile(n64(), 2, false, clipboard, record), ops::DeleteResult::Deleted);
    EXPECT_EQ(user.messages.back().text, text(str::kDeleteInN64FileQuestion));
    const Image& bytes = file(kN64);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 64 + 256)), "third");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 64 + 256 * 15)), "last");
    EXPECT_EQ(bytes[4160 + 3 * 256 + 32 + 7], 0);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 6 + 1], 3);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 7 + 1], 3);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 8 + 1], 1);
    EXPECT_EQ(ops::UndeleteInFile(n64(), record), ops::UndeleteResult::Undeleted);
    EXPECT_EQ(file(kN64), before);
}

TEST_F(FileTransferTest, DeletingFromADamagedPakFreesOnlyTheNotesOwnPages) {
    Image p = conv::pak();
    conv::addNote(p, 0, {5, 6}, 1);
    conv::addNote(p, 1, {7}, 2);
    // Note 2's chain goes on into page 6, which note 1 also holds.
    conv::pakPage(p, 1)[2 * 7 + 1] = 6;
    conv::sealInodePages(p);
    file(kN64) = conv::n64File(p);
    user.answerNext(Answer::Ok);
    ASSERT_EQ(ops::DeleteFromFile(n64(), 2, false, clipboard, record), ops::DeleteResult::Deleted);
    const Image& bytes = file(kN64);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 7 + 1], 3);
    EXPECT_EQ(bytes[4160 + 256 + 2 * 6 + 1], 1);
}

} // namespace
} // namespace ombrel::test
