#pragma once
// The right pane: the current database file of the card mode as a tree (the file item, its
// entries with their note lines, the N64 totals line). A .GME or .N64 file dropped from the
// desktop is offered to the window, which makes a file of the mode's extension current.
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include <QWidget>
#include <functional>

namespace ombrel::ui {

class PanelTree;

class FilePanel : public QWidget {
    Q_OBJECT
public:
    FilePanel(const SettingsStore& settings, FileStore& files, UserInteraction& user,
              QWidget* parent = nullptr);

    // Lists the current database file of the mode again.
    void showDatabaseFile(CardMode mode);
    void setBusy(bool busy) { m_animationOn = !busy; }

    bool hasRealSelection() const;
    // 41 for the tree, 255 for anything else.
    int helpContextOf(const QWidget* widget) const;
    void setPasteMark(bool pasteable) { m_pasteable = pasteable; }
    bool hasPasteMark() const { return m_pasteable; }

    PanelTree* tree() const { return m_tree; }

signals:
    // The first paint of the run: the window starts the reader and both panels.
    void firstPainted();
    // The user put the selection into this panel.
    void activated();
    // A file was dropped on the panel (the first of the dropped files).
    void fileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SettingsStore& m_settings;
    FileStore& m_files;
    UserInteraction& m_user;
    PanelTree* m_tree;
    bool m_painted = false;
    bool m_animationOn = true;
    bool m_pasteable = false;
};

} // namespace ombrel::ui
