// The desktop's side of the e-mail launcher: programs looked up on the search path and started
// with the words of their command line, checked with a program that records its arguments.
#include "platform/desktop/DesktopMailPrograms.h"
#include "ops/MailLauncher.h"
#include "support/TempDir.h"
#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

namespace fs = std::filesystem;

// Takes mailto: URLs in place of the desktop's mail program.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Sets an environment variable for the test's duration, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

std::vector<std::string> recordedLines(const fs::path& record) {
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DesktopMailPrograms, AProgramOnTheSearchPathStartsWithTheWordsOfItsCommandLine) {
    test::TempDir dir;
    // A program whose path holds a blank, so that its command word is quoted.
    const fs::path folder = dir.file("mail programs");
    fs::create_directory(folder);
    fs::copy_file(OMBREL_RECORD_ARGUMENTS, folder / "recorder");
    const fs::path record = dir.file("arguments.txt");
    ScopedEnvironment recordTo("OMBREL_RECORD_FILE", QByteArray::fromStdString(record.string()));
    ScopedEnvironment path("PATH",
                           QByteArray::fromStdString(folder.string()) + ':' + qgetenv("PATH"));

    DesktopMailPrograms programs;
    const std::string found = programs.findProgram("recorder");
    EXPECT_EQ(found, (folder / "recorder").string());
    EXPECT_EQ(programs.findProgram("ombrel-no-such-mailer"), "");

    ASSERT_TRUE(
        programs.startCommand(ops::commandWord(found) + " -compose \"to=a b\" 'x;y' $HOME"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(record); }, 10000));
    // Nothing but the words reaches the program: no shell expands, splits or unquotes them.
    EXPECT_EQ(recordedLines(record),
              (std::vector<std::string>{"-compose", "to=a b", "'x;y'", "$HOME"}));
}

TEST(DesktopMailPrograms, AProgramThatCannotStartIsReported) {
    test::TempDir dir;
    DesktopMailPrograms programs;
    EXPECT_FALSE(programs.startCommand(dir.file("missing").string() + " -mail"));
    EXPECT_FALSE(programs.startCommand(""));
    // A file that is not a program.
    std::ofstream(dir.file("notes.txt")) << "text\n";
    EXPECT_FALSE(programs.startCommand(dir.file("notes.txt").string()));
}

TEST(DesktopMailPrograms, AMailtoUrlGoesToTheDesktopsMailProgram) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    DesktopMailPrograms programs;
    EXPECT_TRUE(programs.openUrl("mailto:"));
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl("mailto:"));
}

} // namespace
} // namespace ombrel::ui

#include "DesktopMailProgramsTest.moc"
