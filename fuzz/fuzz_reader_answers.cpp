// The reader's side of the program driven by arbitrary answers: detection, handshake and every
// command read their answers from the fuzz input, on a clock that moves only when the line is
// read or a pause is taken, so every wait ends. A read that finds nothing ends whatever wait it
// is part of at once: nothing more arrives before the next command, so the rest of the wait
// would pass in the same way, only in many more steps.
//
// The input after three choice bytes is a run of answers, each a 16-bit little-endian length
// and its bytes. Every purge of the line moves on to the next answer, as the purge before each
// command discards what was left of the last one.
#include "FuzzInput.h"
#include "Seeds.h"
#include "reader/Reader.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <array>
#include <deque>

using namespace ombrel;

// Not an anonymous namespace: the undefined-behaviour sanitizer checks every call of a virtual
// function, and for classes of internal linkage that check misses its cache on every call and
// costs more than the call itself.
namespace ombrel::fuzz {

constexpr std::uint32_t kReaderSeed = 1;
constexpr std::size_t kLengthBytes = 2;
// Longer than any time the reader waits for an answer (the longest is a busy page's minute).
constexpr std::uint32_t kLongestWaitMs = 61'000;

class FuzzClock : public Clock {
public:
    std::uint32_t tickMs() override { return m_now; }
    void sleepMs(std::uint32_t ms) override { m_now += ms; }

private:
    std::uint32_t m_now = 0;
};

// A port that always opens, takes every write, and only pretends to wait: a read with nothing
// to give moves the clock on past the longest wait.
class PretendLine : public SerialLine {
public:
    explicit PretendLine(FuzzClock& clock) : m_clock(clock) {}

    [[nodiscard]] bool open(const std::string&, std::string&) override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void configure(const LineSettings&) override {}
    void setRts(bool) override {}
    void setDtr(bool) override {}
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override {
        std::size_t got = give(Bytes(buffer, maxLength));
        m_clock.sleepMs(got ? 1 : std::max(std::uint32_t(timeoutMs), kLongestWaitMs));
        return got;
    }

protected:
    virtual std::size_t give(Bytes out) = 0;

private:
    FuzzClock& m_clock;
    bool m_open = false;
};

// Answers from the fuzz input.
class FuzzLine : public PretendLine {
public:
    FuzzLine(fuzz::FuzzInput& input, FuzzClock& clock) : PretendLine(clock), m_input(input) {}

    void purge() override {
        std::size_t length = m_input.takeByte();
        length |= std::size_t(m_input.takeByte()) << 8;
        m_answer = m_input.takeUpTo(length);
    }
    std::size_t write(const std::uint8_t*, std::size_t length) override { return length; }

private:
    std::size_t give(Bytes out) override {
        std::size_t n = std::min(out.size(), m_answer.size());
        std::copy_n(m_answer.begin(), n, out.begin());
        m_answer = m_answer.subspan(n);
        return n;
    }

    fuzz::FuzzInput& m_input;
    ConstBytes m_answer;
};

// Answers from the virtual reader, recorded in the input format above: the seed of a run that
// finds the reader and serves every command.
class RecordingLine : public PretendLine {
public:
    RecordingLine(vreader::VirtualReader& reader, FuzzClock& clock)
        : PretendLine(clock), m_reader(reader) {}

    void purge() override {
        closeAnswer();
        m_pending.clear();
        m_answerAt = m_recording.size();
        m_recording.resize(m_recording.size() + kLengthBytes);
    }
    std::size_t write(const std::uint8_t* data, std::size_t length) override {
        for (const vreader::OutputChunk& chunk : m_reader.receive(ConstBytes(data, length)))
            m_pending.insert(m_pending.end(), chunk.bytes.begin(), chunk.bytes.end());
        return length;
    }
    fuzz::Seed recording() {
        closeAnswer();
        return m_recording;
    }

private:
    std::size_t give(Bytes out) override {
        std::size_t n = std::min(out.size(), m_pending.size());
        std::copy_n(m_pending.begin(), n, out.begin());
        m_recording.insert(m_recording.end(), m_pending.begin(), m_pending.begin() + long(n));
        m_pending.erase(m_pending.begin(), m_pending.begin() + long(n));
        return n;
    }
    void closeAnswer() {
        if (m_answerAt == kNone)
            return;
        writeLe16(m_recording.data() + m_answerAt,
                  std::uint16_t(m_recording.size() - m_answerAt - kLengthBytes));
        m_answerAt = kNone;
    }

    static constexpr std::size_t kNone = std::size_t(-1);
    vreader::VirtualReader& m_reader;
    std::deque<Byte> m_pending;
    fuzz::Seed m_recording;
    std::size_t m_answerAt = kNone;
};

void runReader(SerialLine& line, FuzzClock& clock, Byte choices, std::uint16_t frame) {
    Reader reader(line, clock, kReaderSeed);
    reader.link().setPorts({"fuzz"});
    // Whether the reader was found does not matter: commands run on the port left open anyway.
    [[maybe_unused]] const SearchOutcome searched = reader.DetectReader();
    fuzz::require(reader.link().receiveCount() <= ReaderLink::kReceiveBufferSize,
                  "the receive count stays within the buffer");
    [[maybe_unused]] const Byte status = reader.GetStatus();
    if (reader.ReadFrame(frame))
        fuzz::require(reader.AnswerData().size() >= reader.frameSize(), "a frame's data is there");
    std::array<Byte, 256> frameBytes{};
    // Whatever the answers said, the buffer stays bounded.
    [[maybe_unused]] const bool written = reader.WriteFrame(frame, frameBytes);
    [[maybe_unused]] const Byte moved = reader.ChangePage(PageMoveKind(choices & 0x03),
                                                          Byte(choices >> 2), (choices >> 7) & 1);
    reader.SetOnOff(choices & 1);
    fuzz::require(reader.link().receiveCount() <= ReaderLink::kReceiveBufferSize,
                  "the receive count stays within the buffer");
}

fuzz::Seed recordedRun(vreader::ReaderKind kind, std::vector<Byte> card) {
    constexpr Byte kChoices = 0x01; // forward one page, reader on
    constexpr std::uint16_t kFrame = 1;
    vreader::VirtualReader reader(kind);
    fuzz::require(reader.insert(std::move(card)), "the seed's card is taken");
    FuzzClock clock;
    RecordingLine line(reader, clock);
    runReader(line, clock, kChoices, kFrame);
    fuzz::Seed seed{kChoices, 0, Byte(kFrame)};
    fuzz::Seed answers = line.recording();
    seed.insert(seed.end(), answers.begin(), answers.end());
    return seed;
}

} // namespace ombrel::fuzz
using namespace ombrel::fuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::plantSeeds(*argc, *argv,
                     {recordedRun(vreader::ReaderKind::PlayStation, vreader::demoPlayStationCard()),
                      recordedRun(vreader::ReaderKind::N64, vreader::demoN64Pak())});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    Byte choices = input.takeByte();
    std::uint16_t frame = std::uint16_t(input.takeByte() << 8 | input.takeByte());
    FuzzClock clock;
    FuzzLine line(input, clock);
    runReader(line, clock, choices, frame);
    return 0;
}
