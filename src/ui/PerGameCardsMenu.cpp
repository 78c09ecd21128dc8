/*
 * Runs a menu's split and merge as chains of questions; a cancelled one ends the action without a
 * message. A split settles where the card comes from, then splitInto asks for the layout and the
 * folder and writes. Only a card in the reader goes through the reader work, whose finish function
 * joins the same splitInto. A merge takes input files and one output name and asks for a pak at
 * most once. Lists go through chooseItem, where -1 means cancel; pakOf shifts this to 0, so the
 * two results are tested differently.
 */
#include "ui/PerGameCardsMenu.h"
#include "convert/ForeignLayouts.h"
#include "dbfile/DatabasePath.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include "ui/FileChooser.h"
#include "ui/HelpContexts.h"
#include "ui/PakChoice.h"
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <memory>

namespace ombrel::ui {

namespace {

std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

struct LayoutItem {
    int textId;
    convert::SplitLayout layout;
};
// The order here is the order shown in the dialog, and the chosen index is looked up in the same
// table: index 2 gives MemcardPro. An entry can be added or moved without touching splitInto.
constexpr LayoutItem kPsLayouts[] = {
    {str::kLayoutRawCards, convert::SplitLayout::Raw},
    {str::kLayoutDuckStation, convert::SplitLayout::DuckStation},
    {str::kLayoutMemcardPro, convert::SplitLayout::MemcardPro},
    {str::kLayoutBeetle, convert::SplitLayout::Beetle},
    {str::kLayoutMisterPs, convert::SplitLayout::Mister},
};
constexpr LayoutItem kPakLayouts[] = {
    {str::kLayoutRawPaks, convert::SplitLayout::Raw},
    {str::kLayoutMisterN64, convert::SplitLayout::Mister},
};

} // namespace

// This object and both actions are children of the menu and are deleted with it. The reference
// arguments are kept, not copied, so they must outlive it; mode is kept as a function and asked
// anew by each action, so a later change of mode is seen.
PerGameCardsMenu::PerGameCardsMenu(QMenu* menu, QWidget* window, ops::ReaderWork& work,
                                   UserInteraction& user, SettingsStore& settings, FileStore& files,
                                   const FileChooser& chooser, std::function<CardMode()> mode,
                                   std::function<void()> listAgain)
    : QObject(menu), m_window(window), m_work(work), m_user(user), m_settings(settings),
      m_files(files), m_chooser(chooser), m_mode(std::move(mode)),
      m_listAgain(std::move(listAgain)) {
    m_split = menu->addAction(uiText(str::kToolsSplitItem));
    m_split->setObjectName("actionSplitCards");
    m_split->setStatusTip(uiText(str::kToolsSplitPrompt));
    m_split->setData(help::kSplitCards);
    connect(m_split, &QAction::triggered, this, &PerGameCardsMenu::split);
    m_merge = menu->addAction(uiText(str::kToolsMergeItem));
    m_merge->setObjectName("actionMergeCards");
    m_merge->setStatusTip(uiText(str::kToolsMergePrompt));
    m_merge->setData(help::kMergeCards);
    connect(m_merge, &QAction::triggered, this, &PerGameCardsMenu::merge);
}

// Gives an index, while the dialog returns only a text, so the index is found by searching items.
// Two equal texts would both give the index of the first, so the texts of one list have to differ.
int PerGameCardsMenu::chooseItem(int titleId, const QString& label, const QStringList& items) {
    if (m_itemChooser)
        return m_itemChooser(uiText(titleId), label, items);
    bool ok = false;
    const QString item =
        QInputDialog::getItem(m_window, uiText(titleId), label, items, 0, false, &ok);
    return ok ? int(items.indexOf(item)) : -1;
}

int PerGameCardsMenu::pakOf(const std::filesystem::path& path) {
    if (!ops::needsPakChoice(ops::readImage(m_files, path).kind))
        return 1;
    // chooseItem counts from 0 and gives -1 for a cancel; adding 1 turns this into a pak number or
    // 0. The third entry has index 2 and gives pak 3.
    return chooseItem(str::kPakChoiceTitle, pakChoiceLabel(path), pakChoiceItems()) + 1;
}

void PerGameCardsMenu::split() {
    // The card is offered while the reader is free and found; the current file while it is set.
    enum class From { Card, CurrentFile, OtherFile };
    // Runs parallel to items: an entry pushed to one needs its partner in the other, since the
    // chosen index is looked up here. With no card found and a current file set, the list is
    // current file, other file, and index 1 means OtherFile.
    std::vector<From> from;
    QStringList items;
    if (!m_work.busy() && m_work.facts().readerState() == ReaderState::Found) {
        from.push_back(From::Card);
        items << uiText(str::kSplitFromCard);
    }
    const std::filesystem::path current = db::DatabasePath(m_settings, m_mode());
    if (!current.empty() && m_files.kind(current) == FileKind::File) {
        from.push_back(From::CurrentFile);
        items << QString::fromStdString(str::format(str::kSplitFromCurrentFile, current.string()));
    }
    from.push_back(From::OtherFile);
    items << uiText(str::kSplitFromOtherFile);
    const int chosen = chooseItem(str::kSplitTitle, uiText(str::kSplitWhichCard), items);
    if (chosen < 0)
        return;
    switch (from[std::size_t(chosen)]) {
    case From::Card: {
        // Shared by the two functions below: the first fills it while the card is read, the second
        // uses it afterwards. It stays empty if no source was stored, and nothing is split then.
        auto source = std::make_shared<std::optional<ops::SplitSource>>();
        const bool started = m_work.start(
            [source](ops::OperationContext& context) { *source = ops::ReadCardForSplit(context); },
            [this, source] {
                if (*source)
                    splitInto(**source);
            });
        // The reader was free when the list was built, but the question has been open since, so
        // the start can still be refused.
        if (!started)
            m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                       std::string(str::text(str::kReaderBusy)), Buttons::Ok,
                                       MessageIcon::Information});
        return;
    }
    case From::CurrentFile:
        return splitInto(ops::splitSourceOfFile(m_files, current, 1));
    case From::OtherFile: {
        const QString file =
            m_chooser.choose({uiText(str::kSplitTitle),
                              uiText(str::kMergeInputFilter),
                              FileChoice::Purpose::Existing,
                              {},
                              QString::fromStdString(current.parent_path().string()),
                              {}},
                             m_window);
        if (file.isEmpty())
            return;
        if (const int pak = pakOf(pathOf(file)); pak > 0)
            splitInto(ops::splitSourceOfFile(m_files, pathOf(file), pak));
        return;
    }
    }
}

