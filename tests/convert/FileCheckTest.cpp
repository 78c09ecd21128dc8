/*
 * Damages database files in known ways and checks what file-check reports, what file-repair writes
 * back and what file-list shows. The tests start from a sound card or pak file, change single
 * bytes, run the tool on a temporary copy and compare finding codes and whole files. Findings make
 * file-check exit with 1, while notes about header bytes leave the status at 0. Each damage helper
 * also updates the checksums and mirrors that its change touches, so that only the intended
 * finding appears. Repair works in place, so a listing of the damaged state has to be taken before
 * it.
 */
#include "ConvertFixture.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

using namespace conv;

// The saves occupy blocks 2, 7, 4 and 5. Block 9 is deleted, and its header mirrors are set to
// differ from its directory frame, which must still count as sound.
Image soundGme() {
    Image card = psCard();
    addPsSave(card, {2, 7, 4}, 1);
    addPsSave(card, {5}, 2);
    setPsDirectory(card, 9, 0xA2, 0x0A); // deleted: free in the mirrors with any link
    Image file = gmeFile(card, {{0, "kept"}});
    // Overwrites what gmeFile copied from the directory (0xA2 and 0x0A) with the state and link of
    // a free block, at header bytes 30 and 46.
    file[21 + 9] = 0xA0;
    file[37 + 9] = 0xFF;
    return file;
}

// Four pages are in use, 5, 9, 6 and 7, which leaves 119 of the 123 pages from 5 to 127 empty. The
// listing test relies on that count.
Image soundN64() {
    Image p = pak();
    addNote(p, 0, {5, 9, 6}, 1, 'A');
    addNote(p, 1, {7}, 2, 'B');
    return n64File(p, {{0, "kept"}});
}

// A paste that stopped in its directory writes: block 11 marked as the middle block of a save that
// no chain reaches; pages 20 and 21 chained in both inode tables and held by no note.
void orphanBlock(Image& f) {
    // Block 11's directory frame, at 3904 + 1408 = 5312.
    const std::size_t frame = kGmeImage + 128 * 11;
    f[frame] = 0x52;
    f[frame + 127] = 0;
    // Redoes the frame's XOR checksum over bytes 0 to 126. The checksum byte was cleared first
    // because the loop accumulates into it; a stale value would add a directory-checksum finding.
    for (std::size_t i = 0; i < 127; ++i)
        f[frame + 127] ^= f[frame + i];
    // The header mirror follows the directory, otherwise a state-mirror finding would join the
    // orphan.
    f[21 + 11] = 0x52;
}

void orphanPages(Image& f) {
    // Both tables get the same change and a fresh sum, so neither inode-checksum nor inode-copy is
    // reported. Two free entries (3 + 3) become 21 + 1, which raises the sum by 16.
    for (std::size_t table : {kN64Image + 256, kN64Image + 512}) {
        f[table + 2 * 20 + 1] = 21;
        f[table + 2 * 21 + 1] = 1;
        unsigned sum = 0;
        for (std::size_t i = 10; i < 256; ++i)
            sum += f[table + i];
        f[table + 1] = Byte(sum);
    }
}

// One row of the damage table: a sound file, the change made to it, and the finding codes expected
// in the order the tool reports them.
struct Damage {
    const char* name;
    std::function<Image()> sound;
    const char* file;
    std::function<void(Image&)> damage;
    std::vector<std::string> codes;
    // What repair leaves when it differs from the sound file.
    std::function<void(Image&)> repaired;
};

// Collects one field from each entry of a JSON array. Output that does not parse, or lacks the
// array, gives an empty list just as a clean report does, so callers expecting no codes must check
// the exit status as well.
std::vector<std::string> listOf(const std::string& json, const char* list, const char* field) {
    std::vector<std::string> values;
    const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    for (const QJsonValue& finding : document[list].toArray())
        values.push_back(finding.toObject()[field].toString().toStdString());
    return values;
}

std::vector<std::string> codesOf(const std::string& json) {
    return listOf(json, "findings", "code");
}

