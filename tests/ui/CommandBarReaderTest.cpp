// The command bar with its reader seam over reader work that runs at once, on a reader that talks
// to the virtual reader in-process.
#include "ui/CommandBarReader.h"
#include "ops/DirectReaderWork.h"
#include "reader/ReaderFixture.h"
#include "res/StringTable.h"
#include "ui/CommandBar.h"
#include <memory>

namespace ombrel::ui {
namespace {

class CommandBarOnReader : public test::ReaderTest {
protected:
    void SetUp() override {
        makeReader();
        work = std::make_unique<ops::DirectReaderWork>(*reader, user);
        seam = std::make_unique<ReaderForCommandBar>(*work, user);
        bar = std::make_unique<CommandBar>();
        bar->setReader(seam.get());
        QObject::connect(bar.get(), &CommandBar::refreshCardPanel, [this] { ++refreshes; });
    }
    // No device answers on the one port searched.
    void unplug() { reader->link().setPorts({"/dev/ombrel-nothing-here"}); }
    int notFoundMessages() const {
        int n = 0;
        for (const Message& m : user.messages)
            n += m.text == str::text(str::kReaderNotFound);
        return n;
    }

    std::unique_ptr<ops::DirectReaderWork> work;
    std::unique_ptr<ReaderForCommandBar> seam;
    std::unique_ptr<CommandBar> bar;
    int refreshes = 0;
};

TEST_F(CommandBarOnReader, DetectionFindsTheReaderAndRefreshDoesNotSearchAgain) {
    bar->detectReader();
    EXPECT_EQ(reader->readerState(), ReaderState::Found);
    EXPECT_TRUE(user.messages.empty());
    forget();
    bar->refreshButton();
    EXPECT_TRUE(line.writes.empty());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(CommandBarOnReader, MissingReaderIsReportedOnceAtStartThenOnlyByMessage) {
    unplug();
    bar->detectReader();
    EXPECT_EQ(reader->readerState(), ReaderState::NotFound);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kReaderNotFound});
    EXPECT_EQ(notFoundMessages(), 1);

    bar->refreshButton(); // still missing: the message again, no status report, no refresh
    EXPECT_EQ(user.statuses.size(), 1u);
    EXPECT_EQ(notFoundMessages(), 2);
    EXPECT_EQ(refreshes, 0);

    reader->link().setPorts({kPort}); // plugged in: Refresh finds it and the panels re-read
    bar->refreshButton();
    EXPECT_EQ(reader->readerState(), ReaderState::Found);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(CommandBarOnReader, ASearchRefusedWhileAnotherCommandHasTheReaderIsTold) {
    unplug();
    bar->detectReader();
    user.messages.clear();
    // Refresh pressed while a command runs: nothing is searched, and the user hears why.
    ASSERT_TRUE(work->start([this](ops::OperationContext&) { bar->refreshButton(); }));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kReaderBusy));
    EXPECT_EQ(refreshes, 0);
}

TEST_F(CommandBarOnReader, TheBarSwitchesTheReaderOffAndClosesThePortWhenDestroyed) {
    bar->detectReader();
    ASSERT_TRUE(reader->link().isOpen());
    bar.reset();
    EXPECT_FALSE(reader->link().isOpen());
    EXPECT_EQ(device().counters().lastOnOffArgument, 0);
}

} // namespace
} // namespace ombrel::ui
