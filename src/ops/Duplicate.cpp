/*
 * Copies a whole card through memory onto one or more other cards. The run waits for a source
 * card, counts its saves and reads all its frames into an image; then it loops, polling the reader
 * until the shared stage says Target, counts the saves of the card now inserted, asks before
 * overwriting them and writes the image. The stage is how the caller's side steers the loop: this
 * code only ever sets it back to Waiting, while Target and Ended are set from outside.
 */
#include "ops/Duplicate.h"
#include "ops/CardHistory.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"
#include <algorithm>
#include <vector>

namespace ombrel::ops {

namespace {

// Directory frames counted: frame 0 (the format) and the fifteen save entries.
constexpr int kDirectoryFrames = 16;

// One duplication from the source to the last target. It holds the context, view, stage and hook
// by reference, so they must outlive it. The source image is read once and serves for each target.
class Duplicator {
public:
    // m_source and m_target are declared before the two checks that are built with them, and
    // members are constructed in the order of their declaration; keep that order. Only the
    // target's check is given the verify flag.
    Duplicator(OperationContext& context, DuplicateView& view, std::atomic<DuplicateStage>& stage,
               const ReformatHook& reformat, bool verify)
        : m_context(context), m_reader(context.reader), m_view(view), m_stage(stage),
          m_reformat(reformat), m_source(context.reader.CardMode()),
          m_target(context.reader.CardMode()),
          m_check(context, {status::kCardNotRecognized, true}, m_source, reformat),
          m_targetCheck(context, {status::kCardNotRecognized, true, verify}, m_target, reformat) {}

    std::uint32_t verifyMs() const { return m_targetCheck.verifyMs(); }

    DuplicateOutcome run();

private:
    bool waitForFirstCard();
    int countPlayStationSaves();
    int countN64Saves();
    int countSaves() {
        return m_reader.isPlayStation() ? countPlayStationSaves() : countN64Saves();
    }
    // True when the transfer stopped (a prompt or a confirmed Cancel).
    bool readSource();
    bool writeTarget();
    void pollTargetStatus();
    void report(int code);
    Answer askWarning(int textId, Buttons buttons) {
        return ask(m_context.user, textId, buttons, MessageIcon::Warning);
    }
    DuplicateStage stage() const { return m_stage.load(); }

