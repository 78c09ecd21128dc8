// Backup and Restore of a full PlayStation card and of an N64 pak through the virtual reader on
// a pseudo-terminal: once as fast as the link goes, once with the reader modelling the wire time
// at 38,400 baud, compared with the least time the bytes that crossed the line need on the wire.
// Ends with the peak memory of the process.
#include "BenchLine.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "ops/Backup.h"
#include "history/SqliteHistoryStore.h"
#include "ops/CardHistory.h"
#include "ops/Restore.h"
#include "platform/QtFileStore.h"
#include "reader/Reader.h"
#include "vreader/VirtualReader.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace ombrel;
using namespace ombrel::bench;

// A card whose every block is used: each directory frame opens a one-block save, and every data
// byte is set.
std::vector<Byte> fullPlayStationCard() {
    std::vector<Byte> card = vreader::demoPlayStationCard();
    for (std::size_t i = ps::kBlockSize; i < card.size(); ++i)
        card[i] = Byte(i * 31 + 7);
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        Byte* frame = card.data() + std::size_t(b) * ps::kFrameSize;
        frame[ps::kDirStateOffset] = ps::kFirstBlock;
        frame[ps::kDirLinkOffset] = ps::kNoLink;
    }
    return card;
}

long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool benchOneKind(vreader::ReaderKind kind, const std::vector<Byte>& media, const char* name,
                  const QString& folder) {
    vreader::VirtualReader device(kind);
    require(device.insert(media), "the card inserted");
    PtyBench bench(device);
    if (!bench.connect())
        return false;
    CountingLine& line = bench.session.line;
    Reader& reader = bench.session.reader;
    ops::OperationContext& context = bench.session.context;
    QtFileStore files;
    const std::string file = (folder + "/bench-" + name).toStdString();

    auto backup = [&] {
        return ops::RunBackup(context, files, {file, false}).result == ops::BackupResult::Completed;
    };
    std::string target = ops::backupTarget(file, reader.CardMode()).string();
    auto restore = [&] {
        const ops::RestoreOutcome outcome = ops::RunRestore(context, files, target);
        return outcome.result == ops::RestoreResult::Transferred && !outcome.stopped;
    };

    // The same restore with the whole card read and kept in the history first.
    history::SqliteHistoryStore history(history::historyFile((folder + "/history").toStdString()));
    auto restoreKept = [&] {
        ops::WholeCardLog log(history, false, true);
        context.cardLog = &log;
        const bool done = restore();
        context.cardLog = nullptr;
        return done && log.record().has_value();
    };

    device.setBaud(0);
    const Run backupFast = timed(line, backup);
    const Run restoreFast = timed(line, restore);
    const Run keptFast = timed(line, restoreKept);
    device.setBaud(kBaud);
    const Run backupPaced = timed(line, backup);
    const Run restorePaced = timed(line, restore);
    const Run keptPaced = timed(line, restoreKept);
    if (!backupFast.ok || !restoreFast.ok || !backupPaced.ok || !restorePaced.ok ||
        !keptFast.ok || !keptPaced.ok) {
        std::fprintf(stderr, "%s: a transfer failed\n", name);
        return false;
    }
    if (device.image() != media) {
        std::fprintf(stderr, "%s: the card differs after the restore\n", name);
        return false;
    }
    print("backup", name, backupFast, backupPaced);
    print("restore", name, restoreFast, restorePaced);
    // Against the wire minimum of both passes, the copy's reads and the restore's writes.
    print("restore with its kept copy", name, keptFast, keptPaced);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    std::printf("aims: a PlayStation card unthrottled under 0.3 s; every ratio at most 1.02\n");
    if (!benchOneKind(vreader::ReaderKind::PlayStation, fullPlayStationCard(), "PlayStation card",
                      folder.path()) ||
        !benchOneKind(vreader::ReaderKind::N64, vreader::demoN64Pak(), "N64 pak", folder.path()))
        return 1;
    std::printf("peak memory: %ld KB\n", peakMemoryKb());
    return 0;
}