void PerGameCardsMenu::splitInto(const ops::SplitSource& source) {
    if (!source.ok())
        return ops::tellResult(m_user, ops::ToolResult{false, source.refusal, {}});
    const std::span<const LayoutItem> layouts = source.playStation
                                                    ? std::span<const LayoutItem>(kPsLayouts)
                                                    : std::span<const LayoutItem>(kPakLayouts);
    QStringList items;
    for (const LayoutItem& layout : layouts)
        items << uiText(layout.textId);
    const int chosen = chooseItem(str::kSplitTitle, uiText(str::kSplitWhichLayout), items);
    if (chosen < 0)
        return;
    const QString folder = m_chooser.choose(
        {uiText(str::kSplitFolderTitle), {}, FileChoice::Purpose::Folder, {}, {}, {}}, m_window);
    if (folder.isEmpty())
        return;
    // Reached only when both questions are answered, so a cancel leaves the disk as it was.
    ops::tellResult(m_user, ops::splitIntoFolder(m_files, m_user, source, pathOf(folder),
                                                 layouts[std::size_t(chosen)].layout));
}

void PerGameCardsMenu::merge() {
    // Several files come back as one string with a name on each line, which the loop below takes
    // apart.
    const QString inputs = m_chooser.choose({uiText(str::kMergeInputsTitle),
                                             uiText(str::kMergeInputFilter),
                                             FileChoice::Purpose::ExistingFiles,
                                             {},
                                             {},
                                             {}},
                                            m_window);
    if (inputs.isEmpty())
        return;
    const bool ps = m_mode() == CardMode::PlayStation;
    const QString out =
        m_chooser.choose({uiText(str::kMergeOutputTitle),
                          uiText(ps ? str::kMergePsOutputFilter : str::kMergePakOutputFilter),
                          FileChoice::Purpose::Save,
                          ps ? QStringLiteral("GME") : QStringLiteral("N64"),
                          {},
                          {}},
                         m_window);
    if (out.isEmpty())
        return;
    std::vector<std::filesystem::path> paths;
    for (const QString& input : inputs.split('\n', Qt::SkipEmptyParts))
        paths.push_back(pathOf(input));
    // One pak is taken from every file of four; it is asked once, for the first such file.
    int pak = 1;
    // With one file of a single pak followed by two files of four, the second file is asked about
    // and the answer holds for the third too. If none has four, pak stays 1.
    for (const std::filesystem::path& path : paths) {
        if (ops::needsPakChoice(ops::readImage(m_files, path).kind)) {
            pak = pakOf(path);
            break;
        }
    }
    if (pak == 0)
        return;
    // The file dialog asked before an existing output is replaced.
    const ops::ToolResult result =
        ops::mergeIntoFile(m_files, m_user, paths, pathOf(out), pak, false);
    ops::tellResult(m_user, result);
    // The listing is out of date only if the merge wrote the very file it shows; another output
    // leaves it alone.
    if (result.done && pathOf(out) == db::DatabasePath(m_settings, m_mode()))
        m_listAgain();
}

} // namespace ombrel::ui
