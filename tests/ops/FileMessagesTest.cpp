// The check every file-side operation starts with, and what it tells.
#include "ops/FileMessages.h"
#include "platform/QtFileStore.h"
#include "pscard/PsCardFixture.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

namespace ombrel::ops {
namespace {

// Each row of the table is checked with the same store, and only here.GME, a plain file, passes.
// The folder sub.GME has the right extension too, so a check of name and existence alone would let
// it through.
TEST(CheckDatabaseFile, TellsAboutAMissingNameOrFileOrAFolderOfThatName) {
    test::TempDir dir;
    test::writeFile(dir.file("here.GME"), {1, 2, 3});
    std::filesystem::create_directory(dir.file("sub.GME"));
    struct Case {
        std::filesystem::path path;
        CardMode mode;
        bool result;
        std::string text;
        MessageIcon icon = MessageIcon::Question;
    };
    // Two rows stand for a missing name. ".GME" is an extension with nothing before it, and
    // joining "" leaves a path that ends in a separator and so has no filename. The mode decides
    // which extension the not-found text asks for.
    const Case cases[] = {
        {dir.path() / ".GME", CardMode::PlayStation, false, "Please input a filename!"},
        {dir.path() / "gone.GME", CardMode::PlayStation, false,
         "File not found. \nPlease input a file with extension .GME again."},
        {dir.path() / "gone.N64", CardMode::N64, false,
         "File not found. \nPlease input a file with extension .N64 again."},
        {dir.path() / "", CardMode::PlayStation, false, "Please input a filename!"},
        {dir.path() / "sub.GME", CardMode::PlayStation, false,
         (dir.path() / "sub.GME").string() + "\nThis is a folder, not a file.",
         MessageIcon::Warning},
        {dir.path() / "here.GME", CardMode::PlayStation, true, ""},
    };
    QtFileStore store;
    for (const Case& c : cases) {
        // A new user for each row, so that the count of one message below belongs to this row
        // alone.
        test::ScriptedUser user;
        EXPECT_EQ(CheckDatabaseFile(store, c.path, c.mode, user), c.result) << c.path;
        if (c.result) {
            EXPECT_TRUE(user.messages.empty());
            continue;
        }
        ASSERT_EQ(user.messages.size(), 1u) << c.path;
        EXPECT_EQ(user.messages[0].caption, "Ombrel");
        EXPECT_EQ(user.messages[0].text, c.text);
        EXPECT_EQ(user.messages[0].icon, c.icon);
        EXPECT_EQ(user.messages[0].buttons, Buttons::Ok);
    }
}

} // namespace
} // namespace ombrel::ops
