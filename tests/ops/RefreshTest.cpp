/*
 * Runs the card refresh against a simulated reader and checks what the user would see: the listing
 * lines, the statuses, the questions and the wait cursor. A test calls start() first, then swaps,
 * removes or damages the card or sets faults, and only then calls Refresh(), which reads the card
 * through that device. The device counters show how the result was reached, for instance how many
 * frames were read or whether the reader was searched for again. The PlayStation and N64 cases
 * differ in two ways: what stays listed after a card is pulled, and whether an accepted format
 * leads to another pass.
 */
#include "RefreshFixture.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "res/StringTable.h"

namespace ombrel::test {
namespace {

const std::vector<std::string> kRootOnly = {"Memory Card"};

// Zero bytes leave frame 0 without the 'M' and 'C' that a formatted card starts with.
std::vector<Byte> unformattedCard() {
    return std::vector<Byte>(ps::kCardSize, 0);
}

std::vector<Byte> unrecognisedPak() {
    std::vector<Byte> pak = vreader::demoN64Pak();
    pak[n64::kIdBlockOffsets[0] + 1] ^= 0x01; // the ID block's words no longer match its sum
    return pak;
}

// The questions for an unformatted card and for an unrecognised pak differ only in their text, so
// the caption, buttons and icon are checked here for both.
void expectQuestion(const Message& m, int textId) {
    EXPECT_EQ(m.caption, str::text(str::kProgramTitle));
    EXPECT_EQ(m.text, str::text(textId));
    EXPECT_EQ(m.buttons, Buttons::OkCancel);
    EXPECT_EQ(m.icon, MessageIcon::Error);
}

TEST_F(RefreshTest, ListsTheDemoCardWithItsIcons) {
    start();
    refresh->Refresh();
    EXPECT_EQ(lines(), kDemoCardLines);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardReady});
    EXPECT_EQ(user.cursorChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(refresh->CardFormatted());
    EXPECT_FALSE(refresh->busy());

    // Every block of a save shows the save's icon; free blocks show none.
    const std::vector<ops::ListingEntry>& entries = refresh->listing().entries;
    ASSERT_EQ(entries.size(), std::size_t(ps::kSaveBlockCount));
    for (std::size_t e = 0; e < entries.size(); ++e)
        EXPECT_EQ(entries[e].icon.has_value(), e < 5) << "entry " << e;
    EXPECT_EQ(entries[1].icon, entries[2].icon);
    EXPECT_EQ(entries[1].icon, entries[3].icon);
    EXPECT_NE(entries[0].icon, entries[1].icon);
    // One status query per save block before its icon is read, and no save data read.
    EXPECT_EQ(device().counters().statusQueries, ps::kSaveBlockCount);
    // Frame 0, 15 directory frames, three titles and four icon frames for each of the three saves
    // make 31 reads. Entries 1 to 3 share one icon, so fetching icons per block instead of per
    // save would raise the count.
    EXPECT_EQ(device().counters().frameReads, 1 + 15 + 3 + 3 * 4);
}

TEST_F(RefreshTest, WithoutReadingTheCardOnlyTheRootIsListed) {
    start();
    refresh->Refresh(ops::WaitCursor::Hide, ops::CardReading::RootOnly);
    EXPECT_EQ(lines(), kRootOnly);
    // Zero commands also rules out a handshake or a status query, so this mode works without any
    // reader traffic.
    EXPECT_EQ(device().counters().commands, 0);
    EXPECT_TRUE(user.cursorChanges.empty());
}

TEST_F(RefreshTest, NoCardReportsItAndListsTheRootAlone) {
    start();
    device().remove();
    refresh->Refresh();
    EXPECT_EQ(lines(), kRootOnly);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardNotInserted});
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(RefreshTest, AReaderThatStopsAnsweringIsNotTakenForAnUnformattedCard) {
    start();
    vreader::Faults faults;
    faults.noAnswer = true;
    device().setFaults(faults);
    refresh->Refresh();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Memory Card", "  Unreadable block 0"}));
    EXPECT_EQ(refresh->listing().unreadableFrames, std::vector<int>{0});
    EXPECT_FALSE(refresh->cardListed());
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardNotRecognized});
    EXPECT_TRUE(user.messages.empty());
    // An unread frame 0 proves nothing about the format, so the flag stays true and no format
    // question is asked, which could otherwise lead to wiping a good card.
    EXPECT_TRUE(refresh->CardFormatted());
}

