#pragma once
// The whole-file reads and writes of the conversion, single-save and check commands, through the
// session's file store: a file is read at once into memory, and a new content is committed at
// once, so a failure leaves the old file as it was.
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::cli {

class CliSession;

// The largest file the commands read: the combined emulator save file.
std::size_t maxInputSize();

// The file's bytes; nothing when it cannot be read, after telling why on standard error.
std::optional<std::vector<Byte>> readInput(CliSession& session, const std::filesystem::path& path);

// Commits bytes to path, or tells why it could not. Never replaces an existing file unless
// mayReplace. Returns the exit status.
int writeOutput(CliSession& session, const std::filesystem::path& path, ConstBytes bytes,
                bool mayReplace);

// Prints "ombrel-cli: " and the text on standard error; returns the failure exit status.
int refuse(CliSession& session, const std::string& text);

// The extension with its dot, as given.
std::string extensionOf(const std::filesystem::path& path);

// The database file kind the path's extension names: .N64 in any case an N64 file, anything
// else a .GME file, as the file listing takes them.
convert::ImageKind databaseKindOf(const std::filesystem::path& path);

} // namespace ombrel::cli
