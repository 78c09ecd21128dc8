/*
 * Turns a FileError into words for the user: its problem picks a string id from a table, and that
 * string is formatted with the path. The message box shows the same text that fileErrorText
 * returns.
 */
#include "dbfile/FileErrorText.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include <utility>

namespace ombrel::db {
namespace {

// Nothing ties this table to the enum at compile time. A problem without a row is reported with
// the read-failed text, so a new FileProblem needs a row here to be described correctly.
constexpr std::pair<FileProblem, int> kProblemTexts[] = {
    {FileProblem::NotFound, str::kFileNotFound},
    {FileProblem::IsFolder, str::kFileIsFolder},
    {FileProblem::NoPermission, str::kFileNoPermission},
    {FileProblem::TooLarge, str::kFileTooLarge},
    {FileProblem::ReadFailed, str::kFileReadFailed},
    {FileProblem::CannotCreate, str::kFileCannotCreate},
    {FileProblem::WriteFailed, str::kFileWriteFailed},
    {FileProblem::CommitFailed, str::kFileCommitFailed},
    {FileProblem::WrongSize, str::kFileWrongSize},
    {FileProblem::NoHistory, str::kFileNoHistory},
    {FileProblem::NotRegular, str::kFileNotRegular},
    {FileProblem::ChangedSince, str::kFileChangedSince},
    {FileProblem::DanglingLink, str::kFileDanglingLink},
};

int textId(FileProblem problem) {
    for (auto [p, id] : kProblemTexts)
        if (p == problem)
            return id;
    return str::kFileReadFailed;
}

} // namespace

std::string fileErrorText(const FileError& error) {
    return str::format(textId(error.problem), error.path.string());
}

void tellFileError(UserInteraction& user, const FileError& error) {
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)), fileErrorText(error),
                             Buttons::Ok, MessageIcon::Warning});
}

} // namespace ombrel::db
