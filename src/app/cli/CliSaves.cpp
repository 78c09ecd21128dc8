/*
 * Runs a single-save job on either the card or a database file and turns its outcome into an exit
 * status. runOnMedium chooses by the word given: the card path connects the reader and works
 * inside an operation, while the file path needs no reader.
 */
#include "app/cli/CliSaves.h"
#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "ops/CardHistory.h"
#include "ops/CardMedium.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileMedium.h"
#include "res/StringTable.h"
#include <algorithm>
#include <cctype>

namespace ombrel::cli {

namespace {

constexpr const char* kCardWord = "card";
constexpr std::size_t kMostPositionDigits = 3;

} // namespace

bool namesCard(const std::string& where) {
    return where == kCardWord;
}

std::optional<int> positionArgument(CliSession& session, const std::string& text) {
    // Length and digits are checked before stoi, which would throw on other text. "0" and "000"
    // are refused, "007" gives 7, and 999 is the highest position.
    if (text.empty() || text.size() > kMostPositionDigits ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        std::stoi(text) < 1) {
        refuse(session, str::format(str::kBadPosition, text));
        return std::nullopt;
    }
    return std::stoi(text);
}

ops::FileSide fileSide(CliSession& session, const std::filesystem::path& path) {
    return ops::FileSide{session.files(), path, ops::cardModeOfFile(path), session.user()};
}

int runOnCard(CliSession& session, const MediumJob& job) {
    if (!session.connect())
        return kExitFailed;
    // Declared outside the lambda because the exit status is read from it after the operation has
    // ended.
    ops::TransferOutcome outcome;
    ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
        ops::CardMedium card(context);
        // Every change the job makes on the card is recorded before it is written.
        ops::HistoryJournal journal(session.history(), context.user, session.historyOptional());
        // The journal must be set before the job runs, or its writes would go unrecorded. The
        // title follows the job because it comes from the outcome.
        card.setJournal(&journal);
        outcome = job(card, context.user);
        journal.setTitle(outcome.title);
    });
    return outcome.done() ? kExitDone : kExitFailed;
}

int runOnMedium(CliSession& session, const std::string& where, const MediumJob& job) {
    if (namesCard(where))
        return runOnCard(session, job);
    ops::FileMedium file(fileSide(session, where));
    return job(file, session.user()).done() ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
