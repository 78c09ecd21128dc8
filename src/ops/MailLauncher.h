#pragma once
// The E-mail command's launcher: a list of five e-mail clients, the command line of the chosen
// one (found on this computer, else the one used last), editable by the user, and its start.
// The choice and the command lines are remembered in the settings:
//   "MailSel"                 the chosen client, 0..4
//   "MailSel0".."MailSel3"    the last command line of clients 0..3
//   "MailPath"                the command line of client 4, "User Defined"
//
// The dialog shows this state and hands the user's actions over; the programs themselves are
// found and started through MailPrograms, never through a shell.
#include "platform/MailPrograms.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ombrel::ops {

inline constexpr int kMailClientCount = 5;
inline constexpr int kUserDefinedClient = 4;
// The longest command line the "Run:" field holds.
inline constexpr std::size_t kRunCommandMax = 300;
// A command line that starts with this is opened as a URL by the desktop.
inline constexpr std::string_view kMailtoUrl = "mailto:";

// The string id of the client list's entry at index, 0..4.
int mailClientTextId(int index);

// A program path as the first word of a command line: quoted when it holds blanks.
std::string commandWord(std::string_view path);

class MailLauncher {
public:
    MailLauncher(SettingsStore& settings, MailPrograms& programs);

    // Pauses (true) and resumes (false) the card poll around the start of a program.
    void setPollPause(std::function<void(bool paused)> pause) { m_pollPause = std::move(pause); }

    // The dialog opens: the client chosen last, and its command line.
    void initialise();
    // The user chose another entry of the client list.
    void selectClient(int index);
    // The user typed into the "Run:" field (at most 300 characters are kept). Typing does not
    // make a missing command line valid.
    void setRunCommand(std::string_view text);
    // The user chose a program file with Browse.
    void browsed(std::string_view path);
    // Launch: stores the choice, then starts the command line and returns true. When there is no
    // command line, or its program could not be started, it tells the user so and returns false
    // (the dialog stays open).
    [[nodiscard]] bool launch(UserInteraction& user);
    // The dialog was closed from its frame: the choice is stored as by Launch, nothing starts.
    void closedFromFrame();

    int MailClientIndex() const { return m_index; }
    const std::string& RunCommand() const { return m_runCommand; }
    bool runCommandValid() const { return m_runCommandValid; }
    bool browseEnabled() const { return m_browseEnabled; }

private:
    void LookUpClient();
    void UseStoredCommand();
    void SaveClientCommand();
    void saveChoice();
    // Tells the user that the command line does not start an e-mail program.
    void refuse(UserInteraction& user);
    [[nodiscard]] bool start();
    // The command line of a client found on this computer; empty when it is not there.
    std::string foundCommand(int index);

    SettingsStore& m_settings;
    MailPrograms& m_programs;
    std::function<void(bool)> m_pollPause;
    int m_index = 0;
    std::string m_runCommand;
    bool m_runCommandValid = false;
    bool m_browseEnabled = false;
};

} // namespace ombrel::ops
