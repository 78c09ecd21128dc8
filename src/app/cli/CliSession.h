#pragma once
// What a command of the tool works with: its options, the terminal, the user's settings (read
// once, never written), the files on disk and the reader, found on first use. With --virtual
// the reader is the virtual reader with the demo card (or an image), talked to in-process on
// virtual time. When the session ends, a reader that was found is switched off and its port
// closed.
#include "app/cli/CliOptions.h"
#include "history/RecordingFileStore.h"
#include "history/SqliteHistoryStore.h"
#include "platform/Clock.h"
#include "platform/QtFileStore.h"
#include "platform/SerialLine.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include "reader/QtPortProbe.h"
#include "reader/Reader.h"
#include <functional>
#include <iosfwd>
#include <memory>

namespace ombrel::vreader {
class VirtualReader;
class VirtualClock;
class InProcessLine;
} // namespace ombrel::vreader

namespace ombrel::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1; // refused, cancelled or failed
inline constexpr int kExitUsage = 2;

class CliSession {
public:
    // dataFolder: where history.sqlite is; empty: a history in memory for this run.
    CliSession(const CliOptions& options, std::ostream& out, std::ostream& err,
               UserInteraction& user, const SettingsStore& settings,
               const std::filesystem::path& dataFolder = {});
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    const CliOptions& options() const { return m_options; }
    std::ostream& out() { return m_out; }
    std::ostream& err() { return m_err; }
    UserInteraction& user() { return m_user; }
    const SettingsStore& settings() const { return m_settings; }
    // The files on disk; every change to a database file is recorded in the history first.
    FileStore& files() { return *m_recording; }
    // The files without the history: for undo and redo, which write their own records.
    FileStore& filesWithoutHistory() { return m_files; }
    history::HistoryStore& history() { return *m_history; }
    // False when the history could not be opened (history().problem() says why).
    bool historyOpen() const { return m_history->isOpen(); }
    bool historyOptional() const;

    // Searches the reader as the program does at start (messages included). True when found.
    bool connect();
    Reader& reader() { return m_reader; }
    Clock& clock() { return *m_clock; }

    // Called with the virtual reader of --virtual once it is made.
    void setVirtualReaderHook(
        std::function<void(vreader::VirtualReader&, vreader::VirtualClock&)> hook) {
        m_virtualReaderHook = std::move(hook);
    }
    // With --virtual, the virtual reader once connect() has made it; none otherwise.
    vreader::VirtualReader* virtualReader() { return m_virtual.get(); }

private:
    bool startVirtualReader(std::vector<std::string>& ports);
    void reportScan() const;

    const CliOptions& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    UserInteraction& m_user;
    const SettingsStore& m_settings;
    QtFileStore m_files;
    std::unique_ptr<history::SqliteHistoryStore> m_history;
    std::unique_ptr<history::RecordingFileStore> m_recording;
    std::unique_ptr<vreader::VirtualReader> m_virtual;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<SerialLine> m_line;
    vreader::InProcessLine* m_virtualLine = nullptr; // m_line with --virtual
    // Says why the ports of a search that found nothing failed.
    QtPortProbe m_probe;
    Reader m_reader;
    std::function<void(vreader::VirtualReader&, vreader::VirtualClock&)> m_virtualReaderHook;
};

// After a restore or a format that read back what it wrote: how long that took, on standard error.
void tellReadBack(CliSession& session, std::uint32_t verifyMs);

} // namespace ombrel::cli
