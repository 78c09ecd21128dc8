#include "ui/ToolsMenu.h"
#include "convert/FileCheck.h"
#include "convert/ForeignLayouts.h"
#include "convert/SingleSave.h"
#include "convert/WholeImage.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/FileErrorText.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileListing.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include "ui/FilePanel.h"
#include "ui/PanelTree.h"
#include "ui/RepairBar.h"
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <algorithm>
#include <cctype>

namespace ombrel::ui {

namespace {

constexpr int kFirstPakSlot = 1;

std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

std::string lowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

convert::ImageKind databaseKind(bool playStation) {
    return playStation ? convert::ImageKind::GmeDatabase : convert::ImageKind::N64Database;
}

std::string countText(std::size_t count) {
    return std::to_string(count);
}

// The listing row (0-based, under the file item) of the tree's selected entry or note line; -1
// when the selection is the file item, the totals line or nothing.
int selectedRow(const PanelTree& tree) {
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

ToolsMenu::ToolsMenu(QMenu* menu, UserInteraction& user, SettingsStore& settings, FileStore& files,
                     FilePanel& filePanel, std::function<CardMode()> mode)
    : QObject(menu), m_user(user), m_settings(settings), m_files(files), m_filePanel(filePanel),
      m_mode(std::move(mode)), m_menu(menu) {
    setObjectName("toolsMenu");
    addItem(str::kToolsConvertItem, str::kToolsConvertPrompt, &ToolsMenu::convertImage);
    m_menu->addSeparator();
    addItem(str::kToolsExportItem, str::kToolsExportPrompt, &ToolsMenu::exportSave);
    addItem(str::kToolsImportItem, str::kToolsImportPrompt, &ToolsMenu::importSave);
    m_menu->addSeparator();
    addItem(str::kToolsCheckItem, str::kToolsCheckPrompt, &ToolsMenu::checkFile);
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
    return db::DatabasePath(m_settings, m_mode());
}

std::optional<std::vector<Byte>> ToolsMenu::readFile(const std::filesystem::path& path) {
    FileBytes file = m_files.read(path, convert::kCombinedSize);
    if (!file.ok()) {
        db::tellFileError(m_user, *file.error);
        return std::nullopt;
    }
    return std::move(file.bytes);
}

bool ToolsMenu::commitFile(const std::filesystem::path& path, ConstBytes bytes) {
    if (const std::optional<FileError> error = m_files.commit(path, bytes)) {
        db::tellFileError(m_user, *error);
        return false;
    }
    return true;
}

void ToolsMenu::tell(const std::string& text, MessageIcon icon) {
    m_user.showMessage(
        Message{std::string(str::text(str::kProgramTitle)), text, Buttons::Ok, icon});
}

bool ToolsMenu::ask(const std::string& text) {
    return m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)), text,
                                      Buttons::YesNo, MessageIcon::Question}) == Answer::Yes;
}

