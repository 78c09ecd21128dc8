/*
 * Models the reader as a state machine behind one mutex: bytes go in through receive(), the
 * assembler cuts them into commands, and answer() turns each command into zero or more answers
 * while updating the card and the counters. shape() then applies the output faults and the
 * line-rate model and yields the timed chunks, and afterCommand() runs the re-insertion of a
 * pulled card. The pull itself happens inside answer(), when a served frame reaches the configured
 * count, so the two steps have to run in that order for each command. Faults are consumed in
 * place: the counts in the stored Faults run down as answers use them up.
 */
#include "vreader/VirtualReader.h"
#include "card/N64Layout.h"
#include "reader/VerifyChallenge.h"
#include "vreader/CardSlot.h"
#include "vreader/CommandAssembler.h"
#include "vreader/WireProtocol.h"
#include <algorithm>
#include <mutex>
#include <utility>

namespace ombrel::vreader {

namespace {

using std::chrono::microseconds;

constexpr int kBitsPerByte = 10; // start bit, 8 data bits, stop bit
constexpr Byte kFloodFiller = 0xAA;

// One answer of a command and how long after the previous output it follows.
struct Answer {
    // The bytes start out as the model's correct answer or a fault set by a handler; shape() may
    // still rewrite the code, add bytes around them or cut them up.
    std::vector<Byte> bytes;
    // The reader's own waiting time only. shape() adds the line time on top of it.
    microseconds pause{0};
};

// Header and code, a complete answer for most commands. The handshake and the frame read append
// their payload to it.
std::vector<Byte> answerWithCode(Byte code) {
    return {wire::kHeader[0], wire::kHeader[1], wire::kHeader[2], code};
}

// A command's only answer. (A braced list would copy the bytes: its elements are const.)
std::vector<Answer> single(std::vector<Byte> bytes) {
    std::vector<Answer> answers;
    answers.push_back({std::move(bytes)});
    return answers;
}

// Both kinds share the WriteData opcode but not its length (137 bytes against 261), so the
// assembler has to be told the kind's length to know where a write ends.
std::size_t writeDataLength(ReaderKind kind) {
    return kind == ReaderKind::N64 ? wire::kN64WriteDataLength : wire::kPsWriteDataLength;
}

} // namespace

// The methods here take no lock: the public members of VirtualReader hold the mutex while they
// call them. Since std::mutex is not recursive, code in State must not call back into those public
// members.
struct VirtualReader::State {
    mutable std::mutex mutex;
    ReaderKind kind;
    Byte firmware;
    // Changes the answer to the status query alone; reads and writes still go by cardFits().
    std::optional<Byte> statusOverride;
    int baud = 0;
    Faults faults;
    Counters counters;
    CardSlot card;
    CommandAssembler assembler;
    // The page named by the last N64 address phase; the data phase writes there.
    std::optional<unsigned> n64Address;
    // Progress of the pull and re-insert fault.
    int framesSinceFaults = 0;
    // Set while a card taken out by the pull fault waits for afterCommand(). A card inserted by
    // hand in the meantime does not clear it, which is why the silent fault also checks that the
    // slot is empty.
    bool pulled = false;
    // The card the fault took out. It can outlast `pulled`: when nothing is put back it stays here
    // for takeBackCard().
    std::optional<CardImage> pulledCard;
    int commandsSincePull = 0;

    State(ReaderKind k, Byte fw) : kind(k), firmware(fw) {
        assembler.setWriteDataLength(writeDataLength(k));
    }

    // Result in whole microseconds, rounded down. A 6-byte read command and its 133-byte
    // PlayStation answer make 139 bytes, which at 115200 baud take 1,390,000,000 / 115200 = 12065
    // us. The 64-bit product matters: 261 bytes already give 2,610,000,000, more than a 32-bit int
    // holds.
    microseconds lineTime(std::size_t bytes) const {
        if (baud <= 0)
            return microseconds(0);
        return microseconds(std::int64_t(bytes) * kBitsPerByte * 1'000'000 / baud);
    }

    // A card of the other kind counts as no card. insert() and setKind() keep such a card out of
    // the slot, but afterCommand() inserts without comparing kinds, so reads and writes rely on
    // this test.
    bool cardFits() const { return card.hasCard() && card.kind() == kind; }

