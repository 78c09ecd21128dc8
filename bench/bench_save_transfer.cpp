// Single saves through the virtual reader on a pseudo-terminal: a three-block PlayStation save
// copied from the card into a database file, and pasted from the file onto a card into free
// blocks. Each once as fast as the link goes and once with the reader modelling the wire time at
// 38,400 baud, compared with the least time the bytes that crossed the line need on the wire.
#include "BenchLine.h"
#include "card/PsBlankCard.h"
#include "convert/SingleSave.h"
#include "dbfile/GmeNewFile.h"
#include "ops/CardSaveCopy.h"
#include "ops/CardSavePaste.h"
#include "ops/SaveFileClipboard.h"
#include "platform/QtFileStore.h"
#include "reader/Reader.h"
#include "vreader/VirtualReader.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using namespace ombrel;
using namespace ombrel::bench;

// The demo card lists its three-block save second.
constexpr int kThreeBlockSavePosition = 2;

// A formatted card without saves.
std::vector<Byte> blankCard() {
    std::vector<Byte> card(ps::kCardSize, 0);
    for (std::size_t f = 0; f < ps::kFramesPerBlock; ++f) {
        const ps::FrameBytes frame = ps::blankSystemFrame(f);
        std::copy(frame.begin(), frame.end(), card.begin() + std::ptrdiff_t(f * ps::kFrameSize));
    }
    return card;
}

bool run() {
    vreader::VirtualReader device(vreader::ReaderKind::PlayStation);
    const std::vector<Byte> demo = vreader::demoPlayStationCard();
    const std::vector<Byte> blank = blankCard();
    device.insert(demo);
    PtyBench bench(device);
    if (!bench.connect())
        return false;
    CountingLine& line = bench.line;
    ops::OperationContext& context = bench.context;
    QTemporaryDir folder;
    QtFileStore files;
    const std::filesystem::path file = (folder.path() + "/bench.GME").toStdString();

    // Card to file: the copy from the card, then the paste into an empty file, committed.
    auto copyToFile = [&] {
        ops::SaveClipboard clipboard;
        device.insert(demo);
        if (!ops::CopySave(context, clipboard, kThreeBlockSavePosition).done() ||
            clipboard.psBlockCount() != 3)
            return false;
        const convert::SaveResult placed =
            convert::importSave(db::gme::emptyGmeFile(), convert::ImageKind::GmeDatabase,
                                ops::saveFileBytes(clipboard, true));
        return placed.refusal.empty() && !files.commit(file, placed.bytes);
    };
    // File to card: the copy from the file, then the paste onto a blank card's free blocks.
    auto pasteFromFile = [&] {
        device.insert(blank);
        FileBytes bytes = files.read(file, kMaxStoredFileSize);
        const convert::SaveResult save = convert::exportSave(
            bytes.bytes, convert::ImageKind::GmeDatabase, 1, convert::SaveForm::WithDirectory);
        const auto clipboard = ops::clipboardFromSaveFile(save.bytes, CardMode::PlayStation);
        return clipboard && ops::PasteSave(context, *clipboard, 0).done();
    };

    device.setBaud(0);
    const Run copyFast = timed(line, copyToFile);
    const Run pasteFast = timed(line, pasteFromFile);
    device.setBaud(kBaud);
    const Run copyPaced = timed(line, copyToFile);
    const Run pastePaced = timed(line, pasteFromFile);
    if (!copyFast.ok || !pasteFast.ok || !copyPaced.ok || !pastePaced.ok) {
        std::fprintf(stderr, "a transfer failed\n");
        return false;
    }
    print("copy card -> file", "three-block save", copyFast, copyPaced);
    print("paste file -> card", "three-block save", pasteFast, pastePaced);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("aim: every ratio at most 1.02\n");
    return run() ? 0 : 1;
}
