#include "ops/Reformat.h"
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
constexpr int kFirstDirectoryFrame = 1;
constexpr int kFirstBrokenListFrame = 16;
constexpr int kFirstReservedFrame = 36;
constexpr int kPsProgressRange = 64;
constexpr std::size_t kBrokenFrameBytes = 4; // bytes 0..3 of a broken-sector entry: 0xFF
constexpr Byte kUnused = 0xFF;

// N64: twelve generated words at the start of the ID block, then the format bytes 0, 1, 1, 0.
constexpr int kIdRandomWords = 12;
constexpr Byte kIdTrailer[4] = {0x00, 0x01, 0x01, 0x00};
constexpr std::uint32_t kIdWordRange = 0x8000;
constexpr int kN64ProgressRange = n64::kDataPageCount; // the data pages step it

class Formatter {
public:
    explicit Formatter(OperationContext& context) : m_context(context) {}

    ReformatResult formatPlayStation();
    ReformatResult formatN64(std::uint32_t seed);

private:
    enum class Wait { Go, End };
    Wait noCardWait(bool sameCard);
    // Writes one frame: before every pass the PlayStation card is awaited (sameCard: and
    // recognised); a write that fails is done again. After kMaxRewrites rewrites the format
    // stops, told, when the reader answered "failure"; otherwise the user decides. False: the
    // format ends here.
    bool writeFrame(int frame, ConstBytes data, bool awaitCard, bool sameCard);
    Answer askError(int textId) {
        return ask(m_context.user, textId, Buttons::RetryCancel, MessageIcon::Error);
    }

    OperationContext& m_context;
    Fingerprint m_fingerprint{};
    int m_progress = 0;
};

Formatter::Wait Formatter::noCardWait(bool sameCard) {
    Reader& reader = m_context.reader;
    Byte s = reader.GetStatus();
    while (s == protocol::kStatusNoCard) {
        if (askError(noCardText(reader)) != Answer::Retry)
            return Wait::End;
        if (sameCard && reader.ReadFrame(1) && isReadyCode(lastAnswerCode(reader))) {
            for (;;) {
                Fingerprint current;
                if (readFingerprint(reader, current) && current == m_fingerprint)
                    break;
                m_context.user.reportStatus(status::kNewCardInserted);
                if (askError(str::kInsertSameCard) != Answer::Retry)
                    return Wait::End;
            }
            m_context.user.reportStatus(status::kCardReady);
        }
        s = reader.GetStatus();
    }
    return Wait::Go;
}

bool Formatter::writeFrame(int frame, ConstBytes data, bool awaitCard, bool sameCard) {
    Reader& reader = m_context.reader;
    int rewrites = 0;
    for (;;) {
        if (awaitCard && noCardWait(sameCard) == Wait::End)
            return false;
        if (reader.WriteFrame(std::uint16_t(frame), data))
            return true;
        if (++rewrites > kMaxRewrites) {
            if (lastAnswerCode(reader) == protocol::kStatusFailure) {
                m_context.user.reportStatus(protocol::kStatusFailure);
                tellReaderFailure(m_context, std::uint16_t(frame));
                return false;
            }
            if (askError(str::kReaderNotFound) != Answer::Retry)
                return false;
            rewrites = 0;
        }
    }
}

ReformatResult Formatter::formatPlayStation() {
    Reader& reader = m_context.reader;
    UserInteraction& user = m_context.user;
    // Until frame 1 is written, the same card is the one whose frame 1 was read before the format.
    readFingerprint(reader, m_fingerprint);
    user.setBusyCursor(true);
    user.setProgress(0, kPsProgressRange);
    auto step = [&] { user.setProgress(++m_progress, kPsProgressRange); };
    ReformatResult result = ReformatResult::Formatted;
    auto run = [&]() -> bool {
        for (int f = kHeaderFrame; f < kFirstBrokenListFrame; ++f) {
            if (m_context.cancel.requested())
                return false;
            if (noCardWait(false) == Wait::End)
                return false;
            const auto frame = formattedPsFrame(f);
            if (f == kHeaderFrame) {
                if (!writeFrame(f, frame, true, false))
                    return false;
                reader.WriteFrame(kWriteTestFrame, frame);
            } else {
                if (!writeFrame(f, frame, true, true))
                    return false;
            }
            step();
            // From now on the same card is the one with the new frame 1; when it cannot be read
            // back, the bytes just written stand for it.
            if (f == kFirstDirectoryFrame && !readFingerprint(reader, m_fingerprint))
                std::copy_n(frame.begin(), m_fingerprint.size(), m_fingerprint.begin());
        }
        for (int f = kFirstBrokenListFrame; f < kWriteTestFrame; ++f) {
            if (!writeFrame(f, formattedPsFrame(f), true, true))
                return false;
            step();
        }
        return true;
    };
    if (!run())
        result = ReformatResult::Stopped;
    user.setProgress(0, 0);
    user.setBusyCursor(false);
    return result;
}

ReformatResult Formatter::formatN64(std::uint32_t seed) {
    UserInteraction& user = m_context.user;
    user.setBusyCursor(true);
    user.setProgress(0, kN64ProgressRange);
    ReformatResult result = ReformatResult::Formatted;
    for (int p = 0; p < int(n64::kPageCount); ++p) {
        if (!writeFrame(p, formattedN64Page(p, seed), false, false)) {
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
    bytes[ps::kDirChecksumOffset] = xorBytes(std::span(bytes).first(ps::kDirChecksumOffset));
    return bytes;
}

std::array<Byte, n64::kPageSize> formattedN64Page(int page, std::uint32_t seed) {
    std::array<Byte, n64::kPageSize> bytes{};
    if (page == n64::kIdPage) {
        std::minstd_rand generator(seed);
        IdBlockBytes block{};
        for (int w = 0; w < kIdRandomWords; ++w) {
            const std::uint32_t r = (generator() >> 8) % kIdWordRange;
            writeLe16(block.data() + 2 * w, std::uint16_t(r));
        }
        std::copy(std::begin(kIdTrailer), std::end(kIdTrailer), block.begin() + 2 * kIdRandomWords);
        setIdChecksums(block);
        placeIdBlockCopies(bytes, block);
    } else if (page == n64::kInodePage || page == n64::kInodeCopyPage) {
        unsigned sum = 0;
        for (std::size_t i = n64::kInodeFirstDataByte; i < bytes.size(); ++i) {
            if (i % 2 == 1)
                bytes[i] = n64::kInodeFreePage;
            sum += bytes[i];
        }
        bytes[n64::kInodeChecksumOffset] = Byte(sum);
    }
    return bytes;
}

ReformatOutcome RunReformat(OperationContext& context, std::uint32_t seed) {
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
    Formatter formatter(context);
    outcome.result =
        reader.isPlayStation() ? formatter.formatPlayStation() : formatter.formatN64(seed);
    return outcome;
}

ReformatOutcome RunReformat(OperationContext& context) {
    return RunReformat(context, std::uint32_t(std::time(nullptr)));
}

} // namespace ombrel::ops
