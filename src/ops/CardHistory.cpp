#include "ops/CardHistory.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "history/RecordUpdate.h"
#include "ops/CardIdentity.h"
#include "ops/CardMedium.h"
#include "ops/FrameCheck.h"
#include "ops/ReaderFrameSource.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <memory>

namespace ombrel::ops {

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::optional<MediumPlace> placeOfText(const std::string& text, CardMode mode) {
    MediumPlace place;
    place.side = Side::Card;
    place.mode = mode;
    if (text.size() != 2 * place.cardFingerprint.size())
        return std::nullopt;
    for (std::size_t i = 0; i < place.cardFingerprint.size(); ++i) {
        const auto digit = [](char c) { return int(std::string_view(kHex).find(c)); };
        const int high = digit(text[2 * i]);
        const int low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        place.cardFingerprint[i] = Byte(high << 4 | low);
    }
    return place;
}

history::StepOutcome refused(int textId, const std::string& what) {
    return {history::StepResult::Refused, str::format(textId, what)};
}

// The newest undo of the record: what it kept is what the change had written.
std::optional<history::HistoryRecord> undoOf(history::HistoryStore& history, std::int64_t id) {
    for (history::HistoryRecord& r : history.list())
        if (r.action == history::Action::Undo && r.target == id)
            return std::move(r);
    return std::nullopt;
}

// Opens the card, when it is the one a change left at place, every frame the change wrote
// (expected) still holding what it wrote; otherwise what the step comes to.
std::optional<history::StepOutcome> refuseOtherCard(CardMedium& card, const MediumPlace& place,
                                                    const std::vector<BeforeImage::Frame>& expected,
                                                    const std::string& what) {
    if (card.refusePlace(place).textId != 0)
        return refused(str::kHistoryOtherCard, what);
    if (!card.open())
        return history::StepOutcome{history::StepResult::Failed,
                                    str::format(str::kHistoryStepFailed, what)};
    std::vector<Byte> now(card.frames().frameSize());
    for (const BeforeImage::Frame& frame : expected) {
        if (!card.frames().readFrame(frame.number, now))
            return history::StepOutcome{history::StepResult::Failed,
                                        str::format(str::kHistoryStepFailed, what)};
        if (!std::equal(now.begin(), now.end(), frame.bytes.begin(), frame.bytes.end()))
            return refused(str::kHistoryCardChanged, what);
    }
    return std::nullopt;
}

// The frames of kept whose numbers are (among true) or are not among those of others, in the
// order kept holds them.
BeforeImage framesBy(ConstBytes kept, std::size_t frameSize,
                     const std::vector<BeforeImage::Frame>& others, bool among) {
    BeforeImage image;
    for (BeforeImage::Frame& frame : unpackFrames(kept, frameSize))
        if (among == std::any_of(others.begin(), others.end(), [&](const BeforeImage::Frame& o) {
                return o.number == frame.number;
            }))
            image.frames.push_back(std::move(frame));
    return image;
}

// The frames of image with those of the card's directory (PlayStation frames 0..15, N64 pages
// 0..4) moved behind the data frames, each part in the order it had: a step that stops leaves
// the directory naming only what was whole before it.
BeforeImage directoryLast(BeforeImage image, CardMode mode) {
    const CardIdentity directory(mode);
    std::stable_partition(image.frames.begin(), image.frames.end(),
                          [&](const BeforeImage::Frame& frame) {
                              return !directory.covers(frame.number);
                          });
    return image;
}

// Writes image onto the open card as one change of kind, recorded first as a step on record;
// nothing when it went through, otherwise what the step comes to.
std::optional<history::StepOutcome> writeRecorded(history::HistoryStore& history,
                                                  UserInteraction& user, bool goOnWithoutHistory,
                                                  const history::HistoryRecord& record, int page,
                                                  CardMedium& card, const BeforeImage& image,
                                                  ChangeKind kind) {
    HistoryJournal journal(history, user, goOnWithoutHistory, record.id, record.title);
    journal.setPage(page);
    card.setJournal(&journal);
    // The card does not keep the journal beyond the change (the change tells it first).
    const std::unique_ptr<CardMedium, void (*)(CardMedium*)> unhook(
        &card, [](CardMedium* medium) { medium->setJournal(nullptr); });
    std::vector<unsigned> numbers;
    for (const BeforeImage::Frame& frame : image.frames)
        numbers.push_back(frame.number);
    MediumChange change(card, kind);
    if (!change.begin(numbers))
        return history::StepOutcome{history::StepResult::Refused, std::string()};
    if (!card.writeBack(image) || !change.finish())
        return history::StepOutcome{history::StepResult::Failed,
                                    str::format(str::kHistoryStepFailed,
                                                history::describe(record))};
    return std::nullopt;
}

// The card, every frame that goes over the reader through it counted as a step of the progress,
// with the busy cursor on meanwhile: a step that reads and writes a known number of frames shows
// how far it got, as the whole-card writes do; with a text, as a single-save transfer does.
class CountedCard : public CardMedium {
public:
    CountedCard(OperationContext& context, int steps, int textId = 0)
        : CardMedium(context), m_user(context.user), m_steps(std::max(steps, 1)), m_counted(*this) {
        m_user.setBusyCursor(true);
        if (textId != 0)
            m_user.setProgressText(std::string(str::text(textId)));
        m_user.setProgress(0, m_steps);
    }
    ~CountedCard() override {
        m_user.setProgress(0, 0);
        m_user.setBusyCursor(false);
    }
    CountedCard(const CountedCard&) = delete;
    CountedCard& operator=(const CountedCard&) = delete;

