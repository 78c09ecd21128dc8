#pragma once
// What the system says about a serial port and about the USB-serial adapters plugged in, so
// that a search that finds no reader can say why. The real probe reads the device nodes,
// the process table and the USB devices of the system; tests give their own facts.
#include <string>
#include <vector>

namespace ombrel {

struct PortFacts {
    // What opening the port meets.
    enum class Access {
        Opens,        // it opens
        Missing,      // no such device: the name is wrong, or the adapter is gone
        NoPermission, // the user may not read and write it
        Busy,         // another program holds it exclusively
        NoDevice,     // the node is there but no hardware answers behind it
        Other,
    };
    Access access = Access::Opens;
    // The device's group ("dialout"), when the device has one other than root.
    std::string group;
    // This process runs with that group.
    bool inGroup = false;
    // The group database lists the user in it (this process may have started before that).
    bool groupListsUser = false;
    // The other programs that have the port open, as "NAME (pid N)", where the system tells.
    std::vector<std::string> holders;
};

struct AdapterFacts {
    // USB-serial adapters plugged in that have no serial port, as "VID:PID PRODUCT".
    std::vector<std::string> portless;
    // The braille display daemon runs: it claims some USB-serial adapters as its own.
    bool brlttyRunning = false;
};

class PortProbe {
public:
    virtual ~PortProbe() = default;
    // The facts of one port. When the port did not open, the probe tries it itself to learn
    // why; a port that opened is not opened again.
    virtual PortFacts inspectPort(const std::string& device, bool opened) = 0;
    virtual AdapterFacts inspectAdapters() = 0;
};

} // namespace ombrel
