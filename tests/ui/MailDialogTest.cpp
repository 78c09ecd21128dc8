// The E-mail dialog over the launcher, with programs found and started by a fake.
#include "ui/MailDialog.h"
#include "res/StringTable.h"
#include "support/FakeMailPrograms.h"
#include "support/ScriptedUser.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

// The launcher is built from settings and programs, so both must be declared before it. The
// constructor body runs after every member exists, so the installed list is filled in once the
// launcher has been made.
class MailDialogTest : public ::testing::Test {
protected:
    MailDialogTest() { programs.installed = {{"evolution", "/usr/bin/evolution"}}; }
    // Each call builds a new dialog over the same launcher, so a second dialog in one test opens
    // on what the first one stored.
    std::unique_ptr<MailDialog> show() {
        auto dialog = std::make_unique<MailDialog>(launcher, user, [this] { ++helps; });
        dialog->show();
        return dialog;
    }

    MemorySettings settings;
    test::FakeMailPrograms programs;
    test::ScriptedUser user;
    ops::MailLauncher launcher{settings, programs};
    int helps = 0;
};

TEST_F(MailDialogTest, OpensOnTheStoredClientWithItsCommandLine) {
    // Stored before show(), so that the dialog opens on it. No command line is stored: the
    // expected text is the path the fake has for evolution, followed by " --component=mail".
    settings.setInt("MailSel", 2);
    auto dialog = show();
    ASSERT_EQ(dialog->clientList()->count(), 5);
    EXPECT_EQ(dialog->clientList()->itemText(4), "User Defined");
    EXPECT_EQ(dialog->clientList()->currentIndex(), 2);
    EXPECT_EQ(dialog->runField()->text(), "/usr/bin/evolution --component=mail");
    EXPECT_FALSE(dialog->browseButton()->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), "E-mail");

    // Emitted by hand because Qt sends activated only for a user's choice, not for a
    // setCurrentIndex() call.
    emit dialog->clientList()->activated(1); // not installed, nothing stored
    EXPECT_EQ(dialog->runField()->text(), "");
    EXPECT_TRUE(dialog->browseButton()->isEnabled());
    // Leaving client 2 has already stored its command line, under "MailSel" plus its index, while
    // the dialog is still open.
    EXPECT_EQ(settings.getString("MailSel2"), "/usr/bin/evolution --component=mail");
}

TEST_F(MailDialogTest, CancelStoresNothingAndTheFrameCloseStoresTheChoice) {
    auto dialog = show();
    emit dialog->clientList()->activated(4);
    dialog->runField()->setText("/usr/bin/mailer");
    dialog->cancelButton()->click();
    // The fallback -1 is no index of the list, so getting it back shows that the key was never
    // written.
    EXPECT_EQ(settings.getInt("MailSel", -1), -1);
    EXPECT_EQ(settings.getString("MailPath"), "");

    // The new dialog is built and shown before the assignment destroys the cancelled one.
    dialog = show();
    emit dialog->clientList()->activated(4);
    dialog->runField()->setText("/usr/bin/mailer");
    dialog->close();
    EXPECT_EQ(settings.getInt("MailSel", -1), 4);
    EXPECT_EQ(settings.getString("MailPath"), "/usr/bin/mailer");
    // Closing by the frame stores the choice but launches nothing.
    EXPECT_TRUE(programs.started.empty());
}

TEST_F(MailDialogTest, BrowseThenLaunchStartsTheChosenProgramAndCloses) {
    settings.setInt("MailSel", 1);
    auto dialog = show();
    FileChooser chooser;
    // The chooser answers with a fixed path, so no file window opens and the test needs no such
    // file on disk.
    chooser.answerWith([](const FileChoice&) { return QString("/opt/mail/bin/mailer"); });
    dialog->setFileChooser(chooser);
    dialog->browseButton()->click();
    EXPECT_EQ(dialog->runField()->text(), "/opt/mail/bin/mailer");
    dialog->launchButton()->click();
    EXPECT_EQ(programs.started, std::vector<std::string>{"/opt/mail/bin/mailer"});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(MailDialogTest, LaunchWithoutACommandLineOrWithOneThatDoesNotStartKeepsTheDialogOpen) {
    settings.setInt("MailSel", 3);
    auto dialog = show();
    // Typed text with client 3 selected is refused before any program is tried: the user gets one
    // message and the fake records no start.
    dialog->runField()->setText("kmail");
    dialog->launchButton()->click();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kMailPathInvalid));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(programs.started.empty());

    // The fake still records an attempt that fails. One entry in started therefore tells a program
    // that did not start from a command line refused beforehand.
    programs.startable = false;
    FileChooser chooser;
    chooser.answerWith([](const FileChoice&) { return QString("/opt/mail/bin/broken"); });
    dialog->setFileChooser(chooser);
    dialog->browseButton()->click();
    dialog->launchButton()->click();
    EXPECT_EQ(programs.started, std::vector<std::string>{"/opt/mail/bin/broken"});
    // Messages pile up over the test: the first is from the refused text, the second from the
    // failed start.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1].text, str::text(str::kMailPathInvalid));
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
} // namespace ombrel::ui
