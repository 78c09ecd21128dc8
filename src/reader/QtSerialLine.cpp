#include "reader/QtSerialLine.h"
#include <QDeadlineTimer>
#include <QEventLoop>

namespace ombrel {

namespace {
// Writes may take this long per byte before the rest is given up.
constexpr int kWriteMsPerByte = 5;
} // namespace

QtSerialLine::~QtSerialLine() {
    close();
}

bool QtSerialLine::open(const std::string& device, std::string& error) {
    close();
    // The port lives on the thread that opens it (the reader's worker in the window) until it is
    // closed there. A thread not started by Qt gets its event dispatcher here, which the port's
    // notifiers need to exist; the line itself never runs an event loop.
    QEventLoop ensureDispatcher;
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(QString::fromStdString(device));
    if (!m_port->open(QIODevice::ReadWrite)) {
        error = m_port->errorString().toStdString();
        return false;
    }
    return true;
}

void QtSerialLine::close() {
    // The port and its notifiers are deleted here, on the thread that made and used them.
    if (m_port && m_port->isOpen())
        m_port->close();
    m_port.reset();
}

bool QtSerialLine::isOpen() const {
    return m_port && m_port->isOpen();
}

void QtSerialLine::configure(const LineSettings& settings) {
    if (!m_port)
        return;
    // Results are not examined: a pseudo-terminal refuses some of these and still carries bytes.
    m_port->setBaudRate(settings.baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

void QtSerialLine::setRts(bool raised) {
    if (!m_port)
        return;
    m_port->setRequestToSend(raised);
}

void QtSerialLine::setDtr(bool raised) {
    if (!m_port)
        return;
    m_port->setDataTerminalReady(raised);
}

void QtSerialLine::purge() {
    if (!m_port)
        return;
    m_port->clear(QSerialPort::AllDirections);
}

std::size_t QtSerialLine::write(const std::uint8_t* data, std::size_t length) {
    if (!isOpen())
        return 0;
    qint64 queued = m_port->write(reinterpret_cast<const char*>(data), qint64(length));
    if (queued <= 0)
        return 0;
    // Without an event loop the bytes leave only while we wait for them.
    QDeadlineTimer deadline(qint64(kWriteMsPerByte) * qint64(length) + 1);
    while (m_port->bytesToWrite() > 0 && !deadline.hasExpired())
        if (!m_port->waitForBytesWritten(int(deadline.remainingTime())))
            break;
    return std::size_t(queued - m_port->bytesToWrite());
}

std::size_t QtSerialLine::read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) {
    if (!isOpen())
        return 0;
    if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(timeoutMs))
        return 0;
    qint64 got = m_port->read(reinterpret_cast<char*>(buffer), qint64(maxLength));
    return got > 0 ? std::size_t(got) : 0;
}

} // namespace ombrel
