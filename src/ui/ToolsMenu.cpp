/*
 * Runs the Tools commands as sequences of dialogs around the ops functions, which do the reading,
 * checking and writing. A command asks for its files first and returns quietly when a choice comes
 * back empty, then calls one ops function and shows its result. Commands that work on the current
 * database file look its path up anew through currentFile(), so they follow the settings and the
 * mode in force when they run. After a change listAgain() refreshes the file panel and then the
 * repair bar, which keeps the two in step.
 */
#include "ui/ToolsMenu.h"
#include "convert/ForeignLayouts.h"
#include "dbfile/DatabasePath.h"
#include "ops/FileListing.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include "ui/DragSaveFile.h"
#include "ui/FileChooser.h"
#include "ui/FilePanel.h"
#include "ui/HelpContexts.h"
#include "ui/PakChoice.h"
#include "ui/PanelTree.h"
#include "ui/RepairBar.h"
#include <QFileInfo>
#include <QMenu>

namespace ombrel::ui {

namespace {

// Pak slots count from 1, which leaves 0 free to mean a cancelled choice.
constexpr int kFirstPakSlot = 1;

std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// The listing row (0-based, under the file item) of the tree's selected entry or note line; -1
// when the selection is the file item, the totals line or nothing.
int selectedRow(const PanelTree& tree) {
    // A selected child row counts as the row it hangs under: the loop climbs until the parent is
    // the file item. The file item itself and other top-level items have no parent, so the climb
    // stops there and the result is -1.
    const QList<QTreeWidgetItem*> selected = tree.selectedItems();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    if (selected.isEmpty() || !root)
        return -1;
    QTreeWidgetItem* item = selected.front();
    while (item && item->parent() && item->parent() != root)
        item = item->parent();
    return item && item->parent() == root ? root->indexOfChild(item) : -1;
}

} // namespace

// The menu is the QObject parent, so this object and its connections end with it. The user,
// settings, files, panel and chooser are kept as references and must outlive it, and mode must be
// callable because it is called without a check.
ToolsMenu::ToolsMenu(QMenu* menu, UserInteraction& user, SettingsStore& settings, FileStore& files,
                     FilePanel& filePanel, const FileChooser& chooser,
                     std::function<CardMode()> mode)
    : QObject(menu), m_user(user), m_settings(settings), m_files(files), m_filePanel(filePanel),
      m_chooser(chooser), m_mode(std::move(mode)), m_menu(menu) {
    setObjectName("toolsMenu");
    addItem(str::kToolsConvertItem, str::kToolsConvertPrompt, &ToolsMenu::convertImage);
    m_menu->addSeparator();
    addItem(str::kToolsExportItem, str::kToolsExportPrompt, &ToolsMenu::exportSave);
    addItem(str::kToolsImportItem, str::kToolsImportPrompt, &ToolsMenu::importSave);
    m_menu->addSeparator();
    addItem(str::kToolsCheckItem, str::kToolsCheckPrompt, &ToolsMenu::checkFile);
    // repairFile takes an argument, so it does not fit addItem's member pointer and is connected
    // by hand. The menu item passes true to be asked first; the bar's button passes false.
    QAction* repair = addItem(str::kToolsRepairItem, str::kToolsRepairPrompt, nullptr);
    connect(repair, &QAction::triggered, this, [this] { repairFile(true); });

    m_repairBar = new RepairBar;
    connect(m_repairBar, &RepairBar::repairClicked, this, [this] { repairFile(false); });
    m_filePanel.setTopBar(m_repairBar);
}

QAction* ToolsMenu::addItem(int itemId, int promptId, void (ToolsMenu::*run)()) {
    QAction* action = m_menu->addAction(uiText(itemId));
    action->setObjectName(QStringLiteral("action%1").arg(itemId));
    action->setStatusTip(uiText(promptId));
    action->setData(help::kTools); // the help context Shift+F1 opens on the item
    // A null run leaves the item unconnected, for a caller that connects it itself.
    if (run)
        connect(action, &QAction::triggered, this, run);
    m_actions[itemId] = action;
    return action;
}

QAction* ToolsMenu::action(int itemId) const {
    auto it = m_actions.find(itemId);
    return it == m_actions.end() ? nullptr : it->second;
}

// ----- Files and messages -----

std::filesystem::path ToolsMenu::currentFile() const {
    // Worked out on each call and not stored, so a changed path setting or card mode takes effect
    // with the next command.
    return db::DatabasePath(m_settings, m_mode());
}

void ToolsMenu::tell(const std::string& text, MessageIcon icon) {
    m_user.showMessage(
        Message{std::string(str::text(str::kProgramTitle)), text, Buttons::Ok, icon});
}

void ToolsMenu::tell(const ops::ToolResult& result) {
    ops::tellResult(m_user, result);
}

bool ToolsMenu::ask(const std::string& text) {
    // Only an explicit Yes counts; any other answer, including that of a closed box, is a refusal.
    return m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)), text,
                                      Buttons::YesNo, MessageIcon::Question}) == Answer::Yes;
}

