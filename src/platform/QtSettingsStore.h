#pragma once
// The program's settings in the user's profile: organisation "Halvard", application "Ombrel",
// group "1.10". Missing values read as the caller's default.
#include "platform/SettingsStore.h"
#include <QSettings>
#include <memory>

namespace ombrel {

class QtSettingsStore : public SettingsStore {
public:
    // The user's profile settings.
    QtSettingsStore();
    // Settings kept in an INI file at path (for tests and tools).
    explicit QtSettingsStore(const QString& path);

    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    int getInt(std::string_view key, int fallback = 0) const override;
    std::vector<std::string> getStringList(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    void setInt(std::string_view key, int value) override;
    void setStringList(std::string_view key, const std::vector<std::string>& value) override;

    // Every known setting that has a value, copied into memory with its type.
    MemorySettings snapshot() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace ombrel
