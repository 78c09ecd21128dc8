// The virtual reader fed arbitrary bytes from the program, split anyhow, with arbitrary faults
// set: the command assembler and every answer path.
#include "FuzzInput.h"
#include "vreader/CommandAssembler.h"
#include "vreader/VirtualReader.h"
#include "vreader/WireProtocol.h"
#include <algorithm>
#include <cstring>
#include <vector>

using namespace ombrel;
using namespace ombrel::vreader;

namespace {

// Far more than any answer with its faults: a 256-byte frame, garbage and flood of at most
// 255 bytes each, and the 32-byte probe answer.
constexpr std::size_t kLongestOutput = 1024;
// The bytes from the program fed in one run: room for a few commands of every kind, the longest
// being a PlayStation write of 137 bytes, which is what the pull and re-insert faults need to
// reach every path. Longer sessions only repeat commands, and every byte costs two passes.
constexpr std::size_t kLongestSession = 512;
// The commands answered in one run. Every fault counts down from at most 3 (frames before a pull,
// commands before the re-insertion, forced codes, bad checksums, busy answers), so a few dozen
// commands take each fault through all its states. Inputs of more commands only repeat them,
// yet the fuzzer keeps them for their higher hit counts, and the corpus slows down over time.
constexpr int kMostCommands = 32;

// Both images are built on the first call, whichever kind asks, and kept for the rest of the
// process. Callers get a reference to the shared image, so they must copy it before handing a card
// to a reader.
const std::vector<Byte>& demoCard(ReaderKind kind) {
    static const std::vector<Byte> playStation = demoPlayStationCard();
    static const std::vector<Byte> n64 = demoN64Pak();
    return kind == ReaderKind::N64 ? n64 : playStation;
}

// The card of each kind goes back and forth between the reader and here, run after run: a fresh
// buffer per run would cost more than the run itself, and one freed in every run would fill the
// sanitizer's quarantine with card-sized blocks. It is set back to the demo card only after a run
// that wrote to it.
struct SpareCard {
    std::vector<Byte> bytes;
    bool clean = false;
};

SpareCard& spareCard(ReaderKind kind) {
    static SpareCard playStation;
    static SpareCard n64;
    return kind == ReaderKind::N64 ? n64 : playStation;
}

Faults faultsFrom(fuzz::FuzzInput& input) {
    Faults faults;
    Byte bits = input.takeByte();
    faults.noAnswer = (bits & 0x01) != 0;
    faults.wrongReadChecksums = input.takeByte() % 4;
    // Pieces of a few dozen bytes take every path of the cutting that single bytes take. Cut
    // finer, a frame's answer makes hundreds of chunks, and the fuzzer, which keeps the inputs
    // that loop more often, comes to spend most runs making them.
    faults.pieceSize = std::size_t(input.takeByte() % 8) * 40;
    if (bits & 0x02)
        faults.forcedCode = input.takeByte();
    faults.forcedCodeCount = input.takeByte() % 4;
    faults.garbageBeforeAnswer.resize(input.takeByte() % 4, Byte('I'));
    faults.floodBytes = input.takeByte();
    faults.changePageBusy = input.takeByte() % 4;
    faults.handshakeLength = input.takeByte() % 10;
    faults.wrongVerification = (bits & 0x04) != 0;
    faults.pullCardAfterFrames = input.takeByte() % 4;
    faults.reinsertSameCard = (bits & 0x08) != 0;
    faults.reinsertAfterCommands = input.takeByte() % 4;
    return faults;
}

void checkAssembler(ConstBytes bytes, std::size_t writeDataLength) {
    CommandAssembler assembler;
    assembler.setWriteDataLength(writeDataLength);
    int commands = 0;
    for (Byte b : bytes) {
        auto command = assembler.push(b);
        if (!command)
            continue;
        if (++commands > kMostCommands)
            return;
        fuzz::require(command->bytes.size() <= std::max(writeDataLength, wire::kProbeLength),
                      "a command is no longer than the longest command");
        if (command->command != Command::Probe)
            fuzz::require(std::equal(std::begin(wire::kHeader), std::end(wire::kHeader),
                                     command->bytes.begin()),
                          "a command starts with its header");
    }
}

} // namespace

// The sanitizer holds freed memory back to catch late uses. A run frees well under a megabyte,
// in many small answers; the default quarantine of 256 MB holds the memory of thousands of runs
// and is most of what the process keeps resident. 16 MB still holds every run's frees.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    Byte setup = input.takeByte();
    ReaderKind kind = (setup & 0x01) ? ReaderKind::N64 : ReaderKind::PlayStation;
    std::size_t split = 1 + input.takeByte() % 64;
    VirtualReader reader(kind);
    SpareCard& spare = spareCard(kind);
    if ((setup & 0x02) == 0) {
        const std::vector<Byte>& demo = demoCard(kind);
        if (!spare.clean) {
            spare.bytes.resize(demo.size());
            std::memcpy(spare.bytes.data(), demo.data(), demo.size());
        }
        fuzz::require(reader.insert(std::move(spare.bytes)), "the demo card goes in");
        spare.clean = false;
    }
    if (setup & 0x04)
        reader.setFaults(faultsFrom(input));
    if (setup & 0x08)
        reader.setBaud(38400);

    ConstBytes stream = input.takeRest();
    stream = stream.first(std::min(stream.size(), kLongestSession));
    checkAssembler(stream,
                   kind == ReaderKind::N64 ? wire::kN64WriteDataLength : wire::kPsWriteDataLength);
    for (std::size_t at = 0; at < stream.size() && reader.counters().commands < kMostCommands;
         at += split) {
        for (const OutputChunk& chunk :
             reader.receive(stream.subspan(at, std::min(split, stream.size() - at))))
            fuzz::require(chunk.bytes.size() <= kLongestOutput && chunk.delay.count() >= 0,
                          "answers are of a sane size and delay");
    }
    if (reader.hasCard()) {
        fuzz::require(reader.currentPage() >= 0 && reader.currentPage() < reader.pageCount(),
                      "the reader stays on a page of its card");
        fuzz::require(reader.pageCount() == 1, "the card stays one page");
    }
    // The card comes back also when a pull fault holds it out.
    if (std::vector<Byte> card = reader.takeBackCard(); !card.empty()) {
        fuzz::require(card.size() == demoCard(kind).size(), "the card keeps its size");
        spare.bytes = std::move(card);
        spare.clean = reader.counters().frameWrites == 0;
    }
    return 0;
}
