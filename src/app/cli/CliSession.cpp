/*
 * Owns what a command works with and connects the reader when it is first needed. The virtual
 * option decides the clock, the line and the source of the ports together, at construction and
 * again in connect. The reader's own state remembers the search, so commands can call connect
 * freely and only the first search is carried out. The destructor undoes the connection.
 */
#include "app/cli/CliSession.h"
#include "app/VirtualReaderSetup.h"
#include "ops/FrameCheck.h"
#include "ops/ReaderSearch.h"
#include "reader/PortList.h"
#include "reader/QtPortEnumerator.h"
#include "reader/QtSerialLine.h"
#include "res/CardSafetyTexts.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include "vreader/InProcessLine.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <ostream>
#include <random>

namespace ombrel::cli {

namespace {

std::unique_ptr<Clock> makeClock(const CliOptions& options) {
    if (options.virtualReader)
        return std::make_unique<vreader::VirtualClock>();
    return std::make_unique<SystemClock>();
}

std::unique_ptr<SerialLine> makeLine(const CliOptions& options, Clock& clock) {
    // The cast holds only because makeClock makes a VirtualClock under the same option; the two
    // functions must keep the same condition.
    if (options.virtualReader)
        return std::make_unique<vreader::InProcessLine>(static_cast<vreader::VirtualClock&>(clock));
    return std::make_unique<QtSerialLine>();
}

} // namespace

// Members are initialised in the order the class declares them, and several need earlier ones: the
// recording store takes m_files, m_history and, through historyOptional, m_settings; the reader
// takes the line and the clock. Keep that order when adding or moving members. Options, streams,
// user and settings are held by reference and must outlive the session.
CliSession::CliSession(const CliOptions& options, std::ostream& out, std::ostream& err,
                       UserInteraction& user, const SettingsStore& settings,
                       const std::filesystem::path& dataFolder)
    : m_options(options), m_out(out), m_err(err), m_user(user), m_settings(settings),
      m_history(std::make_unique<history::SqliteHistoryStore>(
          dataFolder.empty() ? std::filesystem::path(":memory:")
                             : history::historyFile(dataFolder))),
      m_recording(std::make_unique<history::RecordingFileStore>(m_files, *m_history,
                                                                historyOptional())),
      m_clock(makeClock(options)), m_line(makeLine(options, *m_clock)),
      m_virtualLine(options.virtualReader ? static_cast<vreader::InProcessLine*>(m_line.get())
                                          : nullptr),
      m_reader(*m_line, *m_clock, std::random_device{}()) {
    m_history->setSizeCap(history::sizeCapOf(settings));
    m_recording->setNotices([&user](const std::string& notice) {
        ops::ask(user, notice, Buttons::Ok, MessageIcon::Warning);
    });
}

bool CliSession::historyOptional() const {
    return m_settings.getInt(settings::kHistoryOptional, 0) != 0;
}

CliSession::~CliSession() {
    // Switching off comes before closing the port, since the reader is reached through it. The
    // port is closed even when no reader was found.
    if (m_reader.readerState() == ReaderState::Found)
        m_reader.SetOnOff(false);
    m_reader.link().ClosePort();
}

bool CliSession::connect() {
    // After a search the earlier result is returned, a failed one included, so the user is not
    // told the same failure twice.
    if (m_reader.readerState() != ReaderState::NotSearched)
        return m_reader.readerState() == ReaderState::Found;
    std::vector<std::string> ports;
    if (m_options.virtualReader) {
        // This return comes before the search, so the state stays NotSearched and a later call
        // tries again.
        if (!startVirtualReader(ports))
            return false;
    } else {
        ports = resolvePorts(m_options.ports, m_settings.getStringList(settings::kPorts),
                             systemSerialPorts());
    }
    if (m_options.verbose) {
        std::string tried;
        for (const auto& p : ports)
            tried += ' ' + p;
        m_err << (ports.empty() ? std::string(str::text(str::kNoPortsFound))
                                : str::format(str::kPortsTried, tried))
              << '\n';
    }
    // The ports must be set before detectReader, which searches through this link.
    m_reader.link().setPorts(ports);
    if (!m_options.virtualReader)
        m_reader.link().setPortProbe(&m_probe);
    const bool found = ops::detectReader(m_reader, m_user);
    // A search that found nothing told every port with its message already.
    if (m_options.verbose && m_reader.readerState() == ReaderState::Found)
        reportScan();
    return found;
}

bool CliSession::startVirtualReader(std::vector<std::string>& ports) {
    std::string error;
    m_virtual = makeVirtualReader(m_options.virtualImage, error);
    if (!m_virtual) {
        m_err << error << '\n';
        return false;
    }
    // The virtual reader is attached before the hook runs, and both come before the search, so the
    // hook can still change what the search will meet.
    m_virtualLine->attach(vreader::InProcessLine::kDefaultPort, *m_virtual);
    if (m_virtualReaderHook)
        m_virtualReaderHook(*m_virtual, static_cast<vreader::VirtualClock&>(*m_clock));
    ports = {vreader::InProcessLine::kDefaultPort};
    return true;
}

void CliSession::reportScan() const {
    m_err << ops::describeSearch(m_reader.link(), true) << '\n';
}

void tellReadBack(CliSession& session, std::uint32_t verifyMs) {
    if (verifyMs == 0)
        return;
    // Rounded to the nearest second: 1499 ms gives 1, 1500 ms gives 2, and 400 ms gives 0.
    session.err() << str::format(str::kReadBackTookCli, std::to_string((verifyMs + 500) / 1000))
                  << '\n';
}

} // namespace ombrel::cli
