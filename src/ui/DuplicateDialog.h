#pragma once
// The Duplicate dialog: two instruction lines and an activity line guide the user through
// reading the source card and writing it onto one target after another. The operation runs from
// the first Start to the end of the series; while it waits for a target, Start and Cancel only
// change the DuplicateStage, which its waiting loop reads.
#include "ops/Duplicate.h"
#include "platform/Clock.h"
#include "ui/OperationDialog.h"
#include <atomic>
#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace ombrel::ui {

class DuplicateDialog : public OperationDialog {
    Q_OBJECT
public:
    // pauses paces the waiting loop (the system clock; tests use one of their own). It is shared
    // with the operation, which may still run while the dialog goes.
    DuplicateDialog(ops::ReaderWork& work, UserInteraction& user, std::shared_ptr<Clock> pauses,
                    QWidget* parent = nullptr);
    ~DuplicateDialog() override;

    ops::DuplicateStage stage() const { return m_stage->load(); }
    QLineEdit* firstLine() const { return m_first; }
    QPlainTextEdit* secondLine() const { return m_second; }
    QLineEdit* activityLine() const { return m_activity; }

    // How long the waiting loop pauses between two status queries.
    static constexpr int kWaitPassMs = 100;

    // What the operation shows: the two instruction lines and the activity line (string ids,
    // 0 for an empty activity line).
    void showInstructions(int firstId, int secondId);
    void showActivity(int textId);

protected:
    void start() override;
    void onCancel() override;
    int cancelQuestion() const override;

private:
    void fitActivityLine();

    // Shared with the operation, which may still read it while the dialog goes.
    std::shared_ptr<std::atomic<ops::DuplicateStage>> m_stage;
    std::shared_ptr<Clock> m_pauses;
    QLineEdit* m_first;
    QPlainTextEdit* m_second;
    QLineEdit* m_activity;
};

} // namespace ombrel::ui
