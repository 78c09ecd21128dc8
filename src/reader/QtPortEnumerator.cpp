/*
 * Asks Qt for the serial ports and returns their system locations in the order Qt lists them.
 */
#include "reader/QtPortEnumerator.h"
#include <QSerialPortInfo>

namespace ombrel {

std::vector<std::string> systemSerialPorts() {
    std::vector<std::string> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back(info.systemLocation().toStdString());
    return ports;
}

} // namespace ombrel
