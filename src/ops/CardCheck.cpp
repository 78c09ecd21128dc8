/*
 * Reads a card without writing to it and reports its faults, and holds back writes that a
 * half-capacity clone would misplace. RunCardCheck first reads the card into an image, then judges
 * that image alone, without going back to the reader. refuseBeyondCapacity needs an answer before
 * a write, so it uses probeHalfCapacity, which compares a few frames instead of two whole halves.
 * Both reads go through readWithTries.
 */
#include "ops/CardCheck.h"
#include "card/PsLayout.h"
#include "convert/WholeImage.h"
#include "ops/FrameCheck.h"
#include "ops/ReaderFrameSource.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

constexpr int kReadTries = 3;

bool readWithTries(ReaderFrameSource& source, unsigned frame, Bytes out) {
    for (int i = 0; i < kReadTries; ++i)
        if (source.readFrame(frame, out))
            return true;
    return false;
}

} // namespace

bool isHalfCapacityImage(ConstBytes image) {
    const std::size_t half = std::size_t(kHalfCapacityFrames) * ps::kFrameSize;
    // The size test comes first so that the two bytes exist. "MC" is required because a card
    // filled with one value also has equal halves.
    if (image.size() != ps::kCardSize || image[0] != 'M' || image[1] != 'C')
        return false;
    return std::equal(image.begin(), image.begin() + std::ptrdiff_t(half),
                      image.begin() + std::ptrdiff_t(half));
}

bool probeHalfCapacity(Reader& reader) {
    if (!reader.isPlayStation())
        return false;
    ReaderFrameSource source(reader);
    std::array<Byte, ps::kFrameSize> low{}, high{};
    for (unsigned frame : {0u, 1u}) {
        // A frame that fails all its tries gives false, so false can also mean that the card could
        // not be judged. At worst this costs 12 read attempts, and a card whose frames 0 and 512
        // differ is settled after those two.
        if (!readWithTries(source, frame, low) ||
            !readWithTries(source, frame + kHalfCapacityFrames, high) || low != high)
            return false;
        if (frame == 0 && (low[0] != 'M' || low[1] != 'C'))
            return false;
    }
    return true;
}

bool refuseBeyondCapacity(OperationContext& context, unsigned highestFrame) {
    // The frame number is tested first so that writes within the lower half cost no reads: 511
    // passes at once, 512 starts the probe.
    if (highestFrame < kHalfCapacityFrames || !probeHalfCapacity(context.reader))
        return false;
    ask(context.user, str::kHalfCapacityRefused, Buttons::Ok, MessageIcon::Warning);
    return true;
}

CardCheckReport RunCardCheck(OperationContext& context) {
    Reader& reader = context.reader;
    CardCheckReport report;
    report.mode = reader.CardMode();
    // On this return the image is empty and checked is false; after a cancel the image is only
    // partly filled, and checked is again false.
    if (CheckCardStatus(context, {}) != 0)
        return report;
    ReaderFrameSource source(reader);
    const std::size_t frameSize = source.frameSize();
    const unsigned frames = reader.isPlayStation() ? unsigned(ps::kFrameCount) : 128u;
    report.image.assign(frameSize * frames, 0);
    context.user.setBusyCursor(true);
    context.user.setProgress(0, int(frames));
    for (unsigned f = 0; f < frames; ++f) {
        if (context.cancel.requested()) {
            // The return skips the cleanup after the loop, so progress and cursor are reset here
            // as well.
            context.user.setProgress(0, 0);
            context.user.setBusyCursor(false);
            return report;
        }
        // Each frame has its own slice of the image: with 128-byte frames, frame 3 fills bytes 384
        // to 511. One that does not read becomes a finding and the loop goes on, so a single bad
        // frame does not end the check.
        if (!readWithTries(source, f, Bytes(report.image).subspan(f * frameSize, frameSize)))
            report.findings.push_back(
                {CardFindingKind::Unreadable, int(f),
                 str::format(reader.isPlayStation() ? str::kCheckUnreadableFrame
                                                    : str::kCheckUnreadablePage,
                             std::to_string(f)),
                 {}});
        context.user.setProgress(int(f) + 1, int(frames));
    }
    context.user.setProgress(0, 0);
    context.user.setBusyCursor(false);
    // Says the card was gone through to its end, even if some frames did not read.
    report.checked = true;

    const bool playStation = reader.isPlayStation();
    if (playStation && isHalfCapacityImage(report.image)) {
        report.findings.push_back({CardFindingKind::HalfCapacity, int(kHalfCapacityFrames),
                                   std::string(str::text(str::kCheckHalfCapacity)), {}});
        // The upper half is the lower one again: its faults are the same faults.
    }
    // The image is wrapped as a database in memory so that the file checker can judge a card by
    // the same rules. Its findings follow those on unreadable frames and half capacity.
    const std::vector<Byte> file = convert::backupDatabase(report.image, playStation);
    for (convert::Finding& finding : convert::checkDatabase(
             file, playStation ? convert::ImageKind::GmeDatabase : convert::ImageKind::N64Database))
        report.findings.push_back({CardFindingKind::Directory, finding.where,
                                   std::move(finding.text),
                                   std::string(convert::findingName(finding.code))});
    return report;
}

} // namespace ombrel::ops
