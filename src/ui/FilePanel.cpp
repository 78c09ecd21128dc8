/*
 * Shows the mode's database file as a tree and turns what the user does there into signals, note
 * edits and files to drag out. showDatabaseFile sets the mode and puts a new listing into the
 * tree; entry indexes are looked up in that listing, so they mean nothing after the next one.
 * Copy, Paste and Delete leave the panel as signals, while a note is edited and stored here. The
 * first paint starts the icon timer and emits firstPainted, once for the panel's life.
 */
#include "ui/FilePanel.h"
#include "dbfile/DatabasePath.h"
#include "ops/FileListing.h"
#include "ops/FileMessages.h"
#include "ops/FileNoteEdit.h"
#include "ops/FrameCheck.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include "ui/DragSaveFile.h"
#include "ui/DroppedFile.h"
#include "ui/HelpContexts.h"
#include "ui/NotesEditDialog.h"
#include "ui/PanelMenu.h"
#include "ui/PanelTree.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace ombrel::ui {

FilePanel::FilePanel(const SettingsStore& settings, FileStore& files, UserInteraction& user,
                     QWidget* parent)
    : QWidget(parent), m_settings(settings), m_user(user), m_files(files),
      m_tree(new PanelTree(PanelSide::File, this)), m_layout(new QVBoxLayout(this)) {
    setObjectName("filePanel");
    m_tree->setObjectName("fileTree");
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_tree);
    setAcceptDrops(true);
    // Paint and drop events over the tree go to its viewport, not to this widget, so the panel
    // sees them first through eventFilter.
    m_tree->viewport()->installEventFilter(this);
    m_animationTimer.setInterval(kAnimationMs);
    connect(&m_animationTimer, &QTimer::timeout, this, &FilePanel::animateFileIcons);
    connect(m_tree, &PanelTree::activated, this, &FilePanel::activated);
    connect(m_tree, &PanelTree::deletePressed, this,
            [this] { emit deleteRequested(m_mode == CardMode::N64); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { EditNote(); });
    connect(m_tree, &PanelTree::itemMenuRequested, this, &FilePanel::showMenu);
    // The drop target becomes the current item before the signal goes out, since saveDropped
    // carries no item. A drop on no item leaves the selection as it was.
    connect(m_tree, &PanelTree::saveDropped, this, [this](QTreeWidgetItem* target) {
        if (target)
            m_tree->setCurrentItem(target);
        emit saveDropped();
    });
    m_noteEditor = [this](const std::string& text) {
        return editNoteText(
            text, [this] { emit helpRequested(help::kNotesEditing); }, this);
    };
    m_tree->setDragFile([this](QTreeWidgetItem* item) { return dragFileOf(item); });
}

FilePanel::~FilePanel() = default;

QString FilePanel::dragFileOf(QTreeWidgetItem* item) {
    // The file is made as the drag starts; one that cannot be made is told then, and the drag
    // goes on between the panels only.
    const auto tell = [this](const std::string& why) {
        ops::ask(m_user, str::format(str::kDragFileFailed, why), Buttons::Ok, MessageIcon::Warning);
        return QString();
    };
    // The folder is made at the first drag and kept as long as the panel, because the receiver may
    // still read the file after the drag has ended. QTemporaryDir removes it with the panel.
    if (!m_dragFolder)
        m_dragFolder = std::make_unique<QTemporaryDir>();
    if (!m_dragFolder->isValid())
        return tell(std::string(str::text(str::kNoDragFolder)));
    // A note line stands for the entry it hangs under, so dragging it offers that entry's save.
    QTreeWidgetItem* entryItem = m_tree->isNoteLine(item) ? item->parent() : item;
    const DragSaveFile file =
        writeDragSaveFile(m_files, db::DatabasePath(m_settings, m_mode), m_tree->listing(),
                          m_tree->entryIndexOf(entryItem), m_dragFolder->path());
    if (!file.failure.empty())
        return tell(file.failure);
    return file.path;
}

void FilePanel::setTopBar(QWidget* bar) {
    // Setting the present bar again must stop here, or the next step would delete the bar that is
    // being set.
    if (bar == m_topBar)
        return;
    delete m_topBar;
    m_topBar = bar;
    if (bar)
        m_layout->insertWidget(0, bar);
}

void FilePanel::setCardReady(std::function<bool()> ready) {
    m_tree->setDragGate(std::move(ready));
}

void FilePanel::showDatabaseFile(CardMode mode) {
    m_mode = mode;
    m_user.setBusyCursor(true);
    const ops::Listing listing = ops::ListDatabaseFile(m_settings, m_files, mode, m_user);
    m_tree->showListing(listing);
    QTreeWidgetItem* root = m_tree->rootItem();
    if (root && root->text(0).isEmpty())
        root->setText(0, uiText(str::kNoDatabaseFileChosen));
    // Listing a file only ever turns the animation on; setBusy(true) stops it. The flag may stay
    // set in N64 mode, where animateFileIcons checks the mode itself.
    if (mode == CardMode::PlayStation && listing.expanded)
        m_animationOn = true;
    m_user.setBusyCursor(false);
}