    FrameSource& frames() override { return m_counted; }
    // The frames written through it, in the order they were.
    const std::vector<unsigned>& writes() const { return m_writes; }

private:
    class Counted : public FrameSource {
    public:
        explicit Counted(CountedCard& card) : m_card(card) {}
        std::size_t frameSize() const override { return m_card.CardMedium::frames().frameSize(); }
        [[nodiscard]] bool readFrame(unsigned frame, Bytes out) override {
            return m_card.step(m_card.CardMedium::frames().readFrame(frame, out));
        }
        [[nodiscard]] bool writeFrame(unsigned frame, ConstBytes data) override {
            const bool written = m_card.CardMedium::frames().writeFrame(frame, data);
            if (written)
                m_card.m_writes.push_back(frame);
            return m_card.step(written);
        }

    private:
        CountedCard& m_card;
    };

    bool step(bool done) {
        if (done)
            m_user.setProgress(m_done = std::min(m_done + 1, m_steps), m_steps);
        return done;
    }

    UserInteraction& m_user;
    int m_steps;
    int m_done = 0;
    std::vector<unsigned> m_writes;
    Counted m_counted;
};

// A step that went onto the card, told by text: the record it took is marked state.
history::StepOutcome stepDone(history::HistoryStore& history, std::int64_t id,
                              history::RecordState state, std::string text) {
    history::StepOutcome outcome{history::StepResult::Done, std::move(text)};
    history::addNotice(outcome, history::markRecord(history, id, state));
    return outcome;
}

// An undo (redo false) or a redo of what that went onto the card.
history::StepOutcome stepDone(history::HistoryStore& history, std::int64_t id, bool redo,
                              const std::string& what) {
    return stepDone(history, id, redo ? history::RecordState::Done : history::RecordState::Undone,
                    str::format(redo ? str::kHistoryRedone : str::kHistoryUndone, what));
}

// What an undo (redo false) or a redo of record that did not go through comes to: one that
// stopped (by Cancel, the card or a failed frame) says what it left on the card, the change's
// state and whether it can be tried again, which it can while every frame it wrote still holds
// what expected has for it (or is not among expected). Other outcomes are what they say.
history::StepOutcome stepFailed(history::StepOutcome failed, const history::HistoryRecord& record,
                                bool redo, const CountedCard& card,
                                const std::vector<BeforeImage::Frame>& expected,
                                const BeforeImage& wanted) {
    if (failed.result != history::StepResult::Failed)
        return failed;
    const auto framed = [](const auto& frames, unsigned number) {
        return std::ranges::find(frames, number, &BeforeImage::Frame::number);
    };
    const bool again = std::ranges::all_of(card.writes(), [&](unsigned number) {
        const auto was = framed(expected, number);
        const auto now = framed(wanted.frames, number);
        return was == expected.end() || (now != wanted.frames.end() && now->bytes == was->bytes);
    });
    const int textId =
        !card.changed() ? (redo ? str::kHistoryRedoNotWritten : str::kHistoryUndoNotWritten)
        : again         ? (redo ? str::kHistoryRedoStoppedAgain : str::kHistoryUndoStoppedAgain)
                        : (redo ? str::kHistoryRedoStopped : str::kHistoryUndoStopped);
    failed.text = str::format(textId, {history::describe(record), history::stateText(record)});
    return failed;
}

} // namespace

