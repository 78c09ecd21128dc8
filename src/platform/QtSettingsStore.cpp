/*
 * Keeps settings in QSettings, converting between UTF-8 strings and Qt's types. Both constructors
 * enter the same group, and every later access is relative to it. A snapshot walks a fixed table
 * of keys, whose types choose the getter and setter for each copy.
 */
#include "platform/QtSettingsStore.h"
#include <QStringList>

namespace ombrel {

namespace {

constexpr const char* kOrganization = "Halvard";
constexpr const char* kApplication = "Ombrel";
constexpr const char* kGroup = "1.10";

// Serves for values too. The length is passed because a string_view need not end in a zero byte.
QString qKey(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

enum class KeyType { String, Int, List };
struct KnownKey {
    std::string key;
    KeyType type;
};

// A key missing here is left out of snapshot(). The type must be the one its readers ask for, as
// MemorySettings keeps a separate map for each type.
std::vector<KnownKey> knownKeys() {
    using namespace settings;
    std::vector<KnownKey> keys = {
        {kDbPath, KeyType::String},   {kDbName, KeyType::String}, {kDbPath64, KeyType::String},
        {kDbName64, KeyType::String}, {kMailSel, KeyType::Int},   {kMailPath, KeyType::String},
        {kDatelFlag, KeyType::Int},   {kPorts, KeyType::List},
    };
    // Adds MailSel0 to MailSel3; the bare MailSel above is a different, integer setting.
    for (int client = 0; client < kMailSelCount; ++client)
        keys.push_back({std::string(kMailSelPrefix) + std::to_string(client), KeyType::String});
    return keys;
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             kOrganization, kApplication)) {
    // The group is never ended, so DBPath is stored as 1.10/DBPath throughout.
    m_settings->beginGroup(kGroup);
}

QtSettingsStore::QtSettingsStore(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {
    m_settings->beginGroup(kGroup);
}

// Only a missing key gives the fallback; a stored empty string comes back empty.
std::string QtSettingsStore::getString(std::string_view key, std::string_view fallback) const {
    QVariant v = m_settings->value(qKey(key));
    return v.isValid() ? v.toString().toStdString() : std::string(fallback);
}

// Text that is no number, such as "abc", clears ok and gives the fallback, just like a missing
// key.
int QtSettingsStore::getInt(std::string_view key, int fallback) const {
    bool ok = false;
    int value = m_settings->value(qKey(key)).toInt(&ok);
    return ok ? value : fallback;
}

std::vector<std::string> QtSettingsStore::getStringList(std::string_view key) const {
    std::vector<std::string> list;
    // A missing key yields an empty list, and a value held as a single string a list of one.
    for (const QString& s : m_settings->value(qKey(key)).toStringList())
        list.push_back(s.toStdString());
    return list;
}

void QtSettingsStore::setString(std::string_view key, std::string_view value) {
    m_settings->setValue(qKey(key), qKey(value));
}

void QtSettingsStore::setInt(std::string_view key, int value) {
    m_settings->setValue(qKey(key), value);
}

void QtSettingsStore::setStringList(std::string_view key, const std::vector<std::string>& value) {
    QStringList list;
    for (const auto& s : value)
        list << QString::fromStdString(s);
    m_settings->setValue(qKey(key), list);
}

MemorySettings QtSettingsStore::snapshot() const {
    MemorySettings copy;
    for (const KnownKey& k : knownKeys()) {
        // Copying an absent key would store an empty value or 0 and hide the fallback that readers
        // of the copy pass.
        if (!m_settings->contains(qKey(k.key)))
            continue;
        switch (k.type) {
        case KeyType::String:
            copy.setString(k.key, getString(k.key));
            break;
        case KeyType::Int:
            copy.setInt(k.key, getInt(k.key));
            break;
        case KeyType::List:
            copy.setStringList(k.key, getStringList(k.key));
            break;
        }
    }
    return copy;
}

} // namespace ombrel
