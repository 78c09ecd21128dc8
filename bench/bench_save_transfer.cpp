// Single saves through the virtual reader, as the window's Copy and Paste and the command-line
// tool's save-copy move them: a three-block PlayStation save copied from the card into an empty
// database file, and copied from that file and pasted into the free blocks of a card in use.
// Each as fast as a pseudo-terminal goes, and at 38,400 baud compared with the least time the
// commands and answers it exchanged need on the wire; then the same in-process on virtual time,
// where only the line-rate model and the reader's own waits count, whatever else the machine is
// doing.
#include "BenchLine.h"
#include "card/PsDirectory.h"
#include "dbfile/GmeNewFile.h"
#include "ops/CardMedium.h"
#include "ops/CardRefresh.h"
#include "ops/FileMedium.h"
#include "ops/Listing.h"
#include "ops/SaveCopy.h"
#include "ops/SavePaste.h"
#include "platform/QtFileStore.h"
#include "vreader/VirtualReader.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace ombrel;
using namespace ombrel::bench;

// The demo card lists its three-block save second.
constexpr int kThreeBlockSavePosition = 2;
// Copied into an empty file, the save is the file's first entry.
constexpr int kSaveInFile = 1;
// A card position that names no block: the paste goes into free blocks.
constexpr int kFreeBlocks = 0;
// Runs at the line rate; the fastest is reported, the others having been slowed by whatever
// else the machine was doing.
constexpr int kRounds = 3;

// The card without the save at `position`: its blocks marked deleted, so free for a paste.
std::vector<Byte> withoutSave(std::vector<Byte> card, int position) {
    MemoryFrameSource frames(card, ps::kFrameSize);
    ps::DirectoryTables tables;
    require(ps::ScanDirectory(frames, tables), "the directory read");
    const ps::SaveSpan span = ps::saveAtPosition(tables, position);
    for (int i = 0; i < span.blockCount; ++i)
        require(ps::MarkBlockDeleted(frames, tables.blockAt(span.firstPosition + i)),
                "the save marked deleted");
    return card;
}

// The two transfers on one reader, each after putting in place the card and file it starts from.
struct Transfers {
    vreader::VirtualReader& device;
    ReaderSession& session;
    ops::FileSide file;
    const std::vector<Byte>& cardWithSave;
    const std::vector<Byte>& cardWithoutSave;
    std::vector<int> listed; // the save's blocks as the card's listing shows them
    int copyFrameReads = 0;  // card frames the last copy read
    // Whether the copy is given the listing, as the window gives it; the command-line tool has
    // none and finds the save's blocks in the directory.
    bool fromListing = true;

    // The card listed first, as the window lists it before anything is copied from it.
    void prepareCopy() {
        require(device.insert(cardWithSave), "the card inserted");
        require(!file.store.commit(file.path, db::gme::emptyGmeFile()), "the empty file written");
        ops::CardRefresh refresh(session.context.reader, session.context.user);
        refresh.Refresh(ops::WaitCursor::Hide);
        listed = ops::listedSaveBlocks(refresh.listing(), kThreeBlockSavePosition);
        require(listed.size() == 3, "the save listed");
        device.resetCounters();
    }
    bool copy() {
        ops::SaveClipboard clipboard;
        ops::CardMedium card(session.context);
        ops::FileMedium target(file);
        const bool copied =
            ops::CopySave(card, file.user, clipboard, kThreeBlockSavePosition,
                          ops::CopyPurpose::Copy, fromListing ? listed : std::vector<int>{})
                .done() &&
            clipboard.psBlockCount() == 3;
        copyFrameReads = device.counters().frameReads;
        return copied &&
               ops::PasteSave(target, file.user, clipboard, ops::kFileItemPosition).done();
    }

    void preparePaste() { require(device.insert(cardWithoutSave), "the card inserted"); }
    bool paste() {
        ops::SaveClipboard clipboard;
        ops::FileMedium source(file);
        ops::CardMedium card(session.context);
        return ops::CopySave(source, file.user, clipboard, kSaveInFile).done() &&
               ops::PasteSave(card, file.user, clipboard, kFreeBlocks).done();
    }
    // The save is back in the blocks it was copied from, with directory frames as before.
    bool pasted() const { return device.image() == cardWithSave; }
};

