#pragma once
// The program's settings: string and integer values by key, missing values reading as the
// caller's default. QtSettingsStore keeps them in the user's profile; MemorySettings in memory.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

namespace settings {
inline constexpr const char* kDbPath = "DBPath";     // folder of the current .GME file, '/'-ended
inline constexpr const char* kDbName = "DBName";     // file name of the current .GME file
inline constexpr const char* kDbPath64 = "DBPath64"; // folder of the current .N64 file
inline constexpr const char* kDbName64 = "DBName64"; // file name of the current .N64 file
inline constexpr const char* kMailSel = "MailSel";   // index of the chosen e-mail client, 0..4
inline constexpr const char* kMailSelPrefix = "MailSel"; // "MailSel0".."MailSel3": command lines
inline constexpr int kMailSelCount = 4;                  // clients with a stored command line
inline constexpr const char* kMailPath = "MailPath";     // program of the user-defined client
inline constexpr const char* kDatelFlag = "DatelFlag";   // "Used with Massive Memory Card 1440"
inline constexpr const char* kPorts = "Ports"; // up to four device paths standing for COM1..COM4
// The history of changes: 1 makes a change whose record cannot be written all the same.
inline constexpr const char* kHistoryOptional = "HistoryOptional";
inline constexpr const char* kHistorySizeCap = "HistorySizeCap"; // MB of kept data, default 512
inline constexpr int kDefaultHistorySizeCap = 512;
// Restore, Re-format and Duplicate read back every frame they write, 1 (the default) or 0.
inline constexpr const char* kVerifyWrites = "VerifyWrites";
// "Keep a copy of the card first" in the whole-card dialogs, 1 (the default) or 0.
inline constexpr const char* kKeepCardCopy = "KeepCardCopy";
// The folder the last file dialog without a folder of its own (the Tools menu's, the history's)
// was answered in; the next such dialog opens there.
inline constexpr const char* kFilesPath = "FilesPath";
} // namespace settings

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::vector<std::string> getStringList(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setStringList(std::string_view key, const std::vector<std::string>& value) = 0;
};

// Settings held in memory: for tests, and for the command-line tool, which reads the user's
// settings once and never writes them back.
class MemorySettings : public SettingsStore {
public:
    std::string getString(std::string_view key, std::string_view fallback = {}) const override {
        auto it = m_strings.find(std::string(key));
        return it == m_strings.end() ? std::string(fallback) : it->second;
    }
    int getInt(std::string_view key, int fallback = 0) const override {
        auto it = m_ints.find(std::string(key));
        return it == m_ints.end() ? fallback : it->second;
    }
    std::vector<std::string> getStringList(std::string_view key) const override {
        auto it = m_lists.find(std::string(key));
        return it == m_lists.end() ? std::vector<std::string>{} : it->second;
    }
    void setString(std::string_view key, std::string_view value) override {
        m_strings[std::string(key)] = std::string(value);
    }
    void setInt(std::string_view key, int value) override { m_ints[std::string(key)] = value; }
    void setStringList(std::string_view key, const std::vector<std::string>& value) override {
        m_lists[std::string(key)] = value;
    }

private:
    std::map<std::string, std::string> m_strings;
    std::map<std::string, int> m_ints;
    std::map<std::string, std::vector<std::string>> m_lists;
};

} // namespace ombrel
