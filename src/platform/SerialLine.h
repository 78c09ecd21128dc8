#pragma once
// The serial line as the reader link needs it: the few operations of a COM port that the
// transport uses. One Qt class implements it for real ports; tests may script it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ombrel {

struct LineSettings {
    std::int32_t baudRate = 38400;
    // 8 data bits, no parity, one stop bit, no hardware or XON/XOFF flow control: the only
    // framing the reader speaks, so it is not configurable.
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens the device for exclusive read and write. On failure returns false and sets error
    // to a human-readable reason (for example "Permission denied").
    [[nodiscard]] virtual bool open(const std::string& device, std::string& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual void configure(const LineSettings& settings) = 0;
    virtual void setRts(bool raised) = 0;
    virtual void setDtr(bool raised) = 0;

    // Discards everything queued in both directions.
    virtual void purge() = 0;
    // Writes all bytes; returns the number written (not examined by the protocol).
    virtual std::size_t write(const std::uint8_t* data, std::size_t length) = 0;
    // Returns at once with up to maxLength bytes already waiting; when none are waiting,
    // returns as soon as some arrive or after timeoutMs with nothing.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) = 0;
};

} // namespace ombrel
