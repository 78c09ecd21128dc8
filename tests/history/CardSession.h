#pragma once
// ombrel-cli's commands run in one session on the virtual reader holding an image, with the
// history in a folder of its own, so that a test can look at the card, its counters and the
// history between commands.
#include "app/cli/CliSession.h"
#include "app/cli/CommandTable.h"
#include "app/cli/TerminalUser.h"
#include "vreader/VirtualReader.h"
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace ombrel::test {

class CardSession {
public:
    CardSession(const std::filesystem::path& image, const std::filesystem::path& dataFolder,
                std::vector<std::string> options = {"--yes"}) {
        options.insert(options.begin(), "--virtual=" + image.string());
        EXPECT_EQ(cli::parseOptions(options, m_options), std::nullopt);
        m_user = std::make_unique<cli::TerminalUser>(
            err, cli::TerminalUserSetup{nullptr, m_options.assumeYes, false, false, 0});
        m_session =
            std::make_unique<cli::CliSession>(m_options, out, err, *m_user, settings, dataFolder);
        EXPECT_TRUE(m_session->connect());
        device().resetCounters();
    }
    int run(const std::string& command, const std::vector<std::string>& arguments = {}) {
        out.str({});
        err.str({});
        return cli::findCommand(command)->run(*m_session, arguments);
    }
    vreader::VirtualReader& device() { return *m_session->virtualReader(); }
    cli::CliSession& session() { return *m_session; }
    cli::CliOptions& options() { return m_options; }

    MemorySettings settings;
    std::ostringstream out, err;

private:
    cli::CliOptions m_options;
    std::unique_ptr<cli::TerminalUser> m_user;
    std::unique_ptr<cli::CliSession> m_session;
};

} // namespace ombrel::test
