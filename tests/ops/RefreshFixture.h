/*
 * Sets up a refresh for the tests: start() connects a reader of the chosen kind, marks it found
 * and builds the refresh over it, so it has to run before refresh is used. lines() then splits
 * what was listed into separate lines, which tests compare with the expected listings below.
 */
#pragma once
// A card refresh over a reader that talks to the virtual reader in-process, listing into text.
#include "ops/CardRefresh.h"
#include "ops/Listing.h"
#include "reader/ReaderFixture.h"
#include <memory>
#include <string>
#include <vector>

namespace ombrel::test {

class RefreshTest : public ReaderTest {
protected:
    void start(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation) {
        connect(kind);
        reader->setReaderState(ReaderState::Found);
        refresh = std::make_unique<ops::CardRefresh>(*reader, user);
    }
    // The listing's text form, line by line.
    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        const std::string text = ops::listingText(refresh->listing());
        // Only text closed by a newline becomes a line, so a tail after the last newline is
        // dropped.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    std::unique_ptr<ops::CardRefresh> refresh;
};

inline const std::vector<std::string> kDemoCardLines = {
    "Memory Card",
    "  GARDEN DIARY: DAY 12",
    "  STAR RACE - LAP 3",
    "  Middle page of game  2",
    "  Last page of game  2",
    "  PUZZLE BOX 2",
    "  Null",
    "  Null",
    "  Null",
    "  Null",
    "  Null",
    "  Null",
    "  Null",
    "  Null",
    "  Null",
    "  Null",
};

// The used total is 2 + 3 + 1 = 6 pages, and 6 + 117 makes 123 pages in all.
inline const std::vector<std::string> kDemoPakLines = {
    "Memory Card",
    "  GARDEN DIARY Game 1, 2 page(s) used",
    "  STAR RACE 3 Game 2, 3 page(s) used",
    "  PUZZLE BOX Game 3, 1 page(s) used",
    " Total used pages=6, Empty pages=117",
};

} // namespace ombrel::test
