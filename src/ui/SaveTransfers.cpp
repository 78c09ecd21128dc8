#include "ui/SaveTransfers.h"
#include "dbfile/DatabasePath.h"
#include "ops/CardMedium.h"
#include "ops/CardSaveDelete.h"
#include "ops/CardSaveExport.h"
#include "ops/CardSaveImport.h"
#include "ops/CardSavePaste.h"
#include "ops/FileMedium.h"
#include "ops/DeleteInFile.h"
#include "ops/FileTools.h"
#include "ops/PasteIntoFile.h"
#include "ops/ReaderBusy.h"
#include "ops/ReaderWork.h"
#include "ops/SaveCopy.h"
#include "ops/UndeleteInFile.h"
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

SaveTransfers::FilePlace SaveTransfers::filePlace() const {
    const CardMode mode = m_fileMode();
    return {db::DatabasePath(m_settings, mode), mode};
}

void SaveTransfers::runOn(Panel panel, MediumJob job,
                          std::function<void(const ops::TransferOutcome&)> then) {
    if (panel == Panel::None)
        return;
    const bool onCard = panel == Panel::Card;
    FilePlace place = onCard ? FilePlace{} : filePlace();
    auto outcome = std::make_shared<ops::TransferOutcome>();
    startWork(
        [onCard, place = std::move(place), &files = m_files, job = std::move(job),
         outcome](ops::OperationContext& context) {
            if (onCard) {
                ops::CardMedium card(context);
                *outcome = job(card, context.user);
            } else {
                ops::FileMedium file(ops::FileSide{files, place.path, place.mode, context.user});
                *outcome = job(file, context.user);
            }
        },
        [this, onCard, outcome, then = std::move(then)] {
            takeClipboardState();
            if (outcome->written) {
                if (onCard)
                    m_cardPanel.Refresh();
                else
                    m_listFile();
            }
            if (then)
                then(*outcome);
        });
}

int SaveTransfers::filePosition() const {
    const int row = m_filePanel.SelectedPosition();
    const auto& entries = m_filePanel.tree()->listing().entries;
    if (row == ops::kNoFilePosition || row == ops::kFileItemPosition)
        return row;
    if (row < 1 || std::size_t(row) > entries.size())
        return ops::kNoFilePosition;
    return entries[std::size_t(row - 1)].position;
}

void SaveTransfers::takeClipboardState() {
    m_cardPanel.setPasteMark(m_clipboard.hasSave);
    m_filePanel.setPasteMark(m_clipboard.hasSave);
}

void SaveTransfers::startWork(ops::Operation op, std::function<void()> onDone) {
    if (!m_work.start(std::move(op), std::move(onDone)))
        ops::tellReaderBusy(m_user);
}

void SaveTransfers::copy(Panel panel) {
    copyFrom(panel, panel == Panel::File ? filePosition() : m_cardPanel.SelectedPosition(), {});
}

void SaveTransfers::paste(Panel panel) {
    m_undeleteAvailable = false;
    if (panel == Panel::File)
        pasteIntoFile(filePosition());
    else if (panel == Panel::Card)
        pasteOnCard(m_cardPanel.SelectedPosition());
}

void SaveTransfers::deleteSelected(Panel panel) {
    if (panel == Panel::File)
        deleteInFile();
    else if (panel == Panel::Card)
        deleteOnCard();
}

void SaveTransfers::undelete() {
    m_undeleteAvailable = false;
    if (!m_record.available)
        return;
    if (m_record.side == ops::Side::File)
        undeleteInFile();
    else
        undeleteOnCard();
}

void SaveTransfers::dropped(bool toFile) {
    m_undeleteAvailable = false;
    // The drag selected its save and the drop its target: both are taken now, so that what is
    // selected while the copy runs does not change where the save goes.
    const int filePlace = filePosition();
    const int cardPlace = m_cardPanel.SelectedPosition();
    if (toFile)
        copyFrom(Panel::Card, cardPlace, [this, filePlace](bool copied) {
            if (copied)
                pasteIntoFile(filePlace);
        });
    else
        copyFrom(Panel::File, filePlace, [this, cardPlace](bool copied) {
            if (copied)
                pasteOnCard(cardPlace);
        });
}

void SaveTransfers::saveFileDroppedOnCard(const std::filesystem::path& saveFile) {
    m_undeleteAvailable = false;
    ops::ToolFile file = ops::readToolFile(m_files, saveFile);
    if (!file.ok()) {
        ops::ask(m_user, file.error, Buttons::Ok, MessageIcon::Error);
        return;
    }
    runOnCard([bytes = std::move(file.bytes),
               name = saveFile.filename().string()](ops::OperationContext& context) {
        return ops::ImportSaveOntoCard(context, bytes, name);
    });
}

