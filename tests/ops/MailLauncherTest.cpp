// The e-mail launcher's choices: which command line each client gets, what Launch starts, and
// what is remembered in the settings.
#include "ops/MailLauncher.h"
#include "res/StringTable.h"
#include "support/FakeMailPrograms.h"
#include "support/ScriptedUser.h"
#include <gtest/gtest.h>

namespace ombrel::ops {
namespace {

// The launcher works on the settings and programs declared before it, which must come first
// because members are built in the order of their declaration. A test changes them and then calls
// initialise(), which reads the stored choice and works out the command line, whether it is valid
// and whether browsing is offered.
class MailLauncherTest : public ::testing::Test {
protected:
    MemorySettings settings;
    test::FakeMailPrograms programs;
    test::ScriptedUser user;
    MailLauncher launcher{settings, programs};
};

// The index into this list is what the setting MailSel stores, so a changed order would make a
// stored choice mean another client.
TEST_F(MailLauncherTest, ClientListKeepsItsOrderWithUserDefinedLast) {
    EXPECT_EQ(str::text(mailClientTextId(0)), "Desktop e-mail program");
    EXPECT_EQ(str::text(mailClientTextId(1)), "Thunderbird");
    EXPECT_EQ(str::text(mailClientTextId(2)), "Evolution");
    EXPECT_EQ(str::text(mailClientTextId(3)), "KMail");
    EXPECT_EQ(str::text(mailClientTextId(4)), "User Defined");
}

TEST_F(MailLauncherTest, AFoundProgramGivesItsCommandLineAndDisablesBrowse) {
    programs.installed = {{"xdg-email", "/usr/bin/xdg-email"},
                          {"thunderbird", "/opt/mail apps/thunderbird"},
                          {"evolution", "/usr/bin/evolution"},
                          {"kmail", "/usr/bin/kmail"}};
    // Each client adds its own arguments to the path that was found, and a path with a space in it
    // is put in quotes so that it stays one word.
    const char* expected[] = {"/usr/bin/xdg-email mailto:", "\"/opt/mail apps/thunderbird\" -mail",
                              "/usr/bin/evolution --component=mail", "/usr/bin/kmail"};
    for (int index = 0; index < 4; ++index) {
        settings.setInt("MailSel", index);
        launcher.initialise();
        EXPECT_EQ(launcher.MailClientIndex(), index);
        EXPECT_EQ(launcher.RunCommand(), expected[index]);
        EXPECT_TRUE(launcher.runCommandValid());
        EXPECT_FALSE(launcher.browseEnabled());
    }
    // The loop ends on index 3, so this starts KMail. The cursor changes once before and once
    // after the start.
    EXPECT_TRUE(launcher.launch(user));
    EXPECT_EQ(programs.started, std::vector<std::string>{"/usr/bin/kmail"});
    EXPECT_EQ(user.cursorChanges, (std::vector<bool>{true, false}));
}

TEST_F(MailLauncherTest, WithoutXdgEmailTheDesktopIsHandedAMailtoUrl) {
    launcher.initialise();
    EXPECT_EQ(launcher.RunCommand(), "mailto:");
    EXPECT_TRUE(launcher.runCommandValid());
    EXPECT_TRUE(launcher.launch(user));
    // A bare mailto: line is opened as a URL instead of being started as a program.
    EXPECT_EQ(programs.opened, std::vector<std::string>{"mailto:"});
    EXPECT_TRUE(programs.started.empty());
}

TEST_F(MailLauncherTest, AMissingProgramWithoutStoredLineRefusesLaunchEvenAfterTyping) {
    settings.setInt("MailSel", 1);
    launcher.initialise();
    EXPECT_EQ(launcher.RunCommand(), "");
    EXPECT_FALSE(launcher.runCommandValid());
    EXPECT_TRUE(launcher.browseEnabled());

    // Typing a line does not make the command valid. Validity is settled by initialise(), a change
    // of client or a browsed program, so launch still refuses.
    launcher.setRunCommand("mutt");
    EXPECT_FALSE(launcher.launch(user));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Path of e-mail program is not specified properly");
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(programs.started.empty());
    // The choice and the typed line are stored all the same, and serve the next showing.
    EXPECT_EQ(settings.getString("MailSel1"), "mutt");
    // The line is now found under MailSel1, which makes it valid. Browsing stays on because the
    // program itself has still not been found.
    launcher.initialise();
    EXPECT_EQ(launcher.RunCommand(), "mutt");
    EXPECT_TRUE(launcher.runCommandValid());
    EXPECT_TRUE(launcher.browseEnabled());
}

TEST_F(MailLauncherTest, SwitchingStoresTheLineOfAKnownClientButNotTheUserDefinedPath) {
    programs.installed = {{"xdg-email", "/usr/bin/xdg-email"}};
    settings.setString("MailPath", "/usr/local/bin/old");
    launcher.initialise();
    launcher.setRunCommand("/usr/bin/xdg-email mailto:someone@example.org");
    // Leaving client 0 stores its edited line at once, under MailSel followed by its index.
    launcher.selectClient(3);
    EXPECT_EQ(settings.getString("MailSel0"), "/usr/bin/xdg-email mailto:someone@example.org");
    EXPECT_EQ(launcher.MailClientIndex(), 3);

    // The user defined client reads its line from MailPath, not from a MailSel4.
    launcher.selectClient(4);
    EXPECT_EQ(launcher.RunCommand(), "/usr/local/bin/old");
    EXPECT_TRUE(launcher.runCommandValid());
    EXPECT_TRUE(launcher.browseEnabled());
    launcher.setRunCommand("/usr/local/bin/new");
    launcher.selectClient(2);
    // Switching away drops the new path: MailPath is written only on launch or on closing.
    EXPECT_EQ(settings.getString("MailPath"), "/usr/local/bin/old");
    EXPECT_EQ(settings.getInt("MailSel", -1), -1); // nothing chosen is stored before closing
}

TEST_F(MailLauncherTest, ClosingFromTheFrameStoresTheChoiceWithoutLaunching) {
    launcher.initialise();
    launcher.selectClient(4);
    launcher.setRunCommand("/usr/bin/sylpheed");
    launcher.closedFromFrame();
    // The -1 is the fallback for a setting that was never stored, so 4 proves that closing wrote
    // the choice.
    EXPECT_EQ(settings.getInt("MailSel", -1), 4);
    EXPECT_EQ(settings.getString("MailPath"), "/usr/bin/sylpheed");
    EXPECT_TRUE(programs.started.empty());
    EXPECT_TRUE(programs.opened.empty());
}

TEST_F(MailLauncherTest, ABrowsedProgramStartsWhateverTheClient) {
    settings.setInt("MailSel", 2);
    launcher.initialise();
    // A browsed path counts as valid at once, unlike a typed line. It is quoted because of the
    // space and gets none of the arguments that Evolution would otherwise have.
    launcher.browsed("/home/me/My Programs/mailer");
    EXPECT_EQ(launcher.RunCommand(), "\"/home/me/My Programs/mailer\"");
    EXPECT_TRUE(launcher.runCommandValid());
    EXPECT_TRUE(launcher.launch(user));
    EXPECT_EQ(programs.started, std::vector<std::string>{"\"/home/me/My Programs/mailer\""});
    EXPECT_EQ(settings.getInt("MailSel", -1), 2);
    // The browsed line is kept under the index of the client that was selected, so it comes back
    // with that client.
    EXPECT_EQ(settings.getString("MailSel2"), "\"/home/me/My Programs/mailer\"");
}

TEST_F(MailLauncherTest, ThePollRestsWhileTheProgramStartsAndAStartThatFailsIsTold) {
    // Each pause and resume notes how many starts had been asked for by then.
    std::vector<std::pair<bool, std::size_t>> pauses;
    launcher.setPollPause([&](bool paused) {
        // Programs started and URLs opened are counted together, since the two commands below go
        // different ways.
        pauses.emplace_back(paused, programs.started.size() + programs.opened.size());
    });
    // Starts are still recorded by the fake but report failure.
    programs.startable = false;
    for (const char* command : {"/usr/bin/no-such-mailer", "mailto:"}) {
        SCOPED_TRACE(command);
        pauses.clear();
        user.messages.clear();
        // The lists of starts are not cleared between the passes, so this is 0 for the first
        // command and 1 for the second.
        const std::size_t before = programs.started.size() + programs.opened.size();
        settings.setInt("MailSel", 4);
        settings.setString("MailPath", command);
        launcher.initialise();
        EXPECT_FALSE(launcher.launch(user));
        // The pause comes before the start and the resume after it, even when the start fails;
        // otherwise polling would stay off. The second pass gives {true, 1} and {false, 2}.
        EXPECT_EQ(pauses,
                  (std::vector<std::pair<bool, std::size_t>>{{true, before}, {false, before + 1}}));
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, str::text(str::kMailPathInvalid));
        EXPECT_EQ(user.messages[0].icon, MessageIcon::Error);
    }
    EXPECT_EQ(programs.started, std::vector<std::string>{"/usr/bin/no-such-mailer"});
    EXPECT_EQ(programs.opened, std::vector<std::string>{"mailto:"});
    // The choice is kept all the same.
    EXPECT_EQ(settings.getInt("MailSel", -1), 4);
}

TEST_F(MailLauncherTest, AStoredChoiceOutsideTheListFallsBackToTheFirstClient) {
    // The list runs from 0 to 4, so -1 and 5 are the nearest values outside it on either side.
    for (int stored : {-1, 5, 255}) {
        settings.setInt("MailSel", stored);
        launcher.initialise();
        EXPECT_EQ(launcher.MailClientIndex(), 0) << stored;
    }
}

TEST_F(MailLauncherTest, CommandLinesAreCutTo300Characters) {
    launcher.initialise();
    launcher.setRunCommand(std::string(400, 'x'));
    // The cut is made when the line is set, so the longer text is gone before anything is launched
    // or stored.
    EXPECT_EQ(launcher.RunCommand().size(), 300u);
}

} // namespace
} // namespace ombrel::ops
