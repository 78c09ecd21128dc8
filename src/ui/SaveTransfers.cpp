/*
 * Moves saves between the card and the current database file, and to and from single files. The
 * actions build a job over a save medium and give it to runOn, which picks card or file as the
 * medium, runs the job on the reader work, then updates the panels and reports the result. Jobs
 * share one clipboard and one delete record by reference, so this object must outlive a started
 * job. The record and m_undeleteAvailable are separate: a later paste withdraws the offer while
 * the record may remain.
 */
#include "ui/SaveTransfers.h"
#include "dbfile/DatabasePath.h"
#include "ops/CardMedium.h"
#include "ops/CardSaveExport.h"
#include "ops/CardSaveImport.h"
#include "ops/CardHistory.h"
#include "ops/FileMedium.h"
#include "ops/FileSide.h"
#include "ops/FileTools.h"
#include "ops/FrameCheck.h"
#include "ops/ReaderBusy.h"
#include "ops/ReaderWork.h"
#include "ops/SaveCopy.h"
#include "ops/SaveDelete.h"
#include "ops/SavePaste.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include "ui/CardPanel.h"
#include "ui/FilePanel.h"
#include "ui/PanelTree.h"

namespace ombrel::ui {

SaveTransfers::SaveTransfers(ops::ReaderWork& work, UserInteraction& user,
                             const SettingsStore& settings, FileStore& files, CardPanel& cardPanel,
                             FilePanel& filePanel, std::function<CardMode()> fileMode,
                             std::function<void()> listFile, QObject* parent)
    : QObject(parent), m_work(work), m_user(user), m_settings(settings), m_files(files),
      m_cardPanel(cardPanel), m_filePanel(filePanel), m_fileMode(std::move(fileMode)),
      m_listFile(std::move(listFile)) {}

SaveTransfers::~SaveTransfers() = default;

// The file is named without its folder, so /saves/a.gme shows as a.gme. runOn passes an empty path
// for the card, which gives an empty name.
QString SaveTransfers::transferLine(Verb verb, Panel panel, const QString& title,
                                    const std::filesystem::path& file) {
    const bool card = panel == Panel::Card;
    int id = 0;
    switch (verb) {
    case Verb::Copied:
        id = card ? str::kCopiedFromCard : str::kCopiedFromFile;
        break;
    case Verb::Pasted:
        id = card ? str::kPastedOntoCard : str::kPastedIntoFile;
        break;
    case Verb::Deleted:
        id = card ? str::kDeletedFromCard : str::kDeletedFromFile;
        break;
    case Verb::Undeleted:
        id = card ? str::kUndeletedOnCard : str::kUndeletedInFile;
        break;
    }
    return QString::fromStdString(str::format(id, {title.toStdString(), file.filename().string()}));
}

SaveTransfers::FilePlace SaveTransfers::filePlace() const {
    const CardMode mode = m_fileMode();
    return {db::DatabasePath(m_settings, mode), mode};
}

// Turns the selected row into the position its entry has in the file. Rows count from 1: with five
// entries, row 3 gives the position held by entries[2], and row 6 gives kNoFilePosition. The two
// special values are passed through first, before the range check could reject them.
int SaveTransfers::filePosition() const {
    const int row = m_filePanel.SelectedPosition();
    const auto& entries = m_filePanel.tree()->listing().entries;
    if (row == ops::kNoFilePosition || row == ops::kFileItemPosition)
        return row;
    if (row < 1 || std::size_t(row) > entries.size())
        return ops::kNoFilePosition;
    return entries[std::size_t(row - 1)].position;
}

int SaveTransfers::position(Panel panel) const {
    return panel == Panel::File ? filePosition() : m_cardPanel.SelectedPosition();
}

// Run after every finished job, whatever its outcome, because a job may have changed the clipboard
// and the paste marks and the title do not follow by themselves.
void SaveTransfers::takeClipboardState() {
    m_cardPanel.setPasteMark(m_clipboard.hasSave);
    m_filePanel.setPasteMark(m_clipboard.hasSave);
    m_clipboardTitle = m_clipboard.hasSave ? ops::savedTitle(m_clipboard) : std::string();
}

SaveTransfers::Panel SaveTransfers::undeletePanel() const {
    if (!m_undeleteAvailable || !m_record.available)
        return Panel::None;
    return m_record.side() == ops::Side::File ? Panel::File : Panel::Card;
}

// True means that the job was started, not that it succeeded; the outcome reaches then later.
// Without a verb the result is not announced by the transferred signal.
bool SaveTransfers::runOn(Panel panel, MediumJob job, std::optional<Verb> verb,
                          std::function<void(const ops::TransferOutcome&)> then) {
    if (panel == Panel::None)
        return false;
    const bool onCard = panel == Panel::Card;
    // Taken once, before the start, so the job and the line told afterwards name the same file
    // even if the mode changes meanwhile.
    const FilePlace place = onCard ? FilePlace{} : filePlace();
    auto outcome = std::make_shared<ops::TransferOutcome>();
    const int page = onCard && m_cardPage ? m_cardPage() : -1;
    const bool started = m_work.start(
        [onCard, place, &files = m_files, job = std::move(job), outcome, history = m_history,
         goOn = m_goOnWithoutHistory, page](ops::OperationContext& context) {
            if (onCard) {
                ops::CardMedium card(context);
                // The card is given a pointer to the journal, so the journal lives in this scope
                // until the job is over. It is attached before the job and titled after it, since
                // the title is known only from the outcome.
                std::optional<ops::HistoryJournal> journal;
                if (history) {
                    journal.emplace(*history, context.user, goOn);
                    journal->setPage(page);
                    card.setJournal(&*journal);
                }
                *outcome = job(card, context.user);
                if (journal)
                    journal->setTitle(outcome->title);
            } else {
                ops::FileMedium file(ops::FileSide{files, place.path, place.mode, context.user});
                *outcome = job(file, context.user);
            }
        },
        [this, panel, place, verb, outcome, then = std::move(then)] {
            takeClipboardState();
            // Told once the listing shows it, after what the card's reading reports.
            const auto tell = [this, panel, place, verb, outcome] {
                if (!verb || !outcome->done())
                    return;
                const QString title = QString::fromStdString(outcome->title);
                emit transferred(*verb, panel, title,
                                 transferLine(*verb, panel, title, place.path));
            };
            // A written card is read again and tell waits for that reading; a written file is
            // listed first and told directly after. If nothing was written, neither is listed
            // again.
            if (outcome->written && panel == Panel::Card) {
                m_cardPanel.Refresh(tell);
            } else {
                if (outcome->written)
                    m_listFile();
                tell();
            }
            // Called for failed outcomes too, so a callback has to test done() itself.
            if (then)
                then(*outcome);
        });
    if (!started)
        ops::tellReaderBusy(m_user);
    return started;
}

void SaveTransfers::copy(Panel panel) {
    copyFrom(panel, position(panel), {});
}

void SaveTransfers::paste(Panel panel) {
    // A paste may overwrite what the last delete freed: its record is no longer offered.
    if (pasteOn(panel, position(panel)))
        m_undeleteAvailable = false;
}

void SaveTransfers::deleteSelected(Panel panel) {
    const PanelTree* tree = m_filePanel.tree();
    // The totals item is tested for null before the comparison; otherwise a missing totals item
    // would match an empty selection, null against null, and the delete would aim at the totals
    // line.
    const ops::DeleteTarget target =
        panel == Panel::File && tree->totalsItem() && tree->selectedItem() == tree->totalsItem()
            ? ops::DeleteTarget::TotalsLine
            : ops::DeleteTarget::Entry;
    const int at = position(panel);
    std::vector<int> listed;
    if (panel == Panel::Card)
        listed = ops::listedSaveBlocks(m_cardPanel.tree()->listing(), at);
    runOn(
        panel,
        [&clipboard = m_clipboard, &record = m_record, at, target,
         listed = std::move(listed)](ops::SaveMedium& medium, UserInteraction& user) {
            return ops::DeleteSave(medium, user, clipboard, record, at, target, listed);
        },
        Verb::Deleted,
        [this](const ops::TransferOutcome& outcome) {
            // A delete that was not done leaves an earlier offer as it was.
            if (outcome.done())
                m_undeleteAvailable = true;
        });
}

void SaveTransfers::undelete() {
    if (!m_record.available)
        return;
    // The side named in the record decides where the job runs, whatever is selected in the panels.
    const bool started = runOn(
        m_record.side() == ops::Side::File ? Panel::File : Panel::Card,
        [&record = m_record](ops::SaveMedium& medium, UserInteraction& user) {
            return ops::Undelete(medium, user, record);
        },
        Verb::Undeleted,
        // A refused Undelete keeps its record: it can be used once the right file or card is back.
        [this](const ops::TransferOutcome&) { m_undeleteAvailable = m_record.available; });
    if (started)
        m_undeleteAvailable = false; // not offered twice while it runs
}

// Runs a copy and then a paste through the shared clipboard, as two separate jobs. The paste is
// started from the copy's finish function and only if the copy was done.
void SaveTransfers::dropped(bool toFile) {
    m_undeleteAvailable = false;
    // The drag selected its save and the drop its target: both are taken now, so that what is
    // selected while the copy runs does not change where the save goes.
    const Panel from = toFile ? Panel::Card : Panel::File;
    const Panel to = toFile ? Panel::File : Panel::Card;
    const int target = position(to);
    copyFrom(from, position(from), [this, to, target](bool copied) {
        if (copied)
            pasteOn(to, target);
    });
}

// The file is read before the card is touched, so one that is refused starts no operation. Its
// bytes move into the job and do not pass through the clipboard.
void SaveTransfers::saveFileDroppedOnCard(const std::filesystem::path& saveFile) {
    m_undeleteAvailable = false;
    ops::ToolFile file = ops::readToolFile(m_files, saveFile);
    if (!file.ok()) {
        ops::ask(m_user, file.error, Buttons::Ok, MessageIcon::Error);
        return;
    }
    runOn(
        Panel::Card,
        [bytes = std::move(file.bytes),
         name = saveFile.filename().string()](ops::SaveMedium& card, UserInteraction& user) {
            return ops::ImportSaveOntoCard(card, user, bytes, name);
        },
        Verb::Pasted);
}

// The uri serves only the message for a drop that has no local path.
void SaveTransfers::saveDroppedOnDesktop(int position, const QString& uri, const QString& path) {
    if (path.isEmpty()) {
        ops::ask(m_user, str::format(str::kDesktopDropNotLocal, uri.toStdString()), Buttons::Ok,
                 MessageIcon::Error);
        return;
    }
    runOn(
        Panel::Card,
        [&files = m_files, position, out = std::filesystem::path(path.toStdString())](
            ops::SaveMedium& card, UserInteraction& user) {
            const ops::CardSaveExport exported =
                ops::ExportSave(card, user, files, position, out, ops::ExistingFile::Ask);
            // A refusal concerning the output file is told here, apart from the outcome that goes
            // back to runOn.
            if (!exported.fileRefusal.empty())
                ops::ask(user, exported.fileRefusal, Buttons::Ok, MessageIcon::Error);
            return exported.outcome;
        },
        std::nullopt);
}

// The callback is not called when the position is refused or the job does not start, so a drop
// ends there without a paste.
void SaveTransfers::copyFrom(Panel panel, int position, std::function<void(bool copied)> then) {
    if (position < 1 || position == ops::kNoFilePosition)
        return;
    // The card's listing says which blocks the save holds, so that the copy need not read the
    // whole directory again.
    std::vector<int> listed;
    if (panel == Panel::Card)
        listed = ops::listedSaveBlocks(m_cardPanel.tree()->listing(), position);
    runOn(
        panel,
        [position, listed = std::move(listed),
         &clipboard = m_clipboard](ops::SaveMedium& medium, UserInteraction& user) {
            return ops::CopySave(medium, user, clipboard, position, ops::CopyPurpose::Copy,
                                 listed);
        },
        Verb::Copied,
        [then = std::move(then)](const ops::TransferOutcome& outcome) {
            if (then)
                then(outcome.done());
        });
}

// Only kNoFilePosition is refused here; unlike in copyFrom, other values below 1 go on to
// PasteSave. The result says whether the paste was started.
bool SaveTransfers::pasteOn(Panel panel, int position) {
    if (position == ops::kNoFilePosition)
        return false;
    return runOn(
        panel,
        [position, &clipboard = m_clipboard](ops::SaveMedium& medium, UserInteraction& user) {
            return ops::PasteSave(medium, user, clipboard, position);
        },
        Verb::Pasted);
}

} // namespace ombrel::ui
