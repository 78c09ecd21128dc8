#include "ops/Reformat.h"
#include "ops/CardHistory.h"
#include "card/PakIdBlock.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"
#include <algorithm>
#include <ctime>
#include <random>

namespace ombrel::ops {

namespace {

// PlayStation block 0: the header frame (also written as the write-test frame 63), the
// directory frames, the broken-sector list and the reserved frames.
constexpr int kHeaderFrame = 0;
constexpr int kWriteTestFrame = 63;
constexpr int kFirstBrokenListFrame = 16;
constexpr int kFirstReservedFrame = 36;
// Frame 63 is written along with frame 0 and has no step of its own, so the bar's count ends at 63
// of 64.
constexpr int kPsProgressRange = 64;
constexpr std::size_t kBrokenFrameBytes = 4; // bytes 0..3 of a broken-sector entry: 0xFF
constexpr Byte kUnused = 0xFF;

// N64: twelve generated words at the start of the ID block, then the format bytes 0, 1, 1, 0.
constexpr int kIdRandomWords = 12;
constexpr Byte kIdTrailer[4] = {0x00, 0x01, 0x01, 0x00};
constexpr std::uint32_t kIdWordRange = 0x8000;
constexpr int kN64ProgressRange = n64::kDataPageCount; // the data pages step it

// Writes the frames of a format through one frame check: the card is known by its directory
// as it was before the format and then as written, a pulled or swapped card is asked back, and
// every frame is read back unless the user turned that off.
class Formatter {
public:
    Formatter(OperationContext& context, bool verify)
        : m_context(context), m_identity(context.reader.CardMode()),
          m_check(context,
                  {context.reader.isPlayStation() ? status::kCardNotFormatted
                                                  : status::kCardNotRecognized,
                   false, verify},
                  m_identity, {}) {}

    ReformatResult formatPlayStation();
    ReformatResult formatN64(std::uint32_t seed);
    std::uint32_t verifyMs() const { return m_check.verifyMs(); }

private:
    // A card that cannot be read (the reason for a format, often) is known by what is written.
    void learnCard() { (void)m_identity.complete(m_context.reader); }
    bool write(int frame, ConstBytes data) {
        const bool written =
            !m_context.cancel.requested() &&
            m_check.write(std::uint16_t(frame), data, noCardText(m_context.reader)) ==
                FrameVerdict::Go;
        if (written && m_context.cardLog)
            m_context.cardLog->written(unsigned(frame), data);
        return written;
    }

