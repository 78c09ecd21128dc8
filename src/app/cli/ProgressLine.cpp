/*
 * Draws a progress line that a carriage return lets the next one overwrite, and estimates the time
 * left from the steps seen since a starting point. show() keeps that point and the last line's
 * length; interrupt() ends the line for other output but leaves the estimate's starting point
 * alone.
 */
#include "app/cli/ProgressLine.h"
#include "res/StringTable.h"
#include "res/ToolTexts.h"
#include <cstdio>
#include <ostream>

namespace ombrel::cli {

namespace {

constexpr int kBarWidth = 30;

std::string duration(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

} // namespace

std::string ProgressLine::text(const std::string& operation, int value, int maximum,
                               std::int64_t secondsLeft) {
    const int percent = maximum > 0 ? int(std::int64_t(value) * 100 / maximum) : 0;
    const int filled = maximum > 0 ? int(std::int64_t(value) * kBarWidth / maximum) : 0;
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    return operation + " [" + std::string(std::size_t(filled), '#') +
           std::string(std::size_t(kBarWidth - filled), '-') + "] " + number + "  " +
           str::format(str::kProgressTimeLeft, secondsLeft < 0 ? "-:--" : duration(secondsLeft));
}

void ProgressLine::show(int value, int maximum) {
    if (maximum <= 0) {
        interrupt();
        m_maximum = 0;
        return;
    }
    const std::uint32_t now = m_clock ? m_clock->tickMs() : 0;
    // A new maximum or a value below the starting one means another run of steps, so the pace is
    // measured afresh.
    if (maximum != m_maximum || value < m_firstValue) {
        m_maximum = maximum;
        m_firstValue = value;
        m_firstMs = now;
    }
    std::int64_t secondsLeft = -1;
    if (m_clock && value > m_firstValue) {
        // The unsigned 32-bit difference stays right when the tick counter wraps round.
        const std::int64_t elapsed = std::uint32_t(now - m_firstMs);
        // Rounded up to whole seconds: going from step 10 to 30 of 100 in 4000 ms gives 4000 * 70
        // / 20 = 14000 ms, shown as 0:14.
        secondsLeft = (elapsed * (maximum - value) / (value - m_firstValue) + 999) / 1000;
    }
    const std::string line = text(m_operation, value, maximum, secondsLeft);
    // Blanks wipe what a longer line before it left.
    m_err << '\r' << line
          << std::string(m_lastLength > line.size() ? m_lastLength - line.size() : 0, ' ')
          << std::flush;
    m_lastLength = line.size();
    m_shown = true;
}

void ProgressLine::interrupt() {
    if (m_shown)
        m_err << '\n';
    m_shown = false;
    m_lastLength = 0;
}

} // namespace ombrel::cli
