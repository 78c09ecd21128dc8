/*
 * Turns file errors and the result of looking for a database file into message boxes. A FileError
 * gets its text through textId(), takes in its path and any detail, and is shown by
 * tellFileError(). CheckDatabaseFile() goes that way when the path names something that is not a
 * usable file, and shows a short fixed text when the name is missing or nothing was found.
 */
#include "ops/FileMessages.h"
#include "dbfile/CheckDatabaseFile.h"
#include "history/Undo.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include <utility>

namespace ombrel::ops {
namespace {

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
    // Reached for a problem without a row in kProblemTexts, so a new FileProblem value needs a row
    // there or the user is told of a failed read.
    return str::kFileReadFailed;
}

} // namespace

std::string fileErrorText(const FileError& error) {
    std::string text = str::format(textId(error.problem), error.path.string());
    if (!error.detail.empty())
        text += "\n" + error.detail;
    return text;
}

std::string outcomeText(const history::StepOutcome& outcome) {
    // Without a file error the text stands alone, with no trailing line break.
    if (!outcome.fileError)
        return outcome.text;
    return outcome.text + "\n" + fileErrorText(*outcome.fileError);
}

void tellFileError(UserInteraction& user, const FileError& error) {
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)), fileErrorText(error),
                             Buttons::Ok, MessageIcon::Warning});
}

bool CheckDatabaseFile(FileStore& store, const std::filesystem::path& path, CardMode mode,
                       UserInteraction& user) {
    const auto tell = [&user](int textId) {
        user.showMessage({std::string(str::text(str::kProgramTitle)),
                          std::string(str::text(textId)), Buttons::Ok, MessageIcon::Question});
    };
    switch (db::findDatabaseFile(store, path)) {
    case db::DatabaseFileFound::File:
        return true;
    case db::DatabaseFileFound::NoName:
        tell(str::kInputFilename);
        return false;
    case db::DatabaseFileFound::IsFolder:
        tellFileError(user, FileError{FileProblem::IsFolder, path});
        return false;
    case db::DatabaseFileFound::NotRegular:
        tellFileError(user, FileError{FileProblem::NotRegular, path});
        return false;
    // Leaves the switch for the shared ending, where the text depends on the mode. A value that no
    // case handles would end there too and be refused.
    case db::DatabaseFileFound::Missing:
        break;
    }
    tell(mode == CardMode::N64 ? str::kN64NotFound : str::kGmeNotFound);
    return false;
}

} // namespace ombrel::ops
