// Page moves of a multi-page PlayStation card, run against the virtual reader in-process.
#include "ops/PageSwitch.h"
#include "ops/CardPage.h"
#include "reader/ReaderFixture.h"
#include "res/StringTable.h"
#include <vector>

namespace ombrel::ops {
namespace {

// SetUp multiplies this by kPages, so the image inserted is 24 × 131072 = 3145728 bytes, numbered
// as pages 0 to 23.
constexpr std::size_t kPageBytes = 131072; // one 128 KB page of a PlayStation card
constexpr int kPages = 24;

class PageSwitchTest : public test::ReaderTest {
protected:
    void SetUp() override {
        // The reader has to be connected before a card goes in, and forget() comes last so that
        // the tests don't count what this preparation cost.
        connect();
        ASSERT_TRUE(device().insert(std::vector<Byte>(kPageBytes * kPages, 0)));
        forget();
    }
    // Back to the first page, then forward to `page`.
    bool moveTo(int page) {
        // There is no absolute move, so the helper relies on a backward jump stopping at page 0
        // and then counts forward from there. The last comparison catches a move that was
        // confirmed but ended on another page.
        return changePage(*reader, user, jumpMove(false, kJumpPagesMax), 0) &&
               changePage(*reader, user, jumpMove(true, page), 0) && device().currentPage() == page;
    }
};

TEST_F(PageSwitchTest, CommandsSendTheirModeByteAndCountAndMoveTheCard) {
    struct Case {
        int command;
        int multiPage;
        int modeByte;
        int count;
        int pageAfter; // moved from page 12
    };
    // The multi-page setting is bit 0 of the mode byte, and the kind of move sits in the top two
    // bits: 0x40 for one page back becomes 0x41 with the setting on. Fast moves send a count of 0
    // and the card goes ten pages, so from page 12 they end on 22 or 2.
    const Case cases[] = {
        {str::kCmdNextPage, 0, 0x00, 1, 13},     {str::kCmdNextPage, 1, 0x01, 1, 13},
        {str::kCmdPreviousPage, 0, 0x40, 1, 11}, {str::kCmdPreviousPage, 1, 0x41, 1, 11},
        {str::kCmdFastForward, 0, 0x80, 0, 22},  {str::kCmdFastForward, 1, 0x81, 0, 22},
        {str::kCmdFastBackward, 0, 0xC0, 0, 2},  {str::kCmdFastBackward, 1, 0xC1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " multi " << c.multiPage);
        ASSERT_TRUE(moveTo(12));
        // moveTo runs changePage twice, which leaves its own cursor changes behind; without this
        // the exact comparison below would fail.
        user.cursorChanges.clear();
        const auto move = pageMoveOfCommand(c.command);
        ASSERT_TRUE(move);
        EXPECT_TRUE(changePage(*reader, user, *move, c.multiPage));
        EXPECT_EQ(device().counters().lastChangePageMode, c.modeByte);
        EXPECT_EQ(device().counters().lastChangePageCount, c.count);
        EXPECT_EQ(device().currentPage(), c.pageAfter);
        EXPECT_EQ(user.cursorChanges, (std::vector<bool>{true, false}));
    }
    EXPECT_TRUE(user.messages.empty());
    // Neither command stands for a fixed move: a relative jump still needs a count, and the other
    // one concerns the multi-page setting.
    EXPECT_FALSE(pageMoveOfCommand(str::kCmdJumpRelative));
    EXPECT_FALSE(pageMoveOfCommand(str::kCmdMultiPageCard));
}

TEST_F(PageSwitchTest, JumpRelativeMovesByTheCountAndStopsAtTheEnds) {
    ASSERT_TRUE(moveTo(7));
    // From page 7, five back gives page 2, and the mode byte is that of a single step back with
    // the setting on; only the count differs.
    EXPECT_TRUE(changePage(*reader, user, jumpMove(false, 5), 1));
    EXPECT_EQ(device().counters().lastChangePageMode, 0x41);
    EXPECT_EQ(device().counters().lastChangePageCount, 5);
    EXPECT_EQ(device().currentPage(), 2);

    // Going 64 back from page 2 stops at page 0 and still counts as success.
    EXPECT_TRUE(changePage(*reader, user, jumpMove(false, 64), false));
    EXPECT_EQ(device().currentPage(), 0);
    EXPECT_TRUE(changePage(*reader, user, jumpMove(true, 64), false));
    // The count goes out as asked, although only 23 pages lie ahead; the stop at the last page
    // happens on the device's side.
    EXPECT_EQ(device().counters().lastChangePageCount, 64);
    EXPECT_EQ(device().currentPage(), kPages - 1);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(PageSwitchTest, AMoveTheReaderDoesNotConfirmIsReportedAsAFailure) {
    vreader::Faults silent;
    silent.noAnswer = true;
    device().setFaults(silent);
    EXPECT_FALSE(changePage(*reader, user, PageMove{PageMoveKind::Forward, 1}, false));
    // An ASSERT, because the lines below index messages[0], which must not be read when the list
    // is empty.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Fail to change page. Please try again.");
    EXPECT_EQ(user.messages[0].caption, "Ombrel");
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(user.messages[0].buttons, Buttons::Ok);
    // The cursor is back before the message shows.
    EXPECT_EQ(user.cursorChanges, (std::vector<bool>{true, false}));
}

TEST_F(PageSwitchTest, AReaderStillMovingIsWaitedFor) {
    vreader::Faults busy;
    busy.changePageBusy = 3;
    device().setFaults(busy);
    // Succeeds only if changePage keeps waiting while the reader reports busy. The fast move then
    // takes the freshly inserted card from page 0 to page 10.
    EXPECT_TRUE(changePage(*reader, user, PageMove{PageMoveKind::FastForward, 0}, false));
    EXPECT_EQ(device().currentPage(), 10);
    EXPECT_TRUE(user.messages.empty());
}

using PageSwitchN64Test = test::ReaderTest;

TEST_F(PageSwitchN64Test, AnN64ReaderRefusesTheMove) {
    connect(vreader::ReaderKind::N64);
    // A refusal for the wrong kind of reader gives the same message as a move that was not
    // confirmed.
    EXPECT_FALSE(changePage(*reader, user, PageMove{PageMoveKind::Forward, 1}, false));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kChangePageFailed));
}

TEST(PageSwitchRules, JumpCountIsAWholeNumberFromOneTo64) {
    // An empty optional means refused. Surrounding spaces and leading zeros are accepted, but a
    // sign is not, even in "+3". The value 4294967297 is 2^32 + 1, which would pass as 1 if the
    // parser let it wrap in 32 bits.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},   {"64", 64},  {" 5 ", 5}, {"007", 7},          {"0", {}},
        {"65", {}}, {"", {}},    {"  ", {}}, {"abc", {}},         {"-3", {}},
        {"+3", {}}, {"1.5", {}}, {"5x", {}}, {"99999999999", {}}, {"4294967297", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(jumpPageCount(text), expected) << '"' << text << '"';
}

TEST(PageSwitchRules, MovesNeedAReadyPlayStationCard) {
    EXPECT_TRUE(pageMoveEnabled(CardMode::PlayStation, 0x23));
    // These include neighbours of 0x23, so a test for a range or for a few of its bits would not
    // pass.
    for (Byte status : {0x20, 0x22, 0x25, 0x2A, 0x40, 0x41, 0xFF})
        EXPECT_FALSE(pageMoveEnabled(CardMode::PlayStation, status)) << int(status);
    EXPECT_FALSE(pageMoveEnabled(CardMode::N64, 0x23));
    EXPECT_FALSE(pageMoveEnabled(CardMode::Unknown, 0x23));
    // This takes no status byte: the setting can be changed without a ready card, unlike a page
    // move.
    EXPECT_TRUE(multiPageItemEnabled(CardMode::PlayStation));
    EXPECT_FALSE(multiPageItemEnabled(CardMode::N64));
}

TEST(PageSwitchRules, TheMultiPageSettingLoadsAsZeroOrOneAndToggleStoresIt) {
    MemorySettings settings;
    MultiPageSetting setting(settings);
    EXPECT_FALSE(setting.value());
    setting.toggle();
    EXPECT_TRUE(setting.value());
    // The fallback of -1 differs from both stored values, so a match proves that toggle wrote the
    // key.
    EXPECT_EQ(settings.getInt("DatelFlag", -1), 1);
    setting.toggle();
    EXPECT_FALSE(setting.value());
    EXPECT_EQ(settings.getInt("DatelFlag", -1), 0);

    // A stored 7 has to load as on, not only a stored 1.
    settings.setInt("DatelFlag", 7);
    MultiPageSetting loaded(settings);
    EXPECT_FALSE(loaded.value()); // read only when the window is first shown
    loaded.load();
    EXPECT_TRUE(loaded.value());
}

TEST(CardPageCount, CountsTheConfirmedMovesFromThePageTheCardWentInWith) {
    using Shown = std::optional<CardPageCount::Shown>;
    // Turns the three states into text so that one column of the table can hold them: no move
    // counted, a known page, or a position that is lost.
    const auto page = [](const CardPageCount& count) {
        const Shown& s = count.shown();
        return !s ? std::string("nothing") : s->known ? std::to_string(s->page) : "unknown";
    };
    const PageMove next{PageMoveKind::Forward, 1}, back{PageMoveKind::Backward, 1}, fast{PageMoveKind::FastForward, 0};
    // Pages count from 1 here, whereas currentPage() counts from 0. Five forward and two back give
    // 1 + 5 - 2 = 4. One back from the start would give 0, so the page becomes unknown, and a
    // plain move after a fast one does not make it known again.
    const struct {
        const char* what;
        std::vector<PageMove> moves;
        std::string shown;
    } cases[] = {
        {"no move yet", {}, "nothing"},
        {"next", {next}, "2"},
        {"jump 5 forward, then 2 back", {{PageMoveKind::Forward, 5}, {PageMoveKind::Backward, 2}}, "4"},
        {"back to the first", {next, back}, "1"},
        {"back past the first", {back}, "unknown"},
        {"a fast move", {next, fast}, "unknown"},
        {"a plain move after a fast one", {fast, next}, "unknown"},
    };
    for (const auto& c : cases) {
        CardPageCount count;
        for (const PageMove& m : c.moves)
            count.moved(m);
        EXPECT_EQ(page(count), c.shown) << c.what;
        // A new card clears the count whatever came before, including the unknown state.
        count.cardChanged();
        EXPECT_EQ(page(count), "nothing") << c.what;
    }
}

} // namespace
} // namespace ombrel::ops