QString ToolsMenu::choose(const FileChoice& choice) {
    return m_chooser.choose(choice, m_filePanel.window());
}

// The user is asked only when the kind of image needs it. A chooser set by setPakChooser takes the
// place of the dialog, and its answer is passed on unchanged, so it too must return 0 for a
// cancelled choice.
int ToolsMenu::pakToConvert(const ops::ImageInput& input) {
    if (!ops::needsPakChoice(input.kind))
        return kFirstPakSlot;
    if (m_pakChooser)
        return m_pakChooser(QString::fromStdString(input.path.string()));
    return askWhichPak(m_filePanel.window(), input.path, false);
}

void ToolsMenu::listAgain() {
    // The panel lists first and the check follows, so the bar speaks of the file now shown.
    m_filePanel.showDatabaseFile(m_mode());
    checkListedFile();
}

// ----- Whole images -----

void ToolsMenu::convertImage() {
    const QString in = choose({uiText(str::kConvertFromTitle),
                               uiText(str::kAnyFileFilter),
                               FileChoice::Purpose::Existing,
                               {},
                               QString::fromStdString(currentFile().parent_path().string()),
                               {}});
    if (in.isEmpty())
        return;
    // The image is read and refused before the user is asked for a pak or a target, so an unusable
    // file costs one dialog only. The same input is then converted without being chosen again.
    const ops::ImageInput input = ops::readImage(m_files, pathOf(in));
    if (!input.ok())
        return tell(input.refusal, MessageIcon::Warning);
    const int pakSlot = pakToConvert(input);
    if (pakSlot == 0)
        return;
    const QString out = choose({uiText(str::kConvertToTitle),
                                uiText(str::kConvertToFilter),
                                FileChoice::Purpose::Save,
                                {},
                                {},
                                {}});
    if (out.isEmpty())
        return;
    // The file dialog asked before an existing file is replaced.
    const ops::ToolResult result =
        ops::convertImageFile(m_files, input, {pathOf(out), pakSlot, false, true});
    tell(result);
    // The target is not compared with the current database file; listing again covers the case
    // where the two are the same.
    if (result.done)
        listAgain();
}

// ----- Single saves -----

void ToolsMenu::exportSave() {
    const int row = selectedRow(*m_filePanel.tree());
    SilentUser quiet;
    // The file is read afresh, so the tree's row may lie beyond the new entries, as a note line's
    // row can. The range check turns that, and the -1 of no selection, into a null entry. The
    // entry points into listing, which must live until the export is done.
    const ops::Listing listing = ops::ListDatabaseFile(m_settings, m_files, m_mode(), quiet);
    const ops::ListingEntry* entry = row >= 0 && std::size_t(row) < listing.entries.size()
                                         ? &listing.entries[std::size_t(row)]
                                         : nullptr;
    // Rows that hold no save are turned away here: an entry needs a count above 0, must be
    // readable and must be of one of these kinds.
    const bool save =
        entry && entry->count > 0 && !entry->unreadable &&
        (entry->kind == ops::EntryKind::Title || entry->kind == ops::EntryKind::MiddlePage ||
         entry->kind == ops::EntryKind::LastPage || entry->kind == ops::EntryKind::Note);
    if (!save)
        return tell(std::string(str::text(str::kSelectSaveFirst)), MessageIcon::Information);
    const bool ps = m_mode() == CardMode::PlayStation;
    // Only the last suffix is cut, so a file name such as A.B.mcs gives the title A.B.
    const QString title = QFileInfo(dragSaveFileName(listing, row)).completeBaseName();
    // The entry's position is passed, not the row: rows leave out positions that name no block, so
    // the two can differ. An empty name falls back to the title.
    QString raw = QString::fromStdString(ops::rawSaveExportName(
        m_files, currentFile(), ops::databaseKind(m_mode()), entry->position));
    if (raw.isEmpty())
        raw = title;
    FileChoice choice{uiText(str::kExportSaveTitle),
                      uiText(ps ? str::kMcsExportFilter : str::kNoteExportFilter),
                      FileChoice::Purpose::Save,
                      ps ? QStringLiteral("mcs") : QStringLiteral("note"),
                      {},
                      {}};
    // The title names the forms that carry the save's name; raw blocks or pages carry it in the
    // file's name alone.
    if (ps) {
        // Names and suffixes are matched by index with the filters of the chosen filter text, so
        // the three must keep the same order and length. The raw form has an empty suffix because
        // its whole name is already in raw.
        choice.filterNames = {title + ".mcs", title + ".psx", raw};
        choice.filterSuffixes = {QStringLiteral("mcs"), QStringLiteral("psx"), {}};
    } else {
        choice.filterNames = {title + ".note", raw};
        choice.filterSuffixes = {QStringLiteral("note"), {}};
    }
    choice.initialName = choice.filterNames.front();
    const QString out = choose(choice);
    if (out.isEmpty())
        return;
    tell(ops::exportSaveFile(m_files, currentFile(), ops::databaseKind(m_mode()), entry->position,
                             pathOf(out), true));
}

