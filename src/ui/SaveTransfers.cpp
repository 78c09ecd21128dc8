#include "ui/SaveTransfers.h"
#include "dbfile/DatabasePath.h"
#include "ops/CopyFromFile.h"
#include "ops/DeleteInFile.h"
#include "ops/PasteIntoFile.h"
#include "ops/ReaderWork.h"
#include "ops/UndeleteInFile.h"
#include "ui/CardPanel.h"
#include "ui/FilePanel.h"
#include "ui/PanelTree.h"

namespace ombrel::ui {

SaveTransfers::SaveTransfers(ops::ReaderWork& work, const SettingsStore& settings, FileStore& files,
                             CardPanel& cardPanel, FilePanel& filePanel,
                             std::function<CardMode()> fileMode, std::function<void()> listFile,
                             QObject* parent)
    : QObject(parent), m_work(work), m_settings(settings), m_files(files), m_cardPanel(cardPanel),
      m_filePanel(filePanel), m_fileMode(std::move(fileMode)), m_listFile(std::move(listFile)) {}

SaveTransfers::~SaveTransfers() = default;

bool SaveTransfers::cardSideAvailable() {
    return false;
}

ops::FileSide SaveTransfers::fileSide(UserInteraction& user) const {
    const CardMode mode = m_fileMode();
    return ops::FileSide{m_files, db::DatabasePath(m_settings, mode), mode, user};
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

void SaveTransfers::copy(Panel panel) {
    if (panel == Panel::File)
        copyFromFile({});
}

void SaveTransfers::paste(Panel panel) {
    m_undeleteAvailable = false;
    if (panel == Panel::File)
        pasteIntoFile();
}

void SaveTransfers::deleteSelected(Panel panel) {
    if (panel == Panel::File)
        deleteInFile();
}

void SaveTransfers::undelete() {
    m_undeleteAvailable = false;
    if (m_record.available && m_record.side == ops::Side::File)
        undeleteInFile();
}

void SaveTransfers::dropped(bool toFile) {
    m_undeleteAvailable = false;
    // Either way the card is one of the two sides.
    (void)toFile;
}

void SaveTransfers::copyFromFile(std::function<void(bool copied)> then) {
    const int position = filePosition();
    if (position == ops::kNoFilePosition)
        return;
    auto copied = std::make_shared<bool>(false);
    m_work.start(
        [this, position, copied](ops::OperationContext& context) {
            *copied = ops::CopyFromFile(fileSide(context.user), position, m_clipboard) ==
                      ops::CopyResult::Copied;
        },
        [this, copied, then = std::move(then)] {
            takeClipboardState();
            if (then)
                then(*copied);
        });
}

void SaveTransfers::pasteIntoFile() {
    const int position = filePosition();
    if (position == ops::kNoFilePosition)
        return;
    auto result = std::make_shared<ops::PasteResult>(ops::PasteResult::Cancelled);
    m_work.start(
        [this, position, result](ops::OperationContext& context) {
            *result = ops::PasteIntoFile(fileSide(context.user), position, m_clipboard);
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
    m_work.start(
        [this, position, totalsLine, result](ops::OperationContext& context) {
            *result = ops::DeleteFromFile(fileSide(context.user), position, totalsLine, m_clipboard,
                                          m_record);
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
    m_work.start(
        [this](ops::OperationContext& context) {
            ops::UndeleteInFile(fileSide(context.user), m_record);
        },
        [this] { m_listFile(); });
}

} // namespace ombrel::ui
