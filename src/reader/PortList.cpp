/*
 * Picks at most kComPortCount device paths from three sources in falling priority. Sources are not
 * mixed: the first one with a non-empty name supplies the whole list, even if that is a single
 * port. Only the system's ports are sorted; the others keep the order given.
 */
#include "reader/PortList.h"
#include <algorithm>
#include <cctype>
#include <tuple>

namespace ombrel {

namespace {

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lower rank is tried first.
int kindRank(const std::string& name) {
    if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0)
        return 0;
    if (name.rfind("ttyS", 0) == 0)
        return 2;
    return 1;
}

// "ttyUSB10" → ("ttyUSB", 10): names compare by prefix, then by their trailing number.
std::tuple<int, std::string, unsigned long, std::string> sortKey(const std::string& path) {
    std::string name = baseName(path);
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    std::string number = name.substr(digits);
    // Ten digits or more count as 0, so std::stoul cannot overflow and throw.
    unsigned long value = number.empty() || number.size() > 9 ? 0 : std::stoul(number);
    // The full path comes last to settle ties such as ttyS1 and ttyS01.
    return {kindRank(name), name.substr(0, digits), value, path};
}

std::vector<std::string> firstPorts(const std::vector<std::string>& ports) {
    std::vector<std::string> result;
    for (const auto& p : ports) {
        if (result.size() == kComPortCount)
            break;
        // Blank entries take up no place, and a list of nothing else counts as empty.
        if (!p.empty())
            result.push_back(p);
    }
    return result;
}

} // namespace

// For example ttyS0, ttyUSB10, ttyUSB2 becomes ttyUSB2, ttyUSB10, ttyS0.
std::vector<std::string> orderSystemPorts(std::vector<std::string> system) {
    std::stable_sort(system.begin(), system.end(), [](const std::string& a, const std::string& b) {
        return sortKey(a) < sortKey(b);
    });
    return system;
}

std::vector<std::string> resolvePorts(const std::vector<std::string>& commandLine,
                                      const std::vector<std::string>& fromSettings,
                                      const std::vector<std::string>& system) {
    if (auto ports = firstPorts(commandLine); !ports.empty())
        return ports;
    if (auto ports = firstPorts(fromSettings); !ports.empty())
        return ports;
    return firstPorts(orderSystemPorts(system));
}

} // namespace ombrel
