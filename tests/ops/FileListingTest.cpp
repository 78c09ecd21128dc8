/*
 * Checks how a database file becomes the entries of a listing, and what the user is told when it
 * cannot. The usual path runs through the settings: SelectDatabaseFile stores the chosen path
 * under the keys of the card mode, and ListDatabaseFile takes it from there, reads the file
 * through the given store and reports trouble to the ScriptedUser. File contents are mostly built
 * in memory and written to a temporary directory; a FailingFileStore wrapped around the real store
 * supplies the failures.
 */
#include "ops/FileListing.h"
#include "dbfile/DbLayout.h"
#include "dbfile/N64FileCreate.h"
#include "ops/DatabaseFileChoice.h"
#include "platform/QtFileStore.h"
#include "pscard/PsCardFixture.h"
#include "res/StringTable.h"
#include "support/FailingFileStore.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

TEST(FileListing, aGameTextNarrowsToTheProductWithTheShortRegionThenTheProductAlone) {
    const auto entry = [](ops::EntryKind kind, std::string product, Region region) {
        ops::ListingEntry e;
        e.kind = kind;
        e.product = std::move(product);
        e.region = region;
        return e;
    };
    ops::ListingEntry note = entry(ops::EntryKind::Note, "", Region::Unknown);
    note.code = "NSME";
    note.publisher = "01";
    // The forms go from the longest to the shortest. An unknown region leaves only the product, so
    // DEMO-00101 has one form instead of three, and an empty product gives none. A middle page
    // gives none either, although its product and region are filled in. A note is named by code
    // and publisher.
    const struct {
        ops::ListingEntry entry;
        std::vector<std::string> forms;
    } cases[] = {
        {entry(ops::EntryKind::Title, "SLUS-00594", Region::NorthAmerica),
         {"SLUS-00594, North America", "SLUS-00594 US", "SLUS-00594"}},
        {entry(ops::EntryKind::Title, "SLPS-01234", Region::Japan),
         {"SLPS-01234, Japan", "SLPS-01234 JP", "SLPS-01234"}},
        {entry(ops::EntryKind::Title, "DEMO-00101", Region::Unknown), {"DEMO-00101"}},
        {entry(ops::EntryKind::Title, "", Region::Unknown), {}},
        {entry(ops::EntryKind::MiddlePage, "SLUS-00594", Region::NorthAmerica), {}},
        {note, {"NSME, 01"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ops::gameTextForms(c.entry), c.forms) << c.entry.product;
}

TEST(FileListing, WrongExtensionIsToldInTheFormOfTheMode) {
    struct Case {
        CardMode mode;
        std::string name;
        int message;
    };
    // The message follows the mode, not the extension found: pak.GME in N64 mode gives
    // kN64NotFound. An empty name still leaves the folder /saves/ as the path, so it is warned
    // about like a wrong file and not taken as no choice.
    for (const Case& c : {Case{CardMode::N64, "pak.GME", str::kN64NotFound},
                          Case{CardMode::PlayStation, "card.N64", str::kGmeNotFound},
                          Case{CardMode::PlayStation, "", str::kGmeNotFound}}) {
        MemorySettings settings;
        ops::SelectDatabaseFile(settings, c.mode, "/saves/" + c.name);
        ScriptedUser user;
        QtFileStore store;
        ops::Listing listing = ops::ListDatabaseFile(settings, store, c.mode, user);
        EXPECT_EQ(listing.rootText, "/saves/" + c.name);
        EXPECT_FALSE(listing.expanded);
        EXPECT_TRUE(listing.entries.empty());
        ASSERT_EQ(user.messages.size(), 1u) << c.name;
        EXPECT_EQ(user.messages[0].text, str::text(c.message));
        EXPECT_EQ(user.messages[0].icon, MessageIcon::Warning);
    }
}

TEST(FileListing, NoFileChosenYetListsTheFileItemAloneWithoutAMessage) {
    for (CardMode mode : {CardMode::PlayStation, CardMode::N64}) {
        MemorySettings fresh;
        ScriptedUser user;
        QtFileStore store;
        ops::Listing listing = ops::ListDatabaseFile(fresh, store, mode, user);
        EXPECT_EQ(listing.rootText, "");
        EXPECT_FALSE(listing.expanded);
        EXPECT_TRUE(listing.entries.empty());
        EXPECT_TRUE(user.messages.empty());
    }
}

TEST(FileListing, SelectionWritesTheSettingsOfTheMode) {
    MemorySettings settings;
    ops::SelectDatabaseFile(settings, CardMode::N64, "/home/me/Saves/mine.n64");
    // The path is split after its last slash, which stays with the folder, so joining the two
    // strings gives the path back. The PlayStation name stays empty, since the modes have separate
    // keys.
    EXPECT_EQ(settings.getString(settings::kDbPath64), "/home/me/Saves/");
    EXPECT_EQ(settings.getString(settings::kDbName64), "mine.n64");
    EXPECT_EQ(settings.getString(settings::kDbName), "");
}

TEST(FileListing, EveryBlockOfASaveShowsTheSavesIcon) {
    PsCard card;
    card.addSave({4, 7, 9}, sjis("RACE"));
    card.addSave({2}, sjis("GOLF"));
    card.frame(4 * ps::kFramesPerBlock + 1)[0] = 0x12; // a pixel of the race icon
    TempDir dir;
    writeFile(dir.file("i.GME"), card.gmeFile());
    MemorySettings settings;
    ops::SelectDatabaseFile(settings, CardMode::PlayStation, dir.file("i.GME"));
    ScriptedUser user;
    QtFileStore store;
    ops::Listing listing = ops::ListDatabaseFile(settings, store, CardMode::PlayStation, user);
    ASSERT_TRUE(listing.expanded);
    ASSERT_EQ(listing.entries.size(), 15u);
    // Saves come before free blocks: entry 0 is GOLF in block 2, entries 1 to 3 are RACE in blocks
    // 4, 7 and 9, and the other eleven of the 15 have no icon.
    for (std::size_t e = 0; e < listing.entries.size(); ++e)
        EXPECT_EQ(listing.entries[e].icon.has_value(), e < 4) << "entry " << e;
    EXPECT_EQ(listing.entries[1].icon, listing.entries[3].icon);
    EXPECT_NE(listing.entries[0].icon, listing.entries[1].icon);
    EXPECT_TRUE(user.messages.empty());
}

TEST(FileListing, ADeletedBlockListsAsNullOfItsOwnKind) {
    PsCard card;
    card.addSave({2}, sjis("GOLF"));
    card.setDirectory(3, 0xA1, 0xFF); // a deleted first block
    TempDir dir;
    writeFile(dir.file("d.GME"), card.gmeFile());
    MemorySettings settings;
    ops::SelectDatabaseFile(settings, CardMode::PlayStation, dir.file("d.GME"));
    ScriptedUser user;
    QtFileStore store;
    const ops::Listing listing =
        ops::ListDatabaseFile(settings, store, CardMode::PlayStation, user);
    ASSERT_EQ(listing.entries.size(), 15u);
    EXPECT_EQ(listing.entries[0].kind, ops::EntryKind::Title);
    EXPECT_EQ(listing.entries[0].count, 1);
    // After the one save the remaining blocks follow in block order, so block 1 comes before block
    // 3; block 2 is already listed as the save.
    EXPECT_EQ(listing.entries[1].block, 1);
    EXPECT_EQ(listing.entries[1].kind, ops::EntryKind::Null);
    EXPECT_EQ(listing.entries[2].block, 3);
    EXPECT_EQ(listing.entries[2].kind, ops::EntryKind::Deleted);
    // The text alone does not say that the block was deleted; the kind does.
    EXPECT_EQ(listing.entries[2].text, "Null");
}

TEST(FileListing, N64NoteLinesFollowEveryListedNoteEvenAfterAStartPageThatReadsLikeTheEndMark) {
    std::vector<Byte> file = newN64FileImage();
    const std::vector<Byte> pak = vreader::demoN64Pak();
    // The pak goes in first because it brings the notes; copied later, it would undo the byte
    // changed below.
    std::copy(pak.begin(), pak.end(), file.begin() + std::ptrdiff_t(db::n64file::kImageOffset));
    // The first note's start page byte becomes 254; the notes after it keep theirs.
    file[db::n64file::kNoteTableOffset + n64::kNoteStartPageOffset] = 254;
    // Notes count from zero: noteOffset(2) belongs to the third note, expected in entries[2]. A
    // listing that stopped at the first note's 254 would not get this far.
    const std::string lastNote = "third";
    std::copy(lastNote.begin(), lastNote.end(),
              file.begin() + std::ptrdiff_t(db::n64file::noteOffset(2)));
    TempDir dir;
    writeFile(dir.file("p.N64"), file);
    MemorySettings settings;
    ops::SelectDatabaseFile(settings, CardMode::N64, dir.file("p.N64"));
    ScriptedUser user;
    QtFileStore store;
    ops::Listing listing = ops::ListDatabaseFile(settings, store, CardMode::N64, user);
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[2].note, std::optional<std::string>("third"));
}

TEST(NewDatabaseFile, AFailedCommitIsToldByNameAndLeavesNoFile) {
    const struct {
        void (*fault)(FailingFileStore&);
        int text;
    } cases[] = {
        {[](FailingFileStore& s) { s.failAfterBytes(4096); }, str::kFileWriteFailed},
        {[](FailingFileStore& s) { s.denyAccess(); }, str::kFileNoPermission},
    };
    for (const auto& c : cases) {
        TempDir dir;
        QtFileStore disk;
        FailingFileStore store(disk);
        // Set once, the fault has to hold for both modes below.
        c.fault(store);
        for (CardMode mode : {CardMode::PlayStation, CardMode::N64}) {
            const std::filesystem::path path = dir.file(mode == CardMode::N64 ? "a.N64" : "a.GME");
            ScriptedUser user;
            EXPECT_EQ(ops::CreateNewDatabaseFile(store, path, mode, user),
                      ops::NewFileResult::Failed);
            ASSERT_EQ(user.messages.size(), 1u);
            EXPECT_EQ(user.messages[0].text, str::format(c.text, path.string()));
        }
        // The whole folder is checked, not just the path asked for, so a temporary file left
        // behind fails the test too.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

TEST(FileListing, AFileTheUserMayNotReadIsToldByNameAndListsNothing) {
    TempDir dir;
    QtFileStore disk;
    for (CardMode mode : {CardMode::PlayStation, CardMode::N64}) {
        const std::filesystem::path path = dir.file(mode == CardMode::N64 ? "a.N64" : "a.GME");
        ScriptedUser user;
        // Created through the plain store, since one that denies access would refuse this as well.
        // The same user serves the listing, so the single message expected below also shows that
        // creating the file said nothing.
        ASSERT_EQ(ops::CreateNewDatabaseFile(disk, path, mode, user), ops::NewFileResult::Created);
        MemorySettings settings;
        ops::SelectDatabaseFile(settings, mode, path.string());
        FailingFileStore store(disk);
        store.denyAccess();
        ops::Listing listing = ops::ListDatabaseFile(settings, store, mode, user);
        EXPECT_TRUE(listing.entries.empty());
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, str::format(str::kFileNoPermission, path.string()));
    }
}

} // namespace
} // namespace ombrel::test
