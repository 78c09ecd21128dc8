#pragma once
// The serial line on a real (or pseudo-terminal) device through QSerialPort, used blocking on
// the calling thread without an event loop.
#include "platform/SerialLine.h"
#include <QSerialPort>

namespace ombrel {

class QtSerialLine : public SerialLine {
public:
    QtSerialLine() = default;
    ~QtSerialLine() override;

    bool open(const std::string& device, std::string& error) override;
    void close() override;
    bool isOpen() const override;
    void configure(const LineSettings& settings) override;
    void setRts(bool raised) override;
    void setDtr(bool raised) override;
    void purge() override;
    std::size_t write(const std::uint8_t* data, std::size_t length) override;
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override;

private:
    QSerialPort m_port;
};

} // namespace ombrel
