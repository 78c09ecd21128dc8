#pragma once
// The right pane: the current database file of the card mode as a tree (the
// file item, its entries with their note lines, the N64 totals line), the icons
// of its PlayStation saves stepped by the panel's own 250 ms timer, and the
// editing of notes. A .GME or .N64 file dropped from the desktop is offered to
// the window, which makes a file of the mode's extension current.
#include "ops/Listing.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include "ui/PanelMenu.h"
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTemporaryDir;
class QTreeWidgetItem;
class QVBoxLayout;

namespace ombrel::ui {

class PanelTree;

class FilePanel : public QWidget {
    Q_OBJECT
public:
    // Period of the icon animation.
    static constexpr int kAnimationMs = 250;
    // What SelectedPosition gives for nothing selected or a note line.
    static constexpr int kNoPosition = 255;

    // The note editor: the edited text after OK, nothing after Cancel.
    using NoteEditor = std::function<std::optional<std::string>(const std::string& text)>;

    FilePanel(const SettingsStore& settings, FileStore& files, UserInteraction& user,
              QWidget* parent = nullptr);
    ~FilePanel() override;

    // A bar shown above the tree (the panel takes it; a hidden bar leaves the tree the whole
    // panel). A second bar replaces the first, which is deleted; nullptr removes it.
    void setTopBar(QWidget* bar);
    QWidget* topBar() const { return m_topBar; }

    // Lists the current database file of the mode again.
    void showDatabaseFile(CardMode mode);
    // An operation starts or ends using the reader: the icons stand still
    // meanwhile.
    void setBusy(bool busy) { m_animationOn = !busy; }
    void setLowColourDisplay(bool low) { m_lowColour = low; }
    // Whether the reader was found, and whether no other command has it (the edit rules need
    // both).
    void setReaderFound(std::function<bool()> found) { m_readerFound = std::move(found); }
    void setReaderFree(std::function<bool()> free) { m_readerFree = std::move(free); }
    // Whether a card is ready in the reader (drags need it).
    void setCardReady(std::function<bool()> ready);
    void setNoteEditor(NoteEditor editor) { m_noteEditor = std::move(editor); }

    bool hasRealSelection() const;
    // The 1-based position of the selected entry; 0 for the file item,
    // kNoPosition for nothing or a note line.
    int SelectedPosition() const;
    // 41 for the tree, 255 for anything else.
    int helpContextOf(const QWidget* widget) const;
    void setPasteMark(bool pasteable) { m_pasteable = pasteable; }
    bool hasPasteMark() const { return m_pasteable; }
    bool AnimationOn() const { return m_animationOn; }

    // Edits the note of the selected note line (nothing for another item, or while the Edit
    // rule does not hold).
    void EditNote();
    // One step of the icon animation, as the timer runs it.
    void animateFileIcons();

    // What the edit rules see of an item (the Undelete facts are the window's).
    EditFacts editFacts(const QTreeWidgetItem* item) const;
    // What the context menu offers for an item.
    EditOffer menuOfferFor(QTreeWidgetItem* item) const { return editOffer(editFacts(item)); }

    PanelTree* tree() const { return m_tree; }

signals:
    // The first paint of the run: the window starts the reader and both panels.
    void firstPainted();
    // The user put the selection into this panel.
    void activated();
    // A file was dropped on the panel (the first of the dropped files).
    void fileDropped(const QString& path);
    // The Delete key (the window applies the Delete rule).
    void deleteRequested(bool n64Form);
    // A context-menu item: the application's Copy, Paste or Delete command.
    void commandRequested(int commandId);
    // A save dragged from the card panel was dropped here (the drop target is
    // selected).
    void saveDropped();
    // The help key in the note editor: the window shows this help context.
    void helpRequested(int context);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstPaint();
    // The file a dragged item's save is offered as to a file manager.
    QString dragFileOf(QTreeWidgetItem* item);
    void showMenu(QTreeWidgetItem* item, const QPoint& globalPos);

    const SettingsStore& m_settings;
    UserInteraction& m_user;
    FileStore& m_files;
    PanelTree* m_tree;
    QVBoxLayout* m_layout;
    QWidget* m_topBar = nullptr;
    QTimer m_animationTimer;
    std::unique_ptr<QTemporaryDir> m_dragFolder; // the files of saves dragged out
    CardMode m_mode = CardMode::PlayStation;
    std::function<bool()> m_readerFound;
    std::function<bool()> m_readerFree;
    NoteEditor m_noteEditor;
    bool m_painted = false;
    bool m_animationOn = false;
    bool m_lowColour = false;
    bool m_pasteable = false;
};

} // namespace ombrel::ui
