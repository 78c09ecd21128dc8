/*
 * Builds the outcomes that end a save job and carries out its directory writes. Both ways of
 * freeing a block end in writeDirectoryFrame, which tells the medium about a frame only after that
 * frame was written, so a failed write leaves its bookkeeping alone.
 */
#include "ops/TransferSteps.h"
#include "ops/FrameCheck.h"

namespace ombrel::ops {

TransferOutcome stoppedOutcome(const SaveMedium& medium) {
    return {TransferResult::Stopped, 0, medium.changed(), {}};
}

TransferOutcome doneOutcome(const SaveMedium& medium, std::string title) {
    return {TransferResult::Done, 0, medium.changed(), std::move(title)};
}

TransferOutcome refuseOutcome(UserInteraction& user, int textId) {
    ask(user, textId, Buttons::Ok, MessageIcon::Error);
    return {TransferResult::Refused, textId, false, {}};
}

bool writeDirectoryFrame(SaveMedium& medium, int block, ConstBytes frame) {
    if (!medium.frames().writeFrame(unsigned(block), frame))
        return false;
    medium.directoryFrameWritten(block, frame);
    return true;
}

bool freeDirectoryFrame(SaveMedium& medium, int block, PsFrame frame, SaveMedium::Leftovers links) {
    if (!ps::isSaveBlock(block))
        return false;
    // Only the low nibble of the old state survives: 0x51 keeps its 1 under the free bits.
    frame[ps::kDirStateOffset] = Byte(ps::kFreeBlockMask | (frame[ps::kDirStateOffset] & 0x0F));
    if (links == SaveMedium::Leftovers::CutLinks) {
        frame[ps::kDirLinkOffset] = ps::kNoLink;
        frame[ps::kDirLinkHighOffset] = ps::kNoLink;
    }
    // Has to follow the edits above, or the checksum would belong to the old bytes.
    ps::sealDirectoryFrame(frame);
    return writeDirectoryFrame(medium, block, frame);
}

bool freeDirectoryFrame(SaveMedium& medium, int block, SaveMedium::Leftovers links) {
    PsFrame frame{};
    // The range check comes first, so a block outside the save blocks is never read.
    return ps::isSaveBlock(block) && medium.frames().readFrame(unsigned(block), frame) &&
           freeDirectoryFrame(medium, block, frame, links);
}


} // namespace ombrel::ops
