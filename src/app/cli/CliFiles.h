#pragma once
// What the file commands (conversion, single saves, check and repair) share on the terminal: the
// tools' reads and writes (ops/FileTools) with their refusals on standard error.
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::ops {
struct ToolResult;
}

namespace ombrel::history {
struct StepOutcome;
}

namespace ombrel::cli {

class CliSession;

// The file's bytes; nothing when it cannot be read, after telling why on standard error.
std::optional<std::vector<Byte>> readInput(CliSession& session, const std::filesystem::path& path);

// Commits bytes to path, or tells why it could not. Never replaces an existing file unless
// mayReplace. Returns the exit status.
int writeOutput(CliSession& session, const std::filesystem::path& path, ConstBytes bytes,
                bool mayReplace);

// Prints "ombrel-cli: " and the text on standard error; returns the failure exit status.
int refuse(CliSession& session, const std::string& text);

// A tool's result on the terminal: what it did on standard output, its remark and why it stopped
// on standard error (a declined question has been told already). Returns the exit status.
int reportTool(CliSession& session, const ops::ToolResult& result);

// A history record's number as the user typed it: a positive integer, or nothing.
std::optional<std::int64_t> recordId(const std::string& text);

// An undo, redo or finished restore on the terminal: what it did on standard output, why not and
// what the history could not take of it on standard error. Returns the exit status.
int tellOutcome(CliSession& session, const history::StepOutcome& outcome);

// Refuses (exit status 1, why on standard error) when the history cannot be used, so that a
// history that could not be opened is told rather than listed as empty; nothing when it can.
std::optional<int> refuseWithoutHistory(CliSession& session);

// The extension with its dot, as given.
std::string extensionOf(const std::filesystem::path& path);

} // namespace ombrel::cli