    std::vector<Answer> answer(const ReceivedCommand& command);
    std::vector<Answer> handshake(const std::vector<Byte>& bytes);
    std::vector<Answer> readFrame(const std::vector<Byte>& bytes);
    std::vector<Answer> writeAddress(const std::vector<Byte>& bytes);
    std::vector<Answer> writeData(const std::vector<Byte>& bytes);
    std::vector<Answer> changePage(const std::vector<Byte>& bytes);
    std::optional<unsigned> psWriteFrame(const std::vector<Byte>& bytes) const;
    std::optional<unsigned> n64WriteFrame(const std::vector<Byte>& bytes) const;
    std::vector<Answer> storeFrame(unsigned frame, ConstBytes data);

    void countFrameTransfer();
    void afterCommand();
    void shape(std::vector<Answer> answers, std::size_t commandLength,
               std::vector<OutputChunk>& out);
};

// Runs one complete command. The handlers index into the bytes without checking the length, so
// they depend on the assembler delivering commands at their full length. An empty result means the
// reader stays silent.
std::vector<Answer> VirtualReader::State::answer(const ReceivedCommand& command) {
    const auto& bytes = command.bytes;
    switch (command.command) {
    case Command::Probe:
        ++counters.probes;
        return single(answerWithCode(wire::kProbeAnswer));
    case Command::Handshake:
        return handshake(bytes);
    case Command::Status:
        ++counters.statusQueries;
        if (statusOverride)
            return single(answerWithCode(*statusOverride));
        return single(answerWithCode(cardFits() ? wire::kStatusReady : wire::kStatusNoCard));
    case Command::ReadFrame:
        return readFrame(bytes);
    case Command::WriteAddress:
        return writeAddress(bytes);
    case Command::WriteData:
        return writeData(bytes);
    case Command::ChangePage:
        return changePage(bytes);
    case Command::OnOff:
        ++counters.onOff;
        counters.lastOnOffArgument = bytes[wire::kOnOffArgumentOffset];
        return single(answerWithCode(wire::kOnOffDone));
    case Command::Wake:
        // The program never reads these answers; keeping silent keeps a late answer from
        // landing in the buffer of the command after them.
        ++counters.wakeCommands;
        return {};
    }
    return {};
}

std::vector<Answer> VirtualReader::State::handshake(const std::vector<Byte>& bytes) {
    ++counters.handshakes;
    ConstBytes challenge(bytes.data() + wire::kChallengeOffset, kChallengeLength);
    Byte verification = VerifyChallenge(challenge);
    // Adding one gives a different byte for every value, 0xFF wrapping to 0x00.
    if (faults.wrongVerification)
        verification = Byte(verification + 1);
    std::vector<Byte> a = answerWithCode(wire::kHandshakeAccepted);
    a.push_back(verification);
    // Both identities are three bytes long, so the PlayStation array's size serves for either in
    // the insert below.
    const Byte* identity =
        kind == ReaderKind::N64 ? wire::kN64Identity : wire::kPlayStationIdentity;
    a.insert(a.end(), identity, identity + std::size(wire::kPlayStationIdentity));
    a.push_back(firmware);
    // The whole answer is 4 + 1 + 3 + 1 = 9 bytes. A length of 5 leaves the header, the code and
    // the verification byte; 9 or more changes nothing.
    if (faults.handshakeLength > 0 && faults.handshakeLength < a.size())
        a.resize(faults.handshakeLength);
    return single(std::move(a));
}

// The read is counted before any check, so refused and unanswered reads show in frameReads too.
// The silent fault is tested before the card, or an empty slot would be answered with "no card".
std::vector<Answer> VirtualReader::State::readFrame(const std::vector<Byte>& bytes) {
    ++counters.frameReads;
    if (pulled && faults.silentWhilePulled && !card.hasCard())
        return {};
    if (!cardFits())
        return single(answerWithCode(wire::kStatusNoCard));
    const Byte low = bytes[wire::kFrameLowOffset];
    const Byte high = bytes[wire::kFrameHighOffset];
    // readLe16 takes two neighbouring bytes, low one first, so the offsets must stay adjacent.
    static_assert(wire::kFrameHighOffset == wire::kFrameLowOffset + 1);
    const unsigned asked = readLe16(bytes.data() + wire::kFrameLowOffset);
    // With wrapFrames at 512, a read of frame 700 delivers frame 188. The fault lists and the
    // checksum below keep using the number asked for, so the answer itself does not reveal the
    // wrap.
    const unsigned frame = faults.wrapFrames ? asked % faults.wrapFrames : asked;
    auto listed = [asked](const std::vector<unsigned>& frames) {
        return std::find(frames.begin(), frames.end(), asked) != frames.end();
    };
    if (listed(faults.silentFrames))
        return {};
    std::vector<Byte> a = answerWithCode(wire::kFrameData);
    // The extra byte is for the checksum, so that appending it does not reallocate. The card then
    // writes its frame straight into the answer.
    a.reserve(wire::kAnswerPayloadOffset + card.frameSize() + 1);
    a.resize(wire::kAnswerPayloadOffset + card.frameSize());
    if (!card.readFrame(frame, Bytes(a).subspan(wire::kAnswerPayloadOffset)))
        return single(answerWithCode(wire::kStatusReadError));
    // The checksum covers the address as well as the data: for frame 0x0201 it starts from 0x01 ^
    // 0x02 = 0x03.
    Byte checksum = xorBytes(ConstBytes(a).subspan(wire::kAnswerPayloadOffset), Byte(low ^ high));
    if (faults.wrongReadChecksums > 0 || listed(faults.badChecksumFrames)) {
        // A listed bad frame also uses up one of the counted wrong checksums. The lower bound
        // keeps the count at 0 when only the list applied.
        faults.wrongReadChecksums = std::max(faults.wrongReadChecksums - 1, 0);
        checksum = Byte(~checksum);
    }
    a.push_back(checksum);
    // Has to come after the card was read, as this call may take the card out: the frame that
    // triggers the pull is still delivered.
    countFrameTransfer();
    return single(std::move(a));
}

// First half of an N64 write: it only remembers the page. Whether a card is present and the page
// exists is found out in the data phase.
std::vector<Answer> VirtualReader::State::writeAddress(const std::vector<Byte>& bytes) {
    if (kind != ReaderKind::N64)
        return single(answerWithCode(wire::kStatusFailure));
    n64Address = readLe16(bytes.data() + wire::kFrameLowOffset);
    return single(answerWithCode(wire::kAddressAccepted));
}

// Gives the frame number when both reversed address bytes and the checksum agree, otherwise
// nothing. Frame 0x0123 must arrive as 0x01, 0x23, 0x80, 0xC4.
std::optional<unsigned> VirtualReader::State::psWriteFrame(const std::vector<Byte>& bytes) const {
    const Byte high = bytes[wire::kPsWriteHighOffset];
    const Byte low = bytes[wire::kPsWriteLowOffset];
    if (bytes[wire::kPsWriteReversedHighOffset] != reverseBits(high) ||
        bytes[wire::kPsWriteReversedLowOffset] != reverseBits(low))
        return std::nullopt;
    // 137 - 4 - 1 = 132 bytes: the four address bytes and 128 of data, without the checksum at the
    // end.
    ConstBytes checked(bytes.data() + wire::kPsWriteHighOffset,
                       wire::kPsWriteDataLength - wire::kPsWriteHighOffset - 1);
    if (xorBytes(checked) != bytes.back())
        return std::nullopt;
    static_assert(wire::kPsWriteLowOffset == wire::kPsWriteHighOffset + 1);
    return readBe16(bytes.data() + wire::kPsWriteHighOffset);
}

// The checksum also covers the page from the earlier address phase, so data meant for page 0x0102
// starts from 0x03. The address is kept after use, and a repeated data phase goes to the same
// page.
std::optional<unsigned> VirtualReader::State::n64WriteFrame(const std::vector<Byte>& bytes) const {
    if (!n64Address)
        return std::nullopt;
    ConstBytes data(bytes.data() + wire::kN64WriteDataOffset, n64::kPageSize);
    if (xorBytes(data, Byte(lowByte(*n64Address) ^ highByte(*n64Address))) != bytes.back())
        return std::nullopt;
    return *n64Address;
}

std::vector<Answer> VirtualReader::State::writeData(const std::vector<Byte>& bytes) {
    const bool n64 = kind == ReaderKind::N64;
    const std::optional<unsigned> frame = n64 ? n64WriteFrame(bytes) : psWriteFrame(bytes);
    // A damaged write is met with silence, not with a failure code, and does not count in
    // frameWrites.
    if (!frame) {
        ++counters.rejectedWrites;
        return {};
    }
    const std::size_t offset = n64 ? wire::kN64WriteDataOffset : wire::kPsWriteDataOffset;
    // Cuts off the address in front and the checksum behind: 137 - 8 - 1 = 128 bytes for
    // PlayStation, 261 - 4 - 1 = 256 for N64.
    return storeFrame(*frame, ConstBytes(bytes).subspan(offset, bytes.size() - offset - 1));
}

namespace {

// A write fault of frame that applies to this write: the frame is listed and the count (0 =
// every write) is not used up.
bool takeWriteFault(const std::vector<unsigned>& frames, int& count, unsigned frame) {
    if (std::find(frames.begin(), frames.end(), frame) == frames.end() || count < 0)
        return false;
    // A count of 2 goes to 1 on the first write and to -1 on the second. It must not rest at 0,
    // which would turn the fault on for every write.
    if (count > 0 && --count == 0)
        count = -1; // used up
    return true;
}

} // namespace

// The failing and silent lists are matched against the frame asked for, the unkept and changed
// lists against the frame after wrapping. With wrapFrames at 512, a write to frame 700 matches 700
// in the first two and 188 in the others.
std::vector<Answer> VirtualReader::State::storeFrame(unsigned asked, ConstBytes data) {
    ++counters.frameWrites;
    const unsigned frame = faults.wrapFrames ? asked % faults.wrapFrames : asked;
    if (pulled && faults.silentWhilePulled && !card.hasCard())
        return {};
    if (!cardFits())
        return single(answerWithCode(wire::kStatusNoCard));
    const std::vector<unsigned>& failing = faults.failingWriteFrames;
    if (std::find(failing.begin(), failing.end(), asked) != failing.end())
        return single(answerWithCode(faults.failingWriteCode));
    const std::vector<unsigned>& silent = faults.silentWriteFrames;
    if (std::find(silent.begin(), silent.end(), asked) != silent.end())
        return {};
    if (takeWriteFault(faults.unkeptWriteFrames, faults.unkeptWrites, frame)) {
        ++counters.unkeptWrites;
        // The program is told the write succeeded, so it counts towards the card pull like a real
        // one.
        countFrameTransfer();
        return single(answerWithCode(wire::kWriteAccepted));
    }
    std::vector<Byte> kept(data.begin(), data.end());
    // The empty test comes first so that a write without data does not use up the fault's count.
    if (!kept.empty() && takeWriteFault(faults.changedWriteFrames, faults.changedWrites, frame)) {
        ++counters.changedWrites;
        kept[0] = Byte(~kept[0]);
    }
    if (!card.writeFrame(frame, kept))
        return single(answerWithCode(wire::kStatusReadError));
    countFrameTransfer();
    return single(answerWithCode(wire::kWriteAccepted));
}

// Mode and count are recorded before any refusal, so a test can see what was sent even when the
// page did not change.
std::vector<Answer> VirtualReader::State::changePage(const std::vector<Byte>& bytes) {
    ++counters.changePages;
    const Byte mode = bytes[wire::kPageModeOffset];
    const Byte count = bytes[wire::kPageCountOffset];
    counters.lastChangePageMode = mode;
    counters.lastChangePageCount = count;
    if (kind != ReaderKind::PlayStation || faults.changePageFails)
        return single(answerWithCode(wire::kStatusFailure));
    if (!cardFits())
        return single(answerWithCode(wire::kStatusNoCard));
    std::vector<Answer> answers;
    // With changePageBusy at 2 and a busyDelay of 50 ms, '*' goes out at once, a second '*' 50 ms
    // later and '#' another 50 ms after that, line time aside.
    for (int i = 0; i < faults.changePageBusy; ++i)
        answers.push_back(
            {answerWithCode(wire::kPageBusy), i ? faults.busyDelay : microseconds(0)});
    // The model moves the page right here, while the busy answers are still to be sent, so
    // currentPage() shows the new page before the program has read '#'.
    card.movePage(PageMove(mode >> wire::kPageKindShift), count);
    answers.push_back(
        {answerWithCode(wire::kPageDone), answers.empty() ? microseconds(0) : faults.busyDelay});
    return answers;
}

// Called once for each frame answered as served. With pullCardAfterFrames at 3 the third such
// frame takes the card out; zeroing the setting then makes the pull happen once.
void VirtualReader::State::countFrameTransfer() {
    if (faults.pullCardAfterFrames <= 0 || ++framesSinceFaults < faults.pullCardAfterFrames)
        return;
    faults.pullCardAfterFrames = 0;
    pulledCard = card.take();
    pulled = true;
    commandsSincePull = -1; // the command that pulled the card does not count
    ++counters.cardPulls;
}

// Runs after each complete command, answered or not. It also follows the command that pulled the
// card and lifts the counter from -1 to 0: with reinsertAfterCommands at 0 the card is back before
// the next command, with 2 it returns after the second one.
void VirtualReader::State::afterCommand() {
    if (!pulled || ++commandsSincePull < faults.reinsertAfterCommands)
        return;
    pulled = false;
    if (!faults.reinsertImage.empty()) {
        if (auto image = cardImageFromBytes(faults.reinsertImage))
            card.insert(std::move(*image));
    } else if (faults.reinsertSameCard && pulledCard) {
        card.insert(std::move(*pulledCard));
    } else {
        // Nothing is put back. Leaving before the reset below keeps the pulled card for
        // takeBackCard().
        return;
    }
    pulledCard.reset();
    ++counters.cardReinserts;
}

// Turns answers into chunks whose delay is the pause plus the line time of their bytes. The
// command's own bytes are charged once, to the first chunk, and lineBytes is zero from then on.
void VirtualReader::State::shape(std::vector<Answer> answers, std::size_t commandLength,
                                 std::vector<OutputChunk>& out) {
    std::size_t lineBytes = commandLength;
    for (Answer& answer : answers) {
        std::vector<Byte>& a = answer.bytes;
        // Done before any garbage goes in front, while the code is still at its offset. An answer
        // cut to three bytes or fewer has no code to replace.
        if (faults.forcedCode && a.size() > wire::kAnswerCodeOffset) {
            a[wire::kAnswerCodeOffset] = *faults.forcedCode;
            // A count that starts at 0 is not decremented, so the code stays forced until the
            // faults are set again.
            if (faults.forcedCodeCount > 0 && --faults.forcedCodeCount == 0)
                faults.forcedCode.reset();
        }
        const std::vector<Byte>& garbage = faults.garbageBeforeAnswer;
        if (!garbage.empty() || faults.floodBytes > 0) {
            std::vector<Byte> framed;
            framed.reserve(garbage.size() + a.size() + faults.floodBytes);
            framed.insert(framed.end(), garbage.begin(), garbage.end());
            framed.insert(framed.end(), a.begin(), a.end());
            framed.insert(framed.end(), faults.floodBytes, kFloodFiller);
            a = std::move(framed);
        }
        // Taken after the garbage and filler were added, so they cost line time and are cut into
        // pieces too.
        const std::size_t size = a.size();
        if (size == 0)
            continue;
        if (faults.pieceSize == 0 || faults.pieceSize >= size) {
            out.push_back({std::move(a), answer.pause + lineTime(lineBytes + size)});
            lineBytes = 0;
            continue;
        }
        const std::size_t piece = faults.pieceSize;
        // Room for every piece, growing geometrically: an exact reserve per answer would move
        // all the chunks of the answers before it each time.
        const std::size_t needed = out.size() + (size + piece - 1) / piece;
        if (needed > out.capacity())
            out.reserve(std::max(needed, 2 * out.capacity()));
        // An answer of 133 bytes with pieces of 50 goes out as 50, 50 and 33. The first piece
        // keeps the answer's own pause, the later ones wait pieceDelay.
        for (std::size_t at = 0; at < size; at += piece) {
            const std::size_t n = std::min(piece, size - at);
            const microseconds pause = at == 0 ? answer.pause : faults.pieceDelay;
            out.push_back({std::vector<Byte>(a.begin() + std::ptrdiff_t(at),
                                             a.begin() + std::ptrdiff_t(at + n)),
                           pause + lineTime(lineBytes + n)});
            lineBytes = 0;
        }
    }
}

VirtualReader::VirtualReader(ReaderKind kind, Byte firmware)
    : m_state(std::make_unique<State>(kind, firmware)) {}

// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
VirtualReader::~VirtualReader() = default;

bool VirtualReader::insert(std::vector<Byte> imageOrFile) {
    auto image = cardImageFromBytes(std::move(imageOrFile));
    std::lock_guard lock(m_state->mutex);
    // The kind is compared under the lock, since setKind() may change it from another thread.
    if (!image || image->kind != m_state->kind)
        return false;
    m_state->card.insert(std::move(*image));
    return true;
}

bool VirtualReader::insertFile(const std::string& path, std::string& error) {
    return insertFiles({path}, error);
}

bool VirtualReader::insertFiles(const std::vector<std::string>& paths, std::string& error) {
    auto image = cardImageFromFiles(paths, error);
    if (!image)
        return false;
    std::lock_guard lock(m_state->mutex);
    if (image->kind != m_state->kind) {
        error = paths.front() + ": holds a card of the other reader kind";
        return false;
    }
    m_state->card.insert(std::move(*image));
    return true;
}

// Prefers the card in the slot and falls back to the one held by the pull fault. Clearing `pulled`
// also cancels a pending re-insertion.
std::vector<Byte> VirtualReader::takeBackCard() {
    std::lock_guard lock(m_state->mutex);
    std::optional<CardImage> card = m_state->card.take();
    // The exchange empties pulledCard; a plain move would leave the optional set, with a
    // moved-from image inside.
    if (!card)
        card = std::exchange(m_state->pulledCard, std::nullopt);
    m_state->pulled = false;
    return card ? std::move(card->bytes) : std::vector<Byte>{};
}

// Leaves the pull fault's state alone, so a pending re-insertion still takes place afterwards.
std::vector<Byte> VirtualReader::remove() {
    std::lock_guard lock(m_state->mutex);
    std::optional<CardImage> card = m_state->card.take();
    return card ? std::move(card->bytes) : std::vector<Byte>{};
}

// True only for a card of the reader's own kind, whereas image(), currentPage() and pageCount()
// ask the slot whatever card it holds.
bool VirtualReader::hasCard() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->cardFits();
}

