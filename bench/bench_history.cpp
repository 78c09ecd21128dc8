// The history of changes: what a record costs, a database file commit with and without its
// record, history --json over 10,000 records, the history's part of the window's start with
// 10,000 records and with none, and a single-save paste onto the card with and without its
// record (in-process on virtual time, with the commands and bytes each exchanged).
#include "BenchLine.h"
#include "app/cli/Cli.h"
#include "card/PsBlankCard.h"
#include "card/PsLayout.h"
#include "dbfile/GmeNewFile.h"
#include "history/RecordingFileStore.h"
#include "history/SqliteHistoryStore.h"
#include "history/Undo.h"
#include "ops/CardHistory.h"
#include "ops/CardMedium.h"
#include "ops/FileMedium.h"
#include "ops/SaveCopy.h"
#include "ops/SavePaste.h"
#include "platform/QtFileStore.h"
#include "platform/SettingsStore.h"
#include "vreader/VirtualReader.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

using namespace ombrel;
using namespace ombrel::bench;

// Measures history costs in three parts that main runs in order, sharing one temporary folder. The
// parts that time the database and the command line read this steady clock, while the card paste
// is timed on the in-process reader's virtual clock. Each part puts its history under subfolders
// of its own, so records left by one do not weigh on another's figures. Set-up steps and timed
// steps alike go through require, which ends the whole process at the first failure, so a figure
// is printed only when the steps behind it succeeded.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs averaged into each per-record and per-commit figure; below 256, so the Byte seeds made from
// the run number do not wrap.
constexpr int kRecordRuns = 200;
constexpr int kManyRecords = 10000;

// Keeps the bytes before 3904 as emptyGmeFile makes them and fills the rest from the position and
// the seed. Two different seeds differ in every filled byte: at 3904, seed 0 gives 50752 mod 256 =
// 64 and seed 1 gives 65.
std::vector<Byte> databaseFile(Byte seed) {
    std::vector<Byte> file = db::gme::emptyGmeFile();
    for (std::size_t i = 3904; i < file.size(); ++i)
        file[i] = Byte(i * 13 + seed);
    return file;
}

void recordCost(const std::filesystem::path& folder) {
    history::SqliteHistoryStore store(history::historyFile(folder / "cost"));
    require(store.isOpen(), "the history opened");
    double spent = 0;
    for (int i = 0; i < kRecordRuns; ++i) {
        // Built before the clock starts, so filling the buffer is not counted as part of the
        // record's cost.
        const std::vector<Byte> kept = databaseFile(Byte(i));
        history::HistoryRecord record;
        record.action = history::Action::Paste;
        record.path = "/bench/CARD.GME";
        const history::Kept before[] = {{std::string(history::kKeptBefore), kept}};
        const double start = now();
        const auto id = store.add(record, before);
        // The test of id comes first because add can come back without one, and *id may only be
        // read when it is there.
        require(id && store.finish(*id, history::RecordState::Done, "after", -1), "a record");
        spent += now() - start;
    }
    // The total is in seconds over all runs: 1.0 s spent over 200 runs prints as 5.00 ms.
    std::printf("history record (begun with a 135 KB database file kept, then done): %.2f ms "
                "(aim: under 10 ms)\n",
                spent / kRecordRuns * 1000);

    // A database file committed as every change commits it, with its record and without.
    QtFileStore disk;
    history::SqliteHistoryStore commits(history::historyFile(folder / "commits"));
    history::RecordingFileStore recording(disk, commits, false);
    const std::filesystem::path file = folder / "CARD.GME";
    // Writes the file once, untimed, so that even the first timed commit replaces an existing
    // file. A commit's result tests false on success, hence the negation.
    require(!disk.commit(file, databaseFile(0)), "the file written");
    double plain = 0, recorded = 0;
    for (int i = 0; i < kRecordRuns; ++i) {
        const std::vector<Byte> bytes = databaseFile(Byte(i + 1));
        double start = now();
        require(!disk.commit(file, bytes), "a plain commit");
        plain += now() - start;
        start = now();
        // Run i has just committed seed i + 1, so seed i + 2 makes this a real change of contents:
        // run 0 writes seed 1 plainly, then seed 2 with a record.
        require(!recording.commitChange(file, databaseFile(Byte(i + 2)),
                                        {ChangeKind::Paste, std::nullopt}),
                "a recorded commit");
        recorded += now() - start;
    }
    std::printf("database file commit: %.2f ms alone, %.2f ms with its history record\n",
                plain / kRecordRuns * 1000, recorded / kRecordRuns * 1000);
}

