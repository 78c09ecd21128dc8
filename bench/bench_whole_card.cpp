// Backup and Restore of a full PlayStation card and of an N64 pak through the virtual reader on
// a pseudo-terminal: once as fast as the link goes, once with the reader modelling the wire time
// at 38,400 baud, compared with the least time the bytes that crossed the line need on the wire.
// Ends with the peak memory of the process.
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "ops/Backup.h"
#include "ops/Restore.h"
#include "platform/Clock.h"
#include "platform/QtFileStore.h"
#include "reader/Protocol.h"
#include "reader/QtSerialLine.h"
#include "reader/Reader.h"
#include "tests/support/ForwardingSerialLine.h"
#include "vreader/PtyServer.h"
#include "vreader/VirtualReader.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace ombrel;

constexpr int kBaud = protocol::kBaudRates[protocol::kBaudIndex38400];
constexpr double kBitsPerByte = 10; // start bit, 8 data bits, stop bit

// The serial line with a count of the bytes that crossed it both ways.
class CountingLine : public ForwardingSerialLine {
public:
    CountingLine() : ForwardingSerialLine(m_port) {}

    std::size_t write(const std::uint8_t* data, std::size_t length) override {
        const std::size_t n = ForwardingSerialLine::write(data, length);
        bytes += n;
        return n;
    }
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override {
        const std::size_t n = ForwardingSerialLine::read(buffer, maxLength, timeoutMs);
        bytes += n;
        return n;
    }

    std::size_t bytes = 0;

private:
    // Bound by the base before it is built, used only after.
    QtSerialLine m_port;
};

// Answers every question with its "go ahead" button and shows nothing.
class GoAheadUser : public SilentUser {
public:
    Answer showMessage(const Message& m) override { return positiveAnswer(m.buttons); }
};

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

struct Run {
    bool ok = false;
    double seconds = 0;
    std::size_t bytes = 0;
};

template <class Work> Run timed(CountingLine& line, Work&& work) {
    line.bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    Run run;
    run.ok = work();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.bytes = line.bytes;
    return run;
}

void print(const char* what, const char* media, const Run& fast, const Run& paced) {
    const double wire = double(paced.bytes) * kBitsPerByte / kBaud;
    std::printf("%s %s: unthrottled %.3f s; at %d baud %.3f s, wire minimum %.3f s, ratio %.4f\n",
                what, media, fast.seconds, kBaud, paced.seconds, wire, paced.seconds / wire);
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
    device.insert(media);
    vreader::PtyServer server(device);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "virtual reader: %s\n", error.c_str());
        return false;
    }
    CountingLine line;
    SystemClock clock;
    Reader reader(line, clock, 1);
    reader.link().setPorts({server.devicePath()});
    if (!reader.link().FindReader(protocol::kBaudIndex38400) || !reader.InitReader()) {
        std::fprintf(stderr, "the virtual reader did not answer\n");
        return false;
    }
    reader.setReaderState(ReaderState::Found);
    GoAheadUser user;
    ops::CancelToken cancel;
    ops::OperationContext context{reader, user, cancel};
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

    device.setBaud(0);
    const Run backupFast = timed(line, backup);
    const Run restoreFast = timed(line, restore);
    device.setBaud(kBaud);
    const Run backupPaced = timed(line, backup);
    const Run restorePaced = timed(line, restore);
    if (!backupFast.ok || !restoreFast.ok || !backupPaced.ok || !restorePaced.ok) {
        std::fprintf(stderr, "%s: a transfer failed\n", name);
        return false;
    }
    if (device.image() != media) {
        std::fprintf(stderr, "%s: the card differs after the restore\n", name);
        return false;
    }
    print("backup", name, backupFast, backupPaced);
    print("restore", name, restoreFast, restorePaced);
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