// The fastest of `rounds` runs of work, each after prepare; the failed run when one failed.
template <class Prepare, class Work, class Measure>
Run fastest(int rounds, Prepare&& prepare, Work&& work, Measure&& measure) {
    Run best;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        const Run run = measure(work);
        if (!run.ok)
            return run;
        if (i == 0 || run.seconds < best.seconds)
            best = run;
    }
    return best;
}

void printModelled(const Run& run) {
    std::printf("  in-process on virtual time: modelled %.3f s, wire minimum %.3f s (%zu commands, "
                "%zu bytes), ratio %.4f\n",
                run.seconds, run.wireSeconds(), run.commands, run.bytes,
                run.seconds / run.wireSeconds());
}

bool run(const std::filesystem::path& path) {
    const std::vector<Byte> cardWithSave = vreader::demoPlayStationCard();
    const std::vector<Byte> cardWithoutSave = withoutSave(cardWithSave, kThreeBlockSavePosition);
    vreader::VirtualReader device(vreader::ReaderKind::PlayStation);
    require(device.insert(cardWithSave), "the card inserted");
    QtFileStore files;

    PtyBench pty(device);
    if (!pty.connect())
        return false;
    auto transfersOn = [&](ReaderSession& session) {
        return Transfers{device,
                         session,
                         {files, path, CardMode::PlayStation, session.user},
                         cardWithSave,
                         cardWithoutSave,
                         {},
                         0,
                         true};
    };
    Transfers onPty = transfersOn(pty.session);
    auto copy = [&] { return onPty.copy(); };
    auto paste = [&] { return onPty.paste(); };
    auto prepareCopy = [&] { onPty.prepareCopy(); };
    auto preparePaste = [&] { onPty.preparePaste(); };
    auto onWallClock = [&](auto& work) { return timed(pty.session.line, work); };

    Run copyFast, copyPaced, pasteFast, pastePaced;
    for (const int baud : {0, kBaud}) {
        device.setBaud(baud);
        Run& copied = baud ? copyPaced : copyFast;
        Run& pasted = baud ? pastePaced : pasteFast;
        copied = fastest(kRounds, prepareCopy, copy, onWallClock);
        pasted = fastest(kRounds, preparePaste, paste, onWallClock);
        if (!copied.ok || !pasted.ok || !onPty.pasted()) {
            std::fprintf(stderr, "a transfer failed, or the pasted card is not as copied\n");
            return false;
        }
    }

    InProcessBench inProcess(device);
    if (!inProcess.connect())
        return false;
    Transfers onVirtualTime = transfersOn(inProcess.session);
    onVirtualTime.prepareCopy();
    const Run copyModelled = modelled(inProcess, [&] { return onVirtualTime.copy(); });
    onVirtualTime.preparePaste();
    const Run pasteModelled = modelled(inProcess, [&] { return onVirtualTime.paste(); });
    if (!copyModelled.ok || !pasteModelled.ok || !onVirtualTime.pasted()) {
        std::fprintf(stderr, "a transfer failed in-process\n");
        return false;
    }
    const int listedCopyReads = onVirtualTime.copyFrameReads;
    // The copy as ombrel-cli save-copy card makes it, without a listing.
    onVirtualTime.prepareCopy();
    onVirtualTime.fromListing = false;
    if (!onVirtualTime.copy()) {
        std::fprintf(stderr, "the copy without a listing failed in-process\n");
        return false;
    }

    std::printf("fastest of %d runs each\n", kRounds);
    print("copy card -> file", "three-block save", copyFast, copyPaced);
    printModelled(copyModelled);
    // Frame 1 (which card this is), frame 0, the save's three directory frames and its 192 data
    // frames: the listing already told which blocks the save holds.
    std::printf("  card frames the copy read: %d (least: %d)\n", listedCopyReads,
                1 + 1 + 3 + 3 * int(ps::kFramesPerBlock));
    // Without a listing (ombrel-cli save-copy card): a list position is found only in the whole
    // directory, each save's chain placed before the next, so frame 1, then frame 0 and the
    // directory frames 2 to 15, and the data frames.
    std::printf("  card frames the copy read without a listing: %d (least: %d)\n",
                onVirtualTime.copyFrameReads, 1 + 15 + 3 * int(ps::kFramesPerBlock));
    print("paste file -> card", "three-block save", pasteFast, pastePaced);
    printModelled(pasteModelled);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    std::printf("aim: every ratio at most 1.02\n");
    return run((folder.path() + "/bench.GME").toStdString()) ? 0 : 1;
}
