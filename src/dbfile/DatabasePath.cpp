/*
 * Builds a card mode's file path from two settings and cuts a path into folder, base name and
 * extension by searching its text for the last '/' and the last dot. The extension test goes
 * through the same split, so it judges exactly what splitPath reports.
 */
#include "dbfile/DatabasePath.h"
#include <algorithm>
#include <cctype>

namespace ombrel::db {

std::filesystem::path DatabasePath(const SettingsStore& settings, CardMode mode) {
    bool n64 = mode == CardMode::N64;
    std::string folder = settings.getString(n64 ? settings::kDbPath64 : settings::kDbPath);
    std::string name = settings.getString(n64 ? settings::kDbName64 : settings::kDbName);
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return std::filesystem::path(folder + name);
}

PathParts splitPath(const std::filesystem::path& path) {
    std::string full = path.string();
    std::size_t slash = full.rfind('/');
    // The '/' stays with the folder, so the three parts joined give the input again: "a/b.c.GME"
    // becomes "a/", "b.c" and ".GME".
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    PathParts parts;
    parts.folder = full.substr(0, nameStart);
    std::string name = full.substr(nameStart);
    std::size_t dot = name.rfind('.');
    // Without a dot, dot is npos and substr takes the whole name.
    parts.baseName = name.substr(0, dot);
    if (dot != std::string::npos)
        parts.extension = name.substr(dot);
    return parts;
}

std::string databaseExtension(CardMode mode) {
    return mode == CardMode::N64 ? ".N64" : ".GME";
}

bool hasDatabaseExtension(const std::filesystem::path& path, CardMode mode) {
    std::string extension = splitPath(path).extension;
    std::string wanted = databaseExtension(mode);
    return std::equal(extension.begin(), extension.end(), wanted.begin(), wanted.end(),
                      [](char a, char b) {
                          // The casts matter: toupper is undefined for the negative values a
                          // signed char can hold.
                          return std::toupper(static_cast<unsigned char>(a)) ==
                                 std::toupper(static_cast<unsigned char>(b));
                      });
}

} // namespace ombrel::db