void warn(UserInteraction& user, const std::optional<std::string>& notice) {
    if (notice)
        ask(user, *notice, Buttons::Ok, MessageIcon::Warning);
}

std::string fingerprintText(const MediumPlace& place) {
    std::string text;
    for (Byte b : place.cardFingerprint) {
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
    }
    return text;
}

std::vector<Byte> packFrames(const std::vector<BeforeImage::Frame>& frames) {
    std::vector<Byte> kept;
    for (const BeforeImage::Frame& frame : frames) {
        kept.push_back(Byte(frame.number));
        kept.push_back(Byte(frame.number >> 8));
        kept.insert(kept.end(), frame.bytes.begin(), frame.bytes.end());
    }
    return kept;
}

std::vector<BeforeImage::Frame> unpackFrames(ConstBytes kept, std::size_t frameSize) {
    std::vector<BeforeImage::Frame> frames;
    for (std::size_t at = 0; frameSize && at + 2 + frameSize <= kept.size(); at += 2 + frameSize) {
        BeforeImage::Frame& frame = frames.emplace_back();
        frame.number = unsigned(kept[at]) | unsigned(kept[at + 1]) << 8;
        frame.bytes.assign(kept.begin() + std::ptrdiff_t(at + 2),
                           kept.begin() + std::ptrdiff_t(at + 2 + frameSize));
    }
    return frames;
}

HistoryJournal::HistoryJournal(history::HistoryStore& history, UserInteraction& user,
                               bool goOnWithoutHistory, std::optional<std::int64_t> target,
                               std::optional<std::string> title)
    : m_history(history), m_user(user), m_goOnWithoutHistory(goOnWithoutHistory),
      m_target(target), m_title(std::move(title)) {}

bool HistoryJournal::beforeChange(const BeforeImage& image) {
    m_record.reset();
    m_written.clear();
    m_order.clear();
    m_writes = image.writes;
    m_frameSize = image.frames.empty() ? 0 : image.frames.front().bytes.size();
    for (const BeforeImage::Frame& frame : image.frames)
        m_order.push_back(frame.number);
    history::HistoryRecord record;
    record.action = image.kind;
    record.medium = history::Medium::Card;
    record.mode = image.place.mode;
    record.page = m_page;
    record.before = fingerprintText(image.place);
    record.title = m_title;
    record.target = m_target;
    const std::vector<Byte> kept = packFrames(image.frames);
    const history::Kept before[] = {{std::string(history::kKeptBefore), kept}};
    m_record = m_history.add(record, before);
    if (m_record || m_goOnWithoutHistory)
        return true;
    ask(m_user, str::format(str::kHistoryCardNotRecorded, m_history.problem()), Buttons::Ok,
        MessageIcon::Warning);
    return false;
}

