/*
 * Keeps the chosen mail client together with its command line, and starts that line on request.
 * LookUpClient fills the command line whenever the client changes: from the program search, else
 * from the line stored for that client, and for the user-defined client from its own setting. It
 * also sets m_runCommandValid, which launch checks before starting anything. initialise has to run
 * before the other actions, since the stored choice is not loaded until then.
 */
#include "ops/MailLauncher.h"
#include "res/StringTable.h"
#include <array>

namespace ombrel::ops {

namespace {

// Clients 0..3: the program looked for on the search path and the arguments its command line
// gets. Client 0, the desktop's own mail program, is reached through xdg-email where installed
// and through a mailto: URL otherwise.
struct KnownClient {
    int textId;
    const char* program;
    const char* arguments;
};

// A row's place is the client number kept in the settings, so reordering the rows would make a
// stored choice mean another client.
constexpr std::array<KnownClient, kUserDefinedClient> kKnownClients{{
    {str::kMailClientDesktop, "xdg-email", "mailto:"},
    {str::kMailClientThunderbird, "thunderbird", "-mail"},
    {str::kMailClientEvolution, "evolution", "--component=mail"},
    {str::kMailClientKMail, "kmail", ""},
}};

std::string storedCommandKey(int index) {
    return std::string(settings::kMailSelPrefix) + std::to_string(index);
}

} // namespace

int mailClientTextId(int index) {
    if (index >= 0 && index < kUserDefinedClient)
        return kKnownClients[std::size_t(index)].textId;
    return str::kMailClientUserDefined;
}

std::string commandWord(std::string_view path) {
    if (path.find_first_of(" \t") == std::string_view::npos)
        return std::string(path);
    return "\"" + std::string(path) + "\"";
}

MailLauncher::MailLauncher(SettingsStore& settings, MailPrograms& programs)
    : m_settings(settings), m_programs(programs) {}

void MailLauncher::initialise() {
    const int stored = m_settings.getInt(settings::kMailSel, 0);
    // A stored number outside the list, such as 7, falls back to client 0.
    m_index = stored >= 0 && stored < kMailClientCount ? stored : 0;
    LookUpClient();
    if (m_index == kUserDefinedClient)
        m_browseEnabled = true;
}

std::string MailLauncher::foundCommand(int index) {
    const KnownClient& client = kKnownClients[std::size_t(index)];
    // The index must be 0 to 3. A program found at /usr/bin/evolution gives "/usr/bin/evolution
    // --component=mail"; empty arguments add no trailing blank.
    const std::string path = m_programs.findProgram(client.program);
    if (path.empty())
        return index == 0 ? std::string(kMailtoUrl) : std::string();
    std::string command = commandWord(path);
    if (*client.arguments)
        command += std::string(" ") + client.arguments;
    return command;
}

void MailLauncher::LookUpClient() {
    m_runCommandValid = false;
    if (m_index == kUserDefinedClient) {
        m_runCommand = m_settings.getString(settings::kMailPath);
        m_runCommandValid = !m_runCommand.empty();
        return;
    }
    std::string command = foundCommand(m_index);
    // Only clients 1 to 3 get here, as client 0 falls back to the mailto: URL and so is never
    // empty.
    if (command.empty()) {
        UseStoredCommand();
        return;
    }
    m_runCommand = command.substr(0, kRunCommandMax);
    m_runCommandValid = true;
    m_browseEnabled = false;
}

void MailLauncher::UseStoredCommand() {
    m_browseEnabled = true;
    m_runCommand = m_settings.getString(storedCommandKey(m_index));
    m_runCommandValid = !m_runCommand.empty();
}

void MailLauncher::SaveClientCommand() {
    // The user-defined client is passed over here; saveChoice writes its line under a key of its
    // own.
    if (m_index >= 0 && m_index < kUserDefinedClient)
        m_settings.setString(storedCommandKey(m_index), m_runCommand);
}

void MailLauncher::saveChoice() {
    m_settings.setInt(settings::kMailSel, m_index);
    if (m_index == kUserDefinedClient)
        m_settings.setString(settings::kMailPath, m_runCommand);
    else
        SaveClientCommand();
}

void MailLauncher::selectClient(int index) {
    if (index == m_index || index < 0 || index >= kMailClientCount)
        return;
    // Must come before m_index changes, because the settings key is built from it; otherwise the
    // old line would be stored for the new client.
    SaveClientCommand();
    m_index = index;
    LookUpClient();
    if (m_index == kUserDefinedClient)
        m_browseEnabled = true;
}

void MailLauncher::setRunCommand(std::string_view text) {
    m_runCommand = std::string(text.substr(0, kRunCommandMax));
}

void MailLauncher::browsed(std::string_view path) {
    m_runCommand = commandWord(path).substr(0, kRunCommandMax);
    // Lets launch go ahead even where the lookup had found no command line.
    m_runCommandValid = true;
}

void MailLauncher::refuse(UserInteraction& user) {
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                             std::string(str::text(str::kMailPathInvalid)), Buttons::Ok,
                             MessageIcon::Error});
}

bool MailLauncher::start() {
    // Matches at the very start only: "/usr/bin/xdg-email mailto:" is run as a command, while a
    // plain "mailto:" is opened as a URL.
    if (m_runCommand.rfind(kMailtoUrl, 0) == 0)
        return m_programs.openUrl(m_runCommand);
    return m_programs.startCommand(m_runCommand);
}

bool MailLauncher::launch(UserInteraction& user) {
    // Stored before the validity check, so the choice is remembered even when the launch is
    // refused.
    saveChoice();
    if (!m_runCommandValid) {
        refuse(user);
        return false;
    }
    // The card poll rests while the program is being started.
    if (m_pollPause)
        m_pollPause(true);
    // The cursor and the poll are both restored before refuse shows its message, so neither stays
    // held while the user reads it.
    user.setBusyCursor(true);
    const bool started = start();
    user.setBusyCursor(false);
    if (m_pollPause)
        m_pollPause(false);
    // A program that could not be started is told as a command line that names none.
    if (!started)
        refuse(user);
    return started;
}

void MailLauncher::closedFromFrame() {
    saveChoice();
}

} // namespace ombrel::ops
