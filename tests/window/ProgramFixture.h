#pragma once
// A test of the running program on the virtual reader: database files in a temporary folder,
// settings in memory, message boxes recorded and answered from a script (a negative answer once
// the script has run out).
#include "app/gui/Program.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include "platform/QtFileStore.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

namespace ombrel::app {

inline ProgramOptions virtualReader(std::string image = {}) {
    ProgramOptions options;
    options.virtualReader = true;
    options.virtualImage = std::move(image);
    return options;
}

class ProgramFixture : public ::testing::Test {
protected:
    // Runs the program with the folder's gmeName and n64Name as the current database files; an
    // empty file is written for each that does not exist yet.
    void runProgram(const ProgramOptions& options, const std::string& gmeName = "start.GME",
                    const std::string& n64Name = "start.N64") {
        QtFileStore files;
        if (!std::filesystem::exists(m_dir.file(gmeName))) {
            EXPECT_EQ(db::gme::CreateGmeFile(files, m_dir.file(gmeName)), std::nullopt);
        }
        if (!std::filesystem::exists(m_dir.file(n64Name))) {
            EXPECT_EQ(CreateN64File(files, m_dir.file(n64Name)), std::nullopt);
        }
        const std::string folder = m_dir.path().string() + "/";
        m_settings.setString(settings::kDbPath, folder);
        m_settings.setString(settings::kDbName, gmeName);
        m_settings.setString(settings::kDbPath64, folder);
        m_settings.setString(settings::kDbName64, n64Name);
        m_program = std::make_unique<Program>(options, m_settings,
                                              QString::fromStdString(m_dir.path().string()));
        m_program->user().setPresenter([this](const Message& m) {
            messages.push_back(m);
            if (!answers.empty()) {
                const Answer a = answers.front();
                answers.pop_front();
                return a;
            }
            return negativeAnswer(m.buttons);
        });
        std::string error;
        ASSERT_TRUE(m_program->start(error)) << error;
    }
    ui::MainWindow& window() { return m_program->window(); }

    ombrel::test::TempDir m_dir;
    MemorySettings m_settings;
    std::vector<Message> messages;
    std::deque<Answer> answers;
    std::unique_ptr<Program> m_program;
};

} // namespace ombrel::app
