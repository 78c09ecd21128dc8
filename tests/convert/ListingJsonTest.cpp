/*
 * Runs the tool with --json and compares the parsed listing, key by key, with cards and paks whose
 * contents are known. A test takes the virtual card or writes a database file into its own
 * temporary directory, runs the listing command, requires exit status 0 and hands the captured
 * output to one shared parser. PlayStation listings are checked for their fifteen entries, N64
 * listings for their notes, and the plain text form is sampled beside the JSON one.
 */
#include "convert/ConvertFixture.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

// A parse error is recorded without ending the test, and the output is printed with it. The object
// is then empty, so the lookups that follow fall back to empty strings, zeros and empty arrays.
QJsonObject documentOf(const ToolRun& run) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return document.object();
}

TEST(ListingJson, NewDatabaseFileListsFifteenFreeBlocks) {
    TempDir dir;
    const std::string file = dir.file("x.GME").string();
    ASSERT_EQ(runTool({"file-new", file}).status, 0);

    const ToolRun run = runTool({"--json", "file-list", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject document = documentOf(run);
    EXPECT_EQ(document["mode"].toString(), "PlayStation");
    // The directory part of the path changes from run to run, so just the ending is compared.
    EXPECT_TRUE(document["root"].toString().endsWith("x.GME"));
    const QJsonArray entries = document["entries"].toArray();
    ASSERT_EQ(entries.size(), 15);
    // Positions count from 1 while the array counts from 0: index 0 must say position 1, index 14
    // position 15.
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        EXPECT_EQ(entry["position"].toInt(), i + 1);
        EXPECT_EQ(entry["kind"].toString(), "free");
        EXPECT_EQ(entry["blocks"].toInt(), 0);
    }
    EXPECT_TRUE(document["unreadable"].toArray().isEmpty());
}

TEST(ListingJson, DemoCardSavesCarryTheirBlocksAndTitles) {
    const ToolRun run = runTool({"--virtual", "--json", "list"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject document = documentOf(run);
    EXPECT_EQ(document["root"].toString(), "Memory Card");
    // Counted so that a listing without a single save fails below instead of passing with nothing
    // checked in the loop.
    int saves = 0;
    for (const QJsonValue& value : document["entries"].toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry["kind"].toString() != "save")
            continue;
        ++saves;
        EXPECT_GE(entry["blocks"].toInt(), 1);
        EXPECT_FALSE(entry["text"].toString().isEmpty());
        EXPECT_TRUE(entry["code"].toString().startsWith("DEMO-"))
            << entry["code"].toString().toStdString();
    }
    EXPECT_GT(saves, 0) << run.out;
    // Without --json the listing keeps its text form.
    EXPECT_EQ(runTool({"--virtual", "list"}).out.rfind("Memory Card", 0), 0u);
}

// Entries of a file listing, with the game codes its saves carry.
TEST(ListingJson, FileEntriesCarryProductAndGameCodes) {
    TempDir dir;
    conv::Image card = conv::psCard();
    conv::addPsSave(card, {2, 3}, 5); // file name "BESLES-05": product code "SLES-05"
    writeFile(dir.file("codes.GME"), conv::gmeFile(card));
    conv::Image pak = conv::pak();
    conv::addNote(pak, 0, {5, 6}, 1);
    // Page 3 holds the note entries; bytes 0 to 3 of an entry are the game code and 4 to 5 the
    // publisher. The byte 0x7F followed by '1' has to be listed as "?1".
    conv::pakPage(pak, 3)[4] = 0x7F; // a publisher byte that is not printable
    writeFile(dir.file("codes.N64"), conv::n64File(pak));

    const ToolRun ps = runTool({"--json", "file-list", dir.file("codes.GME").string()});
    ASSERT_EQ(ps.status, 0) << ps.err;
    const QJsonArray psEntries = documentOf(ps)["entries"].toArray();
    ASSERT_EQ(psEntries.size(), 15);
    // Block 1 is free, yet the save at blocks 2 -> 3 comes first: the order of entries is not the
    // order of block numbers.
    const QJsonObject title = psEntries[0].toObject();
    EXPECT_EQ(title["kind"].toString(), "save");
    EXPECT_EQ(title["block"].toInt(), 2);
    EXPECT_EQ(title["blocks"].toInt(), 2);
    EXPECT_EQ(title["code"].toString(), "SLES-05");
    EXPECT_FALSE(title.contains("publisher"));
    // Too short for a product code; the region code BE still names the region.
    EXPECT_TRUE(title["product"].isNull());
    EXPECT_EQ(title["region"].toString(), "Europe");
    // isNull holds for a key that is present with a JSON null, not for a missing key, so the entry
    // of a continuation block must still carry "region".
    EXPECT_TRUE(psEntries[1].toObject()["region"].isNull());
    EXPECT_EQ(psEntries[1].toObject()["kind"].toString(), "last");
    EXPECT_EQ(psEntries[1].toObject()["code"].toString(), "");
    EXPECT_EQ(psEntries[2].toObject()["code"].toString(), "");

    const ToolRun n64 = runTool({"--json", "file-list", dir.file("codes.N64").string()});
    ASSERT_EQ(n64.status, 0) << n64.err;
    const QJsonObject document = documentOf(n64);
    EXPECT_EQ(document["mode"].toString(), "N64");
    const QJsonArray notes = document["entries"].toArray();
    // A pak lists its one note and no free places, unlike a card, which fills up to fifteen
    // entries.
    ASSERT_EQ(notes.size(), 1);
    const QJsonObject note = notes[0].toObject();
    EXPECT_EQ(note["kind"].toString(), "note");
    EXPECT_EQ(note["page"].toInt(), 5);
    EXPECT_EQ(note["pages"].toInt(), 2);
    EXPECT_EQ(note["code"].toString(), "NTWE");
    EXPECT_EQ(note["publisher"].toString(), "?1");
    EXPECT_TRUE(note["product"].isNull());
}

TEST(ListingJson, ASavesProductCodeAndRegionAreListed) {
    TempDir dir;
    conv::Image card = conv::psCard();
    conv::addPsSave(card, {1}, 5);
    // Fifteen characters, four written zeros and the literal's own terminator make 20 bytes, which
    // replaces the whole name field.
    std::memcpy(conv::psFrame(card, 1) + 10, "BASLUS00594GAME\0\0\0\0", 20); // no hyphen
    // The name lies under the frame's checksum, so the frame is sealed again after the change.
    conv::sealPsFrame(conv::psFrame(card, 1));
    writeFile(dir.file("us.GME"), conv::gmeFile(card));

    const ToolRun json = runTool({"--json", "file-list", dir.file("us.GME").string()});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject title = documentOf(json)["entries"].toArray()[0].toObject();
    // The hyphen is put in by the listing: "BA" gives the region, and "SLUS00594" becomes
    // "SLUS-00594".
    EXPECT_EQ(title["product"].toString(), "SLUS-00594");
    EXPECT_EQ(title["region"].toString(), "North America");
    const ToolRun text = runTool({"file-list", dir.file("us.GME").string()});
    EXPECT_NE(text.out.find("  [SLUS-00594, North America]\n"), std::string::npos) << text.out;
}

} // namespace
} // namespace ombrel::test