void HistoryJournal::frameWritten(unsigned frame, ConstBytes bytes) {
    m_written[frame].assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(
                                                               bytes.size(), m_frameSize)));
}

void HistoryJournal::afterChange(bool done, const MediumPlace& after) {
    if (!m_record)
        return;
    // What each kept frame got, in the order the change wrote them.
    std::vector<BeforeImage::Frame> written;
    for (unsigned number : m_order)
        if (auto it = m_written.find(number); it != m_written.end())
            written.push_back({number, it->second});
    // Where it stopped: the first frame it did not write, also in a block that held nothing
    // (whose bytes are not kept).
    const auto stop = std::find_if(m_writes.begin(), m_writes.end(),
                                   [this](unsigned number) { return !m_written.count(number); });
    const int stoppedAt = stop == m_writes.end() ? -1 : int(*stop);
    const std::vector<Byte> kept = packFrames(written);
    const history::Kept afterKept[] = {{std::string(history::kKeptAfter), kept}};
    // The card holds what it holds whatever the record says now.
    warn(m_user,
         history::finishRecord(m_history, *m_record,
                               done ? history::RecordState::Done : history::RecordState::Stopped,
                               fingerprintText(after), done ? -1 : stoppedAt, afterKept));
}

void HistoryJournal::setTitle(const std::string& title) {
    if (m_record && !title.empty())
        warn(m_user, history::titleRecord(m_history, *m_record, title));
}

bool resumable(history::HistoryStore& history, const history::HistoryRecord& record) {
    return record.medium == history::Medium::Card && record.action == history::Action::Restore &&
           record.state == history::RecordState::Stopped && record.stoppedFrame >= 0 &&
           history.kept(record.id, history::kKeptPlanned).has_value();
}

history::StepOutcome resumeRestore(history::HistoryStore& history, OperationContext& context,
                                   const history::HistoryRecord& record, bool goOnWithoutHistory,
                                   int page) {
    const std::string what = history::describe(record);
    if (record.action != history::Action::Restore ||
        record.state != history::RecordState::Stopped || context.reader.CardMode() != record.mode)
        return refused(str::kHistoryNotResumable, std::to_string(record.id));
    const std::size_t frameSize = context.reader.frameSize();
    const std::optional<std::vector<Byte>> planned =
        history.kept(record.id, history::kKeptPlanned);
    const std::optional<std::vector<Byte>> writtenKept =
        history.kept(record.id, history::kKeptAfter);
    const std::optional<MediumPlace> place = placeOfText(record.after, record.mode);
    if (!planned || !place)
        return refused(str::kHistoryKeptMissing, what);
    // A restore that stopped before its first frame wrote nothing, and may have kept nothing.
    const std::vector<BeforeImage::Frame> written =
        writtenKept ? unpackFrames(*writtenKept, frameSize) : std::vector<BeforeImage::Frame>{};
    // What the restore had not written yet, in the order it was to write it, the directory last.
    const BeforeImage rest =
        directoryLast(framesBy(*planned, frameSize, written, false), record.mode);
    // The frames it wrote are read to see that they still hold it, those of the rest read to keep
    // what they hold, then written.
    CountedCard card(context, int(written.size() + 2 * rest.frames.size()));
    std::optional<history::StepOutcome> failed = refuseOtherCard(card, *place, written, what);
    if (!failed)
        failed = writeRecorded(history, context.user, goOnWithoutHistory, record, page, card, rest,
                               ChangeKind::Restore);
    if (failed) {
        // Stopped by Cancel, at a prompt or by the card, or failed on the way (the reader not
        // answering as the card opens): the restore's record stays stopped where it was.
        // Otherwise it says why it did not begin, or the user was told.
        if (card.stopped() || failed->result == history::StepResult::Failed)
            failed->text = str::format(
                card.changed() ? str::kHistoryResumeStopped : str::kHistoryResumeNotWritten, what);
        return std::move(*failed);
    }
    return stepDone(history, record.id, history::RecordState::Done,
                    str::format(str::kHistoryResumed, {what, std::to_string(record.stoppedFrame)}));
}

