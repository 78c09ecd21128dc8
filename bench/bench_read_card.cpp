// Reads every frame of a PlayStation card through the virtual reader on a pseudo-terminal:
// once as fast as the link goes, once with the reader modelling the wire time at 38,400 baud,
// compared with the least time the bytes need on the wire. Then the same over the in-process
// line on virtual time: the modelled time of the whole card, and the real time it took.
#include "card/PsLayout.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "reader/Protocol.h"
#include "reader/QtSerialLine.h"
#include "reader/Reader.h"
#include "vreader/InProcessLine.h"
#include "vreader/PtyServer.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <QCoreApplication>
#include <chrono>
#include <cstdio>

namespace {

using namespace ombrel::protocol;

constexpr int kFrames = int(ombrel::ps::kFrameCount);
constexpr int kBaud = kBaudRates[kBaudIndex38400];
constexpr double kBitsPerByte = 10; // start bit, 8 data bits, stop bit
// The read command (header and two address bytes) and its answer.
constexpr double kBytesPerFrame = (kArgumentOffset + 2) + (kPsFrameSize + kReadAnswerOverhead);

// Seconds for reading the whole card, or a negative value when a frame failed.
double readCard(ombrel::Reader& reader) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
        if (!reader.ReadFrame(std::uint16_t(frame))) {
            std::fprintf(stderr, "frame %d could not be read\n", frame);
            return -1;
        }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ombrel::vreader::VirtualReader device;
    if (!device.insert(ombrel::vreader::demoPlayStationCard())) {
        std::fprintf(stderr, "the virtual reader did not take the demo card\n");
        return 1;
    }
    ombrel::vreader::PtyServer server(device);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "virtual reader: %s\n", error.c_str());
        return 1;
    }
    ombrel::QtSerialLine line;
    ombrel::SystemClock clock;
    ombrel::Reader reader(line, clock, 1);
    reader.link().setPorts({server.devicePath()});
    if (!reader.link().FindReader(kBaudIndex38400) || !reader.InitReader()) {
        std::fprintf(stderr, "the virtual reader did not answer\n");
        return 1;
    }

    const double fast = readCard(reader);
    if (fast < 0)
        return 1;
    std::printf("unthrottled: %d frames in %.3f s, %.0f frames/s (aim: at least 5000)\n", kFrames,
                fast, kFrames / fast);

    device.setBaud(kBaud);
    const double paced = readCard(reader);
    if (paced < 0)
        return 1;
    const double wire = kFrames * kBytesPerFrame * kBitsPerByte / kBaud;
    std::printf("at %d baud: %.3f s, wire minimum %.3f s, ratio %.4f (aim: at most 1.03)\n", kBaud,
                paced, wire, paced / wire);

    ombrel::vreader::VirtualClock virtualTime;
    ombrel::vreader::InProcessLine inProcess(device, virtualTime);
    ombrel::Reader direct(inProcess, virtualTime, 1);
    direct.link().setPorts({ombrel::vreader::InProcessLine::kDefaultPort});
    if (!direct.link().FindReader(kBaudIndex38400) || !direct.InitReader()) {
        std::fprintf(stderr, "the virtual reader did not answer in-process\n");
        return 1;
    }
    const auto modelledStart = virtualTime.now();
    const double real = readCard(direct);
    if (real < 0)
        return 1;
    const double modelled =
        std::chrono::duration<double>(virtualTime.now() - modelledStart).count();
    std::printf("in-process at %d baud: modelled %.3f s, ratio %.4f to the wire minimum, in %.3f s "
                "of real time\n",
                kBaud, modelled, modelled / wire, real);
    return 0;
}
