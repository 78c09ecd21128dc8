#pragma once
// The history of single-save changes on the card: a journal on the card medium that writes a
// record `begun`, with the before-image of every frame the change will write, before the first
// frame is written, keeps what each frame got as it went onto the card, and finishes the record
// `done` or `stopped` (at the first frame it did not write) with the card's fingerprint as the
// change left it. Undo writes the before-image of the frames the change wrote back (data first,
// directory last, as the change wrote it), and of the frame a stopped change stopped at, only onto
// the card the change left, every frame it wrote still holding what it wrote; redo writes what the
// change wrote again, only while the card is as the undo left it.
#include "history/HistoryStore.h"
#include "history/Undo.h"
#include "ops/Operation.h"
#include "ops/SaveMedium.h"
#include <map>
#include <optional>

namespace ombrel::ops {

class HistoryJournal : public ChangeJournal {
public:
    // goOnWithoutHistory: a change whose record cannot be written is made all the same.
    // target: an undo or redo, the record it takes back or makes again.
    HistoryJournal(history::HistoryStore& history, UserInteraction& user, bool goOnWithoutHistory,
                   std::optional<std::int64_t> target = {},
                   std::optional<std::string> title = {});

    [[nodiscard]] bool beforeChange(const BeforeImage& image) override;
    void frameWritten(unsigned frame, ConstBytes bytes) override;
    void afterChange(bool done, const MediumPlace& after) override;
    // A block that held nothing needs no keeping: its bytes may differ after an undo.
    bool skipsEmptyBlocks() const override { return true; }
    bool keepsChange() const override { return m_record.has_value(); }

    // The page of a multi-page card the changes are made on (-1: not known).
    void setPage(int page) { m_page = page; }
    // The save's title, once the job knows it.
    void setTitle(const std::string& title);
    // The last change's record, while there is one.
    std::optional<std::int64_t> record() const { return m_record; }

private:
    history::HistoryStore& m_history;
    UserInteraction& m_user;
    bool m_goOnWithoutHistory;
    std::optional<std::int64_t> m_target;
    std::optional<std::string> m_title;
    int m_page = -1;
    std::optional<std::int64_t> m_record;
    std::map<unsigned, std::vector<Byte>> m_written;
    std::vector<unsigned> m_order;  // the kept frames, in the order the change writes them
    std::vector<unsigned> m_writes; // every frame the change writes, in order
    std::size_t m_frameSize = 0;
};

// The record of a whole-card write. begin() reads what is kept before the first frame is written:
// the whole card, unless the user chose to keep no copy, or its directory alone (PlayStation block
// 0, N64 pages 0..4) when the directory holds no save, live or deleted, and the record says the
// copy was skipped. Then the record is written `begun`; written() keeps what each frame got, and
// finish() ends the record `done` or `stopped` at the first frame not written. One log serves the
// targets of a Duplicate one after another.
class WholeCardLog {
public:
    WholeCardLog(history::HistoryStore& history, bool goOnWithoutHistory, bool keepCopy)
        : m_history(history), m_goOnWithoutHistory(goOnWithoutHistory), m_keepCopy(keepCopy) {}

    // False: the change is not to be made (the user was told why).
    [[nodiscard]] bool begin(OperationContext& context, ChangeKind kind);
    void written(unsigned frame, ConstBytes bytes);
    // What was written stands; a record that could not be finished is told to context's user.
    void finish(OperationContext& context, bool done);
    // The page of a multi-page card in the reader as the write begins (-1: not known); each
    // target of a Duplicate is a card of its own, whose page is not known.
    void setPage(int page) { m_page = page; }
    // What the write is to put on the card, kept with the record by the next begin() so that a
    // write that stops can be finished later (a restore).
    void setPlanned(std::vector<BeforeImage::Frame> frames) { m_planned = std::move(frames); }
    bool active() const { return m_active; }
    std::optional<std::int64_t> record() const { return m_record; }

private:
    history::HistoryStore& m_history;
    bool m_goOnWithoutHistory;
    bool m_keepCopy;
    int m_page = -1;
    bool m_active = false;
    int m_depth = 0; // begins inside the active one (a format asked for by a restore)
    std::optional<std::int64_t> m_record;
    std::vector<BeforeImage::Frame> m_before;
    std::vector<BeforeImage::Frame> m_planned;
    std::vector<unsigned> m_plannedOrder; // the frames the active write is to write, in order
    std::map<unsigned, std::vector<Byte>> m_written;
    std::vector<unsigned> m_order;
    MediumPlace m_place;
    unsigned m_frameCount = 0;
};

// Tells the user, as a warning, what the history could not take of a change (nothing: nothing).
void warn(UserInteraction& user, const std::optional<std::string>& notice);

// Whether a card's directory holds a save, live or deleted: PlayStation frames 1..15 (block 0
// as read), N64 pages 0..4.
bool directoryHoldsSaves(ConstBytes directory, CardMode mode);

// The whole card image kept by a record, when it kept one: its frames in order.
std::optional<std::vector<Byte>> keptWholeCard(ConstBytes kept, CardMode mode);

// A card's fingerprint as the history keeps it (hex), and back.
std::string fingerprintText(const MediumPlace& place);

// Frames as kept data: each its number (2 bytes, little-endian) and its bytes.
std::vector<Byte> packFrames(const std::vector<BeforeImage::Frame>& frames);
std::vector<BeforeImage::Frame> unpackFrames(ConstBytes kept, std::size_t frameSize);

// Whether a record is a restore that stopped and kept what it was to write: it can be finished.
bool resumable(history::HistoryStore& history, const history::HistoryRecord& record);

// Finishes a stopped restore from the frame where it stopped, onto the card it left only (its
// fingerprint, and every frame it wrote still holding what it wrote): the frames it had not
// written yet go on as a change of their own, recorded (what they overwrite kept first) as a
// restore of that record, which is then done, the data frames first and the directory last.
// Every frame it reads or writes steps the progress; one that stops says whether part of the
// rest went onto the card, the record left stopped. page as for stepCardChange.
history::StepOutcome resumeRestore(history::HistoryStore& history, OperationContext& context,
                                   const history::HistoryRecord& record, bool goOnWithoutHistory,
                                   int page = -1);

// Undoes (redo false) or redoes a single-save change on the card in the reader; page: the page of
// a multi-page card it is on (-1: not known), for the step's own record. The frames go back the
// data first and the directory last.
history::StepOutcome stepCardChange(history::HistoryStore& history, OperationContext& context,
                                    const history::HistoryRecord& record, bool redo,
                                    bool goOnWithoutHistory, int page = -1);

} // namespace ombrel::ops
