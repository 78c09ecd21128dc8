// Card images told apart by size, loaded into the reader as raw images or database files.
#include "WireCommands.h"
#include "dbfile/DbLayout.h"
#include "support/TempDir.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace ombrel::vreader::test {
namespace {

// Zeros except for one marker where the card image begins. A loader that skips the file header
// correctly returns the marker as its first byte. `imageOffset` must be below `size`.
std::vector<Byte> marked(std::size_t size, std::size_t imageOffset) {
    std::vector<Byte> bytes(size, 0);
    bytes[imageOffset] = 0xE1;
    return bytes;
}

TEST(CardImage, FormatIsToldBySize) {
    // An empty `kind` means the bytes must be refused; `imageSize` is then not looked at.
    struct Case {
        std::size_t size;
        std::size_t imageOffset;
        std::optional<ReaderKind> kind;
        std::size_t imageSize;
    };
    // Besides the exact sizes, a whole number of PlayStation cards is accepted, as the three-card
    // case shows. One byte too few or too many is refused, and so is one page above kMaxCardPages.
    const Case cases[] = {
        {ps::kCardSize, 0, ReaderKind::PlayStation, ps::kCardSize},
        {3 * ps::kCardSize, 0, ReaderKind::PlayStation, 3 * ps::kCardSize},
        {n64::kPakSize, 0, ReaderKind::N64, n64::kPakSize},
        {db::gme::kFileSize, db::gme::kImageOffset, ReaderKind::PlayStation, ps::kCardSize},
        {db::n64file::kFileSize, db::n64file::kImageOffset, ReaderKind::N64, n64::kPakSize},
        {ps::kCardSize - 1, 0, std::nullopt, 0},
        {db::gme::kFileSize + 1, 0, std::nullopt, 0},
        {(kMaxCardPages + 1) * ps::kCardSize, 0, std::nullopt, 0},
        {1, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto image = cardImageFromBytes(marked(c.size, c.imageOffset));
        // Must be an ASSERT: it ends the test on a mismatch, so `*c.kind` below is never read from
        // an empty optional.
        ASSERT_EQ(image.has_value(), c.kind.has_value()) << c.size;
        if (!image)
            continue;
        EXPECT_EQ(image->kind, *c.kind) << c.size;
        EXPECT_EQ(image->bytes.size(), c.imageSize) << c.size;
        EXPECT_EQ(image->bytes[0], 0xE1) << c.size;
    }
    EXPECT_FALSE(cardImageFromBytes({}).has_value());
}

TEST(CardImage, ReaderTakesOnlyCardsOfItsKind) {
    VirtualReader reader;
    // The two refused inserts that follow, a pak and 1000 bytes of no known size, must leave this
    // card in place.
    ASSERT_TRUE(reader.insert(demoPlayStationCard()));
    EXPECT_FALSE(reader.insert(demoN64Pak()));
    EXPECT_FALSE(reader.insert(std::vector<Byte>(1000)));
    EXPECT_EQ(reader.image(), demoPlayStationCard());
    // Changing the kind takes the card out, after which the same pak that was refused above is
    // accepted.
    reader.setKind(ReaderKind::N64);
    EXPECT_FALSE(reader.hasCard());
    EXPECT_TRUE(reader.insert(demoN64Pak()));
}

TEST(CardImage, DatabaseFileOnDiskGivesItsImage) {
    ombrel::test::TempDir dir;
    // The header stays all zeros, so the file is accepted without any signature in it.
    std::vector<Byte> file(db::gme::kFileSize, 0);
    const std::vector<Byte> card = demoPlayStationCard();
    std::copy(card.begin(), card.end(), file.begin() + db::gme::kImageOffset);
    const auto path = dir.file("demo.gme").string();
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the reader opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), long(file.size()));

    VirtualReader reader;
    std::string error;
    ASSERT_TRUE(reader.insertFile(path, error)) << error;
    EXPECT_EQ(reader.image(), card);
    EXPECT_FALSE(reader.insertFile(dir.file("missing.gme").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST(CardImage, SeveralFilesAreThePagesOfOneCardInOrder) {
    ombrel::test::TempDir dir;
    const auto write = [&](const std::string& name, const std::vector<Byte>& bytes) {
        const std::string path = dir.file(name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    };
    // A different marker at the start of each page shows where each one lands in the joined image.
    std::vector<Byte> twoPages(2 * ps::kCardSize, 0);
    twoPages[0] = 0xA1;
    twoPages[ps::kCardSize] = 0xA2;
    const std::string pages = write("two pages.mcd", twoPages);
    const std::string gme = write("third.gme", marked(db::gme::kFileSize, db::gme::kImageOffset));
    const std::string pak = write("pak.mpk", demoN64Pak());

    VirtualReader reader;
    std::string error;
    // The pages follow the order of the list: two from the raw file, then one from the database
    // file without its header, which makes three.
    ASSERT_TRUE(reader.insertFiles({pages, gme}, error)) << error;
    EXPECT_EQ(reader.pageCount(), 3);
    const std::vector<Byte> image = reader.image();
    EXPECT_EQ(image[0], 0xA1);
    EXPECT_EQ(image[ps::kCardSize], 0xA2);
    EXPECT_EQ(image[2 * ps::kCardSize], 0xE1);

    // A pak is never a page; alone it is the card of an N64 reader.
    EXPECT_FALSE(reader.insertFiles({pages, pak}, error));
    // The message names the file that was refused, not the first of the list.
    EXPECT_NE(error.find("pak.mpk"), std::string::npos) << error;
    // A refused list changes nothing: the three pages loaded before are still there.
    EXPECT_EQ(reader.pageCount(), 3);
    VirtualReader n64(ReaderKind::N64);
    EXPECT_TRUE(n64.insertFiles({pak}, error)) << error;
}

TEST(CardImage, SampleImagesLoad) {
    const char* samples = std::getenv("OMBREL_SAMPLES");
    // The null test must come first, since a path cannot be built from a null pointer. Only the
    // pak is looked for; if the folder has it but lacks the PlayStation image, the test fails
    // instead of being skipped.
    if (!samples ||
        !std::filesystem::exists(std::filesystem::path(samples) / "n64-pak-5-notes.mpk"))
        GTEST_SKIP() << "no sample images";
    std::string error;
    VirtualReader ps;
    EXPECT_TRUE(ps.insertFile(std::string(samples) + "/ps1-full-card-13-saves.mcd", error))
        << error;
    // Index 4 is the first data byte after the four header bytes. Frame 0 of a formatted
    // PlayStation card begins with "MC".
    EXPECT_EQ(answerTo(ps, readCommand(0))[4], 'M');
    VirtualReader n64(ReaderKind::N64);
    EXPECT_TRUE(n64.insertFile(std::string(samples) + "/n64-pak-5-notes.mpk", error)) << error;
    EXPECT_EQ(n64.pageCount(), 1);
}

} // namespace
} // namespace ombrel::vreader::test
