#pragma once
// What the single-save commands share: the word that names the card in place of a database
// file, listing positions, and running a card-side copy, paste or delete as an operation on the
// session's reader.
#include "ops/FileSide.h"
#include "ops/SaveClipboard.h"
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ombrel::cli {

class CliSession;

// "card" names the card in the reader; any other word (./card included) names a file.
bool namesCard(const std::string& where);

// A listing position (1 and up, as list and file-list number their entries); nothing for
// another argument, after telling the user.
std::optional<int> positionArgument(CliSession& session, const std::string& text);

// The database file at path (.GME: PlayStation, otherwise N64) as the side of a transfer, read
// and committed through the session's file store, questions and refusals told on the terminal.
ops::FileSide fileSide(CliSession& session, const std::filesystem::path& path);

// A single-save job on the medium `where` names: the card in the reader (found first) or the
// database file at that path. The exit status: done, or refused, declined or stopped.
using MediumJob = std::function<ops::TransferOutcome(ops::SaveMedium&, UserInteraction&)>;
int runOnMedium(CliSession& session, const std::string& where, const MediumJob& job);
// The same on the card.
int runOnCard(CliSession& session, const MediumJob& job);

} // namespace ombrel::cli