std::vector<Byte> VirtualReader::image() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->card.image();
}

int VirtualReader::currentPage() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->card.currentPage();
}

int VirtualReader::pageCount() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->card.pageCount();
}

ReaderKind VirtualReader::kind() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->kind;
}

void VirtualReader::setKind(ReaderKind kind) {
    std::lock_guard lock(m_state->mutex);
    m_state->kind = kind;
    m_state->assembler.setWriteDataLength(writeDataLength(kind));
    // A partly received write was being collected for the old kind's length, and a latched N64
    // page belongs to the old kind, so both are dropped.
    m_state->assembler.reset();
    m_state->n64Address.reset();
    // The card's image is discarded here; call remove() first to keep it.
    if (m_state->card.hasCard() && m_state->card.kind() != kind)
        m_state->card.take();
}

void VirtualReader::setFirmware(Byte firmware) {
    std::lock_guard lock(m_state->mutex);
    m_state->firmware = firmware;
}

void VirtualReader::setStatusOverride(std::optional<Byte> status) {
    std::lock_guard lock(m_state->mutex);
    m_state->statusOverride = status;
}

void VirtualReader::setBaud(int baud) {
    std::lock_guard lock(m_state->mutex);
    // Negative rates become 0, which means no line delay.
    m_state->baud = std::max(baud, 0);
}