QString ToolsMenu::choose(const ToolFileChoice& choice) {
    if (m_chooser)
        return m_chooser(choice);
    QFileDialog dialog(m_filePanel.window(), choice.title, choice.initialFolder, choice.filter);
    dialog.setObjectName("toolFileDialog");
    dialog.setAcceptMode(choice.forWriting ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.forWriting ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

int ToolsMenu::pakToConvert(const std::filesystem::path& path, convert::ImageKind kind) {
    if (kind != convert::ImageKind::FourPaks && kind != convert::ImageKind::CombinedSave)
        return kFirstPakSlot;
    const QString file = QString::fromStdString(path.string());
    if (m_pakChooser)
        return m_pakChooser(file);
    QStringList paks;
    for (int slot = kFirstPakSlot; slot <= convert::kPakSlots; ++slot)
        paks << QString::fromStdString(str::format(str::kPakChoiceItem, std::to_string(slot)));
    bool ok = false;
    const QString pak = QInputDialog::getItem(
        m_filePanel.window(), uiText(str::kPakChoiceTitle),
        QString::fromStdString(str::format(str::kPakChoiceLabel, path.string())), paks, 0, false,
        &ok);
    return ok ? int(paks.indexOf(pak)) + kFirstPakSlot : 0;
}

void ToolsMenu::listAgain() {
    m_filePanel.showDatabaseFile(m_mode());
    checkListedFile();
}

// ----- Whole images -----

void ToolsMenu::convertImage() {
    const QString in = choose({uiText(str::kConvertFromTitle),
                               uiText(str::kAnyFileFilter),
                               false,
                               {},
                               QString::fromStdString(currentFile().parent_path().string())});
    if (in.isEmpty())
        return;
    const std::optional<std::vector<Byte>> input = readFile(pathOf(in));
    if (!input)
        return;
    const convert::Detection from = convert::detectImage(*input, pathOf(in).extension().string());
    if (from.kind == convert::ImageKind::Unknown)
        return tell(str::format(str::kInputRefused, {in.toStdString(), from.found}),
                    MessageIcon::Warning);
    const int pakSlot = pakToConvert(pathOf(in), from.kind);
    if (pakSlot == 0)
        return;
    const QString out =
        choose({uiText(str::kConvertToTitle), uiText(str::kConvertToFilter), true, {}, {}});
    if (out.isEmpty())
        return;
    const convert::Detection to = convert::outputKind(
        pathOf(out).extension().string(), convert::holdsPlayStationCard(from.kind), false);
    if (to.kind == convert::ImageKind::Unknown)
        return tell(str::format(str::kOutputRefused, {out.toStdString(), to.found}),
                    MessageIcon::Warning);
    const convert::Conversion made = convert::convertImage(*input, from.kind, to.kind, pakSlot);
    if (!made.refusal.empty())
        return tell(str::format(str::kOutputRefused, {out.toStdString(), made.refusal}),
                    MessageIcon::Warning);
    if (!commitFile(pathOf(out), made.bytes))
        return;
    std::string done =
        str::format(str::kConverted, {in.toStdString(), convert::kindName(from.kind),
                                      out.toStdString(), convert::kindName(to.kind)});
    if (convert::isDatabase(from.kind))
        done += "\n" + str::format(str::kNotesNotCarried, in.toStdString());
    tell(done, MessageIcon::Information);
    listAgain();
}

// ----- Single saves -----

void ToolsMenu::exportSave() {
    const int row = selectedRow(*m_filePanel.tree());
    SilentUser quiet;
    const ops::Listing listing = ops::ListDatabaseFile(m_settings, m_files, m_mode(), quiet);
    const ops::ListingEntry* entry = row >= 0 && std::size_t(row) < listing.entries.size()
                                         ? &listing.entries[std::size_t(row)]
                                         : nullptr;
    const bool save =
        entry && entry->count > 0 && !entry->unreadable &&
        (entry->kind == ops::EntryKind::Title || entry->kind == ops::EntryKind::MiddlePage ||
         entry->kind == ops::EntryKind::LastPage || entry->kind == ops::EntryKind::Note);
    if (!save)
        return tell(std::string(str::text(str::kSelectSaveFirst)), MessageIcon::Information);
    const std::optional<std::vector<Byte>> file = readFile(currentFile());
    if (!file)
        return;
    const bool ps = playStation();
    const QString out = choose({uiText(str::kExportSaveTitle),
                                uiText(ps ? str::kMcsExportFilter : str::kNoteExportFilter),
                                true,
                                ps ? QStringLiteral("mcs") : QStringLiteral("note"),
                                {}});
    if (out.isEmpty())
        return;
    const convert::ImageKind kind = databaseKind(ps);
    const convert::SaveResult made = convert::exportSave(
        *file, kind, entry->position, convert::saveFormFor(pathOf(out).extension().string(), kind));
    if (!made.refusal.empty())
        return tell(made.refusal, MessageIcon::Warning);
    if (commitFile(pathOf(out), made.bytes))
        tell(str::format(str::kSaveExported, out.toStdString()), MessageIcon::Information);
}

void ToolsMenu::importSave() {
    const QString in =
        choose({uiText(str::kImportSaveTitle), uiText(str::kSaveImportFilter), false, {}, {}});
    if (in.isEmpty())
        return;
    if (const std::optional<std::vector<Byte>> save = readFile(pathOf(in)))
        importFrom(pathOf(in), *save);
}

void ToolsMenu::importFrom(const std::filesystem::path& savePath, ConstBytes save) {
    const std::filesystem::path target = currentFile();
    const std::optional<std::vector<Byte>> file = readFile(target);
    if (!file)
        return;
    const convert::SaveResult placed =
        convert::importSave(*file, databaseKind(playStation()), save);
    if (!placed.refusal.empty())
        return tell(placed.refusal, MessageIcon::Warning);
    if (!commitFile(target, placed.bytes))
        return;
    listAgain();
    tell(str::format(str::kSaveImported, {savePath.string(), target.string()}),
         MessageIcon::Information);
}

// ----- Check and repair -----

void ToolsMenu::checkFile() {
    const std::filesystem::path path = currentFile();
    const std::optional<std::vector<Byte>> file = readFile(path);
    if (!file)
        return;
    const std::vector<convert::Finding> findings =
        convert::checkDatabase(*file, databaseKind(playStation()));
    m_repairBar->showFindings(int(findings.size()));
    if (findings.empty())
        return tell(str::format(str::kCheckPassed, path.string()), MessageIcon::Information);
    std::string text =
        str::format(str::kCheckFindings, {path.string(), countText(findings.size())});
    for (const convert::Finding& finding : findings)
        text += "\n" + finding.text;
    tell(text, MessageIcon::Warning);
}

void ToolsMenu::repairFile(bool askFirst) {
    const std::filesystem::path path = currentFile();
    const std::optional<std::vector<Byte>> file = readFile(path);
    if (!file)
        return;
    const convert::RepairResult repair =
        convert::repairDatabase(*file, databaseKind(playStation()));
    if (!repair.unrepairable.empty()) {
        std::string text = str::format(str::kRepairRefused, path.string());
        for (const convert::Finding& finding : repair.unrepairable)
            text += "\n" + finding.text;
        return tell(text, MessageIcon::Warning);
    }
    const std::string count = std::to_string(repair.repaired);
    if (repair.repaired == 0)
        return tell(str::format(str::kNothingToRepair, path.string()), MessageIcon::Information);
    if (askFirst && !ask(str::format(str::kRepairQuestion, {path.string(), count})))
        return;
    if (!commitFile(path, repair.bytes))
        return;
    listAgain();
    tell(str::format(str::kRepaired, {path.string(), count}), MessageIcon::Information);
}

void ToolsMenu::checkListedFile() {
    const std::filesystem::path path = currentFile();
    const CardMode mode = m_mode();
    if (path.empty() || !db::hasDatabaseExtension(path, mode)) {
        m_repairBar->showFindings(0);
        return;
    }
    FileBytes file = m_files.read(path, convert::kCombinedSize);
    if (!file.ok()) {
        m_repairBar->showFindings(0);
        return;
    }
    m_repairBar->showFindings(int(
        convert::checkDatabase(file.bytes, databaseKind(mode == CardMode::PlayStation)).size()));
}

// ----- Dropped files -----

void ToolsMenu::offerDroppedFile(const QString& dropped) {
    const std::filesystem::path path = pathOf(dropped);
    const std::optional<std::vector<Byte>> bytes = readFile(path);
    if (!bytes)
        return;
    const std::string extension = lowerExtension(path);
    if (extension == ".mcs" || extension == ".note") {
        if (ask(str::format(str::kImportDroppedQuestion, {path.string(), currentFile().string()})))
            importFrom(path, *bytes);
        return;
    }
    const convert::Detection found = convert::detectImage(*bytes, path.extension().string());
    if (found.kind == convert::ImageKind::Unknown)
        return tell(str::format(str::kInputRefused, {path.string(), found.found}),
                    MessageIcon::Warning);
    if (convert::isDatabase(found.kind) ||
        convert::holdsPlayStationCard(found.kind) != playStation())
        return tell(
            str::format(str::kDroppedOtherPlatform, {path.string(), convert::kindName(found.kind)}),
            MessageIcon::Warning);
    convertDropped(path, *bytes, found.kind);
}

void ToolsMenu::convertDropped(const std::filesystem::path& path, ConstBytes bytes,
                               convert::ImageKind kind) {
    if (!ask(str::format(str::kConvertDroppedQuestion, {path.string(), convert::kindName(kind)})))
        return;
    const int pakSlot = pakToConvert(path, kind);
    if (pakSlot == 0)
        return;
    const bool ps = playStation();
    const QString chosen = choose({uiText(str::kNewDatabaseTitle),
                                   uiText(ps ? str::kGmeDatabaseFilter : str::kN64DatabaseFilter),
                                   true, ps ? QStringLiteral("GME") : QStringLiteral("N64"),
                                   QString::fromStdString(m_settings.getString(
                                       ps ? settings::kDbPath : settings::kDbPath64))});
    if (chosen.isEmpty())
        return;
    std::filesystem::path target = pathOf(chosen);
    const CardMode mode = m_mode();
    if (!db::hasDatabaseExtension(target, mode))
        target += ps ? ".GME" : ".N64";
    const convert::Conversion made = convert::convertImage(bytes, kind, databaseKind(ps), pakSlot);
    if (!made.refusal.empty())
        return tell(str::format(str::kOutputRefused, {target.string(), made.refusal}),
                    MessageIcon::Warning);
    if (!commitFile(target, made.bytes))
        return;
    ops::SelectDatabaseFile(m_settings, mode, target);
    listAgain();
}

} // namespace ombrel::ui
