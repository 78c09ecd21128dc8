#pragma once
// A card refresh over a reader that talks to the virtual reader in-process, listing into text.
#include "ops/CardRefresh.h"
#include "ops/TextListing.h"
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
        refresh = std::make_unique<ops::CardRefresh>(*reader, user, listing);
    }
    const std::vector<std::string>& lines() const { return listing.lines(); }

    ops::TextListing listing;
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

inline const std::vector<std::string> kDemoPakLines = {
    "Memory Card",
    "  GARDEN DIARY Game 1, 2 page(s) used",
    "  STAR RACE 3 Game 2, 3 page(s) used",
    "  PUZZLE BOX Game 3, 1 page(s) used",
    " Total used pages=6, Empty pages=117",
};

} // namespace ombrel::test
