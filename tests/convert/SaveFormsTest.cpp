// The single-save forms of other programs and devices, built byte by byte from their layouts:
// each imported into a database file and written back out, and files whose extension says one
// thing while their bytes say another.
#include "convert/SaveForms.h"
#include "ConvertFixture.h"
#include "ops/FileTools.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include "support/MemoryFileStore.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

using namespace conv;

// The copies below take 16 bytes without the terminator; the zero-filled buffers supply the zero
// after the name.
constexpr char kDirName[] = "BASLUS-00594GAME"; // 16 characters
constexpr std::size_t kBlocks = 2;

// The content of the one save that the PlayStation forms below wrap. It is computed the same way
// at each call, so a result can be compared with a fresh copy.
Image saveBlocks() {
    Image blocks(kBlocks * 8192);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = Byte(i * 13 + 5);
    // "SC" at the start of the first block is the mark by which the readers recognise PlayStation
    // save data.
    blocks[0] = 'S';
    blocks[1] = 'C';
    return blocks;
}

// The head is taken by value, so the caller's own copy stays as it was.
Image joined(Image head, const Image& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A directory frame of 128 bytes followed by the blocks: 128 + 16384 = 16512 bytes.
Image mcsFile() {
    Image frame(128, 0);
    frame[0] = 0x51;
    frame[5] = 0x40; // 16,384 bytes, little endian
    // The link 0xFFFF says that no block follows, although the save has two; on a card the import
    // has to write links of its own.
    frame[8] = 0xFF;
    frame[9] = 0xFF;
    std::memcpy(&frame[10], kDirName, 16);
    // Sealed after the last field is set, because the checksum covers the bytes before it.
    sealPsFrame(frame.data());
    return joined(frame, saveBlocks());
}

// A header of 54 bytes in which just the name is filled in, so the first block, and with it "SC",
// begins at byte 54.
Image deviceFile() {
    Image head(54, 0);
    std::memcpy(&head[0], kDirName, 16);
    return joined(head, saveBlocks());
}

// A header of 0x84 bytes followed by the blocks. The default kind and version make a PlayStation
// save that is accepted; the test of refusals passes 0x2C and 2 to get a PS2 save with otherwise
// equal bytes.
Image psvFile(Byte kind = 0x14, Byte version = 1) {
    Image head(0x84, 0);
    const Byte magic[] = {0x00, 0x56, 0x53, 0x50};
    std::memcpy(&head[0], magic, 4);
    for (std::size_t i = 0x08; i < 0x30; ++i) // seed and signature
        head[i] = Byte(0xA5 ^ i);
    head[0x38] = kind;
    head[0x3C] = version;
    // The second byte of a little-endian number: 0x40 * 256 = 16384.
    head[0x41] = 0x40; // 16,384 at 0x40 and 0x5C
    head[0x5D] = 0x40;
    std::memcpy(&head[0x64], kDirName, 16);
    return joined(head, saveBlocks());
}

// A note of two pages: entry with game code NSME, publisher 01, extension 'A' and name MARIO.
Image notePages() {
    Image pages(2 * 256);
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i] = Byte(i * 7 + 1);
    return pages;
}

// A 32-byte note entry followed by its two pages, 544 bytes in all.
Image noteFile() {
    Image entry(32, 0);
    std::memcpy(&entry[0], "NSME01", 6);
    // In a pak these two bytes hold the number of the first page. A note outside a pak has none,
    // and 0xCA 0xFE stands in its place; the import puts the real page there and the export puts
    // the mark back.
    entry[6] = 0xCA;
    entry[7] = 0xFE;
    entry[12] = 'A';
    // The pak's own character codes, in which 'A' is 0x1A: 'M' is twelve further on, 0x26.
    const Byte mario[] = {0x26, 0x1A, 0x2B, 0x22, 0x28};
    std::memcpy(&entry[16], mario, 5);
    return joined(entry, notePages());
}