history::StepOutcome stepCardChange(history::HistoryStore& history, OperationContext& context,
                                    const history::HistoryRecord& record, bool redo,
                                    bool goOnWithoutHistory, int page) {
    const std::string what = history::describe(record);
    if (context.reader.CardMode() != record.mode)
        return refused(str::kHistoryOtherCard, what);
    // Undo: the card as the change left it gets what the change overwrote. Redo: the card as the
    // undo left it gets what the undo overwrote, which is what the change had written.
    const std::optional<history::HistoryRecord> undo =
        redo ? undoOf(history, record.id) : std::nullopt;
    if (redo && !undo)
        return refused(str::kHistoryKeptMissing, what);
    const std::string& leftBy = redo ? undo->after : record.after;
    const std::optional<std::vector<Byte>> expectedKept =
        redo ? history.kept(record.id, history::kKeptBefore)
             : history.kept(record.id, history::kKeptAfter);
    const std::optional<std::vector<Byte>> wantedKept =
        redo ? history.kept(undo->id, history::kKeptBefore)
             : history.kept(record.id, history::kKeptBefore);
    const std::size_t frameSize = context.reader.frameSize();
    // A change left begun (the program ended during it) kept what it would overwrite but not
    // what it wrote: how far it got is not known. Everything it kept goes back onto the card in
    // the reader, once the user has said that it is that card.
    if (!redo && record.state == history::RecordState::Begun && wantedKept && !expectedKept) {
        if (ask(context.user, str::format(str::kHistoryBegunQuestion, what), Buttons::OkCancel,
                MessageIcon::Warning) != Answer::Ok)
            return {history::StepResult::Refused, std::string()};
        BeforeImage all;
        all.frames = unpackFrames(*wantedKept, frameSize);
        all = directoryLast(std::move(all), record.mode);
        // Each frame is read to keep what it holds, then written; nothing is checked first, so
        // one that stops can always be tried again.
        CountedCard card(context, int(2 * all.frames.size()), str::kHistoryUndoing);
        if (!card.open())
            return stepFailed({history::StepResult::Failed, std::string()}, record, false, card,
                              {}, all);
        if (std::optional<history::StepOutcome> failed =
                writeRecorded(history, context.user, goOnWithoutHistory, record, page, card, all,
                              ChangeKind::Undo))
            return stepFailed(std::move(*failed), record, false, card, {}, all);
        return stepDone(history, record.id, false, what);
    }
    const std::optional<MediumPlace> place = placeOfText(leftBy, record.mode);
    if (!expectedKept || !wantedKept || !place)
        return refused(str::kHistoryKeptMissing, what);

    const std::vector<BeforeImage::Frame> expected = unpackFrames(*expectedKept, frameSize);
    // Only the frames the change wrote go back (a stopped change wrote fewer than it kept; a kept
    // whole card holds frames a restore never wrote), and the frame a stopped change stopped at:
    // a write that did not go through may have left anything there.
    std::vector<BeforeImage::Frame> touched = expected;
    if (!redo && record.state == history::RecordState::Stopped && record.stoppedFrame >= 0)
        touched.push_back({unsigned(record.stoppedFrame), {}});
    const BeforeImage wanted =
        directoryLast(framesBy(*wantedKept, frameSize, touched, true), record.mode);
    // The frames the card should hold are read to see that it does, those it gets read to keep
    // what they hold, then written.
    CountedCard card(context, int(expected.size() + 2 * wanted.frames.size()),
                     redo ? str::kHistoryRedoing : str::kHistoryUndoing);
    std::optional<history::StepOutcome> failed = refuseOtherCard(card, *place, expected, what);
    if (!failed)
        failed = writeRecorded(history, context.user, goOnWithoutHistory, record, page, card,
                               wanted, redo ? ChangeKind::Redo : ChangeKind::Undo);
    if (failed)
        return stepFailed(std::move(*failed), record, redo, card, expected, wanted);
    return stepDone(history, record.id, redo, what);
}