int VirtualReader::baud() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->baud;
}

// Restarts the count towards the pull. A card still held by an earlier pull is dropped for good,
// so takeBackCard() has to come first if its contents matter.
void VirtualReader::setFaults(const Faults& faults) {
    std::lock_guard lock(m_state->mutex);
    m_state->faults = faults;
    m_state->framesSinceFaults = 0;
    m_state->pulled = false;
    m_state->pulledCard.reset();
}

// Shows the faults as they stand now, not as they were set: a finished pull reads 0, a used-up
// write fault -1, a spent forced code is empty.
Faults VirtualReader::currentFaults() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->faults;
}

Counters VirtualReader::counters() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->counters;
}

void VirtualReader::resetCounters() {
    std::lock_guard lock(m_state->mutex);
    m_state->counters = Counters{};
}

// Holds the lock for the whole batch, so other threads see the model only between calls. Several
// commands in one call add their chunks to the same list in order, and a trailing partial command
// waits in the assembler.
std::vector<OutputChunk> VirtualReader::receive(ConstBytes bytes) {
    std::lock_guard lock(m_state->mutex);
    State& s = *m_state;
    std::vector<OutputChunk> out;
    for (Byte b : bytes) {
        std::optional<ReceivedCommand> command = s.assembler.push(b);
        if (!command)
            continue;
        ++s.counters.commands;
        std::vector<Answer> answers = s.answer(*command);
        // With noAnswer set the command has still taken effect: writes are stored and counters
        // move, only the output is dropped.
        if (!s.faults.noAnswer)
            s.shape(std::move(answers), command->bytes.size(), out);
        s.afterCommand();
    }
    return out;
}

// The latched N64 page survives, so a data phase sent after the purge still finds its address.
void VirtualReader::resetInput() {
    std::lock_guard lock(m_state->mutex);
    m_state->assembler.reset();
}

bool VirtualReader::hasPartialInput() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->assembler.hasPartialCommand();
}

} // namespace ombrel::vreader
