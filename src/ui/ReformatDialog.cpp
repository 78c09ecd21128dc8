/*
 * Writes a blank format to the card through the operation runner of the base class. start hands
 * over two functions: one formats and fills a shared outcome, the other then reports the read-back
 * time, asks for a new reading if the outcome calls for it, and closes the dialog.
 */
#include "ui/ReformatDialog.h"
#include "ops/Reformat.h"
#include "res/StringTable.h"
#include "ui/HelpContexts.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace ombrel::ui {

namespace {

const OperationDialog::Layout kLayout{str::kReformatCaption, {0, 0, 282, 120},  {224, 12, 50, 17},
                                      {224, 32, 50, 17},     {224, 52, 50, 17}, {7, 82, 133, 15},
                                      {195, 84, 79, 22},     help::kReformat};
constexpr DialogRect kGroup{7, 7, 204, 63};
constexpr DialogRect kText{13, 22, 187, 36};

} // namespace

ReformatDialog::ReformatDialog(ops::ReaderWork& work, UserInteraction& user, QWidget* parent)
    : OperationDialog(work, user, kLayout, parent) {
    auto* group = new QGroupBox(this);
    place(group, kGroup);
    // Puts the frame behind the controls the base constructor made earlier, so that it cannot
    // cover them.
    group->lower();
    auto* explanation = new QLabel(uiText(str::kReformatExplanation), this);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(explanation, kText);
}

void ReformatDialog::setIdleControlsEnabled(bool enabled) {
    // The base call comes first, since it may set Cancel itself and the line below must have the
    // last word.
    OperationDialog::setIdleControlsEnabled(enabled);
    // The dialog closes after every format, so Cancel stays disabled until then.
    cancelButton()->setEnabled(enabled);
}

int ReformatDialog::cancelQuestion() const {
    return str::kCancelOperation;
}

void ReformatDialog::start() {
    if (running())
        return;
    if (reader().readerState() == ReaderState::NotFound) {
        ask(str::kReaderNotFound, Buttons::Ok, MessageIcon::Error);
        return;
    }
    auto outcome = std::make_shared<ops::ReformatOutcome>();
    runOperation(
        [outcome, verify = verifyWrites()](ops::OperationContext& context) {
            *outcome = ops::RunReformat(context, ops::formatSeed(), verify);
        },
        [this, outcome] {
            if (outcome->verifyMs > 0)
                emit readBackTimed(int(outcome->verifyMs));
            if (outcome->refreshCard())
                emit cardRefreshRequested();
            // Named with its class, so that no override of accept runs in its place.
            QDialog::accept();
        });
}

} // namespace ombrel::ui
