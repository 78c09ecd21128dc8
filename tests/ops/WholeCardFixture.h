#pragma once
// Whole-card operations over a reader that talks to the virtual reader: a user whose progress
// and message boxes can run test code, files on disk in a temporary folder, and card images
// made from the layouts with literal offsets.
#include "ops/Operation.h"
#include "platform/QtFileStore.h"
#include "reader/ReaderFixture.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include <algorithm>
#include <functional>
#include <vector>

namespace ombrel::test {

// A scripted user whose progress steps and message boxes can also act (pull a card, cancel).
class HookedUser : public ScriptedUser {
public:
    std::function<void(int value, int maximum)> onProgress;
    // Runs before the box is answered; an answer it returns replaces the script's.
    std::function<std::optional<Answer>(const Message&)> onMessage;

    Answer showMessage(const Message& m) override {
        if (onMessage)
            if (auto a = onMessage(m)) {
                messages.push_back(m);
                return *a;
            }
        return ScriptedUser::showMessage(m);
    }
    void setProgress(int value, int maximum) override {
        ScriptedUser::setProgress(value, maximum);
        if (onProgress)
            onProgress(value, maximum);
    }
};

class WholeCardTest : public ReaderTest {
protected:
    void start(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation) {
        connect(kind);
        reader->setReaderState(ReaderState::Found);
    }
    ops::OperationContext context() { return {*reader, hooked, cancel}; }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Message& m : hooked.messages)
            t.push_back(m.text);
        return t;
    }
    static std::string text(int id) { return std::string(str::text(id)); }

    HookedUser hooked;
    ops::CancelToken cancel;
    TempDir dir;
    QtFileStore files;
};

// A PlayStation card image with a recognisable byte in every frame (frame f, byte i holds
// f + i), a formatted header frame and the given directory states in frames 1..15.
inline std::vector<Byte> patternCard(std::vector<Byte> states = {}) {
    std::vector<Byte> card(131072);
    for (std::size_t i = 0; i < card.size(); ++i)
        card[i] = Byte(i / 128 + i % 128);
    card[0] = 'M';
    card[1] = 'C';
    for (std::size_t b = 1; b < 16; ++b)
        card[b * 128] = b - 1 < states.size() ? states[b - 1] : 0xA0;
    return card;
}

// A formatted PlayStation card without saves.
inline std::vector<Byte> blankFormattedCard() {
    std::vector<Byte> card(131072, 0);
    card[0] = 'M';
    card[1] = 'C';
    for (std::size_t b = 1; b < 16; ++b)
        card[b * 128] = 0xA0;
    return card;
}

// A card image as a restorable database file: the header (signature, byte 20 = restorable, a
// PlayStation card's directory states in bytes 21..36), empty notes, then the image.
inline std::vector<Byte> databaseFile(const std::vector<Byte>& card, bool n64) {
    std::vector<Byte> file(n64 ? 4160 : 3904, 0);
    const char signature[] = "123-456-STD";
    std::copy(signature, signature + 11, file.begin());
    file[18] = 0x01;
    file[20] = 0x01;
    for (std::size_t b = 0; b < 16 && !n64; ++b)
        file[21 + b] = card[b * 128];
    file.insert(file.end(), card.begin(), card.end());
    return file;
}

} // namespace ombrel::test
