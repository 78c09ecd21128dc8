#pragma once
// The window's Tools menu: whole images converted between database files and the files of other
// programs, the file panel's selected save written to a single-save file, a single save placed
// into the current database file, and the check and repair of that file. It also makes the
// offers for a file dropped on the file panel that is not a database file of the card mode, and
// keeps the repair bar over the file listing up to date. The tools' rules are those of the
// command-line tool (ops/FileTools); here the files are chosen and the results and refusals told
// through the window's user interaction. After a change the file panel lists the file again.
#include "ops/FileTools.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include "ui/PakChoice.h"
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace ombrel::ui {

class FileChooser;
struct FileChoice;
class FilePanel;
class RepairBar;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    // Fills the menu (the window makes it, titled kMenuTools) and puts the repair bar over the
    // file panel's tree. chooser asks for the files; mode tells the window's card mode.
    ToolsMenu(QMenu* menu, UserInteraction& user, SettingsStore& settings, FileStore& files,
              FilePanel& filePanel, const FileChooser& chooser, std::function<CardMode()> mode);

    // The choice of a pak (tests script it).
    void setPakChooser(PakChooser chooser) { m_pakChooser = std::move(chooser); }
    // The bar that shows when the listed file fails the check; its Repair button repairs.
    RepairBar* repairBar() const { return m_repairBar; }

    QMenu* menu() const { return m_menu; }
    // The item of a string id (kToolsConvertItem ... kToolsRepairItem).
    QAction* action(int itemId) const;

    void convertImage();
    void exportSave();
    void importSave();
    void checkFile();
    // ask: the question before the change (the menu item asks, the bar's button does not).
    void repairFile(bool ask);

    // A dropped file that is not a database file of the mode: a .mcs or .note save is offered
    // for import into the current file, a card or pak image for conversion into a new database
    // file that then becomes current. Anything else is refused with what was found.
    void offerDroppedFile(const QString& path);

    // The check of the file the panel lists, shown on the repair bar.
    void checkListedFile();

private:
    QAction* addItem(int itemId, int promptId, void (ToolsMenu::*run)());
    std::filesystem::path currentFile() const;
    // Tells a tool's result: what was done (information), or why it stopped (warning).
    void tell(const ops::ToolResult& result);
    void tell(const std::string& text, MessageIcon icon);
    bool ask(const std::string& text);
    QString choose(const FileChoice& choice);
    // The pak of the input that is converted: 1 for a file of one pak or card, the user's
    // choice for a file of four; 0 when the choice is cancelled.
    int pakToConvert(const ops::ImageInput& input);
    void importFrom(const std::filesystem::path& savePath);
    void convertDropped(const ops::ImageInput& input);
    void listAgain();

    UserInteraction& m_user;
    SettingsStore& m_settings;
    FileStore& m_files;
    FilePanel& m_filePanel;
    const FileChooser& m_chooser;
    std::function<CardMode()> m_mode;
    PakChooser m_pakChooser;
    QMenu* m_menu = nullptr;
    RepairBar* m_repairBar = nullptr;
    std::map<int, QAction*> m_actions;
};

} // namespace ombrel::ui
