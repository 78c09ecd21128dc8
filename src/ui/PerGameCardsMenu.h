#pragma once
// The Tools menu's Split into Per-Game Cards and Merge Cards: the card, the file or the folder
// asked for, the split or merge of ops/PerGameCards run, and its result told. Reading the card in
// the reader runs as a command on the reader work; the files are written on the window's thread
// once it is read.
#include "ops/PerGameCards.h"
#include "ops/ReaderWork.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace ombrel::ui {

class FileChooser;

// One of a list of items chosen (its index), or -1 for a cancel. Tests answer in place of the
// dialog.
using ItemChooser =
    std::function<int(const QString& title, const QString& label, const QStringList& items)>;

class PerGameCardsMenu : public QObject {
    Q_OBJECT
public:
    // Adds the two items to menu. mode tells the window's card mode; listAgain lists the
    // database file again after a merge wrote it.
    PerGameCardsMenu(QMenu* menu, QWidget* window, ops::ReaderWork& work, UserInteraction& user,
                     SettingsStore& settings, FileStore& files, const FileChooser& chooser,
                     std::function<CardMode()> mode, std::function<void()> listAgain);

    void setItemChooser(ItemChooser chooser) { m_itemChooser = std::move(chooser); }

    void split();
    void merge();

private:
    int chooseItem(int titleId, const QString& label, const QStringList& items);
    // The pak (1 to 4) taken from a file of four paks, as the user chooses it; 1 for any other
    // file, 0 for a cancel.
    int pakOf(const std::filesystem::path& path);
    void splitInto(const ops::SplitSource& source);

    QWidget* m_window;
    ops::ReaderWork& m_work;
    UserInteraction& m_user;
    SettingsStore& m_settings;
    FileStore& m_files;
    const FileChooser& m_chooser;
    std::function<CardMode()> m_mode;
    std::function<void()> m_listAgain;
    ItemChooser m_itemChooser;
    QAction* m_split = nullptr;
    QAction* m_merge = nullptr;
};

} // namespace ombrel::ui