    OperationContext& m_context;
    Reader& m_reader;
    DuplicateView& m_view;
    std::atomic<DuplicateStage>& m_stage;
    const ReformatHook& m_reformat;
    // The source card, known by the frames read first, and the target being written, known by
    // its directory as it was and then as written.
    CardIdentity m_source;
    CardIdentity m_target;
    FrameCheck m_check;
    FrameCheck m_targetCheck;
    // The source's frames one after another: frame f starts at f * frameSize.
    std::vector<Byte> m_image;
    // The status code reported last; -1 makes the next report go out whatever its code is.
    int m_lastReport = -1;
};

// Only kStatusNoCard keeps the loop asking. Any other answer, a read error included, counts as a
// card here and is left to the steps that follow. False when the user does not choose Retry.
bool Duplicator::waitForFirstCard() {
    while (m_reader.GetStatus() == protocol::kStatusNoCard) {
        if (ask(m_context.user, noCardText(m_reader), Buttons::RetryCancel, MessageIcon::Error) !=
            Answer::Retry)
            return false;
    }
    return true;
}

// Gives the number of saves, or one of the kCount codes when the user gave up, a frame could not
// be read or the card has no format.
int Duplicator::countPlayStationSaves() {
    if (!waitForFirstCard())
        return kCountCancelled;
    int saves = 0;
    for (int f = 0; f < kDirectoryFrames; ++f) {
        if (!m_reader.ReadFrame(std::uint16_t(f)))
            return kCountUnreadable;
        const ConstBytes frame = m_reader.AnswerData();
        if (f == 0 && frame[0] != ps::kMagic0 && frame[1] != ps::kMagic1)
            return kCountUnformatted;
        // Only the first block of a save counts, so a save of three blocks adds one.
        if (frame[ps::kDirStateOffset] == ps::kFirstBlock)
            ++saves;
    }
    return saves;
}

int Duplicator::countN64Saves() {
    if (!m_reader.ReadFrame(n64::kInodePage))
        return kCountUnreadable;
    const ConstBytes inodes = m_reader.AnswerData().first(n64::kPageSize);
    int saves = 0;
    for (std::size_t i = n64::kInodeFirstDataByte; i < inodes.size(); ++i) {
        if (m_context.cancel.requested())
            break;
        // A note's chain ends in one last-page mark, so the marks give the number of notes: chains
        // of 4, 10 and 1 pages make 3.
        saves += inodes[i] == n64::kInodeLastPage;
    }
    return saves;
}

bool Duplicator::readSource() {
    m_view.showActivity(str::kReading);
    const std::size_t frameSize = m_reader.frameSize();
    const int frameCount = m_reader.isPlayStation() ? int(ps::kFrameCount) : int(n64::kPageCount);
    m_image.assign(frameSize * std::size_t(frameCount), 0);
    UserInteraction& user = m_context.user;
    user.setBusyCursor(true);
    user.setProgress(0, frameCount);
    bool stopped = false;
    for (int f = 0; f < frameCount && !stopped; ++f) {
        // Cancel is tested first, so that no further frame is read once it was asked for.
        stopped = m_context.cancel.requested() ||
                  m_check.read(std::uint16_t(f), noCardText(m_reader)) == FrameVerdict::Stop;
        if (stopped)
            break;
        const ConstBytes data = m_check.data();
        // With frames of 128 bytes, frame 2 goes to byte 256 of the image.
        std::copy_n(data.begin(), frameSize,
                    m_image.begin() + std::ptrdiff_t(std::size_t(f) * frameSize));
        user.setProgress(f + 1, frameCount);
    }
    // Reached after a stopped read as well, so progress, cursor and activity are reset either way.
    // Storing Waiting also drops a Target set during the read, which would otherwise start a write
    // at the first pass of the loop.
    m_stage.store(DuplicateStage::Waiting);
    user.setProgress(0, 0);
    user.setBusyCursor(false);
    m_view.showActivity(0);
    return stopped;
}

bool Duplicator::writeTarget() {
    m_view.showActivity(str::kWriting);
    const std::size_t frameSize = m_reader.frameSize();
    // Taken from the image, so that exactly the frames read from the source are written.
    const int frameCount = int(m_image.size() / frameSize);
    UserInteraction& user = m_context.user;
    user.setBusyCursor(true);
    user.setProgress(0, frameCount);
    // Forgets the previous target before learnCard gets to know the card now in the reader.
    m_target.clear();
    bool stopped = m_targetCheck.learnCard(noCardText(m_reader)) == FrameVerdict::Stop;
    // Each target is recorded, with the copy of the card kept first, before it is written.
    WholeCardLog* log = m_context.cardLog;
    const bool recorded = !stopped && log;
    // When the log cannot begin, the write stops before the first frame, and the target stays as
    // it was.
    if (recorded && !log->begin(m_context, ChangeKind::Duplicate))
        stopped = true;
    user.setProgress(0, frameCount);
    for (int f = 0; f < frameCount && !stopped; ++f) {
        const ConstBytes data(m_image.data() + std::size_t(f) * frameSize, frameSize);
        stopped = m_context.cancel.requested() ||
                  m_targetCheck.write(std::uint16_t(f), data, noCardWarningText(m_reader)) ==
                      FrameVerdict::Stop;
        if (stopped)
            break;
        // Logged only after the check let the frame through, so a frame at which the write stopped
        // is not in the log as written.
        if (log)
            log->written(unsigned(f), data);
        user.setProgress(f + 1, frameCount);
    }
    // A stopped write is closed in the log too, with false to mark it as incomplete.
    if (recorded && log->active())
        log->finish(m_context, !stopped);
    user.setProgress(0, 0);
    user.setBusyCursor(false);
    m_view.showActivity(0);
    return stopped;
}

// The status is polled again and again, so a code is passed on only when it differs from the last
// one.
void Duplicator::report(int code) {
    if (code == m_lastReport)
        return;
    m_lastReport = code;
    m_context.user.reportStatus(code);
}

// Looks at the card once per pass of the waiting loop. The cases that show a message set
// m_lastReport back to -1, so their status is reported anew at the next poll; an empty reader and
// a ready card show none and are reported only on a change.
void Duplicator::pollTargetStatus() {
    const Byte s = m_reader.GetStatus();
    switch (s) {
    case protocol::kStatusUnformatted:
        report(m_reader.isPlayStation() ? status::kCardNotFormatted : status::kCardNotRecognized);
        // The hook may be empty; Ok then does nothing more.
        if (ask(m_context.user, unformattedQuestionText(m_reader), Buttons::OkCancel,
                MessageIcon::Error) == Answer::Ok &&
            m_reformat)
            m_reformat();
        m_lastReport = -1;
        break;
    case protocol::kStatusNoCard:
    case protocol::kStatusNoCardToo:
        report(status::kCardNotInserted);
        break;
    case protocol::kStatusReadError:
        report(status::kCardNotRecognized);
        askWarning(str::kReadError, Buttons::Ok);
        m_lastReport = -1;
        break;
    case protocol::kStatusNewCard:
        report(protocol::kStatusNewCard);
        askWarning(str::kNewCardEmpty, Buttons::Ok);
        m_lastReport = -1;
        break;
    case protocol::kNoAnswer:
        report(status::kReaderNotFound);
        askWarning(str::kReaderNotFound, Buttons::Ok);
        m_lastReport = -1;
        break;
    default:
        if (isReadyCode(s))
            report(status::kCardReady);
        break;
    }
}

// Each return hands back what was reached so far: sourceRead is set only after a complete read,
// and targetsWritten counts only targets written to the end.
DuplicateOutcome Duplicator::run() {
    DuplicateOutcome outcome;
    if (!waitForFirstCard())
        return outcome;
    const int sources = countSaves();
    if (sources == kCountCancelled || sources == kCountUnformatted)
        return outcome;
    if (sources == 0) {
        askWarning(str::kNewCardEmpty, Buttons::Ok);
        return outcome;
    }
    // A count that could not be read leaves the source to the frame checks of the read.
    if (readSource())
        return outcome;
    outcome.sourceRead = true;
    m_view.showInstructions(str::kInsertTargetCard, str::kStartDuplicationHint);
    for (;;) {
        m_view.waitPass();
        if (m_context.cancel.requested())
            return outcome;
        pollTargetStatus();
        // The stage is read once per pass, so both tests below see the same value even if it is
        // changed in between.
        const DuplicateStage now = stage();
        if (now == DuplicateStage::Ended)
            return outcome;
        if (now != DuplicateStage::Target)
            continue;
        const int saves = countSaves();
        if (saves == kCountCancelled)
            return outcome;
        // An empty or unformatted target is written without asking. A count that could not be read
        // is neither, so it brings up the question too.
        if (saves != 0 && saves != kCountUnformatted &&
            askWarning(str::kTargetHasGames, Buttons::OkCancel) != Answer::Ok) {
            // Declining ends the whole run for an N64 card, while for a PlayStation card the loop
            // goes on waiting for another target.
            if (!m_reader.isPlayStation())
                return outcome;
            // Without this the stage would still be Target, and the next pass would ask about the
            // same card again.
            m_stage.store(DuplicateStage::Waiting);
            m_view.showInstructions(str::kInsertTargetCard, str::kStartDuplicationHint);
            continue;
        }
        // A stop during the write ends the run, not just this target; the targets finished before
        // stay counted.
        if (writeTarget())
            return outcome;
        ++outcome.targetsWritten;
        m_view.showInstructions(str::kDuplicationCompleted, str::kInsertAnotherTarget);
        // Back to Waiting, or the next pass would start writing once more without a new request.
        m_stage.store(DuplicateStage::Waiting);
    }
}

} // namespace

DuplicateOutcome RunDuplicate(OperationContext& context, DuplicateView& view,
                              std::atomic<DuplicateStage>& stage, const ReformatHook& reformat,
                              bool verify) {
    Duplicator duplicator(context, view, stage, reformat, verify);
    DuplicateOutcome outcome = duplicator.run();
    // Filled in here because run() has many ways out; the time is thus given however the run
    // ended.
    outcome.verifyMs = duplicator.verifyMs();
    return outcome;
}

} // namespace ombrel::ops
