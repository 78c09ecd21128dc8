// The card panel over reader work that may refuse a command.
#include "ui/CardPanel.h"
#include "ops/DirectReaderWork.h"
#include "reader/ReaderFixture.h"
#include "ui/PanelTree.h"
#include <QTest>

namespace ombrel::ui {
namespace {

// Runs jobs at once, but refuses commands while `refusing` is set (as while another command runs).
class RefusingWork : public ops::DirectReaderWork {
public:
    using DirectReaderWork::DirectReaderWork;
    [[nodiscard]] bool start(ops::Operation job, std::function<void()> onDone = {}) override {
        return !refusing && DirectReaderWork::start(std::move(job), std::move(onDone));
    }
    bool busy() const override { return refusing || DirectReaderWork::busy(); }
    bool refusing = false;
};

class CardPanelTest : public test::ReaderTest {};

TEST_F(CardPanelTest, aRefreshRefusedWhileACommandRunsFollowsOnceTheReaderIsFree) {
    connect();
    reader->setReaderState(ReaderState::Found);
    RefusingWork work(*reader, user);
    CardPanel panel(work);
    work.refusing = true;
    panel.start();
    EXPECT_EQ(panel.tree()->topLevelItemCount(), 0);
    work.refusing = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tree()->childTexts().size() == 15; }, 10000));
    EXPECT_EQ(panel.tree()->childTexts().front(), "GARDEN DIARY: DAY 12");
}

} // namespace
} // namespace ombrel::ui
