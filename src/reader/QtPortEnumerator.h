#pragma once
// The serial ports the system knows, as device paths.
#include <string>
#include <vector>

namespace ombrel {

std::vector<std::string> systemSerialPorts();

} // namespace ombrel
