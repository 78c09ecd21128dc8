/*
 * Reads a medium's tables and brackets each change to it. MediumChange::begin() has the medium
 * capture the frames about to be overwritten and offers that image to the journal; finish()
 * commits and reports the result. The block states kept by readPsDirectory() let begin() leave
 * never-used blocks out of an image, so the directory has to be read first for that to take
 * effect.
 */
#include "ops/SaveMedium.h"

namespace ombrel::ops {

bool SaveMedium::readPsDirectory(PsCardDirectory& directory) {
    for (std::size_t k = 0; k < directory.frames.size(); ++k)
        if (!frames().readFrame(unsigned(k), directory.frames[k]))
            return false;
    buildPsTables(directory, directory.tables);
    m_psStates = directory.tables.state;
    return true;
}

bool SaveMedium::heldNothing(unsigned frame) const {
    // With 64 frames to a block, frame 130 is in block 2. Block 0 holds the directory itself and
    // never counts as empty.
    const std::size_t block = frame / ps::kFramesPerBlock;
    return m_psStates && mode() == CardMode::PlayStation && block >= 1 &&
           block < ps::kBlockCount && (*m_psStates)[block] == ps::kNeverUsedBlock;
}

void SaveMedium::buildPsTables(const PsCardDirectory& directory, ps::DirectoryTables& tables) {
    // The frame arrays lie back to back, so 16 frames of 128 bytes are read as one run of 2048.
    MemoryFrameSource read = MemoryFrameSource::readOnly(
        ConstBytes(directory.frames.front().data(), directory.frames.size() * ps::kFrameSize),
        ps::kFrameSize);
    // Every frame is in memory, so the scan reads them all.
    (void)ps::ScanDirectory(read, tables);
}

bool SaveMedium::readPakDirectory(PakCardDirectory& directory, bool withFreePages) {
    if (!ombrel::readPakDirectory(frames(), directory.tables))
        return false;
    BuildPakTables(directory.tables, directory.pak, withFreePages);
    return true;
}

bool SaveMedium::takeBeforeImage(std::span<const unsigned> frameNumbers, BeforeImage& image) {
    image = BeforeImage{};
    image.place = place();
    FrameSource& source = frames();
    for (unsigned number : frameNumbers) {
        BeforeImage::Frame& frame = image.frames.emplace_back();
        frame.number = number;
        frame.bytes.resize(source.frameSize());
        if (!source.readFrame(number, frame.bytes))
            return false;
    }
    image.fileLead = lead();
    return true;
}

bool SaveMedium::writeBack(const BeforeImage& image) {
    FrameSource& target = frames();
    for (const BeforeImage::Frame& frame : image.frames)
        if (!target.writeFrame(frame.number, frame.bytes))
            return false;
    if (!image.fileLead.empty())
        putLead(image.fileLead);
    return true;
}

// Covers a job that returns between begin() and finish(). A change the journal refused never set
// m_begun, so it is not reported.
MediumChange::~MediumChange() {
    if (m_begun && !m_told && m_medium.journal())
        m_medium.journal()->afterChange(false, m_medium.place());
}

bool MediumChange::begin(std::span<const unsigned> frames, BeforeImage* keep) {
    if (m_medium.refuseFrames(frames))
        return false;
    ChangeJournal* journal = m_medium.journal();
    if (!journal && !keep)
        return true;
    BeforeImage image;
    const std::vector<unsigned> writes(frames.begin(), frames.end());
    // A journal may ask to leave out the frames of blocks that held nothing.
    std::vector<unsigned> kept;
    // An image the caller keeps must be complete, so nothing is left out of it. Otherwise, for
    // frames 64 to 127 and 1 with block 1 never used, only frame 1 is captured, while writes still
    // lists all 65.
    if (journal && !keep && journal->skipsEmptyBlocks()) {
        for (unsigned frame : frames)
            if (!m_medium.heldNothing(frame))
                kept.push_back(frame);
        frames = kept;
    }
    if (!m_medium.takeBeforeImage(frames, image))
        return false;
    image.kind = m_kind;
    image.writes = writes;
    if (journal && !journal->beforeChange(image))
        return false;
    m_begun = true;
    if (keep)
        *keep = std::move(image);
    return true;
}

bool MediumChange::finish() {
    // A stopped medium is never committed, so a file does not take half a change. The journal
    // hears of the failure too, and m_told keeps the destructor from reporting it twice.
    const bool done = !m_medium.stopped() && m_medium.commit(m_kind);
    if (m_begun && m_medium.journal()) {
        m_medium.journal()->afterChange(done, m_medium.place());
        m_told = true;
    }
    return done;
}

} // namespace ombrel::ops
