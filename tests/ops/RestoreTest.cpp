#include "ops/Restore.h"
#include "WholeCardFixture.h"
#include "res/CardSafetyTexts.h"
#include "res/SaveFormTexts.h"
#include <algorithm>

namespace ombrel::test {
namespace {

// A .GME file around a card image, header byte 20 = restorable, the state mirrors given.
std::vector<Byte> gmeFile(const std::vector<Byte>& card, std::vector<Byte> states,
                          Byte restorable = 1) {
    // The header takes 3904 bytes and the card image follows it, so block b starts at 3904 + b *
    // 8192 in the file.
    std::vector<Byte> file(3904, 0);
    const char signature[] = "123-456-STD";
    // The count of 11 leaves out the string's closing zero.
    std::copy(signature, signature + 11, file.begin());
    file[18] = 0x01;
    file[20] = restorable;
    // One state for each of the 16 blocks, block 0 included: {'M', 0x51} marks blocks 0 and 1, and
    // the other 14 get 0xA0, which counts as free.
    for (std::size_t b = 0; b < 16; ++b)
        file[21 + b] = b < states.size() ? states[b] : 0xA0;
    file.insert(file.end(), card.begin(), card.end());
    return file;
}

std::vector<Byte> n64File(const std::vector<Byte>& pak) {
    // An N64 file has a longer header of 4160 bytes and no block states.
    std::vector<Byte> file(4160, 0);
    const char signature[] = "123-456-STD";
    std::copy(signature, signature + 11, file.begin());
    file[18] = 0x01;
    file.insert(file.end(), pak.begin(), pak.end());
    return file;
}

std::vector<Byte> block(const std::vector<Byte>& card, int b) {
    return {card.begin() + b * 8192, card.begin() + (b + 1) * 8192};
}

class RestoreTest : public WholeCardTest {
protected:
    ops::RestoreOutcome restore(const std::vector<Byte>& file) {
        const std::filesystem::path path = dir.file("source.GME");
        EXPECT_FALSE(files.commit(path, file));
        auto c = context();
        return ops::RunRestore(c, files, path.string());
    }
    ops::RestoreOutcome restoreFrom(const std::string& name, const std::vector<Byte>& file,
                                    int pakSlot = 1) {
        const std::filesystem::path path = dir.file(name);
        EXPECT_FALSE(files.commit(path, file));
        auto c = context();
        return ops::RunRestore(c, files, path.string(), {}, true, pakSlot);
    }
};

// A pak of recognisable bytes (page p, byte i holds p * 3 + i + seed) whose inode tables (pages 1
// and 2) hold, all pages free.
std::vector<Byte> patternPak(Byte seed) {
    std::vector<Byte> pak(32768);
    for (std::size_t i = 0; i < pak.size(); ++i)
        pak[i] = Byte(i / 256 * 3 + i % 256 + seed);
    for (std::size_t page : {1u, 2u}) {
        std::fill(pak.begin() + page * 256, pak.begin() + (page + 1) * 256, 0);
        for (std::size_t i = 11; i < 256; i += 2)
            pak[page * 256 + i] = 0x03;
        pak[page * 256 + 1] = 0x71;
    }
    return pak;
}

TEST_F(RestoreTest, WritesOnlyTheUsedBlocks) {
    start();
    const std::vector<Byte> before = device().image();
    // These are the states of blocks 1 and 2 only, as the pattern fills in block 0 itself. The
    // header's list further down starts with block 0 and so has one entry more.
    const std::vector<Byte> source = patternCard({0x51, 0x53});
    hooked.answerNext(Answer::Ok);
    const ops::RestoreOutcome outcome = restore(gmeFile(source, {'M', 0x51, 0x53}));
    EXPECT_EQ(outcome.result, ops::RestoreResult::Transferred);
    EXPECT_FALSE(outcome.stopped);
    // Three used blocks of 64 frames each: 3 * 64 = 192.
    EXPECT_EQ(device().counters().frameWrites, 192);
    // One more progress step follows the full one, so the full one is second from the end.
    EXPECT_EQ(hooked.progress[hooked.progress.size() - 2], (std::pair<int, int>{192, 192}));
    const std::vector<Byte> after = device().image();
    // Blocks 0 to 2 come from the file; blocks 3 to 15 must keep what the card held, although the
    // file has other bytes for them.
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(block(after, b), block(b < 3 ? source : before, b)) << "block " << b;
    ASSERT_EQ(hooked.messages.size(), 1u);
    EXPECT_EQ(hooked.messages[0].text, text(str::kRestoreQuestionGme));
    EXPECT_EQ(hooked.messages[0].buttons, Buttons::OkCancel);
}

// A restore that would write nothing, or only the directory of saves it does not write, is told
// and refused before anything is written; a file of an empty card still restores its block 0.
TEST_F(RestoreTest, ARestoreThatWouldWriteNothingOrOnlyTheDirectoryIsTold) {
    const std::string path = dir.file("source.GME").string();
    struct Case {
        const char* name;
        std::vector<Byte> file;
        std::string told; // empty: restored
        int writes;
    } cases[] = {
        {"not marked", gmeFile(patternCard({0x51}), {'M', 0x51}, 0),
         str::format(str::kRestoreNotMarked, {path, "0"}), 0},
        {"mirrors free", gmeFile(patternCard({0x51}), {'M'}),
         str::format(str::kRestoreMirrorsFree, path), 0},
        {"an empty card", gmeFile(patternCard(), {'M'}), "", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        hooked = HookedUser{};
        hooked.answerNext(Answer::Ok);
        const ops::RestoreOutcome outcome = restore(c.file);
        EXPECT_EQ(outcome.result, c.told.empty() ? ops::RestoreResult::Transferred
                                                 : ops::RestoreResult::Refused);
        EXPECT_EQ(texts().back(), c.told.empty() ? text(str::kRestoreQuestionGme) : c.told);
        EXPECT_EQ(device().counters().frameWrites, c.writes);
    }
}

// A card image of another program goes onto the card as the database file a backup of it would
// make: the blocks its directory uses, nothing else.
TEST_F(RestoreTest, ACardImageIsRestoredAsItsBackupWould) {
    const std::vector<Byte> source = patternCard({0x51, 0x53});
    std::vector<Byte> psp = {0x00, 0x50, 0x4D, 0x56, 0x80};
    psp.resize(128, 0);
    psp.insert(psp.end(), source.begin(), source.end());
    const std::pair<const char*, std::vector<Byte>> images[] = {{"card.mcr", source},
                                                                {"SCEVMC0.VMP", psp}};
    for (const auto& [name, file] : images) {
        SCOPED_TRACE(name);
        start();
        const std::vector<Byte> before = device().image();
        hooked = HookedUser{};
        hooked.answerNext(Answer::Ok);
        const ops::RestoreOutcome outcome = restoreFrom(name, file);
        EXPECT_EQ(outcome.result, ops::RestoreResult::Transferred);
        EXPECT_TRUE(outcome.fromImage);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(device().counters().frameWrites, 192);
        EXPECT_EQ(texts(), std::vector<std::string>{text(str::kRestoreQuestionGme)});
        const std::vector<Byte> after = device().image();
        for (int b = 0; b < 16; ++b)
            EXPECT_EQ(block(after, b), block(b < 3 ? source : before, b)) << "block " << b;
        EXPECT_EQ(readFile(dir.file(name)), file);
    }
}

// The pak asked for of a file of four, and of the combined save; an image of the other card mode
// is refused before anything is written.
TEST_F(RestoreTest, APakImageIsRestoredAndTheOtherModesImageRefused) {
    const std::vector<Byte> pak = patternPak(5);
    std::vector<Byte> four(4 * 32768, 0);
    std::copy(pak.begin(), pak.end(), four.begin() + 32768);
    std::vector<Byte> combined(296960, 0);
    std::copy(pak.begin(), pak.end(), combined.begin() + 2048 + 2 * 32768);
    struct Case {
        const char* name;
        std::vector<Byte> file;
        int pakSlot;
    } cases[] = {{"NSME.mpk", pak, 1}, {"game.mpk", four, 2}, {"game.srm", combined, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(vreader::ReaderKind::N64);
        hooked = HookedUser{};
        hooked.answerNext(Answer::Ok);
        const ops::RestoreOutcome outcome = restoreFrom(c.name, c.file, c.pakSlot);
        EXPECT_EQ(outcome.result, ops::RestoreResult::Transferred);
        EXPECT_TRUE(outcome.fromImage);
        EXPECT_EQ(device().counters().frameWrites, 128);
        const std::vector<Byte> after = device().image();
        EXPECT_TRUE(std::equal(after.begin() + 256, after.end(), pak.begin() + 256));
    }

    start();
    hooked = HookedUser{};
    hooked.answerNext(Answer::Ok);
    EXPECT_EQ(restoreFrom("NSME.mpk", pak).result, ops::RestoreResult::Refused);
    EXPECT_EQ(texts().back(), str::format(str::kRestoreOtherPlatform,
                                          {dir.file("NSME.mpk").string(), text(str::kKindPak)}));
    EXPECT_EQ(device().counters().frameWrites, 0);
}

TEST_F(RestoreTest, AShortFileIsRefusedUnlessItHoldsEveryUsedBlock) {
    start();
    const std::vector<Byte> source = patternCard({0x51, 0x53});
    std::vector<Byte> file = gmeFile(source, {'M', 0x51, 0x53});
    // Cut exactly at the end of block 2: 3904 + 24576 = 28480 bytes. The free blocks are missing,
    // and that is allowed.
    file.resize(3904 + 3 * 8192);
    hooked.setDefaultAnswer(Answer::Ok);
    EXPECT_FALSE(restore(file).stopped);
    EXPECT_EQ(device().counters().frameWrites, 192);

    device().resetCounters();
    hooked.messages.clear();
    // At 28479 bytes the last used block lacks one byte. The whole restore is refused before the
    // first write, so the card is not left half replaced.
    file.pop_back();
    EXPECT_EQ(restore(file).result, ops::RestoreResult::Refused);
    EXPECT_EQ(device().counters().frameWrites, 0);
    // The length is checked after the user's OK, so the refusal is the second message.
    ASSERT_EQ(hooked.messages.size(), 2u);
    EXPECT_EQ(hooked.messages[1].text,
              str::format(str::kRestoreFileTooShort, dir.file("source.GME").string()));
}

TEST_F(RestoreTest, RefusalsBeforeAnythingIsWritten) {
    start();
    auto c = context();
    // A path that ends in a slash names no file, which gets a different message from a file that
    // does not exist.
    EXPECT_EQ(ops::RunRestore(c, files, dir.path().string() + "/").result,
              ops::RestoreResult::Refused);
    EXPECT_EQ(ops::RunRestore(c, files, dir.file("none.GME").string()).result,
              ops::RestoreResult::Refused);
    hooked.answerNext(Answer::Cancel);
    EXPECT_EQ(restore(gmeFile(patternCard(), {'M'})).result, ops::RestoreResult::Refused);
    EXPECT_EQ(texts(), (std::vector<std::string>{text(str::kInputFilename), text(str::kGmeNotFound),
                                                 text(str::kRestoreQuestionGme)}));
    EXPECT_EQ(device().counters().frameWrites, 0);
}

// The card is pulled as frame `pulledAt` is written (after the 16 reads that tell the card and a
// write and its read back per frame before it). Once anything was written, the no-card
// prompt warns that Cancel spoils the card: at the first frame of a later block too, as the
// blocks before it are already on the card.
class RestorePulledTest : public RestoreTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RestorePulledTest, ACardPulledWarnsOnceWrittenAndRetryWritesTheFrameAgain) {
    const auto [pulledAt, textId] = GetParam();
    start();
    const std::vector<Byte> source = patternCard({0x51, 0x53});
    vreader::Faults faults;
    faults.pullCardAfterFrames = 16 + 2 * pulledAt;
    faults.reinsertSameCard = true;
    faults.reinsertAfterCommands = 1;
    device().setFaults(faults);
    hooked.answerNext(Answer::Ok);
    hooked.answerNext(Answer::Retry);
    const ops::RestoreOutcome outcome = restore(gmeFile(source, {'M', 0x51, 0x53}));
    EXPECT_FALSE(outcome.stopped);
    ASSERT_EQ(hooked.messages.size(), 2u);
    EXPECT_EQ(hooked.messages[1].text, text(textId));
    // The frame whose write failed was written again: every written block is whole.
    const std::vector<Byte> after = device().image();
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(block(after, b), block(source, b)) << "block " << b;
}

// Blocks have 64 frames, so frame 64 is the first of block 1 and frame 70 its seventh. Block 0 is
// already on the card in both cases.
INSTANTIATE_TEST_SUITE_P(FirstFrameOfABlockAndMidBlock, RestorePulledTest,
                         ::testing::Values(std::pair{64, str::kNoCardSonyRetryInvalidates},
                                           std::pair{70, str::kNoCardSonyRetryInvalidates}));

// The restore question is still asked without a card; the prompt appears only when writing is to
// begin. Cancelling there counts as stopped, with no frame written.
TEST_F(RestoreTest, NoCardBeforeAnythingIsWrittenGetsThePromptWithoutTheWarning) {
    start();
    device().remove();
    hooked.answerNext(Answer::Ok);
    hooked.answerNext(Answer::Cancel);
    const ops::RestoreOutcome outcome = restore(gmeFile(patternCard({0x51}), {'M', 0x51}));
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.framesWritten, 0);
    ASSERT_EQ(hooked.messages.size(), 2u);
    EXPECT_EQ(hooked.messages[1].text, text(str::kNoCardSonyRetry));
}

TEST_F(RestoreTest, N64WritesAllPagesWithASoundIdArea) {
    start(vreader::ReaderKind::N64);
    std::vector<Byte> pak(32768);
    for (std::size_t i = 0; i < pak.size(); ++i)
        pak[i] = Byte(i * 7 + 1);
    // An older ID area: the primary block's first checksum holds, its second is of the FEFD
    // form, and the copies are zero.
    std::fill(pak.begin(), pak.begin() + 256, 0);
    // Pages 1 and 2: an inode table whose checksum holds (all pages free).
    for (std::size_t page : {1u, 2u}) {
        std::fill(pak.begin() + page * 256, pak.begin() + (page + 1) * 256, 0);
        for (std::size_t i = 11; i < 256; i += 2)
            pak[page * 256 + i] = 0x03;
        pak[page * 256 + 1] = 0x71;
    }
    const Byte id[28] = {0x12, 0x34, 0x00, 0x01, 0x7F, 0xFF, 0x00, 0x00, 0x11, 0x22,
                         0x33, 0x44, 0x55, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00};
    unsigned a = 0, fefd = 0;
    for (int w = 0; w < 14; ++w) {
        const unsigned word = unsigned(id[2 * w] << 8 | id[2 * w + 1]);
        a += word;
        if (word != 0)
            fefd += 0xFFFF - word;
    }
    std::copy(id, id + 28, pak.begin() + 0x20);
    pak[0x3C] = Byte(a >> 8);
    pak[0x3D] = Byte(a);
    pak[0x3E] = Byte(fefd >> 8);
    pak[0x3F] = Byte(fefd);
    const std::vector<Byte> file = n64File(pak);
    hooked.answerNext(Answer::Ok);
    const ops::RestoreOutcome outcome = restore(file);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(device().counters().frameWrites, 128);
    EXPECT_EQ(hooked.messages[0].text, text(str::kRestoreQuestionN64));

    const std::vector<Byte> after = device().image();
    EXPECT_TRUE(std::equal(after.begin() + 256, after.end(), pak.begin() + 256));
    const unsigned b = unsigned(after[0x3E] << 8 | after[0x3F]);
    EXPECT_EQ((a + b) & 0xFFFF, 0xFFF2u);
    for (std::size_t copy : {0x60u, 0x80u, 0xC0u})
        EXPECT_TRUE(std::equal(after.begin() + 0x20, after.begin() + 0x40, after.begin() + copy));
    EXPECT_TRUE(std::equal(after.begin() + 0x20, after.begin() + 0x3E, pak.begin() + 0x20));
    // The file itself is not changed.
    EXPECT_EQ(readFile(dir.file("source.GME")), file);
}

} // namespace
} // namespace ombrel::test
