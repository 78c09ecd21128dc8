/*
 * Routes command ids to the window, to a question or to a dialog. Whole-card commands take the
 * longest path: wholeCardCommand() hands its continuation to statusPreCheck(), which runs
 * GetStatus as a job of ReaderWork and calls the continuation only afterwards, and that opens the
 * dialog through the opener set from outside. Copy and Paste go through confirm() first, while the
 * e-mail command opens its dialog without asking the reader.
 */
#include "app/gui/AppCommands.h"
#include "ops/ReaderBusy.h"
#include "ops/ReaderWork.h"
#include "reader/Protocol.h"
#include "reader/Reader.h"
#include "res/StringTable.h"
#include "ui/AboutBox.h"
#include "ui/CardPanel.h"
#include "ui/CommandBar.h"
#include "ui/MainWindow.h"
#include <QWidget>
#include <memory>

namespace ombrel::app {

namespace {

std::string textOf(int id) {
    return std::string(str::text(id));
}

} // namespace

AppCommands::AppCommands(ui::MainWindow& window, ops::ReaderWork& work, UserInteraction& user)
    : m_window(window), m_work(work), m_user(user) {}

bool AppCommands::n64Mode() const {
    return m_work.facts().CardMode() == CardMode::N64;
}

void AppCommands::run(int commandId) {
    switch (commandId) {
    case str::kCmdBackup:
    case str::kCmdDuplicate:
        // Backup and Duplicate are refused on an unformatted card; Restore and Reformat below pass
        // false and go ahead on one.
        wholeCardCommand(commandId, true);
        break;
    case str::kCmdRestore:
    case str::kCmdReformat:
        wholeCardCommand(commandId, false);
        break;
    case str::kCmdEmail:
        // Until setDialogOpener() has been called the opener is empty, and calling an empty
        // std::function would throw.
        if (m_openDialog)
            m_openDialog(commandId, {});
        break;
    case str::kCmdRefresh:
        m_window.commandBar()->refreshButton();
        break;
    case str::kCmdCopy:
        if (confirm(str::kCopyQuestion))
            m_window.copyBetweenPanels();
        break;
    case str::kCmdPaste:
        if (confirm(str::kPasteQuestion))
            m_window.pasteBetweenPanels();
        break;
    case str::kCmdDelete:
        // The panel's delete asks its own question.
        m_window.deleteSelectedSave();
        break;
    case str::kCmdAbout:
        showAbout();
        break;
    case str::kCmdExit:
        // Closing asks first; the request is posted so that the menu closes before.
        QMetaObject::invokeMethod(
            &m_window, [this] { m_window.close(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
}

bool AppCommands::statusPreCheck(std::function<void()> passed) {
    // Shared by both callbacks, because this function can return before they run. It starts as
    // kNoAnswer, so a job that never stored a status is not mistaken for an empty reader.
    auto status = std::make_shared<Byte>(protocol::kNoAnswer);
    return m_work.start(
        [status](ops::OperationContext& context) { *status = context.reader.GetStatus(); },
        [this, status, passed = std::move(passed)] {
            // Only the no-card status stops the command; a reader that gives no answer still goes
            // on to passed.
            if (*status != protocol::kStatusNoCard) {
                passed();
                return;
            }
            m_user.showMessage(Message{textOf(str::kProgramTitle),
                                       textOf(n64Mode() ? str::kNoCardN64 : str::kNoCardSony),
                                       Buttons::Ok, MessageIcon::Error});
        });
}

void AppCommands::restoreFrom(const QString& file) {
    wholeCardCommand(str::kCmdRestore, false, file);
}

void AppCommands::wholeCardCommand(int commandId, bool needsFormattedCard, const QString& file) {
    // The file name is captured by value: the reference, which may be to the temporary of the
    // default argument, need not outlive this call. The card's format is looked up inside the
    // callback, after the status job, and not when the command was chosen.
    const bool started = statusPreCheck([this, commandId, needsFormattedCard, file] {
        if (needsFormattedCard && !m_window.cardPanel()->CardFormatted()) {
            m_user.showMessage(Message{textOf(str::kProgramTitle), textOf(str::kCardNotFormatted),
                                       Buttons::Ok, MessageIcon::Error});
            return;
        }
        if (m_openDialog)
            m_openDialog(commandId, file);
    });
    // This covers only a job that was not accepted; a missing card is told by statusPreCheck()
    // itself.
    if (!started)
        ops::tellReaderBusy(m_user);
}

bool AppCommands::confirm(int textId) {
    Message question{textOf(str::kProgramTitle), textOf(textId), Buttons::OkCancel,
                     MessageIcon::Warning};
    // Makes Cancel the default button, so that confirming by habit does not start the copy or
    // paste.
    question.negativeDefault = true;
    return m_user.showMessage(question) == Answer::Ok;
}

void AppCommands::showAbout() {
    // open() returns while the box is still showing, so it lives on the heap and deletes itself
    // when closed; the window as parent deletes it if it is still open at the end.
    auto* box = new ui::AboutBox(m_work.facts().FirmwareVersion(), &m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace ombrel::app
