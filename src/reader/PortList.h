#pragma once
// Which devices stand for COM1..COM4: the ports named on the command line, else the ports of
// the settings, else the system's serial ports with USB adapters first.
#include <string>
#include <vector>

namespace ombrel {

// The reader is looked for on four ports, standing for COM1 to COM4.
inline constexpr std::size_t kComPortCount = 4;

std::vector<std::string> resolvePorts(const std::vector<std::string>& commandLine,
                                      const std::vector<std::string>& fromSettings,
                                      const std::vector<std::string>& system);

// The system's ports in the order they are tried: USB adapters (ttyUSB, ttyACM), then other
// kinds, then the built-in ttyS ports (often present without hardware behind them). Within a
// kind, by name with numbers compared as numbers.
std::vector<std::string> orderSystemPorts(std::vector<std::string> system);

} // namespace ombrel
