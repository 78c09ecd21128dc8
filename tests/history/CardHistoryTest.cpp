// Single-save changes on the card recorded by their before-images, undone and redone on the
// virtual reader in both modes, and refused on another card or a card changed since.
#include "convert/ConvertFixture.h"
#include "history/CardSession.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

struct ModeCase {
    const char* name;
    conv::Image card;
    std::size_t listedAt; // the byte that lists the first save: directory state, note start page
    Byte listed;
};

std::vector<ModeCase> modes() {
    conv::Image ps = conv::psCard();
    conv::addPsSave(ps, {1, 2}, 3);
    conv::addPsSave(ps, {4}, 5);
    conv::Image pak = conv::pak();
    conv::addNote(pak, 0, {5, 6}, 4);
    conv::addNote(pak, 1, {7}, 6);
    return {{"PlayStation", ps, 128, 0x51}, {"N64", pak, 3 * 256 + 7, 5}};
}

TEST(CardHistory, aDeleteOnTheCardUndoesAndRedoesInBothModes) {
    for (const ModeCase& mode : modes()) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        writeFile(dir.file("card.img"), mode.card);
        CardSession card(dir.file("card.img"), dir.file("data"));
        ASSERT_EQ(card.run("save-delete", {"card", "1"}), 0) << card.err.str();
        const std::vector<Byte> deleted = card.device().image();
        ASSERT_NE(deleted[mode.listedAt], mode.listed);
        const auto records = card.session().history().list();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].action, history::Action::Delete);
        EXPECT_EQ(records[0].medium, history::Medium::Card);
        EXPECT_EQ(records[0].state, history::RecordState::Done);
        EXPECT_TRUE(records[0].title.has_value());

        card.device().resetCounters();
        ASSERT_EQ(card.run("undo"), 0) << card.err.str();
        EXPECT_EQ(card.device().image(), mode.card);
        ASSERT_EQ(card.run("redo"), 0) << card.err.str();
        EXPECT_EQ(card.device().image(), deleted);
        EXPECT_EQ(card.session().history().list().front().action, history::Action::Redo);
    }
}

TEST(CardHistory, undoWritesNothingOnAnotherCardOrACardChangedSince) {
    const ModeCase mode = modes().front();
    TempDir dir;
    writeFile(dir.file("card.img"), mode.card);
    CardSession card(dir.file("card.img"), dir.file("data"));
    ASSERT_EQ(card.run("save-delete", {"card", "2"}), 0) << card.err.str();
    const std::vector<Byte> deleted = card.device().image();

    // Another card: frame 1 differs.
    conv::Image other = conv::psCard();
    conv::addPsSave(other, {1}, 9);
    card.device().remove();
    ASSERT_TRUE(card.device().insert(other));
    card.device().resetCounters();
    EXPECT_EQ(card.run("undo"), 1);
    EXPECT_NE(card.err.str().find("not the card the change left"), std::string::npos)
        << card.err.str();
    EXPECT_EQ(card.device().counters().frameWrites, 0);

    // The same card, with a frame the delete wrote changed since.
    std::vector<Byte> changed = deleted;
    changed[128 * 2 + 127] ^= 0x01; // the checksum byte of directory frame 2, which the delete wrote
    card.device().remove();
    ASSERT_TRUE(card.device().insert(changed));
    card.device().resetCounters();
    EXPECT_EQ(card.run("undo"), 1);
    EXPECT_NE(card.err.str().find("changed since"), std::string::npos) << card.err.str();
    EXPECT_EQ(card.device().counters().frameWrites, 0);
    EXPECT_EQ(card.device().image(), changed);
}


// A paste into blocks never used keeps only the directory frames it writes: undone, the card
// lists as before, the pasted blocks (which held nothing) may keep the pasted bytes.
TEST(CardHistory, aPasteIntoFreeBlocksKeepsTheDirectoryAloneAndUndoesTheListing) {
    TempDir dir;
    conv::Image card = conv::psCard();
    conv::addPsSave(card, {1}, 3);
    writeFile(dir.file("card.img"), card);
    conv::Image other = conv::psCard();
    conv::addPsSave(other, {1, 2}, 7);
    writeFile(dir.file("OTHER.GME"), conv::gmeFile(other));
    CardSession session(dir.file("card.img"), dir.file("data"));
    ASSERT_EQ(session.run("save-copy", {dir.file("OTHER.GME").string(), "1", "card"}), 0)
        << session.err.str();
    const history::HistoryRecord record = session.session().history().list().front();
    EXPECT_EQ(record.action, history::Action::Paste);
    // Directory frames 2 and 3 (2 + 128 bytes each): blocks 2 and 3 held nothing.
    EXPECT_EQ(session.session().history().kept(record.id, history::kKeptBefore)->size(),
              2u * 130u);
    ASSERT_EQ(session.run("undo"), 0) << session.err.str();
    const std::vector<Byte> undone = session.device().image();
    EXPECT_TRUE(std::equal(undone.begin(), undone.begin() + 64 * 128, card.begin()));
}

} // namespace
} // namespace ombrel::test