void ToolsMenu::importSave() {
    const QString in = choose({uiText(str::kImportSaveTitle),
                               uiText(str::kSaveImportFilter),
                               FileChoice::Purpose::Existing,
                               {},
                               {},
                               {}});
    if (!in.isEmpty())
        importFrom(pathOf(in));
}

void ToolsMenu::importFrom(const std::filesystem::path& savePath) {
    const ops::ToolResult result =
        ops::importSaveFile(m_files, currentFile(), ops::databaseKind(m_mode()), savePath);
    // The listing is refreshed before the message, so the panel behind the box already shows the
    // imported save.
    if (result.done)
        listAgain();
    tell(result);
}

// ----- Check and repair -----

void ToolsMenu::checkFile() {
    const std::filesystem::path path = currentFile();
    const ops::CheckReport report =
        ops::checkDatabaseFile(m_files, path, ops::databaseKind(m_mode()));
    if (!report.error.empty())
        return tell(report.error, MessageIcon::Warning);
    // Notes on header bytes nothing reads are shown, but neither fail the check nor offer repair.
    m_repairBar->showFindings(int(report.findings.size()));
    // Findings alone decide the result. With no findings and one note the check passes with the
    // information icon, yet the note's line is still added; with two findings and one note the
    // heading counts 2 and three lines follow.
    const bool passed = report.findings.empty();
    std::string text = passed
                           ? str::format(str::kCheckPassed, path.string())
                           : str::format(str::kCheckFindings,
                                         {path.string(), std::to_string(report.findings.size())});
    for (const convert::Finding& finding : report.findings)
        text += "\n" + finding.text;
    for (const convert::Finding& note : report.notes)
        text += "\n" + note.text;
    tell(text, passed ? MessageIcon::Information : MessageIcon::Warning);
}

void ToolsMenu::repairFile(bool askFirst) {
    const std::filesystem::path path = currentFile();
    const ops::RepairPlan plan = ops::planRepair(m_files, path, ops::databaseKind(m_mode()));
    if (!plan.error.empty())
        return tell(plan.error, MessageIcon::Warning);
    // One finding that cannot be repaired stops the whole repair, before any question and before
    // anything is written; the message lists those findings.
    if (!plan.unrepairable.empty()) {
        std::string text = str::format(str::kRepairRefused, path.string());
        for (const convert::Finding& finding : plan.unrepairable)
            text += "\n" + finding.text;
        return tell(text, MessageIcon::Warning);
    }
    if (plan.repaired == 0)
        return tell(str::format(str::kNothingToRepair, path.string()), MessageIcon::Information);
    if (askFirst &&
        !ask(str::format(str::kRepairQuestion, {path.string(), std::to_string(plan.repaired)})))
        return;
    // The plan that the question counted is the one committed; it is not worked out again after
    // the answer.
    const ops::ToolResult result = ops::commitRepair(m_files, path, plan);
    if (result.done)
        listAgain();
    tell(result);
}

void ToolsMenu::checkListedFile() {
    m_repairBar->showFindings(ops::currentFileFindings(m_files, m_settings, m_mode()));
}

// ----- Dropped files -----

void ToolsMenu::offerDroppedFile(const QString& dropped) {
    const ops::DropOffer offer =
        ops::offerForDroppedFile(m_files, pathOf(dropped), currentFile(), m_mode());
    switch (offer.kind) {
    case ops::DropOffer::Kind::Refused:
        return tell(offer.refusal, MessageIcon::Warning);
    case ops::DropOffer::Kind::Import:
        // Importing goes through the same path as the menu's import, so the refresh and the
        // message are the same.
        if (ask(offer.question))
            importFrom(offer.input.path);
        return;
    case ops::DropOffer::Kind::Convert:
        if (ask(offer.question))
            convertDropped(offer.input);
        return;
    }
}

void ToolsMenu::convertDropped(const ops::ImageInput& input) {
    const int pakSlot = pakToConvert(input);
    if (pakSlot == 0)
        return;
    // The mode is taken once, so the filter, the suffix, the starting folder and the conversion
    // all agree.
    const CardMode mode = m_mode();
    const bool ps = mode == CardMode::PlayStation;
    const QString chosen = choose(
        {uiText(str::kNewDatabaseTitle),
         uiText(ps ? str::kGmeDatabaseFilter : str::kN64DatabaseFilter),
         FileChoice::Purpose::Save,
         ps ? QStringLiteral("GME") : QStringLiteral("N64"),
         QString::fromStdString(m_settings.getString(ps ? settings::kDbPath : settings::kDbPath64)),
         {}});
    if (chosen.isEmpty())
        return;
    const ops::ToolResult result =
        ops::convertIntoDatabaseFile(m_files, m_settings, input, pathOf(chosen), mode, pakSlot);
    // Only a failure is told in a message; success shows in the file panel, which lists the
    // current database file again.
    if (!result.done)
        return tell(result);
    listAgain();
}

} // namespace ombrel::ui
