#pragma once
// E-mail programs for tests: "installed" ones found by name, every start and URL recorded, and
// whether they succeed set by the test.
#include "platform/MailPrograms.h"
#include <map>
#include <string>
#include <vector>

namespace ombrel::test {

class FakeMailPrograms : public MailPrograms {
public:
    std::string findProgram(std::string_view name) override {
        auto it = installed.find(std::string(name));
        return it == installed.end() ? std::string() : it->second;
    }
    [[nodiscard]] bool startCommand(std::string_view commandLine) override {
        started.emplace_back(commandLine);
        return startable;
    }
    [[nodiscard]] bool openUrl(std::string_view url) override {
        opened.emplace_back(url);
        return startable;
    }

    std::map<std::string, std::string> installed; // program name: full path
    std::vector<std::string> started;
    std::vector<std::string> opened;
    bool startable = true; // what a start and an open give
};

} // namespace ombrel::test