namespace {

constexpr int kCopyReadTries = 3;

unsigned frameCountOf(CardMode mode) {
    return mode == CardMode::N64 ? unsigned(n64::kPageCount) : unsigned(ps::kFrameCount);
}

// The frames kept of a card whose directory holds nothing: PlayStation block 0, N64 pages 0..4.
unsigned directoryFrames(CardMode mode) {
    return mode == CardMode::N64 ? unsigned(n64::kFirstDataPage) : unsigned(ps::kFramesPerBlock);
}

} // namespace

bool directoryHoldsSaves(ConstBytes directory, CardMode mode) {
    if (mode == CardMode::N64) {
        // A note table entry with a start page names a note, live or deleted.
        const std::size_t table = std::size_t(n64::kNotePage0) * n64::kPageSize;
        for (std::size_t e = 0; e < 16; ++e) {
            const std::size_t at = table + e * 32;
            if (at + 32 <= directory.size() &&
                std::any_of(directory.begin() + std::ptrdiff_t(at),
                            directory.begin() + std::ptrdiff_t(at + 32),
                            [](Byte b) { return b != 0; }))
                return true;
        }
        return false;
    }
    for (std::size_t f = 1; f < ps::kBlockCount; ++f) {
        const std::size_t at = f * ps::kFrameSize;
        if (at >= directory.size())
            break;
        const Byte state = directory[at];
        if ((state >= 0x51 && state <= 0x53) || (state >= 0xA1 && state <= 0xA3))
            return true;
    }
    return false;
}

std::optional<std::vector<Byte>> keptWholeCard(ConstBytes kept, CardMode mode) {
    const std::size_t frameSize = mode == CardMode::N64 ? n64::kPageSize : ps::kFrameSize;
    const std::vector<BeforeImage::Frame> frames = unpackFrames(kept, frameSize);
    if (frames.size() != frameCountOf(mode))
        return std::nullopt;
    std::vector<Byte> image(frames.size() * frameSize);
    for (const BeforeImage::Frame& frame : frames) {
        if (frame.number >= frames.size())
            return std::nullopt;
        std::copy(frame.bytes.begin(), frame.bytes.end(),
                  image.begin() + std::ptrdiff_t(frame.number * frameSize));
    }
    return image;
}

