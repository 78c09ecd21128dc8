#pragma once
// How a single-save copy, paste, delete or undelete ended, on the card or in a database file,
// and the busy cursor and progress bar (with its line of text) that such an operation shows
// while it runs.
#include "platform/UserInteraction.h"
#include <string>

namespace ombrel::ops {

enum class TransferResult {
    Done,    // the save was copied, pasted, deleted or brought back
    Refused, // nothing was done: a refusal was told, or the user declined a question
    Stopped, // a frame could not be transferred and the user (or the reader) stopped, or the
             // database file could not be read or written (told; the file as it was)
};

struct [[nodiscard]] TransferOutcome {
    TransferResult result = TransferResult::Refused;
    // The string id of the refusal told (0: none, e.g. a declined question).
    int refusalText = 0;
    // Something was written to the medium: its listing is to be read again.
    bool written = false;
    // The title of the save the transfer was about, as its listing shows it (empty when no save
    // was found): what a line saying what was done names.
    std::string title;

    bool done() const { return result == TransferResult::Done; }
};

// The busy cursor for the whole operation, and a progress bar over `total` frames or pages with
// its text, shown from show() until the operation ends.
class TransferProgress {
public:
    explicit TransferProgress(UserInteraction& user) : m_user(user) { m_user.setBusyCursor(true); }
    ~TransferProgress() {
        if (m_total > 0)
            m_user.setProgress(0, 0);
        m_user.setBusyCursor(false);
    }
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    void show(const std::string& text, int total) {
        m_total = total;
        m_done = 0;
        m_user.setProgressText(text);
        m_user.setProgress(0, total);
    }
    void step() { m_user.setProgress(++m_done, m_total); }

private:
    UserInteraction& m_user;
    int m_total = 0;
    int m_done = 0;
};

} // namespace ombrel::ops
