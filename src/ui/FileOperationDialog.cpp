/*
 * Builds the file name row for dialogs that work on a database file and runs the chooser for it.
 * The constructor reads the card mode once and fills the field with that mode's database path. A
 * click on Browse goes to the derived class, which can call chooseFile with its own title and
 * purpose; fileName then gives what the field holds, typed or chosen.
 */
#include "ui/FileOperationDialog.h"
#include "dbfile/DatabasePath.h"
#include "platform/SettingsStore.h"
#include "res/StringTable.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace ombrel::ui {

FileOperationDialog::FileOperationDialog(ops::ReaderWork& work, SettingsStore& settings,
                                         UserInteraction& user, FileStore& files,
                                         const Layout& layout, const FileControls& controls,
                                         QWidget* parent)
    : OperationDialog(work, user, layout, parent), m_settings(settings), m_files(files),
      m_mode(work.facts().CardMode()) {
    auto* group = new QGroupBox(this);
    place(group, controls.group);
    group->lower();
    auto* label = new QLabel(uiText(controls.labelId), this);
    place(label, controls.labelRect);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(controls.maxNameLength);
    place(m_name, controls.field);
    label->setBuddy(m_name);
    // The template's label is sized for a narrower face: the label takes the width its text
    // needs, up to the field.
    const int room = std::max(label->width(), m_name->x() - label->x());
    // With a label 40 wide at x 10 and the field at x 70, room is 60: text needing 50 gets 50,
    // text needing 75 gets 60. The max above keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    label->resize(std::clamp(label->sizeHint().width(), label->width(), room), label->height());
    m_browse = new QPushButton(uiText(str::kBrowseButton), this);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press Browse.
    m_browse->setAutoDefault(false);
    place(m_browse, controls.browse);
    m_name->setText(QString::fromStdString(db::DatabasePath(settings, m_mode).string()));
    // The lambda calls the pure virtual browse only on a click, when the derived dialog is fully
    // built.
    connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
}

void FileOperationDialog::setIdleControlsEnabled(bool enabled) {
    OperationDialog::setIdleControlsEnabled(enabled);
    m_browse->setEnabled(enabled);
}

std::string FileOperationDialog::fileName() const {
    return m_name->text().toStdString();
}

bool FileOperationDialog::chooseFile(int titleId, FileChoice::Purpose purpose, int moreFiltersId) {
    const bool n64 = m_mode == CardMode::N64;
    FileChoice choice;
    choice.title = uiText(titleId);
    choice.filter = uiText(n64 ? str::kGameFileFilterN64 : str::kGameFileFilterGme);
    if (moreFiltersId != 0)
        choice.filter += QStringLiteral(";;") + uiText(moreFiltersId);
    choice.purpose = purpose;
    choice.defaultSuffix = n64 ? QStringLiteral("N64") : QStringLiteral("GME");
    // If this setting is empty, the chooser uses and updates its own remembered folder instead.
    choice.initialFolder =
        QString::fromStdString(m_settings.getString(n64 ? settings::kDbPath64 : settings::kDbPath));
    const QString chosen = m_chooser->choose(choice, this);
    if (chosen.isEmpty())
        return false;
    m_name->setText(chosen);
    return true;
}

} // namespace ombrel::ui
