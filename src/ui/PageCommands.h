#pragma once
// The "Change Page" commands of the Memory Card menu: the four direct moves, Jump Relative with
// its dialog, and the "Used with Massive Memory Card 1440" setting. A move runs as an operation on
// the reader's worker; after a move that succeeded the card panel reads the card again.
#include "ops/Operation.h"
#include "ops/PageSwitch.h"
#include "ui/JumpRelativeDialog.h"
#include <QPointer>
#include <functional>

class QWidget;

namespace ombrel::ui {

// Starts an operation on the reader's worker; false when another one runs. onDone runs on the
// window's thread once the operation has ended.
using StartOperation = std::function<bool(ops::Operation op, std::function<void()> onDone)>;

class PageCommands {
public:
    // refreshCard reads the card again (the card panel's Refresh with a busy cursor). user is the
    // window's, for the Jump Relative dialog's own message.
    PageCommands(SettingsStore& settings, UserInteraction& user, StartOperation start,
                 std::function<void()> refreshCard);

    // Help at a context number (the dialog's Help button).
    void setHelp(std::function<void(int context)> help) { m_help = std::move(help); }
    // Told of each move the reader confirmed, before the card is read again.
    void setMoved(std::function<void(const ops::PageMove&)> moved) { m_moved = std::move(moved); }

    // The window reads the setting when it is first shown.
    void loadSetting() { m_multiPage.load(); }
    bool MultiPageSetting() const { return m_multiPage.value(); }

    // Runs a command of the submenu: a direct move, Jump Relative (its dialog opens over
    // parent) or the setting's toggle. Other ids are ignored.
    void run(int commandId, QWidget* parent);
    // Moves the card; done runs afterwards on the window's thread, also after a failure or when
    // the worker refused the move (the user is told then that the reader is busy).
    void move(ops::PageMove move, std::function<void()> done = {});
    // The Jump Relative dialog while it is open.
    JumpRelativeDialog* jumpRelativeDialog() const { return m_dialog; }

private:
    UserInteraction& m_user;
    StartOperation m_start;
    std::function<void()> m_refreshCard;
    std::function<void(int)> m_help;
    std::function<void(const ops::PageMove&)> m_moved;
    ops::MultiPageSetting m_multiPage;
    QPointer<JumpRelativeDialog> m_dialog;
};

} // namespace ombrel::ui