void manyRecords(const std::filesystem::path& folder) {
    const std::filesystem::path data = folder / "many";
    {
        // Lives in a block of its own so that the store is closed before the command line and
        // startWork open the same history.
        history::SqliteHistoryStore store(history::historyFile(data));
        for (int i = 0; i < kManyRecords; ++i) {
            history::HistoryRecord record;
            record.action = i % 2 ? history::Action::Delete : history::Action::Paste;
            // Spreads the records over seven paths, CARD0 to CARD6, with 1,428 or 1,429 records
            // each.
            record.path = "/bench/CARD" + std::to_string(i % 7) + ".GME";
            record.title = "SAVE " + std::to_string(i);
            const std::vector<Byte> kept(512, Byte(i));
            const history::Kept before[] = {{std::string(history::kKeptBefore), kept}};
            const auto id = store.add(record, before);
            require(id && store.finish(*id, history::RecordState::Done, "after", -1), "a record");
        }
    }
    // The listing goes into strings, so terminal output does not slow the timed run and its size
    // can be reported.
    std::ostringstream out, err;
    double start = now();
    const int status =
        cli::runCli({"--json", "history"}, cli::CliTerminal{out, err, nullptr, false, data},
                    MemorySettings{});
    const double listed = now() - start;
    require(status == 0, "history --json");
    std::printf("history --json, %d records: %.3f s, %zu bytes (aim: under 0.5 s)\n", kManyRecords,
                listed, out.str().size());

    // What the window asks of the history as it starts: the changes left interrupted, and the
    // names of Edit > Undo and Redo.
    auto startWork = [](const std::filesystem::path& dataFolder) {
        history::SqliteHistoryStore store(history::historyFile(dataFolder));
        // Starts after the store is open: the figure covers the three queries, not opening the
        // database.
        const double begin = now();
        (void)store.interrupted();
        (void)history::undoTargets(store, std::nullopt);
        (void)history::redoTarget(store);
        return now() - begin;
    };
    // Nothing else uses this folder, so its history holds no record and gives the baseline for the
    // full one.
    const double empty = startWork(folder / "none");
    const double full = startWork(data);
    std::printf("the history's part of the window's start: %.2f ms with no record, %.2f ms with "
                "%d\n",
                empty * 1000, full * 1000, kManyRecords);
}

// Does the same paste twice, each time with a new reader, clock and clipboard, so the second run
// inherits nothing from the first but the files in the folder. Returns false only when the reader
// does not answer; other failures end the process in require.
bool pasteWithAndWithout(const std::filesystem::path& folder) {
    const std::vector<Byte> card = vreader::demoPlayStationCard();
    QtFileStore files;
    const std::filesystem::path gme = folder / "SOURCE.GME";
    require(!files.commit(gme, db::gme::emptyGmeFile()), "the file written");
    // Indexed by withHistory: element 0 is the run without a record, element 1 the run with one.
    Run runs[2];
    for (bool withHistory : {false, true}) {
        vreader::VirtualReader device(vreader::ReaderKind::PlayStation);
        require(device.insert(card), "the card inserted");
        InProcessBench bench(device);
        if (!bench.connect())
            return false;
        device.setBaud(kBaud);
        ops::SaveClipboard clipboard;
        ops::CardMedium source(bench.session.context);
        ops::FileMedium file(ops::FileSide{files, gme, CardMode::PlayStation, bench.session.user});
        // The copy has to come before the cards are swapped, since the save is read from the demo
        // card; from here on the clipboard carries it.
        require(ops::CopySave(source, bench.session.user, clipboard, 2).done(), "the copy");
        // Onto a freshly formatted card: block 0 as a format writes it, the rest empty.
        std::vector<Byte> blank(card.size(), 0);
        for (std::size_t f = 0; f < ps::kFramesPerBlock; ++f) {
            const auto frame = ps::blankSystemFrame(f);
            std::copy(frame.begin(), frame.end(), blank.begin() + std::ptrdiff_t(f * ps::kFrameSize));
        }
        device.remove();
        require(device.insert(blank), "the blank card inserted");
        // Opened in both runs and outside the timed work, so the runs differ only in whether the
        // journal is attached to the target.
        history::SqliteHistoryStore store(history::historyFile(folder / "paste"));
        // modelled resets the line's counts and reads the virtual clock just before the work, so
        // connecting and copying stay out of the figures. Time the database spends on disk does
        // not show either; what the record adds here is card traffic and the reader's waits.
        runs[withHistory] = modelled(bench, [&] {
            ops::CardMedium target(bench.session.context);
            ops::HistoryJournal journal(store, bench.session.user, false);
            if (withHistory)
                target.setJournal(&journal);
            return ops::PasteSave(target, bench.session.user, clipboard, 0).done();
        });
        require(runs[withHistory].ok, "the paste");
    }
    for (bool withHistory : {false, true})
        std::printf("paste of a three-block save onto the card %s its history record: modelled "
                    "%.3f s at %d baud (%zu commands, %zu bytes)\n",
                    withHistory ? "with" : "without", runs[withHistory].seconds, kBaud,
                    runs[withHistory].commands, runs[withHistory].bytes);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Outlives the three parts, whose stores and files are closed by the time the folder is
    // removed at the end of main.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const std::filesystem::path path = folder.path().toStdString();
    recordCost(path);
    manyRecords(path);
    return pasteWithAndWithout(path) ? 0 : 1;
}