bool WholeCardLog::begin(OperationContext& context, ChangeKind kind) {
    // A format asked for inside a restore belongs to the restore's record.
    if (m_active) {
        ++m_depth;
        return true;
    }
    const std::vector<BeforeImage::Frame> plannedFrames = std::exchange(m_planned, {});
    Reader& reader = context.reader;
    const CardMode mode = reader.CardMode();
    m_before.clear();
    m_written.clear();
    m_order.clear();
    m_record.reset();
    m_plannedOrder.clear();
    for (const BeforeImage::Frame& frame : plannedFrames)
        m_plannedOrder.push_back(frame.number);
    m_frameCount = frameCountOf(mode);
    ReaderFrameSource source(reader);
    const std::size_t frameSize = source.frameSize();
    auto read = [&](unsigned frame) {
        BeforeImage::Frame& kept = m_before.emplace_back();
        kept.number = frame;
        kept.bytes.resize(frameSize);
        for (int i = 0; i < kCopyReadTries; ++i)
            if (source.readFrame(frame, kept.bytes))
                return true;
        return false;
    };
    history::HistoryRecord record;
    record.action = kind;
    record.medium = history::Medium::Card;
    record.mode = mode;
    record.page = kind == ChangeKind::Duplicate ? -1 : m_page;
    if (m_keepCopy) {
        std::vector<Byte> directory;
        bool ok = true;
        for (unsigned f = 0; ok && f < directoryFrames(mode); ++f) {
            ok = read(f);
            directory.insert(directory.end(), m_before.back().bytes.begin(),
                             m_before.back().bytes.end());
        }
        record.snapshotSkipped = ok && !directoryHoldsSaves(directory, mode);
        context.user.setProgress(0, int(m_frameCount));
        for (unsigned f = directoryFrames(mode); ok && !record.snapshotSkipped && f < m_frameCount;
             ++f) {
            if (context.cancel.requested())
                return false;
            ok = read(f);
            context.user.setProgress(int(f) + 1, int(m_frameCount));
        }
        context.user.setProgress(0, 0);
        // A card that does not read whole (often why it is formatted) may be written without.
        if (!ok) {
            if (ask(context.user,
                    str::format(str::kHistoryCopyUnreadable, std::to_string(m_before.back().number)),
                    Buttons::OkCancel, MessageIcon::Warning) != Answer::Ok)
                return false;
            m_before.clear();
        }
    }
    m_place = MediumPlace{};
    m_place.side = Side::Card;
    m_place.mode = mode;
    Fingerprint fingerprint{};
    if (m_before.size() > 1)
        std::copy_n(m_before[1].bytes.begin(), m_place.cardFingerprint.size(),
                    m_place.cardFingerprint.begin());
    else if (readFingerprint(reader, fingerprint))
        std::copy_n(fingerprint.begin(), m_place.cardFingerprint.size(),
                    m_place.cardFingerprint.begin());
    record.before = fingerprintText(m_place);
    const std::vector<Byte> kept = packFrames(m_before);
    const std::vector<Byte> planned = packFrames(plannedFrames);
    std::vector<history::Kept> pieces;
    if (!m_before.empty())
        pieces.push_back({std::string(history::kKeptBefore), kept});
    if (!planned.empty())
        pieces.push_back({std::string(history::kKeptPlanned), planned});
    m_record = m_history.add(record, pieces);
    if (!m_record && !m_goOnWithoutHistory) {
        ask(context.user, str::format(str::kHistoryCardNotRecorded, m_history.problem()),
            Buttons::Ok, MessageIcon::Warning);
        return false;
    }
    m_active = true;
    return true;
}

void WholeCardLog::written(unsigned frame, ConstBytes bytes) {
    if (!m_active)
        return;
    if (!m_written.count(frame))
        m_order.push_back(frame);
    m_written[frame].assign(bytes.begin(), bytes.end());
}

void WholeCardLog::finish(OperationContext& context, bool done) {
    if (m_depth > 0) {
        --m_depth;
        return;
    }
    if (!m_active)
        return;
    m_active = false;
    if (!m_record)
        return;
    std::vector<BeforeImage::Frame> written;
    for (unsigned number : m_order)
        written.push_back({number, m_written[number]});
    MediumPlace after = m_place;
    if (auto it = m_written.find(1); it != m_written.end())
        std::copy_n(it->second.begin(), after.cardFingerprint.size(), after.cardFingerprint.begin());
    // Where it stopped: the first frame it was to write and did not (a restore skips the blocks
    // its file leaves free), or, where it did not say what it was to write, the first frame
    // after the last one written.
    int stoppedAt = m_order.empty() ? 0 : int(m_order.back()) + 1;
    const auto notWritten = std::ranges::find_if(
        m_plannedOrder, [this](unsigned frame) { return !m_written.count(frame); });
    if (notWritten != m_plannedOrder.end())
        stoppedAt = int(*notWritten);
    const std::vector<Byte> kept = packFrames(written);
    const history::Kept afterKept[] = {{std::string(history::kKeptAfter), kept}};
    // The card holds what it holds whatever the record says now.
    warn(context.user,
         history::finishRecord(m_history, *m_record,
                               done ? history::RecordState::Done : history::RecordState::Stopped,
                               fingerprintText(after), done ? -1 : stoppedAt, afterKept));
}

} // namespace ombrel::ops
