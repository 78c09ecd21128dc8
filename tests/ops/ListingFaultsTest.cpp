// Reads that fail during a card refresh: a frame that cannot be read is listed as unreadable
// (never as data), a card pulled in the middle ends the refresh with the not-inserted report,
// and the tool prints what was read, names what was not and fails.
#include "RefreshFixture.h"
#include "app/cli/ListingOutput.h"
#include "reader/Protocol.h"
#include <sstream>

namespace ombrel::test {
namespace {

struct Printed {
    int status = -1;
    std::string out;
    std::string err;
};

Printed print(const ops::CardRefresh& refresh) {
    std::ostringstream out, err;
    Printed printed;
    printed.status = cli::printListing(out, err, refresh.listing(), refresh.cardListed());
    printed.out = out.str();
    printed.err = err.str();
    return printed;
}

const std::vector<std::string> kRootOnly = {"Memory Card"};

TEST_F(RefreshTest, ADirectoryFrameThatStaysBadIsListedUnreadable) {
    start();
    vreader::Faults faults;
    faults.badChecksumFrames = {3}; // the middle block of STAR RACE
    device().setFaults(faults);
    refresh->Refresh();

    // The chain of STAR RACE reaches block 3 and ends there; its last block is listed nowhere.
    std::vector<std::string> expected = {"Memory Card", "  GARDEN DIARY: DAY 12",
                                         "  STAR RACE - LAP 3", "  Unreadable block 3",
                                         "  PUZZLE BOX 2"};
    expected.insert(expected.end(), 11, "  Null");
    EXPECT_EQ(lines(), expected);
    EXPECT_TRUE(user.messages.empty());
    // The status bar says so, and every poll while the card stays in says it again.
    EXPECT_EQ(user.statuses.back(), status::kCardReadIncompletely);
    refresh->PollStatus();
    EXPECT_EQ(user.statuses.back(), status::kCardReadIncompletely);

    const ops::Listing& listing = refresh->listing();
    const ops::ListingEntry& bad = listing.entries[2];
    EXPECT_EQ(bad.kind, ops::EntryKind::Unreadable);
    EXPECT_EQ(bad.block, 3);
    EXPECT_EQ(bad.imagePair, ops::kUnreadableImagePair);
    EXPECT_FALSE(ops::mayTransfer(bad));
    // The save whose chain runs into the frame is not wholly known: it cannot be copied.
    EXPECT_FALSE(ops::mayTransfer(listing.entries[1]));
    EXPECT_TRUE(ops::mayTransfer(listing.entries[0]));
    EXPECT_TRUE(ops::mayTransfer(listing.entries[3]));

    const Printed printed = print(*refresh);
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.out, ops::listingText(listing, true));
    EXPECT_EQ(printed.err, "ombrel-cli: unreadable directory frame 3\n");
}

TEST_F(RefreshTest, ATitleOrIconFrameThatCannotBeReadMakesItsSaveUnreadable) {
    start();
    vreader::Faults faults;
    faults.badChecksumFrames = {128}; // the title frame of STAR RACE (blocks 2, 3 and 5)
    faults.silentFrames = {258};      // the second icon frame of PUZZLE BOX (block 4)
    device().setFaults(faults);
    refresh->Refresh();

    std::vector<std::string> expected = {"Memory Card",
                                         "  GARDEN DIARY: DAY 12",
                                         "  Unreadable block 2",
                                         "  Middle page of game  2",
                                         "  Last page of game  2",
                                         "  Unreadable block 4"};
    expected.insert(expected.end(), 10, "  Null");
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(user.statuses.back(), status::kCardReadIncompletely);

    const ops::Listing& listing = refresh->listing();
    for (std::size_t i : {1, 4}) {
        EXPECT_EQ(listing.entries[i].kind, ops::EntryKind::Unreadable);
        EXPECT_EQ(listing.entries[i].imagePair, ops::kUnreadableImagePair);
        EXPECT_FALSE(listing.entries[i].icon);
    }
    EXPECT_TRUE(listing.entries[0].icon);
    for (std::size_t i : {1, 2, 3, 4})
        EXPECT_FALSE(ops::mayTransfer(listing.entries[i]));
    EXPECT_TRUE(ops::mayTransfer(listing.entries[0]));

    const Printed printed = print(*refresh);
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.err, "ombrel-cli: unreadable frame 128\nombrel-cli: unreadable frame 258\n");
}

TEST_F(RefreshTest, ANoteTablePageThatNeverAnswersIsListedUnreadable) {
    start(vreader::ReaderKind::N64);
    vreader::Faults faults;
    faults.silentFrames = {unsigned(n64::kNotePage0)};
    device().setFaults(faults);
    refresh->Refresh();

    EXPECT_EQ(lines(), (std::vector<std::string>{"Memory Card", "  Unreadable page 3"}));
    EXPECT_TRUE(user.messages.empty()); // no format question for a pak that could not be read
    EXPECT_TRUE(refresh->CardFormatted());
    EXPECT_FALSE(ops::mayTransfer(refresh->listing().entries.at(0)));

    const Printed printed = print(*refresh);
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.out, ops::listingText(refresh->listing()));
    EXPECT_EQ(printed.err, "ombrel-cli: unreadable page 3\n");
}

TEST_F(RefreshTest, AnInodePageThatStaysBadIsNotOfferedAFormat) {
    start(vreader::ReaderKind::N64);
    vreader::Faults faults;
    faults.badChecksumFrames = {unsigned(n64::kInodePage)};
    device().setFaults(faults);
    refresh->Refresh();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Memory Card", "  Unreadable page 1"}));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(print(*refresh).status, 1);
}

// Pulled after frame 3 has been served, so the read of frame 4 finds no card: that read ends at
// its first "no card" answer, and the reader is asked for no frame after it.
class CardPulledTest : public RefreshTest,
                       public ::testing::WithParamInterface<vreader::ReaderKind> {};

TEST_P(CardPulledTest, ACardPulledDuringTheListingEndsItAtOnce) {
    start(GetParam());
    vreader::Faults faults;
    faults.pullCardAfterFrames = 4;
    device().setFaults(faults);
    refresh->Refresh();

    EXPECT_EQ(lines(), kRootOnly);
    ASSERT_FALSE(user.statuses.empty());
    EXPECT_EQ(user.statuses.back(), status::kCardNotInserted);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_FALSE(refresh->cardListed());
    EXPECT_EQ(device().counters().frameReads, 4 + 1);

    const Printed printed = print(*refresh);
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.out, "Memory Card\n");
    EXPECT_EQ(printed.err, "");
}

INSTANTIATE_TEST_SUITE_P(BothModes, CardPulledTest,
                         ::testing::Values(vreader::ReaderKind::PlayStation,
                                           vreader::ReaderKind::N64));

} // namespace
} // namespace ombrel::test
