/*
 * Takes a target file name, typed or chosen, and backs the card up into it as reader work. Both
 * ways in meet in startBackup, which passes runOperation one lambda for the work and one for its
 * end. The two share only the outcome object, from which the second decides whether the dialog
 * closes.
 */
#include "ui/BackupDialog.h"
#include "ops/Backup.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/Reformat.h"
#include "res/StringTable.h"
#include "ui/HelpContexts.h"
#include <memory>

namespace ombrel::ui {

namespace {

const OperationDialog::Layout kLayout{str::kBackupCaption, {0, 0, 291, 110},  {233, 12, 50, 14},
                                      {233, 32, 50, 14},   {233, 52, 50, 14}, {7, 77, 124, 15},
                                      {204, 77, 79, 22},   help::kBackup};
const FileOperationDialog::FileControls kControls{str::kBackupToLabel, {7, 7, 219, 60},
                                                  {14, 20, 39, 10},    {63, 19, 152, 12},
                                                  {167, 44, 46, 15},   256};

} // namespace

BackupDialog::BackupDialog(ops::ReaderWork& work, SettingsStore& settings, UserInteraction& user,
                           FileStore& files, QWidget* parent)
    : FileOperationDialog(work, settings, user, files, kLayout, kControls, parent) {}

int BackupDialog::cancelQuestion() const {
    return m_mode == CardMode::N64 ? str::kCancelBackupN64 : str::kCancelBackupGme;
}

void BackupDialog::browse() {
    if (chooseFile(m_mode == CardMode::N64 ? str::kSelectNewGameN64 : str::kSelectNewGame,
                   FileChoice::Purpose::Save))
        startBackup(false);
}

void BackupDialog::startBackup(bool askOverwrite) {
    if (running())
        return;
    if (reader().readerState() == ReaderState::NotFound) {
        ask(str::kReaderNotFound, Buttons::Ok, MessageIcon::Error);
        return;
    }
    const ops::BackupRequest request{fileName(), askOverwrite};
    // Shared ownership keeps the outcome alive after this method returns, for as long as either
    // lambda exists.
    auto outcome = std::make_shared<ops::BackupOutcome>();
    // A local reference lets the work capture the store without capturing the dialog; the store
    // must outlive the work.
    FileStore& files = m_files;
    runOperation(
        [request, outcome, &files](ops::OperationContext& context) {
            const ops::ReformatHook reformat = ops::reformatHook(context);
            *outcome = ops::RunBackup(context, files, request, reformat);
        },
        [this, outcome] {
            // A refused backup leaves the dialog open and the settings untouched, so another name
            // can be tried.
            if (outcome->result == ops::BackupResult::Refused)
                return;
            if (outcome->result == ops::BackupResult::Completed)
                ops::SelectDatabaseFile(m_settings, m_mode, outcome->target);
            // Sent for every result except Refused, even when the selected file stayed the same.
            emit databaseFileChanged();
            QDialog::accept();
        });
}

} // namespace ombrel::ui
