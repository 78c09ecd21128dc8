/*
 * Restores a card image from a file. Start and Browse both end in startRestore, but only start
 * looks at the reader's state first, and only browse insists that the file exists. startRestore
 * settles the name and the pak before the operation runs; its finish function then makes a
 * restored database file the current one, asks for a new reading and closes the dialog. If nothing
 * was transferred, the dialog stays open.
 */
#include "ui/RestoreDialog.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileTools.h"
#include "ops/Reformat.h"
#include "ops/Restore.h"
#include "platform/FileStore.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include "ui/HelpContexts.h"
#include <memory>

namespace ombrel::ui {

namespace {

const OperationDialog::Layout kLayout{str::kRestoreCaption, {0, 0, 267, 113},  {209, 5, 50, 19},
                                      {209, 28, 50, 19},    {209, 51, 50, 19}, {7, 81, 124, 15},
                                      {175, 78, 79, 22},    help::kRestore};
const FileOperationDialog::FileControls kControls{str::kRestoreFromLabel, {7, 4, 196, 67},
                                                  {15, 16, 47, 13},       {69, 15, 126, 15},
                                                  {144, 43, 50, 19},      255};

} // namespace

const OperationDialog::Layout& RestoreDialog::restoreLayout() {
    return kLayout;
}

const FileOperationDialog::FileControls& RestoreDialog::restoreControls() {
    return kControls;
}

RestoreDialog::RestoreDialog(ops::ReaderWork& work, SettingsStore& settings, UserInteraction& user,
                             FileStore& files, QWidget* parent)
    : FileOperationDialog(work, settings, user, files, kLayout, kControls, parent) {}

int RestoreDialog::cancelQuestion() const {
    return str::kCancelOperationInvalidates;
}

void RestoreDialog::start() {
    if (reader().readerState() == ReaderState::NotFound) {
        ask(str::kReaderNotFound, Buttons::Ok, MessageIcon::Error);
        return;
    }
    startRestore();
}

void RestoreDialog::browse() {
    if (!chooseFile(str::kRestoreFromTitle, FileChoice::Purpose::Name,
                    m_mode == CardMode::N64 ? str::kRestorePakImageFilter
                                            : str::kRestoreCardImageFilter))
        return;
    if (m_files.kind(fileName()) != FileKind::File) {
        ops::tellRestoreFileMissing(user(), m_mode, true);
        return;
    }
    startRestore();
}

int RestoreDialog::pakToRestore(const std::string& name) {
    // The order of the tests matters: the image is read only in N64 mode and only if the file is
    // there. A missing file gives 1, so the restore still runs with that name.
    if (m_mode != CardMode::N64 || m_files.kind(name) != FileKind::File ||
        !ops::needsPakChoice(ops::readImage(m_files, name).kind))
        return 1;
    if (m_pakChooser)
        return m_pakChooser(QString::fromStdString(name));
    return askWhichPak(this, name);
}

void RestoreDialog::startRestore() {
    if (running())
        return;
    // Name, pak and verify setting are fixed before the operation starts, so changes in the dialog
    // while it runs do not alter what is restored.
    const std::string name = fileName();
    const int pakSlot = pakToRestore(name);
    if (pakSlot == 0)
        return;
    auto outcome = std::make_shared<ops::RestoreOutcome>();
    FileStore& files = m_files;
    runOperation(
        [name, outcome, &files, verify = verifyWrites(), pakSlot](ops::OperationContext& context) {
            // Built inside the operation because it needs the context handed in here.
            const ops::ReformatHook reformat = ops::reformatHook(context);
            *outcome = ops::RunRestore(context, files, name, reformat, verify, pakSlot);
        },
        [this, outcome] {
            if (outcome->verifyMs > 0)
                emit readBackTimed(int(outcome->verifyMs));
            if (outcome->result != ops::RestoreResult::Transferred)
                return;
            // An image restored is not a database file: the current file stays.
            if (!outcome->fromImage) {
                // The choice is stored before the signal, so that a receiver looking up the
                // current file finds the new one.
                ops::SelectDatabaseFile(m_settings, m_mode, outcome->source);
                emit databaseFileChanged();
            }
            emit cardRefreshRequested();
            QDialog::accept();
        });
}

} // namespace ombrel::ui