// Every mirror of a zero header disagrees: frame 0's, each block's state, and the links of the
// blocks 2, 4, 5 and 7 that saves hold.
std::vector<std::string> zeroHeaderCodes() {
    // The first state-mirror stands for frame 0. With 15 more for the blocks and 4 links this
    // makes 21 codes, in block order with state before link. Free and deleted blocks add no link
    // code, because their links are not judged.
    std::vector<std::string> codes = {"restore-mark", "state-mirror"};
    for (int block = 1; block <= 15; ++block) {
        codes.push_back("state-mirror");
        if (block == 2 || block == 4 || block == 5 || block == 7)
            codes.push_back("link-mirror");
    }
    return codes;
}

TEST(FileCheck, FindsAndRepairsDamageMadeByCode) {
    const std::size_t id = kN64Image + 32;
    // The rows cover the header, directory, inode tables and ID block, plus space that no save
    // holds. The single flipped bit in the first inode table gives two codes, since its sum fails
    // and it no longer matches its copy.
    const Damage cases[] = {
        {"zero header", soundGme, "z.gme", [](Image& f) { std::fill_n(f.begin(), 64, 0); },
         zeroHeaderCodes(),
         // The rebuilt mirrors copy the deleted block's directory bytes, as a backup does.
         [](Image& f) {
             f[21 + 9] = 0xA2;
             f[37 + 9] = 0x0A;
         }},
        {"directory checksum",
         soundGme,
         "c.gme",
         [](Image& f) { f[kGmeImage + 128 * 7 + 127] ^= 1; },
         {"directory-checksum"},
         nullptr},
        {"inode checksum",
         soundN64,
         "i.n64",
         [](Image& f) { f[kN64Image + 256 + 1] ^= 0x40; },
         {"inode-checksum", "inode-copy"},
         nullptr},
        {"ID copy",
         soundN64,
         "d.n64",
         [=](Image& f) { f[kN64Image + 192 + 3] ^= 0x08; },
         {"id-copy"},
         nullptr},
        {"orphan block", soundGme, "b.gme", orphanBlock, {"orphan"}, nullptr},
        {"orphan pages", soundN64, "p.n64", orphanPages, {"orphan", "orphan"}, nullptr},
        {"older ID block",
         soundN64,
         "o.n64",
         [=](Image& f) {
             // A = 0x1234 + 0x0001 + 0x0100; B by the older rule, the copies zeroed.
             f[id + 30] = 0xEC;
             f[id + 31] = 0xC8;
             // Zeroing the copies costs one id-copy finding each and leaves the main block as the
             // source for rebuilding them.
             for (std::size_t copy : {96u, 128u, 192u})
                 std::fill_n(f.begin() + std::ptrdiff_t(kN64Image + copy), 32, 0);
         },
         {"id-second-checksum", "id-copy", "id-copy", "id-copy"},
         nullptr},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const Image sound = c.sound();
        writeFile(dir.file(c.file), sound);
        // The file must pass before it is damaged, so that every code found later comes from the
        // damage.
        ToolRun clean = runTool({"file-check", dir.file(c.file).string()});
        ASSERT_EQ(clean.status, 0) << clean.out;

        Image damaged = sound;
        c.damage(damaged);
        writeFile(dir.file(c.file), damaged);
        ToolRun check = runTool({"--json", "file-check", dir.file(c.file).string()});
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(codesOf(check.out), c.codes) << check.out;

        // Without --yes the repair is refused and the damaged bytes must survive unchanged.
        ToolRun refused = runTool({"file-repair", dir.file(c.file).string()});
        EXPECT_EQ(refused.status, 1); // nobody said yes
        EXPECT_EQ(readFile(dir.file(c.file)), damaged);
        ToolRun repair = runTool({"--yes", "file-repair", dir.file(c.file).string()});
        EXPECT_EQ(repair.status, 0) << repair.err;
        Image expected = sound;
        if (c.repaired)
            c.repaired(expected);
        EXPECT_EQ(readFile(dir.file(c.file)), expected);
        // A second check shows that one repair pass is enough and leaves nothing to report.
        EXPECT_EQ(runTool({"file-check", dir.file(c.file).string()}).status, 0);
    }
}

