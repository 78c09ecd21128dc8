/*
 * Runs the page-change commands. A direct move goes straight to move(), the jump dialog calls
 * move() back with its own done, and the multi-page command only flips the setting. move() hands
 * the injected starter an operation and an end callback, which share a flag telling whether the
 * page changed.
 */
#include "ui/PageCommands.h"
#include "ops/ReaderBusy.h"
#include "res/StringTable.h"
#include "ui/HelpContexts.h"
#include "ui/JumpRelativeDialog.h"
#include <memory>

namespace ombrel::ui {

PageCommands::PageCommands(SettingsStore& settings, UserInteraction& user, StartOperation start,
                           std::function<void()> refreshCard)
    : m_user(user), m_start(std::move(start)), m_refreshCard(std::move(refreshCard)),
      m_multiPage(settings) {}

void PageCommands::run(int commandId, QWidget* parent) {
    if (auto direct = ops::pageMoveOfCommand(commandId)) {
        move(*direct);
        return;
    }
    switch (commandId) {
    case str::kCmdJumpRelative:
        m_dialog = new JumpRelativeDialog(
            [this](ops::PageMove jump, std::function<void()> done) { move(jump, std::move(done)); },
            m_user,
            [this] {
                if (m_help)
                    m_help(help::kJumpRelative);
            },
            parent);
        // The dialog deletes itself when closed, and the QPointer m_dialog then becomes null by
        // itself.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        m_dialog->open();
        break;
    case str::kCmdMultiPageCard:
        m_multiPage.toggle();
        break;
    default:
        break;
    }
}

void PageCommands::move(ops::PageMove pageMove, std::function<void()> done) {
    // Both lambdas may outlive this call, so they share the flag by shared_ptr; it stays false
    // unless changePage() reports success.
    auto moved = std::make_shared<bool>(false);
    const bool multiPage = m_multiPage.value();
    auto operation = [pageMove, multiPage, moved](ops::OperationContext& context) {
        *moved = ops::changePage(context.reader, context.user, pageMove, multiPage);
    };
    auto onDone = [this, moved, done, pageMove] {
        if (*moved && m_moved)
            m_moved(pageMove);
        if (*moved && m_refreshCard)
            m_refreshCard();
        if (done)
            done();
    };
    if (m_start(operation, onDone))
        return;
    // A refused move never reaches onDone, so done is called here instead.
    ops::tellReaderBusy(m_user);
    if (done)
        done();
}

} // namespace ombrel::ui
