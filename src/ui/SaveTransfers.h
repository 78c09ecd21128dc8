#pragma once
// Copy, paste, delete and undelete of single saves as the window runs them: the one clipboard
// and the undo record of the last delete, the panel a command is for, and the drops between the
// panels. Every job runs as reader work on the medium of its panel (the card, or the current
// database file), written once over both (ops/SaveCopy, ops/SavePaste, ops/SaveDelete), so the
// window stays live and nothing else uses the reader meanwhile. Whatever a job needs from the
// window or the settings (positions, the database file's path and mode) is taken on the
// window's thread before it starts; the job reaches no widget and no settings. The panels'
// paste marks, the Undelete flag and the listings are brought up to date once it has ended, and
// a job that went through says what it did (transferred()).
#include "ops/SaveClipboard.h"
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include "ops/UndeleteRecord.h"
#include "platform/CardMode.h"
#include "history/HistoryStore.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

namespace ombrel::ops {
class ReaderWork;
}

namespace ombrel::ui {

class CardPanel;
class FilePanel;

class SaveTransfers : public QObject {
    Q_OBJECT
public:
    // Which panel a command is for.
    enum class Panel { Card, File, None };
    // What a transfer that went through did.
    enum class Verb { Copied, Pasted, Deleted, Undeleted };

    // user: the window's own, which tells a command refused while the reader is busy; fileMode:
    // the card mode whose database file is current; listFile: the file panel lists the current
    // database file again.
    SaveTransfers(ops::ReaderWork& work, UserInteraction& user, const SettingsStore& settings,
                  FileStore& files, CardPanel& cardPanel, FilePanel& filePanel,
                  std::function<CardMode()> fileMode, std::function<void()> listFile,
                  QObject* parent = nullptr);
    ~SaveTransfers() override;

    // Where every change on the card is recorded before it is written (none: not recorded).
    // goOnWithoutHistory: a change whose record cannot be written is made all the same.
    // cardPage: the page of a multi-page card the window counted (-1: not known), for the record.
    void setHistory(history::HistoryStore* history, bool goOnWithoutHistory,
                    std::function<int()> cardPage = {}) {
        m_history = history;
        m_goOnWithoutHistory = goOnWithoutHistory;
        m_cardPage = std::move(cardPage);
    }

    void setGoOnWithoutHistory(bool goOn) { m_goOnWithoutHistory = goOn; }

    bool UndeleteAvailable() const { return m_undeleteAvailable; }
    const ops::SaveClipboard& clipboard() const { return m_clipboard; }
    // The panel whose side the last delete was made on while Undelete can take it back, None
    // otherwise. Asked only while no transfer runs (a delete running rewrites the record).
    Panel undeletePanel() const;
    // The title of the save a paste would write, as the listings show it; empty when none can be
    // pasted. Taken when a transfer ends.
    const std::string& clipboardTitle() const { return m_clipboardTitle; }

    void copy(Panel panel);
    void paste(Panel panel);
    // The delete of the panel that holds the selection, with its own question.
    void deleteSelected(Panel panel);
    void undelete();
    // A save dragged from the other panel dropped onto the file panel (toFile) or the card panel;
    // the drop target is already selected. The dragged save is copied, then pasted there.
    void dropped(bool toFile);
    // A save file from the desktop dropped onto the card panel: its save goes into the card's
    // free blocks or pages, the clipboard untouched.
    void saveFileDroppedOnCard(const std::filesystem::path& saveFile);

    // A save dragged off the card onto a file manager's folder, which named uri for it (path: the
    // local file uri names, empty when it names none). The save is read from the card and written
    // there as a single-save file; the clipboard is untouched, an existing file is not replaced.
    void saveDroppedOnDesktop(int position, const QString& uri, const QString& path);

    // The status-bar line for a transfer that went through: what was done, the save's title and
    // where (the memory card, or the database file by name).
    static QString transferLine(Verb verb, Panel panel, const QString& title,
                                const std::filesystem::path& file);

signals:
    // A copy, paste, delete or undelete went through on the panel's medium; line says so (the
    // window shows it in the status bar).
    void transferred(ombrel::ui::SaveTransfers::Verb verb, ombrel::ui::SaveTransfers::Panel panel,
                     const QString& title, const QString& line);

private:
    // The current database file of the mode, taken on the window's thread.
    struct FilePlace {
        std::filesystem::path path;
        CardMode mode = CardMode::Unknown;
    };
    FilePlace filePlace() const;
    // The list position of the file panel's selection: the selected row's entry's position (rows
    // leave out positions that name no block), 0 for the file item, 255 for nothing.
    int filePosition() const;
    int position(Panel panel) const;
    // A single-save job on the card or on the current database file.
    using MediumJob =
        std::function<ops::TransferOutcome(ops::SaveMedium& medium, UserInteraction& user)>;
    // Runs job on the panel's medium as reader work (a command refused because the reader is
    // busy is told). Once it has ended, the panels' paste marks follow the clipboard, the
    // medium's listing is read again when it was written, a verb that went through is told
    // (transferred()), and then runs. False when the job did not start (the reader was busy:
    // told).
    bool runOn(Panel panel, MediumJob job, std::optional<Verb> verb,
               std::function<void(const ops::TransferOutcome&)> then = {});
    void copyFrom(Panel panel, int position, std::function<void(bool copied)> then);
    bool pasteOn(Panel panel, int position);
    // The panels' paste marks follow the clipboard.
    void takeClipboardState();

    ops::ReaderWork& m_work;
    UserInteraction& m_user;
    const SettingsStore& m_settings;
    FileStore& m_files;
    history::HistoryStore* m_history = nullptr;
    bool m_goOnWithoutHistory = false;
    std::function<int()> m_cardPage;
    CardPanel& m_cardPanel;
    FilePanel& m_filePanel;
    std::function<CardMode()> m_fileMode;
    std::function<void()> m_listFile;

    // Touched by the running job on the worker; read here only once it has ended.
    ops::SaveClipboard m_clipboard;
    ops::UndeleteRecord m_record;
    bool m_undeleteAvailable = false;
    std::string m_clipboardTitle;
};

} // namespace ombrel::ui
