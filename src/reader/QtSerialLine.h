#pragma once
// The serial line on a real (or pseudo-terminal) device through QSerialPort, used blocking
// without an event loop, on one thread: the one that opens it, which also closes it. close()
// deletes the port, so that it is created, used and deleted on that thread.
#include "platform/SerialLine.h"
#include <QSerialPort>
#include <memory>

namespace ombrel {

class QtSerialLine : public SerialLine {
public:
    QtSerialLine() = default;
    ~QtSerialLine() override;

    [[nodiscard]] bool open(const std::string& device, std::string& error) override;
    void close() override;
    bool isOpen() const override;
    void configure(const LineSettings& settings) override;
    void setRts(bool raised) override;
    void setDtr(bool raised) override;
    void purge() override;
    std::size_t write(const std::uint8_t* data, std::size_t length) override;
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override;

private:
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace ombrel
