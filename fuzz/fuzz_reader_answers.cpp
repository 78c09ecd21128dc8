// The reader's side of the program driven by arbitrary answers: detection, handshake and every
// command read their answers from the fuzz input, on a clock that moves only when the line is
// read or a pause is taken, so every wait ends.
#include "FuzzInput.h"
#include "reader/Reader.h"
#include <array>

using namespace ombrel;

namespace {

class FuzzClock : public Clock {
public:
    std::uint32_t tickMs() override { return m_now; }
    void sleepMs(std::uint32_t ms) override { m_now += ms; }

private:
    std::uint32_t m_now = 0;
};

// A port whose incoming bytes are the fuzz input, handed out as they are asked for; once they
// run out, every read waits its full time for nothing.
class FuzzLine : public SerialLine {
public:
    FuzzLine(fuzz::FuzzInput& input, FuzzClock& clock) : m_input(input), m_clock(clock) {}

    bool open(const std::string&, std::string&) override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void configure(const LineSettings&) override {}
    void setRts(bool) override {}
    void setDtr(bool) override {}
    void purge() override {}
    std::size_t write(const std::uint8_t*, std::size_t length) override { return length; }
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override {
        std::size_t got = m_input.takeInto(Bytes(buffer, maxLength));
        m_clock.sleepMs(got ? 1 : std::uint32_t(timeoutMs));
        return got;
    }

private:
    fuzz::FuzzInput& m_input;
    FuzzClock& m_clock;
    bool m_open = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    Byte choices = input.takeByte();
    std::uint16_t frame = std::uint16_t(input.takeByte() << 8 | input.takeByte());
    FuzzClock clock;
    FuzzLine line(input, clock);
    SilentUser user;
    Reader reader(line, clock, user, 1);
    reader.link().setPorts({"fuzz"});

    reader.DetectReader();
    fuzz::require(reader.link().receiveCount() <= ReaderLink::kReceiveBufferSize,
                  "the receive count stays within the buffer");
    // Commands run on the port left open even when the reader was not found.
    reader.GetStatus();
    if (reader.ReadFrame(frame))
        fuzz::require(reader.AnswerData().size() >= reader.frameSize(), "a frame's data is there");
    std::array<Byte, 256> frameBytes{};
    reader.WriteFrame(frame, frameBytes);
    reader.ChangePage(choices & 0x03, Byte(choices >> 2), (choices >> 7) & 1);
    reader.SetOnOff(choices & 1);
    fuzz::require(reader.link().receiveCount() <= ReaderLink::kReceiveBufferSize,
                  "the receive count stays within the buffer");
    return 0;
}
