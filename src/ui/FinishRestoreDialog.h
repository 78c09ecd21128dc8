#pragma once
// The Restore dialog's frame for finishing a restore that stopped, from the frame where it
// stopped: it starts as it opens, onto the card the restore left only, and shows on its progress
// bar every frame that goes over the reader, with the busy cursor. Its Cancel asks as a restore's
// does and stops the writes at the next frame, the restore's record left stopped. It closes once
// the work ended; done then gets what came of it, for the window to tell.
#include "history/HistoryStore.h"
#include "history/Undo.h"
#include "ui/OperationDialog.h"
#include <functional>

namespace ombrel::ui {

class FinishRestoreDialog : public OperationDialog {
    Q_OBJECT
public:
    // page: the page of a multi-page card the window counted (-1: not known), for the record of
    // the frames written now.
    FinishRestoreDialog(ops::ReaderWork& work, UserInteraction& user,
                        history::HistoryStore& history, history::HistoryRecord record,
                        bool goOnWithoutHistory, int page,
                        std::function<void(const history::StepOutcome&)> done,
                        QWidget* parent = nullptr);

    // Starts the work: false, after the user was told, when the reader's worker is busy.
    bool begin();

protected:
    void start() override;
    int cancelQuestion() const override;

private:
    history::HistoryStore& m_history;
    history::HistoryRecord m_record;
    bool m_goOnWithoutHistory;
    int m_page;
    std::function<void(const history::StepOutcome&)> m_done;
    bool m_started = false;
};

} // namespace ombrel::ui