    OperationContext& m_context;
    CardIdentity m_identity;
    FrameCheck m_check;
    int m_progress = 0;
};

ReformatResult Formatter::formatPlayStation() {
    UserInteraction& user = m_context.user;
    learnCard();
    user.setBusyCursor(true);
    user.setProgress(0, kPsProgressRange);
    auto step = [&] { user.setProgress(++m_progress, kPsProgressRange); };
    auto run = [&]() -> bool {
        for (int f = kHeaderFrame; f < kWriteTestFrame; ++f) {
            const auto frame = formattedPsFrame(f);
            if (!write(f, frame))
                return false;
            // The header goes to the write-test frame as well, right after it.
            if (f == kHeaderFrame && !write(kWriteTestFrame, frame))
                return false;
            step();
        }
        return true;
    };
    const ReformatResult result = run() ? ReformatResult::Formatted : ReformatResult::Stopped;
    user.setProgress(0, 0);
    user.setBusyCursor(false);
    return result;
}

ReformatResult Formatter::formatN64(std::uint32_t seed) {
    UserInteraction& user = m_context.user;
    learnCard();
    user.setBusyCursor(true);
    user.setProgress(0, kN64ProgressRange);
    ReformatResult result = ReformatResult::Formatted;
    for (int p = 0; p < int(n64::kPageCount); ++p) {
        if (!write(p, formattedN64Page(p, seed))) {
            result = ReformatResult::Stopped;
            break;
        }
        if (p >= n64::kFirstDataPage)
            user.setProgress(++m_progress, kN64ProgressRange);
    }
    user.setProgress(0, 0);
    user.setBusyCursor(false);
    return result;
}

} // namespace

// The frame number picks the layout: 0 and 63 are headers, 1 to 15 unused directory entries, 16 to
// 35 empty broken-sector entries and 36 to 62 filled with 0xFF. Frame 63 has to be tested first,
// or it would fall into the last group.
std::array<Byte, ps::kFrameSize> formattedPsFrame(int frame) {
    std::array<Byte, ps::kFrameSize> bytes{};
    if (frame == kHeaderFrame || frame == kWriteTestFrame) {
        bytes[0] = ps::kMagic0;
        bytes[1] = ps::kMagic1;
    } else if (frame < kFirstBrokenListFrame) {
        bytes[ps::kDirStateOffset] = ps::kNeverUsedBlock;
        bytes[ps::kDirLinkOffset] = ps::kNoLink;
        bytes[ps::kDirLinkHighOffset] = ps::kNoLink;
    } else if (frame < kFirstReservedFrame) {
        std::fill_n(bytes.begin(), kBrokenFrameBytes, kUnused);
        bytes[ps::kDirLinkOffset] = ps::kNoLink;
        bytes[ps::kDirLinkHighOffset] = ps::kNoLink;
    } else {
        bytes.fill(kUnused);
    }
    // Must come last: it covers the bytes set above, and in a reserved frame it replaces the 0xFF
    // that the fill put there.
    bytes[ps::kDirChecksumOffset] = xorBytes(std::span(bytes).first(ps::kDirChecksumOffset));
    return bytes;
}

std::array<Byte, n64::kPageSize> formattedN64Page(int page, std::uint32_t seed) {
    std::array<Byte, n64::kPageSize> bytes{};
    if (page == n64::kIdPage) {
        std::minstd_rand generator(seed);
        IdBlockBytes block{};
        for (int w = 0; w < kIdRandomWords; ++w) {
            // The remainder keeps each word within 0 to 0x7FFF.
            const std::uint32_t r = (generator() >> 8) % kIdWordRange;
            writeLe16(block.data() + 2 * w, std::uint16_t(r));
        }
        // Twelve words of two bytes fill bytes 0 to 23, so the trailer lands on bytes 24 to 27.
        std::copy(std::begin(kIdTrailer), std::end(kIdTrailer), block.begin() + 2 * kIdRandomWords);
        // The checksums need the finished words and trailer, and have to be in place before the
        // block is copied into the page.
        setIdChecksums(block);
        placeIdBlockCopies(bytes, block);
    } else if (page == n64::kInodePage || page == n64::kInodeCopyPage) {
        unsigned sum = 0;
        for (std::size_t i = n64::kInodeFirstDataByte; i < bytes.size(); ++i) {
            // Inode entries are two bytes wide; the free mark goes into the odd byte and the even
            // one stays 0, adding nothing to the sum.
            if (i % 2 == 1)
                bytes[i] = n64::kInodeFreePage;
            sum += bytes[i];
        }
        // Only the low eight bits of the sum are kept: 0x1F4 would be stored as 0xF4.
        bytes[n64::kInodeChecksumOffset] = Byte(sum);
    }
    return bytes;
}

ReformatOutcome RunReformat(OperationContext& context, std::uint32_t seed, bool verify) {
    Reader& reader = context.reader;
    ReformatOutcome outcome;
    while (reader.GetStatus() == protocol::kStatusNoCard) {
        if (ask(context.user, noCardText(reader), Buttons::RetryCancel, MessageIcon::Error) !=
            Answer::Retry)
            return outcome;
    }
    bool confirm = true;
    if (reader.isPlayStation()) {
        // Only a card whose frame 0 was read and shows no format is formatted without asking.
        const bool read = reader.ReadFrame(0);
        const ConstBytes frame0 = reader.AnswerData();
        confirm =
            !read || frame0.size() < 2 || frame0[0] == ps::kMagic0 || frame0[1] == ps::kMagic1;
    }
    if (confirm && ask(context.user, str::kReformatQuestion, Buttons::OkCancel,
                       MessageIcon::Warning) != Answer::Ok)
        return outcome;
    // Recorded, with the copy of the card kept first, before the first frame is written.
    if (context.cardLog && !context.cardLog->begin(context, ChangeKind::Format))
        return outcome;
    Formatter formatter(context, verify);
    outcome.result =
        reader.isPlayStation() ? formatter.formatPlayStation() : formatter.formatN64(seed);
    outcome.verifyMs = formatter.verifyMs();
    if (context.cardLog)
        context.cardLog->finish(context, outcome.result == ReformatResult::Formatted);
    return outcome;
}

std::uint32_t formatSeed() {
    return std::uint32_t(std::time(nullptr));
}

ReformatOutcome RunReformat(OperationContext& context) {
    return RunReformat(context, formatSeed());
}

ReformatHook reformatHook(OperationContext& context) {
    return [&context] { [[maybe_unused]] const ReformatOutcome formatted = RunReformat(context); };
}

} // namespace ombrel::ops
