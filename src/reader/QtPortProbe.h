#pragma once
// The system's answers about serial ports on Linux: the device node's access and group, the
// programs that hold a port (their open files and the ports' lock files), and the USB-serial
// adapters that are plugged in without a serial port.
#include "reader/PortProbe.h"

namespace ombrel {

class QtPortProbe : public PortProbe {
public:
    PortFacts inspectPort(const std::string& device, bool opened) override;
    AdapterFacts inspectAdapters() override;
};

} // namespace ombrel