TEST_F(RefreshTest, CardPulledBeforeTheIconsKeepsTheListingWithoutIcons) {
    start();
    vreader::Faults faults;
    faults.pullCardAfterFrames = 1 + 15 + 3; // frame 0, the directory and the three titles
    device().setFaults(faults);
    refresh->Refresh();
    EXPECT_EQ(lines(), kDemoCardLines);
    for (const ops::ListingEntry& entry : refresh->listing().entries)
        EXPECT_FALSE(entry.icon);
    // The first query finds the card gone and ends the icon pass; asking on for each block would
    // give 15.
    EXPECT_EQ(device().counters().statusQueries, 1);
}

TEST_F(RefreshTest, UnformattedCardDeclinedIsAskedOnceAndSearchesTheReaderAgain) {
    start();
    EXPECT_TRUE(device().insert(unformattedCard()));
    refresh->Refresh();
    EXPECT_EQ(lines(), kRootOnly);
    ASSERT_EQ(user.messages.size(), 1u);
    expectQuestion(user.messages[0], str::kNotFormattedQuestion);
    // Declining causes one new handshake, while the tests that accept the format expect none.
    EXPECT_EQ(device().counters().handshakes, 1);
    EXPECT_FALSE(refresh->CardFormatted());
    EXPECT_EQ(user.statuses,
              (std::vector<int>{status::kCardNotFormatted, status::kCardNotFormatted}));
    EXPECT_EQ(user.cursorChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(reader->readerState(), ReaderState::Found);
}

TEST_F(RefreshTest, AcceptedFormatIsAskedAgainUntilTheCardIsFormatted) {
    start();
    EXPECT_TRUE(device().insert(unformattedCard()));
    int reformats = 0;
    // Stands in for the reformat command. Refresh() reads the card again after each call, so the
    // order is question, call, question, call, then a normal listing.
    refresh->setReformat([&] {
        // The first attempt leaves the card as it was, the second one takes.
        if (++reformats == 2) {
            EXPECT_TRUE(device().insert(vreader::demoPlayStationCard()));
        }
    });
    // A default answer is used because the question comes up twice.
    user.setDefaultAnswer(Answer::Ok);
    refresh->Refresh();
    EXPECT_EQ(reformats, 2);
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(lines(), kDemoCardLines);
    EXPECT_TRUE(refresh->CardFormatted());
    EXPECT_EQ(device().counters().handshakes, 0);
}

TEST_F(RefreshTest, AcceptedFormatWithoutAReformatCommandEndsTheRefresh) {
    start();
    EXPECT_TRUE(device().insert(unformattedCard()));
    user.setDefaultAnswer(Answer::Ok);
    refresh->Refresh();
    // With no callback set, nothing could change the card, so the question is not repeated as it
    // is when one is set.
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(lines(), kRootOnly);
    EXPECT_EQ(device().counters().handshakes, 0);
    // The acceptance is kept for the window to run the command, once.
    EXPECT_TRUE(refresh->takeReformatAccepted());
    EXPECT_FALSE(refresh->takeReformatAccepted());
}

TEST_F(RefreshTest, ListsTheDemoPakWithItsTotals) {
    start(vreader::ReaderKind::N64);
    refresh->Refresh();
    EXPECT_EQ(lines(), kDemoPakLines);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardReady});
    // One status query per used page.
    EXPECT_EQ(device().counters().statusQueries, 6);
}

TEST_F(RefreshTest, PakPulledBetweenNotesLosesTheTotals) {
    start(vreader::ReaderKind::N64);
    vreader::Faults faults;
    // The card is gone after 1 + 4 + 3 = 8 page reads. Unlike a PlayStation card pulled before its
    // icons, which keeps its entries, the pak is then listed as the root alone.
    faults.pullCardAfterFrames = 1 + 4 + 3; // page 0, the pak check, the pak directory
    device().setFaults(faults);
    refresh->Refresh();
    EXPECT_EQ(lines(), kRootOnly);
}

TEST_F(RefreshTest, UnrecognisedPakAsksOnceWithoutASecondPass) {
    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(unrecognisedPak()));
    int reformats = 0;
    refresh->setReformat([&] { ++reformats; });
    user.answerNext(Answer::Ok);
    refresh->Refresh();
    EXPECT_EQ(lines(), kRootOnly);
    ASSERT_EQ(user.messages.size(), 1u);
    expectQuestion(user.messages[0], str::kNotRecognizedQuestion);
    // The callback leaves the pak damaged, so a second pass would ask again and raise both this
    // count and the number of messages to 2.
    EXPECT_EQ(reformats, 1);
    EXPECT_FALSE(refresh->CardFormatted());
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardNotRecognized});
    EXPECT_EQ(device().counters().handshakes, 0);
}

} // namespace
} // namespace ombrel::test
