// The demo PlayStation card: pages of 128 KB, each a formatted card with made-up saves of its
// own. The first page holds a one-block save, a three-block save whose chain skips a block, and
// another one-block save in the skipped block; the second and third pages two saves each, one of
// them of several blocks; any further page one save.
#include "card/PsLayout.h"
#include "vreader/DemoArt.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <string>
#include <string_view>

namespace ombrel::vreader {

namespace {

using namespace ps;

// Directory fields that the program copies but does not interpret.
constexpr std::size_t kDirSizeOffset = 4;      // save size in bytes, 32-bit little-endian
constexpr std::size_t kDirFileNameOffset = 10; // product code and name, zero-ended
constexpr std::size_t kDirFileNameSize = 20;
// Title frame.
constexpr Byte kTitleMagic[2] = {'S', 'C'};
constexpr std::size_t kBlockCountOffset = 3;
constexpr Byte kStillIcon = 0x11;
// Reserved frames of block 0 as a fresh format leaves them.
constexpr std::size_t kFirstSpareFrame = 16;
constexpr std::size_t kFirstFilledFrame = 36;
constexpr std::size_t kHeaderCopyFrame = 63;
constexpr std::size_t kSpareMarkBytes = 4;

struct DemoSave {
    std::string_view fileName;
    std::string title;
    std::vector<int> blocks;
    const demo::IconArt* stillIcon; // none: the animated bouncing ball
};

Byte* frameAt(std::vector<Byte>& card, std::size_t frame) {
    return card.data() + frame * kFrameSize;
}

void sealDirectoryFrame(Byte* frame) {
    frame[kDirChecksumOffset] = xorBytes(ConstBytes(frame, kDirChecksumOffset));
}

void formatSystemBlock(std::vector<Byte>& card) {
    Byte* header = frameAt(card, kHeaderFrame);
    header[0] = kMagic0;
    header[1] = kMagic1;
    sealDirectoryFrame(header);
    for (std::size_t f = 1; f <= std::size_t(kLastSaveBlock); ++f) {
        Byte* dir = frameAt(card, f);
        dir[kDirStateOffset] = kNeverUsedBlock;
        dir[kDirLinkOffset] = kNoLink;
        dir[kDirLinkHighOffset] = kNoLink;
        sealDirectoryFrame(dir);
    }
    for (std::size_t f = kFirstSpareFrame; f < kFirstFilledFrame; ++f) {
        Byte* spare = frameAt(card, f);
        std::fill_n(spare, kSpareMarkBytes, 0xFF);
        spare[kDirLinkOffset] = kNoLink;
        spare[kDirLinkHighOffset] = kNoLink;
        sealDirectoryFrame(spare);
    }
    for (std::size_t f = kFirstFilledFrame; f < kHeaderCopyFrame; ++f)
        std::fill_n(frameAt(card, f), kFrameSize, 0xFF);
    std::copy_n(header, kFrameSize, frameAt(card, kHeaderCopyFrame));
}

// Save data nobody reads: a pattern that differs from block to block.
void fillSaveData(std::vector<Byte>& card, int block) {
    Byte* data = frameAt(card, frameOfBlock(block));
    for (std::size_t i = 0; i < kBlockSize; ++i)
        data[i] = Byte(i * 7 + std::size_t(block) * 31);
}

void writeSave(std::vector<Byte>& card, const DemoSave& save) {
    const std::size_t count = save.blocks.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int block = save.blocks[i];
        fillSaveData(card, block);
        Byte* dir = frameAt(card, std::size_t(block));
        std::fill_n(dir, kFrameSize, 0);
        const bool last = i + 1 == count;
        dir[kDirStateOffset] = i == 0 ? kFirstBlock : last ? kLastBlock : kMiddleBlock;
        dir[kDirLinkOffset] = last ? kNoLink : Byte(save.blocks[i + 1] - 1);
        dir[kDirLinkHighOffset] = last ? kNoLink : 0;
        if (i == 0) {
            writeLe32(dir + kDirSizeOffset, std::uint32_t(count * kBlockSize));
            std::copy_n(save.fileName.begin(), std::min(save.fileName.size(), kDirFileNameSize - 1),
                        dir + kDirFileNameOffset);
        }
        sealDirectoryFrame(dir);
    }

    const std::size_t first = frameOfBlock(save.blocks.front());
    Byte* title = frameAt(card, first);
    std::fill_n(title, kFrameSize, 0);
    std::copy_n(kTitleMagic, 2, title);
    const bool animated = save.stillIcon == nullptr;
    title[kIconFlagOffset] = animated ? kAnimatedIcon : kStillIcon;
    title[kBlockCountOffset] = Byte(count);
    const std::vector<Byte> text = demo::fullWidthTitle(save.title);
    std::copy_n(text.begin(), std::min(text.size(), kTitleLastOffset - kTitleOffset),
                title + kTitleOffset);
    for (std::size_t f = 0; f < (animated ? kIconFrameCount : 1); ++f) {
        const auto icon =
            animated ? demo::bouncingBallFrame(int(f)) : demo::iconFrame(*save.stillIcon);
        std::copy(icon.begin(), icon.end(), frameAt(card, first + kFirstIconFrame + f));
    }
}

// The saves of the demo card's page `page` (from 0). The titles of the later pages name their
// page, so that a listing shows which page the reader is on.
std::vector<DemoSave> pageSaves(int page) {
    switch (page) {
    case 0:
        return {{"BEDEMO-00101GARDEN", "GARDEN DIARY: DAY 12", {1}, &demo::flowerIcon()},
                {"BEDEMO-00202RACE", "STAR RACE - LAP 3", {2, 3, 5}, nullptr},
                {"BEDEMO-00303BOX", "PUZZLE BOX 2", {4}, &demo::puzzleBoxIcon()}};
    case 1:
        return {{"BEDEMO-00404MOON", "MOON BASE - PAGE 2", {1, 2}, nullptr},
                {"BEDEMO-00505FISH", "RIVER FISHING - PAGE 2", {3}, &demo::flowerIcon()}};
    case 2:
        return {{"BEDEMO-00303BOX", "PUZZLE BOX 9 - PAGE 3", {1}, &demo::puzzleBoxIcon()},
                {"BEDEMO-00606TOWER", "TOWER CLIMB - PAGE 3", {6, 7, 8, 9}, nullptr}};
    default:
        return {{"BEDEMO-00707NOTES",
                 "NOTEBOOK - PAGE " + std::to_string(page + 1),
                 {1},
                 &demo::flowerIcon()}};
    }
}

std::vector<Byte> demoPage(int page) {
    std::vector<Byte> card(kCardSize, 0);
    formatSystemBlock(card);
    for (const DemoSave& save : pageSaves(page))
        writeSave(card, save);
    return card;
}

} // namespace

std::vector<Byte> demoPlayStationCard() {
    return demoPage(0);
}

std::vector<Byte> demoMultiPageCard(int pages) {
    std::vector<Byte> card;
    card.reserve(kCardSize * std::size_t(std::max(pages, 0)));
    for (int page = 0; page < pages; ++page) {
        const std::vector<Byte> bytes = demoPage(page);
        card.insert(card.end(), bytes.begin(), bytes.end());
    }
    return card;
}

} // namespace ombrel::vreader
