/*
 * Runs the tool's list, file-list and file-new commands through runTool and compares exit status,
 * output and error text with the exact lines expected. A listing begins with the root line or the
 * file's path, which is printed even when the command then fails with status 1 and a message in
 * the error text. Tests that need files build them in a TempDir of their own, so they depend on no
 * order among themselves.
 */
#include "RefreshFixture.h"
#include "app/cli/Cli.h"
#include "dbfile/DbLayout.h"
#include "dbfile/N64FileCreate.h"
#include "pscard/PsCardFixture.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <algorithm>
#include <sstream>

namespace ombrel::test {
namespace {

// The last line ends in a newline too, as in the tool's output, so whole outputs can be compared
// as one string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// A .N64 file holding the demo pak, with notes for notes 1 and 3.
std::vector<Byte> demoN64File() {
    // Starts from a new, empty file image and lays the pak over its image part; the note texts go
    // in front of or behind it at their own offsets. Offsets count from 0, so notes 1 and 3 are at
    // noteOffset(0) and noteOffset(2), and note 2 stays empty.
    std::vector<Byte> file = newN64FileImage();
    const std::vector<Byte> pak = vreader::demoN64Pak();
    std::copy(pak.begin(), pak.end(), file.begin() + std::ptrdiff_t(db::n64file::kImageOffset));
    const std::string first = "Day 12";
    const std::string third = {'S', 'o', char('l' | 0x80), 'v', 'e', 'd'}; // a line break after l
    std::copy(first.begin(), first.end(),
              file.begin() + std::ptrdiff_t(db::n64file::noteOffset(0)));
    std::copy(third.begin(), third.end(),
              file.begin() + std::ptrdiff_t(db::n64file::noteOffset(2)));
    return file;
}

TEST(CliCommands, ListPrintsTheDemoCard) {
    ToolRun run = runTool({"--virtual", "list"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each save's product code and region, from its directory name, after its title.
    std::vector<std::string> lines = kDemoCardLines;
    lines[1] += "  [DEMO-00101, Europe]";
    lines[2] += "  [DEMO-00202, Europe]";
    lines[5] += "  [DEMO-00303, Europe]";
    EXPECT_EQ(run.out, joined(lines));
}

// The port does not exist, so connecting fails: the root line is still printed, without any
// entries under it.
TEST(CliCommands, ListWithoutAReaderPrintsTheRootAndFails) {
    ToolRun run = runTool({"--port", "/nonexistent/ombrel-tty", "list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Memory Card\n");
    EXPECT_NE(run.err.find(str::text(str::kReaderNotFound)), std::string::npos) << run.err;
}

TEST(CliCommands, NewGmeFileListsFifteenNullEntries) {
    TempDir dir;
    const std::string path = dir.file("x.GME").string();
    ToolRun made = runTool({"file-new", path});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(std::filesystem::file_size(path), db::gme::kFileSize);

    ToolRun run = runTool({"file-list", path});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected = {path};
    // Grows the list from the path alone to 16 lines: the path and one Null line for each of the
    // 15 blocks.
    expected.resize(16, "  Null");
    EXPECT_EQ(run.out, joined(expected));
}

// A lower-case .n64 must give a file of the N64 size. An extension that is neither kind is refused
// before anything is created on disk.
TEST(CliCommands, NewFileKindFollowsTheExtensionInAnyCase) {
    TempDir dir;
    EXPECT_EQ(runTool({"file-new", dir.file("p.n64").string()}).status, 0);
    EXPECT_EQ(std::filesystem::file_size(dir.file("p.n64")), db::n64file::kFileSize);

    ToolRun wrong = runTool({"file-new", dir.file("p.txt").string()});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, std::string(str::text(str::kGmeNotFound)) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.txt")));
}

TEST(CliCommands, NewFileNeverOverwrites) {
    TempDir dir;
    const std::filesystem::path path = dir.file("kept.GME");
    writeFile(path, {1, 2, 3});
    ToolRun run = runTool({"file-new", path.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, str::format(str::kAlreadyExists, path.string()) + "\n");
    // The three bytes are no valid card file, so any rewriting of the file, even as an empty one,
    // would show here.
    EXPECT_EQ(readFile(path), (std::vector<Byte>{1, 2, 3}));
}

// Each used block gives two lines, its title or page line and its note, and the used blocks come
// before the free ones. The save in blocks 4, 7 and 9 is the second one listed, after the save in
// block 2, so its later blocks are pages of game 2.
TEST(CliCommands, GmeListingShowsNotesUnderSaveBlocksWithTheFileCut) {
    PsCard card;
    card.addSave({4, 7, 9}, sjis("RACE"));
    // The conversion stops at the kanji; the file keeps the title up to its last blank.
    std::vector<Byte> cut = sjis("GO ON");
    cut.insert(cut.end(), kKanji.begin(), kKanji.end());
    card.addSave({2}, cut);
    std::vector<std::string> notes(15);
    // The index is the block number less one: notes[1] belongs to block 2, notes[3] to block 4 and
    // notes[6] to block 7. Block 9 has no note and still gets a blank note line, while the note of
    // free block 11 must not appear.
    notes[1] = "two";
    notes[3] = "four";
    // The high bit on B is a line break inside the note; the listing drops it and prints ABC on
    // one line.
    notes[6] = {'A', char('B' | 0x80), 'C'};
    notes[10] = "free block";
    TempDir dir;
    const std::filesystem::path path = dir.file("s.gme");
    writeFile(path, card.gmeFile(notes));

    ToolRun run = runTool({"file-list", path.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected = {path.string(), "  GO",
                                         "    two",     "  RACE",
                                         "    four",    "  Middle page of game  2",
                                         "    ABC",     "  Last page of game  2",
                                         "    "};
    // Four of the 15 blocks are used, which leaves 11 Null lines without note lines.
    expected.resize(expected.size() + 11, "  Null");
    EXPECT_EQ(run.out, joined(expected));
}

// The totals follow from the three notes: 2 + 3 + 1 = 6 pages used, and 123 - 6 = 117 empty, since
// 5 of the pak's 128 pages hold its own tables. Note 2 has no text, so its note line is only the
// indent, and the line break inside the third note is dropped to give Solved.
TEST(CliCommands, N64ListingShowsNoteLinesAndTheTotalsAtTheTop) {
    TempDir dir;
    const std::filesystem::path path = dir.file("demo.N64");
    writeFile(path, demoN64File());
    ToolRun run = runTool({"file-list", path.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, joined({path.string(), "  GARDEN DIARY Game 1, 2 page(s) used  [NDGE, 01]",
                               "    Day 12", "  STAR RACE 3 Game 2, 3 page(s) used  [NDSR, 01]",
                               "    ", "  PUZZLE BOX Game 3, 1 page(s) used  [NDPB, 01]",
                               "    Solved", " Total used pages=6, Empty pages=117"}));
}

// A card image, or the pak asked for of a file of four, is listed as its backup would be.
TEST(CliCommands, FileListListsCardAndPakImages) {
    TempDir dir;
    test::PsCard card;
    card.addSave({1}, test::sjis("GO"));
    writeFile(dir.file("game.mcd"), card.bytes);
    ToolRun run = runTool({"file-list", dir.file("game.mcd").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected = {dir.file("game.mcd").string(), "  GO", "    "};
    // One block of 15 is used, hence 14 Null lines. A card image carries no notes, so the save's
    // note line is blank.
    expected.resize(expected.size() + 14, "  Null");
    EXPECT_EQ(run.out, joined(expected));

    const std::vector<Byte> pak = vreader::demoN64Pak();
    std::vector<Byte> four = newN64FileImage();
    // Without the part before kImageOffset the new file is just an empty pak, which becomes the
    // first of the four. The demo pak follows as the second and zeros fill the other two, so --pak
    // 2 must count from one to find the notes.
    four.erase(four.begin(), four.begin() + std::ptrdiff_t(db::n64file::kImageOffset));
    four.insert(four.end(), pak.begin(), pak.end());
    four.resize(4 * pak.size(), 0);
    writeFile(dir.file("four.mpk"), four);
    run = runTool({"--pak", "2", "file-list", dir.file("four.mpk").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, joined({dir.file("four.mpk").string(),
                               "  GARDEN DIARY Game 1, 2 page(s) used  [NDGE, 01]", "    ",
                               "  STAR RACE 3 Game 2, 3 page(s) used  [NDSR, 01]", "    ",
                               "  PUZZLE BOX Game 3, 1 page(s) used  [NDPB, 01]", "    ",
                               " Total used pages=6, Empty pages=117"}));
}

// The path is printed as the root line before the file is looked at, so it appears for a wrong
// extension and for a missing file alike; only the message tells them apart.
TEST(CliCommands, FileListRefusesOtherExtensionsLikeThePanel) {
    TempDir dir;
    const std::filesystem::path path = dir.file("notes.txt");
    writeFile(path, {0});
    ToolRun run = runTool({"file-list", path.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, path.string() + "\n");
    EXPECT_EQ(run.err, std::string(str::text(str::kGmeNotFound)) + "\n");

    ToolRun missing = runTool({"file-list", dir.file("none.GME").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, dir.file("none.GME").string() + "\n");
    EXPECT_EQ(missing.err, str::format(str::kFileNotFound, dir.file("none.GME").string()) + "\n");
    // A link to nothing is a file that is not there.
    std::filesystem::create_symlink(dir.file("gone.GME"), dir.file("link.GME"));
    EXPECT_EQ(runTool({"file-list", dir.file("link.GME").string()}).err,
              str::format(str::kFileNotFound, dir.file("link.GME").string()) + "\n");
}

TEST(CliCommands, AFileThatCannotBeReadIsNamedAndFailsInBothModes) {
    TempDir dir;
    for (const char* name : {"x.N64", "x.GME"}) {
        const std::filesystem::path path = dir.file(name);
        // A folder with a valid extension gets past the check of the name and fails only when it
        // is to be read as a file.
        std::filesystem::create_directory(path);
        ToolRun run = runTool({"file-list", path.string()});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, path.string() + "\n") << name;
        EXPECT_EQ(run.err, str::format(str::kFileIsFolder, path.string()) + "\n") << name;
    }
}

TEST(CliCommands, ANewFileThatCannotBeWrittenIsNamedAndLeavesNothing) {
    TempDir dir;
    // The parent folder is absent. The tool must report the file it was asked for and must not
    // create the folder on the way.
    const std::filesystem::path path = dir.file("missing-folder") / "x.N64";
    ToolRun run = runTool({"file-new", path.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, str::format(str::kFileCannotCreate, path.string()) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
}

} // namespace
} // namespace ombrel::test
