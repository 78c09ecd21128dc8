#pragma once
// The progress of a long operation on a terminal: one line, rewritten in place, with the
// operation's name, a bar, the percentage and the time left, estimated from the pace of the
// steps done so far.
#include "platform/Clock.h"
#include <cstdint>
#include <iosfwd>
#include <string>

namespace ombrel::cli {

class ProgressLine {
public:
    ProgressLine(std::ostream& err, std::string operation) : m_err(err), m_operation(operation) {}

    void setClock(Clock& clock) { m_clock = &clock; }

    // value steps of maximum; maximum 0 ends the line.
    void show(int value, int maximum);
    // Something else is about to be written: the line ends where it stands.
    void interrupt();

    // The line for value of maximum with secondsLeft to go (negative: not known yet).
    static std::string text(const std::string& operation, int value, int maximum,
                            std::int64_t secondsLeft);

private:
    std::ostream& m_err;
    std::string m_operation;
    Clock* m_clock = nullptr;
    bool m_shown = false;
    int m_maximum = 0;
    int m_firstValue = 0;
    std::uint32_t m_firstMs = 0;
    std::size_t m_lastLength = 0;
};

} // namespace ombrel::cli