// Space in use by no save is counted apart from the empty space and told after the totals.
TEST(FileCheck, AListingTellsSpaceUsedByNoSave) {
    TempDir dir;
    Image gme = soundGme();
    orphanBlock(gme);
    writeFile(dir.file("b.gme"), gme);
    ToolRun list = runTool({"file-list", dir.file("b.gme").string()});
    EXPECT_NE(list.out.find(" Blocks used by no game save=1"), std::string::npos) << list.out;

    const Image sound = soundN64();
    Image n64 = sound;
    orphanPages(n64);
    writeFile(dir.file("p.n64"), sound);
    const std::string before = runTool({"file-list", dir.file("p.n64").string()}).out;
    // The line break right after the number shows that the part about pages used by no note is
    // left out when there are none.
    EXPECT_NE(before.find("Empty pages=119\n"), std::string::npos) << before;
    writeFile(dir.file("p.n64"), n64);
    // The two orphan pages move from the empty count to their own: 119 - 2 = 117.
    list = runTool({"file-list", dir.file("p.n64").string()});
    EXPECT_NE(list.out.find("Empty pages=117 Pages used by no note=2"), std::string::npos)
        << list.out;
    // One inode table changed alone: the copies differ.
    n64[kN64Image + 512 + 2 * 30 + 1] = 1;
    writeFile(dir.file("p.n64"), n64);
    // Only the second table's entry for page 30 was changed, so the two tables disagree.
    list = runTool({"file-list", dir.file("p.n64").string()});
    EXPECT_NE(list.out.find("The inode table and its copy differ"), std::string::npos) << list.out;
}

