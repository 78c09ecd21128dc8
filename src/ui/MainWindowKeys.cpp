// The main window's key watch (Ctrl+C and Ctrl+V on the letter's release, the lock keys, Shift+F1
// and Esc), help pick mode and the help window.
#include "platform/desktop/LockKeys.h"
#include "res/StringTable.h"
#include "ui/CardPanel.h"
#include "ui/CommandBar.h"
#include "ui/FilePanel.h"
#include "ui/HelpContexts.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/PanelTree.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace ombrel::ui {

// Watches the events the window's filter receives and turns some of them into copy, paste, help or
// a layout reset. Each event of a window goes through the key watch first, then help pick, and
// whatever neither takes goes on to its widget. Help pick runs on two flags: the mode itself, and
// the pointer shape that lasts until the next click. A click on a pane ends only the pointer
// shape, so the mode survives until a later mouse move finds the pane's help context.
void MainWindow::showLockKeys() {
    const std::optional<LockKeys> keys = readLockKeys();
    // Without an answer the indicators keep their last state, which is the grayed one set at
    // creation if no answer ever came.
    if (!keys)
        return;
    m_lockIndicators[0]->setEnabled(keys->caps);
    m_lockIndicators[1]->setEnabled(keys->num);
    m_lockIndicators[2]->setEnabled(keys->scroll);
}

void MainWindow::copyKeySeen() {
    if (editOffer().copy)
        runApplicationCommand(str::kCmdCopy);
}

void MainWindow::pasteKeySeen() {
    if (editOffer().paste)
        runApplicationCommand(str::kCmdPaste);
}

void MainWindow::deleteKeySeen() {
    if (editOffer().remove)
        runApplicationCommand(str::kCmdDelete);
}

// In pick mode the main window's own id is ignored: helpPick sends it for a click on a pane, and
// the mode must stay on for the mouse move that finds which pane it was. Any other id ends the
// mode and the pointer shape before help opens.
void MainWindow::winHelp(int id) {
    if (m_helpPickMode && id == help::kMainWindowResource)
        return;
    m_helpPickMode = false;
    endHelpPickCursor();
    showHelpContext(helpContextFor(id, fileMode()));
}

void MainWindow::showHelpContext(int context) {
    // The guarded pointer turns null when the help window is destroyed, so the next request builds
    // a new one; until then the same window is reused.
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->showContext(context);
}

void MainWindow::startHelpPickMode() {
    m_helpPickMode = true;
    // Qt stacks override cursors, so the flag keeps one push to one pop. A second Shift+F1 must
    // not push again, or the help pointer would remain after the click.
    if (!m_helpCursor) {
        m_helpCursor = true;
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }
}

void MainWindow::endHelpPickCursor() {
    if (m_helpCursor) {
        m_helpCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Every event reaches a window first and is then handed to the widget it is for: watching the
    // windows sees each key and pointer event once, before any widget does.
    if (!watched->isWindowType())
        return QMainWindow::eventFilter(watched, event);
    if (keyWatch(event))
        return true;
    if (helpPick(watched, event))
        return true;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A release outside the panes' own windows (a splitter bar, say) puts the panes back to
        // their fixed sizes.
        const QWidget* target =
            QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        const QWidget* own[] = {m_cardPanel->tree(), m_cardPanel->tree()->viewport(),
                                m_filePanel->tree(), m_filePanel->tree()->viewport(),
                                m_commandBar,        m_cardPanel};
        // The comparison is with exact widgets, so a child widget of the command bar counts as
        // outside too. Dialogs and menus do not, because isAncestorOf accepts only widgets in the
        // same window.
        if (target && isAncestorOf(target) &&
            std::find(std::begin(own), std::end(own), target) == std::end(own)) {
            // The next paint and the queued call share this flag: whichever comes first clears it
            // and applies the layout, and the other finds nothing to do. Neither runs before the
            // current release has been passed on.
            m_layoutPending = true;
            update();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_layoutPending) {
                        m_layoutPending = false;
                        applyLayout();
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::keyWatch(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (m_modifierKey == Qt::Key_Shift && key->key() == Qt::Key_F1)
            startHelpPickMode();
        // C or V pressed while Ctrl is held runs its command when the letter comes up, whether
        // Ctrl came up before it or not; a letter pressed without Ctrl forgets an earlier one.
        if (key->key() == Qt::Key_C || key->key() == Qt::Key_V)
            m_letterPending = m_modifierKey == Qt::Key_Control ? key->key() : 0;
        if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)
            m_modifierKey = key->key();
        if (key->key() == Qt::Key_Escape && m_helpPickMode) {
            m_helpPickMode = false;
            endHelpPickCursor();
        }
        return false;
    }
    if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock ||
        key->key() == Qt::Key_ScrollLock)
        showLockKeys();
    if (key->key() == m_letterPending) {
        m_letterPending = 0;
        QMetaObject::invokeMethod(
            this, key->key() == Qt::Key_C ? &MainWindow::copyKeySeen : &MainWindow::pasteKeySeen,
            Qt::QueuedConnection);
    }
    m_modifierKey = 0;
    return false;
}

bool MainWindow::helpPick(QObject* watched, QEvent* event) {
    if (!m_helpPickMode)
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    QWidget* target = QApplication::widgetAt(global);

    // While the pointer shape is on, the click itself is used up here, so that it picks help
    // instead of running a command.
    if (m_helpCursor) {
        // The first click after Shift+F1 picks a menu item, the status bar or a pane.
        if (type == QEvent::MouseMove)
            return false;
        if (auto* menu = qobject_cast<QMenu*>(target)) {
            if (type == QEvent::MouseButtonRelease) {
                QAction* item = menu->actionAt(menu->mapFromGlobal(global));
                if (item && item->data().isValid()) {
                    const int id = item->data().toInt();
                    // Help waits for the event loop so that the menus, closed just below from the
                    // innermost outwards, are gone first. An item without data picks nothing and
                    // leaves menu and mode as they are.
                    QTimer::singleShot(0, this, [this, id] { winHelp(id); });
                    for (QWidget* w = menu; w; w = qobject_cast<QMenu*>(w->parentWidget()))
                        w->close();
                }
            }
            return true;
        }
        // The menu bar still gets its clicks, since a menu has to open before one of its items can
        // be picked.
        if (qobject_cast<QMenuBar*>(target))
            return false;
        if (type != QEvent::MouseButtonPress)
            return true;
        endHelpPickCursor();
        if (target && statusBar()->isAncestorOf(target))
            winHelp(help::kStatusBarControl);
        else
            winHelp(help::kMainWindowResource);
        return true;
    }
    if (type != QEvent::MouseMove)
        return false;
    (void)watched;
    const QPoint local = target ? target->mapFromGlobal(global) : QPoint();
    // The first context found wins, in the order card panel, file panel, command bar. Where none
    // answers, the move is swallowed and the mode waits for the next one.
    for (int context : {m_cardPanel->helpContextOf(target), m_filePanel->helpContextOf(target),
                        m_commandBar->helpContextAt(target, local)}) {
        if (context != help::kNone) {
            m_helpPickMode = false;
            showHelpContext(context);
            return true;
        }
    }
    return true;
}

} // namespace ombrel::ui
