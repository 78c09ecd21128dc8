#pragma once
// A listing as lines of text, one item per line: top-level items unindented, the root's children
// indented by two blanks, note lines under a child by four.
#include "ops/CardListing.h"
#include <string>
#include <vector>

namespace ombrel::ops {

class TextListing : public CardListing {
public:
    void clear() override { m_lines.clear(); }
    void addRoot(const std::string& text, int) override { m_lines.push_back(text); }
    void addChild(const std::string& text, int, int) override { m_lines.push_back("  " + text); }
    void addTopLevel(const std::string& text, int) override { m_lines.push_back(text); }
    void expandRoot() override {}

    // A line under the last child (the file panel's note lines).
    void addNoteLine(const std::string& text) { m_lines.push_back("    " + text); }

    const std::vector<std::string>& lines() const { return m_lines; }
    // Every line followed by a line feed.
    std::string text() const;

private:
    std::vector<std::string> m_lines;
};

} // namespace ombrel::ops