// Header bytes nothing reads (signature, version, reserved) are a note per field that fails
// nothing and that repair leaves; what Restore and the listing read (the restore mark, the
// mirrors) is a finding that repair mends.
TEST(FileCheck, HeaderBytesAreJudgedByWhoReadsThem) {
    // Unlike in Damage, repaired is applied to the changed file: unread bytes keep their odd
    // values and just the mended ones are set. Null means that repair must change nothing.
    struct Case {
        const char* name;
        std::function<Image()> sound;
        const char* file;
        std::function<void(Image&)> change;
        std::vector<std::string> codes;
        // Each case needs at least one entry, because the test also looks for the first one in the
        // plain text output.
        std::vector<std::string> notes; // the start of each note's text, in order
        std::function<void(Image&)> repaired;
    };
    const Case cases[] = {
        {"reserved byte 12",
         soundGme,
         "a.gme",
         [](Image& f) { f[12] = 0x08; },
         {},
         {"note: header bytes 12..15 (reserved): 08 00 00 00 where a new file has 00 00 00 00"},
         nullptr},
        {"reserved byte 14",
         soundGme,
         "b.gme",
         [](Image& f) { f[14] = 0x0D; },
         {},
         {"note: header bytes 12..15 (reserved): 00 00 0D 00"},
         nullptr},
        {"signature, version, byte 37 and the tail",
         soundGme,
         "c.gme",
         [](Image& f) {
             // One byte in each of four separate fields, which gives four notes in header order.
             f[3] = '_';
             f[18] = 0x02;
             f[37] = 0x01;
             f[60] = 0x41;
         },
         {},
         {"note: header bytes 0..11 (signature)", "note: header bytes 16..19 (version)",
          "note: header byte 37 (reserved)", "note: header bytes 53..63 (reserved)"},
         nullptr},
        {"N64 byte 12, and bytes past 19 that no N64 reader looks at",
         soundN64,
         "d.n64",
         [](Image& f) {
             f[12] = 0x08;
             f[20] = 0x00;
             f[30] = 0x77;
             f[60] = 0x41;
         },
         {},
         {"note: header bytes 12..15 (reserved)"},
         nullptr},
        {"restore mark",
         soundGme,
         "m.gme",
         [](Image& f) {
             // Byte 12 earns a note and stays; byte 20 is the finding and goes back to 1. Block
             // 9's mirrors are not rewritten here, since no mirror finding calls for it.
             f[12] = 0x08;
             f[20] = 0x00;
         },
         {"restore-mark"},
         {"note: header bytes 12..15 (reserved)"},
         [](Image& f) { f[20] = 0x01; }},
        {"state and link mirrors",
         soundGme,
         "s.gme",
         [](Image& f) {
             f[14] = 0x0D;
             // Block 5 should read 0x51 and block 2 should link with 6. Findings come in block
             // order, so the link of block 2 precedes the state of block 5.
             f[21 + 5] = 0xA0;
             f[37 + 2] = 0x05;
         },
         {"link-mirror", "state-mirror"},
         {"note: header bytes 12..15 (reserved)"},
         [](Image& f) {
             f[21 + 5] = 0x51;
             f[37 + 2] = 0x06;
             f[21 + 9] = 0xA2; // rebuilt mirrors copy the deleted block's directory bytes
             f[37 + 9] = 0x0A;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Image file = c.sound();
        c.change(file);
        writeFile(dir.file(c.file), file);
        ToolRun check = runTool({"--json", "file-check", dir.file(c.file).string()});
        // Notes alone keep the exit status at 0; a finding raises it to 1.
        EXPECT_EQ(check.status, c.codes.empty() ? 0 : 1) << check.out;
        EXPECT_EQ(codesOf(check.out), c.codes) << check.out;
        const std::vector<std::string> notes = listOf(check.out, "notes", "text");
        ASSERT_EQ(notes.size(), c.notes.size()) << check.out;
        for (std::size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(notes[i].rfind(c.notes[i], 0), 0u) << notes[i];
        ToolRun text = runTool({"file-check", dir.file(c.file).string()});
        EXPECT_NE(text.out.find(c.notes.front()), std::string::npos) << text.out;

        EXPECT_EQ(runTool({"--yes", "file-repair", dir.file(c.file).string()}).status, 0);
        // From here on file holds the expected result instead of the input; the changed input is
        // already on disk.
        if (c.repaired)
            c.repaired(file);
        EXPECT_EQ(readFile(dir.file(c.file)), file);
        EXPECT_EQ(runTool({"file-check", dir.file(c.file).string()}).status, 0);
    }
}

// Real cards and paks written by other programs, put into database files with the reserved
// bytes other programs' backups carry: sound, with one note each.
TEST(FileCheck, SampleImagesWithOtherProgramsReservedBytesPass) {
    // Skips unless the variable names a folder with the pak sample. That one file stands for the
    // set, so the two card samples are expected next to it.
    const char* folder = std::getenv("OMBREL_SAMPLES");
    if (!folder || !std::filesystem::exists(std::filesystem::path(folder) / "n64-pak-5-notes.mpk"))
        GTEST_SKIP() << "the sample images are not available";
    struct Sample {
        const char* name;
        const char* file;
        // The rows use lambdas because gmeFile and n64File have a defaulted second parameter, and
        // a function pointer does not carry default arguments.
        std::function<Image(const Image&)> wrap;
        std::size_t reserved;
        Byte value;
    };
    const Sample samples[] = {
        {"ps1-full-card-13-saves.mcd", "full.gme", [](const Image& i) { return gmeFile(i); }, 12,
         0x08},
        {"ps1-card-deleted-save.mcd", "deleted.gme", [](const Image& i) { return gmeFile(i); }, 14,
         0x0D},
        {"n64-pak-5-notes.mpk", "pak.n64", [](const Image& i) { return n64File(i); }, 12, 0x08},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        Image file = s.wrap(readFile(std::filesystem::path(folder) / s.name));
        // Set after wrapping, because the wrapper builds a new header with zeros in the reserved
        // bytes.
        file[s.reserved] = s.value;
        writeFile(dir.file(s.file), file);
        ToolRun check = runTool({"--json", "file-check", dir.file(s.file).string()});
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_TRUE(codesOf(check.out).empty()) << check.out;
        EXPECT_EQ(listOf(check.out, "notes", "code"), std::vector<std::string>{"unread-header"});
    }
}

TEST(FileCheck, OlderIdBlockGetsTheConsoleSecondChecksum) {
    TempDir dir;
    Image file = soundN64();
    const std::size_t id = kN64Image + 32;
    file[id + 30] = 0xEC; // 0xFFFF - 0x1234 + 0xFFFF - 0x0001 + 0xFFFF - 0x0100, 16 bits
    file[id + 31] = 0xC8;
    writeFile(dir.file("old.n64"), file);
    ASSERT_EQ(runTool({"--yes", "file-repair", dir.file("old.n64").string()}).status, 0);
    Image repaired = readFile(dir.file("old.n64"));
    const unsigned a = 0x1234 + 0x0001 + 0x0100;
    // A is 0x1335, so B becomes 0xFFF2 - 0x1335 = 0xECBD in place of the older 0xECC8; just the
    // low byte changes.
    EXPECT_EQ(repaired[id + 30], Byte((0xFFF2 - a) >> 8));
    EXPECT_EQ(repaired[id + 31], Byte(0xFFF2 - a));
    for (std::size_t copy : {96u, 128u, 192u})
        EXPECT_EQ(slice(repaired, kN64Image + copy, 32), slice(repaired, id, 32));
}

// The listing finds saves through the header's mirrors: with a zero header it shows none although
// the card data is intact, and after repair they appear.
TEST(FileCheck, ZeroHeaderListsItsSavesAfterRepair) {
    TempDir dir;
    Image file = soundGme();
    std::fill_n(file.begin(), 64, 0);
    writeFile(dir.file("z.gme"), file);
    ToolRun before = runTool({"file-list", dir.file("z.gme").string()});
    ASSERT_EQ(runTool({"--yes", "file-repair", dir.file("z.gme").string()}).status, 0);
    ToolRun after = runTool({"file-list", dir.file("z.gme").string()});
    EXPECT_EQ(before.out.find("Last page of game"), std::string::npos) << before.out;
    EXPECT_NE(after.out.find("Last page of game  1"), std::string::npos) << after.out;
}

// Repair must be all or nothing: when the data does not tell which save owns a block or page, it
// reports failure and leaves every byte alone.
TEST(FileCheck, WhatRepairCannotMendLeavesTheFileUntouched) {
    const Image cases[] = {
        [] { // block 7 links into block 5, the first block of another save
            Image f = soundGme();
            // Block 7 led to block 4 through link 3. Link 4 points to block 5 instead, whose state
            // 0x51 marks the start of a save.
            f[kGmeImage + 128 * 7 + 8] = 4;
            f[37 + 7] = 4;
            return f;
        }(),
        [] { // two notes hold page 9
            Image f = soundN64();
            // Page 7 ended its note with 1. Now it leads to 9, so the chain 7, 9, 6 runs into 5,
            // 9, 6. Both tables and their sums agree, so the shared pages are the fault left to
            // find.
            f[kN64Image + 256 + 2 * 7 + 1] = 9;
            f[kN64Image + 512 + 2 * 7 + 1] = 9;
            unsigned sum = 0;
            for (std::size_t i = 10; i < 256; ++i)
                sum += f[kN64Image + 256 + i];
            f[kN64Image + 256 + 1] = f[kN64Image + 512 + 1] = Byte(sum);
            return f;
        }(),
        Image(131072, 0), // not a database file at all
    };
    // Matched to cases by index, so the two lists must keep the same order and length.
    const char* names[] = {"l.gme", "s.n64", "r.gme"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(names[i]);
        TempDir dir;
        writeFile(dir.file(names[i]), cases[i]);
        ToolRun repair = runTool({"--yes", "file-repair", dir.file(names[i]).string()});
        EXPECT_EQ(repair.status, 1);
        EXPECT_NE(repair.err.find("left as it was"), std::string::npos) << repair.err;
        // The first case also has a stale directory checksum in block 7's frame, and even that
        // must not be mended.
        EXPECT_EQ(readFile(dir.file(names[i])), cases[i]);
    }
}

} // namespace
} // namespace ombrel::test