TEST(SaveForms, EachFormGoesIntoADatabaseFileAndBackOut) {
    struct Case {
        const char* name;
        Image file;
        bool playStation;
        bool written; // a save exported under this name gives the file back
    } cases[] = {
        {"game.mcs", mcsFile(), true, true},
        {"game.ps1", mcsFile(), true, true},
        {"game.psx", deviceFile(), true, true},
        {"game.MCB", deviceFile(), true, true},
        {"BASLUS-00594GAME", saveBlocks(), true, true},
        {"BASLUS-00594GAME.srm", saveBlocks(), true, true},
        {"BASLUS-00594GAME.PSV", psvFile(), true, false},
        {"mario.note", noteFile(), false, true},
        {"NSME-01-MARIO.raw", notePages(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ImageKind kind =
            c.playStation ? convert::ImageKind::GmeDatabase : convert::ImageKind::N64Database;
        // A new store for each case, so each save meets an empty card or pak and lands on the
        // first free block or page.
        MemoryFileStore files;
        const std::filesystem::path database = c.playStation ? "/db/e.GME" : "/db/e.N64";
        // The same file name is used for reading and for writing, so one extension picks the form
        // in both directions.
        const std::filesystem::path in = std::filesystem::path("/in") / c.name;
        const std::filesystem::path to = std::filesystem::path("/out") / c.name;
        files.files[database] = c.playStation ? gmeFile(psCard()) : n64File(pak());
        files.files[in] = c.file;
        const ops::ToolResult placed = ops::importSaveFile(files, database, kind, in);
        ASSERT_TRUE(placed.done) << placed.text;
        const Image file = files.files[database];
        if (c.playStation) {
            // Blocks 1 -> 2, the directory frame built or kept, its size and name.
            const std::size_t dir1 = kGmeImage + 128, dir2 = kGmeImage + 256;
            EXPECT_EQ(file[dir1], 0x51);
            // The link is the next block's number less one, so 1 leads to block 2.
            EXPECT_EQ(file[dir1 + 8], 1);
            // The shift binds before the |, which gives 0x00 + 0x40 * 256 = 16384. Raw blocks
            // bring no frame, so there the size has to come from the length of the file.
            EXPECT_EQ(file[dir1 + 4] | file[dir1 + 5] << 8, 16384);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[dir1 + 10]), 16), kDirName);
            // Byte 26 is the first one after the 16 characters that start at byte 10.
            EXPECT_EQ(file[dir1 + 26], 0);
            EXPECT_EQ(file[dir2], 0x53);
            EXPECT_EQ(file[dir2 + 8], 0xFF);
            EXPECT_EQ(slice(file, kGmeImage + 8192, 2 * 8192), saveBlocks());
        } else {
            // Page 3 of the pak begins with entry 0. For the raw pages the game code, publisher
            // and name in it can come from nowhere but the file name, and they must match those of
            // the .note file.
            const std::size_t entry = kN64Image + 3 * 256;
            EXPECT_EQ(slice(file, entry, 6), slice(noteFile(), 0, 6));
            // The first page number is stored high byte first: 0, 5 is page 5, the first page open
            // to notes, and it replaces the 0xCA 0xFE of the file.
            EXPECT_EQ(file[entry + 6], 0);
            EXPECT_EQ(file[entry + 7], 5);
            // Five letters and the zero after them, so a longer name would fail too.
            EXPECT_EQ(slice(file, entry + 16, 6), slice(noteFile(), 16, 6));
            EXPECT_EQ(slice(file, kN64Image + 5 * 256, 512), notePages());
        }
        // Raw blocks or pages are offered under the name that they are read back by.
        EXPECT_EQ(ops::rawSaveExportName(files, database, kind, 1),
                  c.playStation ? kDirName : "NSME-01-MARIO");
        const ops::ToolResult exported = ops::exportSaveFile(files, database, kind, 1, to, false);
        // A .PSV file can be imported but not written: the export must give its reason and create
        // no file.
        if (!c.written) {
            EXPECT_FALSE(exported.done);
            EXPECT_EQ(files.files.count(to), 0u);
            EXPECT_EQ(exported.text, str::text(str::kPsvReadOnly));
            continue;
        }
        ASSERT_TRUE(exported.done) << exported.text;
        const Image out = files.files[to];
        if (std::string(c.name).ends_with(".mcs") || std::string(c.name).ends_with(".ps1")) {
            // The directory frame comes back with the link of the card it sat on.
            ASSERT_EQ(out.size(), c.file.size());
            // Bytes 8 and 9 are left out, as the link is now 1 and no longer 0xFFFF, and so is
            // byte 127, the checksum that changes with it. Bytes 10 to 126 must be equal.
            EXPECT_EQ(slice(out, 0, 8), slice(c.file, 0, 8));
            EXPECT_EQ(slice(out, 10, 117), slice(c.file, 10, 117));
            EXPECT_EQ(slice(out, 128, 2 * 8192), saveBlocks());
        } else if (std::string(c.name) == "NSME-01-MARIO.raw") {
            // Raw pages carry no entry, so the codes and the name are left to the file name.
            EXPECT_EQ(out, notePages());
        } else {
            EXPECT_EQ(out, c.file);
        }
    }
}

