#pragma once
// The reader as the rest of the program sees it: the link, the values the handshake learns
// (CardMode, FirmwareVersion), whether the reader was found (ReaderState), and the command set.
// One object lives for the whole run; every command blocks until answered or out of attempts.
// The reader tells what happened (a bool, an answer code, a SearchOutcome); it never talks to the
// user: the operations in ops/ decide what the user is told.
#include "platform/Bytes.h"
#include "platform/CardMode.h"
#include "reader/ReaderLink.h"
#include <cstdint>
#include <random>

namespace ombrel {

enum class ReaderState : Byte { NotSearched = 0, NotFound = 1, Found = 2 };

// How ChangePage moves the card, as the command's mode byte numbers it (bits 7-6).
enum class PageMoveKind { Forward = 0, Backward = 1, FastForward = 2, FastBackward = 3 };

// How a search for the reader ended.
enum class SearchOutcome {
    AlreadyStarted,  // the first search had been made before: nothing was done
    NoReader,        // no port answered the wake-up probe
    HandshakeFailed, // a device answered but InitReader failed (firmwareNeedsWarning may hold)
    Found,           // handshake passed, reader switched on, ReaderState Found
};

class Reader {
public:
    // seed feeds the generator of the handshake challenges.
    Reader(SerialLine& line, Clock& clock, std::uint32_t seed);
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    ReaderLink& link() { return m_link; }
    const ReaderLink& link() const { return m_link; }

    ombrel::CardMode CardMode() const { return m_cardMode; }
    bool isPlayStation() const { return m_cardMode == CardMode::PlayStation; }
    Byte FirmwareVersion() const { return m_firmware; }
    ReaderState readerState() const { return m_state; }
    // The answer code of the last GetStatus: 0xFF before the first and when it went unanswered.
    Byte lastStatus() const { return m_lastStatus; }
    void setReaderState(ReaderState state) { m_state = state; }

    // Data bytes of a frame in the current card mode: 128 (PlayStation) or 256 (N64).
    std::size_t frameSize() const;
    // Answer budget of a frame read or of a frame write's data phase.
    std::uint32_t FrameAnswerTimeout() const;

    // The first search of the run: FindReader and InitReader, then the reader is switched on.
    // Without success ReaderState becomes NotFound. Later calls do nothing (AlreadyStarted).
    [[nodiscard]] SearchOutcome DetectReader();
    // A later search on the same link (after the reader was lost): FindReader, InitReader and,
    // on success, SetOnOff(true) and ReaderState Found. A failure leaves ReaderState as it was.
    [[nodiscard]] SearchOutcome searchReaderAgain();
    // True when the last handshake met a PlayStation reader whose firmware is older than the
    // first supported version: the caller of a search or of InitReader shows the warning.
    bool firmwareNeedsWarning() const;

    [[nodiscard]] bool InitReader();
    // The card's status byte (protocol::kStatus...), protocol::kNoAnswer when unanswered.
    [[nodiscard]] Byte GetStatus();
    // A frame answered "no card" ends ReadFrame and WriteFrame at once, with that answer in the
    // buffer: the card is out, and a card that answers a later attempt need not be the same.
    [[nodiscard]] bool ReadFrame(std::uint16_t frame);
    // data holds at least frameSize() bytes; the first frameSize() are written. attempts (at most
    // the command's own count) lets a caller look at the card between two attempts.
    [[nodiscard]] bool WriteFrame(std::uint16_t frame, ConstBytes data,
                                  int attempts = kFrameWriteAttempts);
    // The attempts the last ReadFrame or WriteFrame made: more than 1 means that one failed.
    int lastFrameAttempts() const { return m_frameAttempts; }
    // A move of a multi-page card: forward or backward by count pages, or fast by the card's own
    // step; multiPage for a card used with the 1440-block multi-page card.
    [[nodiscard]] Byte ChangePage(PageMoveKind kind, Byte count, bool multiPage);
    // Switches the reader on or off. Nothing waits on its acknowledgement: a reader that is gone
    // is found out by the next command, whose answer is read.
    void SetOnOff(bool on);
    // Payload of the last accepted answer; valid until the next command.
    ConstBytes AnswerData() const;

    // ChangePage waits on a reader that keeps answering "busy" at most this long in total.
    static constexpr std::uint32_t kPageBusyLimitMs = 60000;
    static constexpr int kFrameWriteAttempts = 5;

private:
    enum class PageWait { Done, Busy, Nothing };
    void sendAfterHandshakeCommands();
    static bool answeredNoCard(const ReaderLink& link);
    bool readChecksumMatches(std::uint16_t frame, std::size_t answerLength) const;
    bool writeAddress(std::uint16_t frame);
    PageWait waitForPage();

    // Up to `attempts` times: Purge, send, AnswerWait with `budgetMs` and `test`.
    template <class Test>
    [[nodiscard]] bool exchange(ConstBytes command, std::uint32_t budgetMs, int attempts,
                                Test&& test) {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            m_link.Purge();
            m_link.send(command);
            if (m_link.AnswerWait(budgetMs, test))
                return true;
        }
        return false;
    }

    ReaderLink m_link;
    std::minstd_rand m_random;
    ombrel::CardMode m_cardMode = CardMode::Unknown;
    Byte m_firmware = 0;
    ReaderState m_state = ReaderState::NotSearched;
    Byte m_lastStatus = 0xFF;
    bool m_detectionStarted = false;
    int m_frameAttempts = 0;
};

} // namespace ombrel
