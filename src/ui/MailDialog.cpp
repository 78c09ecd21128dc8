/*
 * Puts a mail launcher's state into widgets and takes the user's changes back. The launcher owns
 * the client index and the command line: takeField copies the edited text into it, and showMembers
 * redraws the widgets from it after each change. Launch and a close from the frame take the field
 * first, so the launcher works with what is on screen.
 */
#include "ui/MailDialog.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::ui {

MailDialog::MailDialog(ops::MailLauncher& launcher, UserInteraction& user,
                       std::function<void()> help, QWidget* parent)
    : QDialog(parent), m_launcher(launcher), m_user(user), m_clients(new QComboBox(this)),
      m_run(new QLineEdit(this)), m_browse(new QPushButton(uiText(str::kMailBrowseButton), this)),
      m_launch(new QPushButton(uiText(str::kMailLaunchButton), this)),
      m_cancel(new QPushButton(uiText(str::kDialogCancelButton), this)),
      m_help(new QPushButton(uiText(str::kDialogHelpButton), this)) {
    setObjectName("mailDialog");
    setWindowTitle(uiText(str::kMailCaption));
    m_clients->setObjectName("clientList");
    m_run->setObjectName("runField");
    // The field cuts off text beyond the launcher's limit, whether typed or set.
    m_run->setMaxLength(int(ops::kRunCommandMax));
    m_browse->setObjectName("browse");
    m_launch->setObjectName("launch");
    m_cancel->setObjectName("cancel");
    m_help->setObjectName("help");
    // The other buttons lose auto-default below, so Enter stays with Launch even when one of them
    // has the focus.
    m_launch->setDefault(true);
    m_browse->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_help->setAutoDefault(false);

    auto* group = new QGroupBox(this);
    auto* groupGrid = new QGridLayout(group);
    groupGrid->addWidget(new QLabel(uiText(str::kMailClientLabel), group), 0, 0);
    groupGrid->addWidget(m_clients, 0, 1);
    groupGrid->addWidget(new QLabel(uiText(str::kMailRunLabel), group), 1, 0);
    groupGrid->addWidget(m_run, 1, 1);
    groupGrid->addWidget(m_browse, 2, 1, Qt::AlignRight);

    QLabel* logo = makeLogo(this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_launch);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    // The logo's right edge lines up with the Help button's.
    buttons->addWidget(logo, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    for (int index = 0; index < ops::kMailClientCount; ++index)
        m_clients->addItem(uiText(ops::mailClientTextId(index)));
    // The list must be filled and the launcher initialised before showMembers, which selects an
    // entry by the launcher's index.
    m_launcher.initialise();
    showMembers();

    // activated is sent for the user's choices and not for setCurrentIndex, so showMembers cannot
    // call clientChosen again.
    connect(m_clients, &QComboBox::activated, this, &MailDialog::clientChosen);
    connect(m_browse, &QPushButton::clicked, this, &MailDialog::browse);
    connect(m_launch, &QPushButton::clicked, this, &MailDialog::launch);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [help = std::move(help)] {
        if (help)
            help();
    });
}

// Overwrites the run field, so text that should survive has to go through takeField first.
void MailDialog::showMembers() {
    m_clients->setCurrentIndex(m_launcher.MailClientIndex());
    m_run->setText(QString::fromStdString(m_launcher.RunCommand()));
    m_browse->setEnabled(m_launcher.browseEnabled());
}

void MailDialog::takeField() {
    m_launcher.setRunCommand(m_run->text().toStdString());
}

// The edited command line is handed over before the client changes, while the launcher still has
// the previous client selected. Redrawing afterwards shows the command line and the Browse state
// of the new one.
void MailDialog::clientChosen(int index) {
    takeField();
    m_launcher.selectClient(index);
    showMembers();
}

void MailDialog::browse() {
    FileChoice choice;
    choice.title = uiText(str::kSelectMailProgramTitle);
    choice.filter = uiText(str::kMailProgramAnyFilter);
    choice.purpose = FileChoice::Purpose::Existing;
    const QString path = m_chooser->choose(choice, this);
    // An empty path means nothing was chosen; the launcher and the field stay as they are.
    if (path.isEmpty())
        return;
    m_launcher.browsed(path.toStdString());
    showMembers();
}

void MailDialog::launch() {
    takeField();
    // A launch that does not succeed leaves the dialog open with its fields, so the user can
    // correct them or cancel.
    if (m_launcher.launch(m_user))
        accept();
}

// A close event that arrives when the dialog is already hidden, for instance after Cancel, stores
// nothing.
void MailDialog::closeEvent(QCloseEvent* event) {
    // Closing from the frame stores the choice as Launch does, without launching.
    if (isVisible()) {
        takeField();
        m_launcher.closedFromFrame();
    }
    QDialog::closeEvent(event);
}

} // namespace ombrel::ui