bool FilePanel::hasRealSelection() const {
    return m_tree->hasRealSelection();
}

int FilePanel::SelectedPosition() const {
    // A note line has no position of its own, so it gives the same 255 as no selection.
    if (m_tree->isNoteLine(m_tree->selectedItem()))
        return kNoPosition;
    return m_tree->selectedPosition(kNoPosition);
}

int FilePanel::helpContextOf(const QWidget* widget) const {
    return widget && (widget == m_tree || widget == m_tree->viewport()) ? help::kPanels
                                                                        : help::kNone;
}

void FilePanel::animateFileIcons() {
    if (m_mode == CardMode::PlayStation && m_animationOn && !m_lowColour)
        m_tree->animateIcons();
}

void FilePanel::EditNote() {
    QTreeWidgetItem* line = m_tree->selectedItem();
    // The rule allows Edit for a note line only, so the line exists here and its parent is the
    // entry the note belongs to.
    if (!editOffer(editFacts(line)).edit)
        return;
    const int index = m_tree->entryIndexOf(line->parent());
    const ops::Listing& listing = m_tree->listing();
    const std::optional<std::size_t> slot = ops::noteSlotOfEntry(listing, std::size_t(index));
    if (!slot)
        return;
    // Path, mode and slot are fixed before the editor opens. The panel may change mode or list
    // another file meanwhile, and the text must go back to the file it was read from.
    const std::filesystem::path path = db::DatabasePath(m_settings, m_mode);
    const CardMode mode = m_mode;
    // The listing's generation tells afterwards whether the item pointer is still good; once the
    // tree has been listed anew, line must not be touched.
    const int shown = m_tree->listingGeneration();
    const std::optional<std::string> edited =
        m_noteEditor(ops::noteEditTextOf(m_files, path, mode, *slot));
    if (!edited)
        return;
    const ops::NoteEditResult result = ops::storeFileNote(m_files, path, mode, *slot, *edited);
    if (result.error) {
        // The line keeps showing what the file holds.
        ops::tellFileError(m_user, *result.error);
        return;
    }
    // The file may have been listed anew while the dialog was open: the line is gone then.
    if (m_tree->listingGeneration() == shown)
        line->setText(0, QString::fromStdString(result.lineText));
    else
        showDatabaseFile(m_mode);
}

EditFacts FilePanel::editFacts(const QTreeWidgetItem* item) const {
    EditFacts facts;
    facts.target = m_tree->editTarget(item);
    // A check that was not set counts as passed, so a panel without callbacks still offers its
    // commands. The Undelete facts keep their false defaults, so offers made from these facts
    // never include Undelete.
    facts.readerFree = !m_readerFree || m_readerFree();
    facts.sideReady = !m_readerFound || m_readerFound();
    facts.pasteable = m_pasteable;
    return facts;
}

void FilePanel::showMenu(QTreeWidgetItem* item, const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName("fileMenu");
    fillPanelMenu(menu, menuOfferFor(item), true);
    // exec waits until the menu closes and gives null when it was dismissed without a choice.
    const QAction* chosen = menu.exec(globalPos);
    if (!chosen)
        return;
    // The menu's own ids are translated into the application's commands. The signal carries only
    // the command, not the item clicked.
    switch (chosen->data().toInt()) {
    case str::kCmdFilePanelCopy:
        emit commandRequested(str::kCmdCopy);
        break;
    case str::kCmdFilePanelPaste:
        emit commandRequested(str::kCmdPaste);
        break;
    case str::kCmdFilePanelDelete:
        emit commandRequested(str::kCmdDelete);
        break;
    case str::kCmdFilePanelEdit:
        EditNote();
        break;
    default:
        break;
    }
}

void FilePanel::firstPaint() {
    if (m_painted)
        return;
    // Set before the signal, so a paint caused by its receivers does not start everything a second
    // time.
    m_painted = true;
    m_animationTimer.start();
    emit firstPainted();
}

void FilePanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    firstPaint();
}

void FilePanel::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only where the drag was accepted on entering; without this, dropEvent
    // would not be called.
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FilePanel::dropEvent(QDropEvent* event) {
    const QString path = firstDroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    emit fileDropped(path);
}

bool FilePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport()) {
        // A paint is only noticed and passes on, so the tree still draws itself. An event taken as
        // a file drop ends here with true, which keeps the tree from handling it as well.
        if (event->type() == QEvent::Paint)
            firstPaint();
        else if (takeDroppedFile(
                     event, [](const QString&) { return true; },
                     [this](const QString& path) { emit fileDropped(path); }))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ombrel::ui