TEST(SaveForms, FilesAreToldByTheirBytesNotTheirNames) {
    // A full card behind 256 extra bytes: 256 + 131072 = 131328, the size given in the expected
    // refusal.
    Image psCardWithHeader(256, 0);
    const Image card = psCard();
    psCardWithHeader.insert(psCardWithHeader.end(), card.begin(), card.end());
    Image mcsWithoutSc = mcsFile();
    // Both marks of the form go, the first-block state 0x51 and the "S" at byte 128. The refusal
    // then reports the size, 16512, and the state found, 0.
    mcsWithoutSc[0] = 0;
    mcsWithoutSc[128] = 0;
    Image odd(100000, 0x11);
    // Some games' first blocks begin otherwise than "SC": the devices' form is told by its name.
    Image deviceWithoutSc = deviceFile();
    deviceWithoutSc[54] = 'C';
    deviceWithoutSc[55] = 0;
    // With the name's first byte gone as well, neither the content nor the header shows the
    // devices' form, and the file is refused.
    Image noName = deviceWithoutSc;
    noName[0] = 0;
    struct Case {
        const char* name;
        Image file;
        bool playStation;
        convert::SaveFileForm form; // None: refused with the text below
        std::string says;
    } cases[] = {
        {"game.mcs", deviceFile(), true, convert::SaveFileForm::Device, ""},
        {"game.psx", mcsFile(), true, convert::SaveFileForm::Mcs, ""},
        {"odd.psx", deviceWithoutSc, true, convert::SaveFileForm::Device, ""},
        {"odd.mcb", noName, true, convert::SaveFileForm::None, "does not begin \"SC\" at byte 54"},
        {"BASLUS-00594GAME.mcb", saveBlocks(), true, convert::SaveFileForm::RawBlocks, ""},
        {"card.psx", psCardWithHeader, true, convert::SaveFileForm::None,
         str::format(str::kHeaderedCard, "131328")},
        {"card.mcx", odd, true, convert::SaveFileForm::None,
         str::format(str::kNotAPsSave, "100000")},
        {"card.mcd", Image(8u << 20, 0), true, convert::SaveFileForm::None,
         str::format(str::kPs2Card, "8388608")},
        {"save.srm", card, true, convert::SaveFileForm::None,
         "131072 bytes: a raw PlayStation card image, not a single save"},
        {"ps2.PSV", psvFile(0x2C, 2), true, convert::SaveFileForm::None,
         std::string(str::text(str::kPs2Psv))},
        {"broken.mcs", mcsWithoutSc, true, convert::SaveFileForm::None,
         str::format(str::kMcsWithoutFirstState, {"16512", "0"})},
        {"game.note", mcsFile(), false, convert::SaveFileForm::Mcs, ""},
        {"pages.note", notePages(), false, convert::SaveFileForm::None,
         str::format(str::kRawPagesNeedCodes, "pages.note")},
        {"NSME01.mcs", notePages(), false, convert::SaveFileForm::RawPages, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is read from the bytes even when it belongs to the other system: a .mcs content
        // offered for an N64 database is still reported as Mcs, with no refusal.
        const convert::SaveFileReading reading =
            convert::readSaveFile(c.file, c.name, c.playStation);
        EXPECT_EQ(reading.form, c.form);
        // A part of the text is enough here, as one expected message is a fragment; an accepted
        // file must come with no refusal text at all.
        if (c.form == convert::SaveFileForm::None)
            EXPECT_NE(reading.refusal.find(c.says), std::string::npos) << reading.refusal;
        else
            EXPECT_EQ(reading.refusal, "");
    }
}

TEST(SaveForms, NamesThatAreNeverWrittenAreRefused) {
    MemoryFileStore files;
    files.files["/db/a.GME"] = gmeFile(psCard());
    files.files["/db/a.N64"] = n64File(pak());
    files.files["/in/game.mcs"] = mcsFile();
    files.files["/in/m.note"] = noteFile();
    // Both databases get a save first, so there is something to export at position 1 and a refusal
    // can be put down to the output name.
    ASSERT_TRUE(
        ops::importSaveFile(files, "/db/a.GME", convert::ImageKind::GmeDatabase, "/in/game.mcs")
            .done);
    ASSERT_TRUE(
        ops::importSaveFile(files, "/db/a.N64", convert::ImageKind::N64Database, "/in/m.note")
            .done);
    struct Case {
        const char* database;
        convert::ImageKind kind;
        const char* name;
        std::string says;
    } cases[] = {
        {"/db/a.GME", convert::ImageKind::GmeDatabase, "out.psv",
         std::string(str::text(str::kPsvReadOnly))},
        {"/db/a.GME", convert::ImageKind::GmeDatabase, "out.VMP",
         std::string(str::text(str::kOutputReadOnlyPsp))},
        {"/db/a.GME", convert::ImageKind::GmeDatabase, "out.mcd",
         str::format(str::kNoPsSaveName, ".mcd")},
        {"/db/a.N64", convert::ImageKind::N64Database, "out.mcs",
         str::format(str::kNoNoteName, ".mcs")},
        {"/db/a.N64", convert::ImageKind::N64Database, "out.mpk",
         str::format(str::kNoNoteName, ".mpk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path out = std::filesystem::path("/out") / c.name;
        const ops::ToolResult exported =
            ops::exportSaveFile(files, c.database, c.kind, 1, out, true);
        EXPECT_FALSE(exported.done);
        // count looks without adding an entry, which reading through the [] operator of the map
        // would do.
        EXPECT_EQ(files.files.count(out), 0u);
        // The whole text is compared, so the message for a wrong extension must also name that
        // extension.
        EXPECT_EQ(exported.text, c.says);
    }
}

// An export only reads the database file: it takes no lock, so it never waits for one another
// program holds while it changes the file. The import takes it.
TEST(SaveForms, AnExportTakesNoLockOfTheDatabaseFileAndAnImportDoes) {
    // A memory store that counts the requests for a lock and is otherwise unchanged.
    struct LockCount : MemoryFileStore {
        [[nodiscard]] std::unique_ptr<FileLock> lockForChange(const std::filesystem::path&,
                                                              std::uint32_t) override {
            ++locks;
            // No lock object is handed out; the import below has to succeed without one.
            return nullptr;
        }
        int locks = 0;
    } files;
    files.files["/db/a.GME"] = gmeFile(psCard());
    files.files["/in/game.mcs"] = mcsFile();
    ASSERT_TRUE(
        ops::importSaveFile(files, "/db/a.GME", convert::ImageKind::GmeDatabase, "/in/game.mcs")
            .done);
    EXPECT_EQ(files.locks, 1);
    // Finding the export name reads the database too, so it comes before the final count along
    // with the export itself.
    EXPECT_EQ(ops::rawSaveExportName(files, "/db/a.GME", convert::ImageKind::GmeDatabase, 1),
              kDirName);
    ASSERT_TRUE(ops::exportSaveFile(files, "/db/a.GME", convert::ImageKind::GmeDatabase, 1,
                                    "/out/game.mcs", false)
                    .done);
    // Still the one lock of the import: neither the name lookup nor the export has asked for
    // another.
    EXPECT_EQ(files.locks, 1);
}

} // namespace
} // namespace ombrel::test