void SaveTransfers::saveDroppedOnDesktop(int position, const QString& uri, const QString& path) {
    if (path.isEmpty()) {
        ops::ask(m_user, str::format(str::kDesktopDropNotLocal, uri.toStdString()), Buttons::Ok,
                 MessageIcon::Error);
        return;
    }
    runOnCard([&files = m_files, position,
               out = std::filesystem::path(path.toStdString())](ops::OperationContext& context) {
        const ops::CardSaveExport exported =
            ops::ExportCardSave(context, files, position, out, ops::ExistingFile::Ask);
        if (!exported.fileRefusal.empty())
            ops::ask(context.user, exported.fileRefusal, Buttons::Ok, MessageIcon::Error);
        return exported.outcome;
    });
}

// ----- The database file's side -----

void SaveTransfers::copyFrom(Panel panel, int position, std::function<void(bool copied)> then) {
    if (position < 1 || position == ops::kNoFilePosition)
        return;
    runOn(
        panel,
        [position, &clipboard = m_clipboard](ops::SaveMedium& medium, UserInteraction& user) {
            return ops::CopySave(medium, user, clipboard, position);
        },
        [then = std::move(then)](const ops::TransferOutcome& outcome) {
            if (then)
                then(outcome.done());
        });
}

void SaveTransfers::pasteIntoFile(int position) {
    if (position == ops::kNoFilePosition)
        return;
    auto result = std::make_shared<ops::PasteResult>(ops::PasteResult::Cancelled);
    startWork(
        [place = filePlace(), &files = m_files, &clipboard = m_clipboard, position,
         result](ops::OperationContext& context) {
            *result = ops::PasteIntoFile({files, place.path, place.mode, context.user}, position,
                                         clipboard);
        },
        [this, result] {
            if (*result != ops::PasteResult::Cancelled)
                m_listFile();
        });
}

void SaveTransfers::deleteInFile() {
    const int position = filePosition();
    const PanelTree* tree = m_filePanel.tree();
    const bool totalsLine = tree->totalsItem() && tree->selectedItem() == tree->totalsItem();
    auto result = std::make_shared<ops::DeleteResult>(ops::DeleteResult::Cancelled);
    startWork(
        [place = filePlace(), &files = m_files, &clipboard = m_clipboard, &record = m_record,
         position, totalsLine, result](ops::OperationContext& context) {
            *result = ops::DeleteFromFile({files, place.path, place.mode, context.user}, position,
                                          totalsLine, clipboard, record);
        },
        [this, result] {
            if (*result == ops::DeleteResult::Deleted) {
                m_undeleteAvailable = true;
                m_listFile();
            }
            takeClipboardState();
        });
}

void SaveTransfers::undeleteInFile() {
    startWork(
        [place = filePlace(), &files = m_files, &record = m_record](ops::OperationContext& context) {
            ops::UndeleteInFile({files, place.path, place.mode, context.user}, record);
        },
        [this] { m_listFile(); });
}

// ----- The card's side -----

void SaveTransfers::runOnCard(std::function<ops::TransferOutcome(ops::OperationContext&)> op,
                              std::function<void(const ops::TransferOutcome&)> then) {
    auto outcome = std::make_shared<ops::TransferOutcome>();
    startWork(
        [op = std::move(op), outcome](ops::OperationContext& context) { *outcome = op(context); },
        [this, outcome, then = std::move(then)] {
            takeClipboardState();
            if (outcome->written)
                m_cardPanel.Refresh();
            if (then)
                then(*outcome);
        });
}

void SaveTransfers::pasteOnCard(int position) {
    runOnCard([&clipboard = m_clipboard, position](ops::OperationContext& context) {
        return ops::PasteSave(context, clipboard, position);
    });
}

void SaveTransfers::deleteOnCard() {
    const int position = m_cardPanel.SelectedPosition();
    runOnCard(
        [&clipboard = m_clipboard, &record = m_record, position](ops::OperationContext& context) {
            return ops::DeleteSaveOnCard(context, clipboard, record, position);
        },
        [this](const ops::TransferOutcome& outcome) {
            if (outcome.done())
                m_undeleteAvailable = true;
        });
}

void SaveTransfers::undeleteOnCard() {
    runOnCard(
        [&record = m_record](ops::OperationContext& context) {
            return ops::UndeleteOnCard(context, record);
        });
}

} // namespace ombrel::ui
