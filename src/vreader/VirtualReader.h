#pragma once
// The virtual reader: a model of the card reader's side of the serial protocol. Bytes from the
// program go in (split or joined anyhow); answers come out as timed chunks. It holds the card
// image, answers every command, and can be told to misbehave for tests.
//
// Thread safety: every public member may be called from any thread (the pty server runs the
// model on its own thread while tests and the control console change it).
#include "platform/Bytes.h"
#include "vreader/CardImageFormat.h"
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::vreader {

// One piece of output: send `bytes` once `delay` has passed since the previous piece went out,
// or since the command was complete when the line was idle. With a baud rate set, the first
// piece's delay includes the line time of the command and the piece.
struct OutputChunk {
    std::vector<Byte> bytes;
    std::chrono::microseconds delay{0};
};

struct Faults {
    // Commands are swallowed without any answer.
    bool noAnswer = false;
    // The next n frame-read answers carry a wrong checksum.
    int wrongReadChecksums = 0;
    // Every read of these frames is answered with a wrong checksum (a frame that stays bad).
    std::vector<unsigned> badChecksumFrames;
    // Reads of these frames are never answered.
    std::vector<unsigned> silentFrames;
    // Writes of these frames are answered with failingWriteCode (the failure code 0x21 unless
    // set) and not stored.
    std::vector<unsigned> failingWriteFrames;
    Byte failingWriteCode = 0x21;
    // Writes of these frames are never answered (and not stored).
    std::vector<unsigned> silentWriteFrames;
    // Answers are cut into pieces of this many bytes, each piece after the first following the
    // one before it by pieceDelay (0 = whole).
    std::size_t pieceSize = 0;
    std::chrono::microseconds pieceDelay{0};
    // The answer code of the next `forcedCodeCount` answers (any command) is replaced; a count
    // of 0 replaces it in every answer while forcedCode is set.
    std::optional<Byte> forcedCode;
    int forcedCodeCount = 0;
    // These bytes are sent before every answer.
    std::vector<Byte> garbageBeforeAnswer;
    // Every answer is followed by this many filler bytes (an answer far longer than any buffer).
    std::size_t floodBytes = 0;
    // ChangePage answers '*' (busy) this many times before '#'; each answer after the first
    // follows the one before it by busyDelay.
    int changePageBusy = 0;
    std::chrono::microseconds busyDelay{std::chrono::milliseconds(50)};
    // ChangePage is answered with the failure code: the card does not move.
    bool changePageFails = false;
    // The handshake answer is cut to this many bytes (0 = whole 9-byte answer).
    std::size_t handshakeLength = 0;
    // The handshake verification byte is wrong.
    bool wrongVerification = false;
    // After this many frame reads or writes that were served (counted from setFaults) the card
    // is pulled, once; 0 = never.
    int pullCardAfterFrames = 0;
    // Image inserted once the card was pulled and `reinsertAfterCommands` further commands have
    // been answered (empty = stays out, unless reinsertSameCard puts the pulled card back).
    std::vector<Byte> reinsertImage;
    bool reinsertSameCard = false;
    int reinsertAfterCommands = 0;
    // While the card is out after pullCardAfterFrames, frame reads and writes get no answer at
    // all (a reader that lost the card mid-exchange) instead of "no card": a card swapped then
    // arrives within one frame's attempts.
    bool silentWhilePulled = false;
    // Writes of these frames are answered as done and not kept (the card keeps its old bytes),
    // the first `unkeptWrites` of them, or every one while unkeptWrites is 0.
    std::vector<unsigned> unkeptWriteFrames;
    int unkeptWrites = 0;
    // Writes of these frames are answered as done and kept with byte 0 inverted, the first
    // `changedWrites` of them, or every one while changedWrites is 0.
    std::vector<unsigned> changedWriteFrames;
    int changedWrites = 0;
    // The card decodes only the low address bits: frame f is frame f modulo this, as on a clone
    // card that claims twice the memory it has (512 on a half-capacity PlayStation card; 0 = the
    // whole card is there).
    unsigned wrapFrames = 0;
};

struct Counters {
    int commands = 0;
    int handshakes = 0;
    int statusQueries = 0;
    int frameReads = 0;
    int frameWrites = 0;
    int rejectedWrites = 0; // data phase with a wrong checksum, not answered
    int changePages = 0;
    int onOff = 0;
    int lastOnOffArgument = -1;
    int probes = 0;
    int wakeCommands = 0; // the opcode 0x27 commands after a handshake
    int lastChangePageMode = -1;
    int lastChangePageCount = -1;
    int cardPulls = 0;
    int cardReinserts = 0;
    int unkeptWrites = 0;  // writes answered as done and not kept
    int changedWrites = 0; // writes kept changed
};

class VirtualReader {
public:
    explicit VirtualReader(ReaderKind kind = ReaderKind::PlayStation, Byte firmware = 0x44);
    ~VirtualReader();

    // Card images: raw PlayStation (131,072 bytes times pages), raw N64 (32,768), or a .GME /
    // .N64 database file (the image is taken from its image offset). Returns false and leaves
    // the card as it was when the bytes are none of these or are of the other reader kind.
    [[nodiscard]] bool insert(std::vector<Byte> imageOrFile);
    [[nodiscard]] bool insertFile(const std::string& path, std::string& error);
    // Several PlayStation images or .GME files as the pages of one card, in order.
    [[nodiscard]] bool insertFiles(const std::vector<std::string>& paths, std::string& error);
    // Takes the card out and hands back its whole image (empty when there was no card).
    std::vector<Byte> remove();
    // The same, or the card that a pull fault took out and holds for its reinsertion.
    std::vector<Byte> takeBackCard();
    bool hasCard() const;
    // The whole card (all pages of a multi-page PlayStation card), as the reader holds it.
    std::vector<Byte> image() const;
    int currentPage() const;
    int pageCount() const;

    ReaderKind kind() const;
    // Switching the kind takes out a card of the other kind.
    void setKind(ReaderKind kind);
    void setFirmware(Byte firmware);
    // Status answered to GetStatus: automatic (0x23 with a card, 0x22 without) or forced.
    void setStatusOverride(std::optional<Byte> status);

    // Line-rate model: every exchange takes the time its bytes need at this baud rate (command
    // and answer together, 10 bits per byte), against absolute deadlines. 0 = no delay.
    void setBaud(int baud);
    int baud() const;

    void setFaults(const Faults& faults);
    Faults currentFaults() const;
    Counters counters() const;
    void resetCounters();

    // Feeds bytes from the program; returns the chunks to send back (answers are generated when
    // a command is complete; split commands are assembled across calls).
    std::vector<OutputChunk> receive(ConstBytes bytes);
    // Forgets any partly received command (the program purged the line).
    void resetInput();
    bool hasPartialInput() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Demo media made by our own code: a formatted PlayStation card with a few made-up saves and an
// N64 pak with a few notes.
std::vector<Byte> demoPlayStationCard();
std::vector<Byte> demoN64Pak();
// The demo card the tools insert: a multi-page PlayStation card whose pages hold saves of their
// own, the first page being demoPlayStationCard().
inline constexpr int kDemoCardPages = 3;
std::vector<Byte> demoMultiPageCard(int pages = kDemoCardPages);

} // namespace ombrel::vreader
