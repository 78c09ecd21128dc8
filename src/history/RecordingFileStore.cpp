/*
 * Puts a history record around the replacing of a database file. Files with other extensions, and
 * paths where no file exists yet, go straight to m_real; otherwise commitChange() reads the old
 * content, adds a record that keeps it, commits, and then finishes or discards that record.
 * Trouble with the record after the commit goes to tell() and leaves the result of the commit as
 * it is.
 */
#include "history/RecordingFileStore.h"
#include "history/ContentHash.h"
#include "history/RecordUpdate.h"
#include <algorithm>
#include <cctype>

namespace ombrel::history {

namespace {

// Gives the last extension with its dot: card.gme gives .GME, card.gme.bak gives .BAK. The lambda
// takes an unsigned char because std::toupper is undefined for negative values other than EOF.
std::string upperExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return extension;
}

} // namespace

bool isDatabaseFileName(const std::filesystem::path& path) {
    const std::string extension = upperExtension(path);
    return extension == ".GME" || extension == ".N64";
}

std::optional<FileError> RecordingFileStore::commit(const std::filesystem::path& path,
                                                    ConstBytes bytes) {
    if (!isDatabaseFileName(path))
        return m_real.commit(path, bytes);
    return commitChange(path, bytes, ChangeNote{ChangeKind::Import, std::nullopt});
}

std::optional<FileError> RecordingFileStore::commitChange(const std::filesystem::path& path,
                                                          ConstBytes bytes,
                                                          const ChangeNote& note) {
    if (!isDatabaseFileName(path) || m_real.kind(path) != FileKind::File)
        return m_real.commit(path, bytes);
    FileBytes old = m_real.read(path, kMaxStoredFileSize);
    // Any other read failure ends the change here, before the history or the file is touched,
    // since there is no old content to keep.
    if (!old.ok() && old.error->problem != FileProblem::TooLarge)
        return old.error;
    // A file too large for a database file is replaced as it is; it is no database file.
    if (!old.ok())
        return m_real.commit(path, bytes);

    HistoryRecord record;
    record.action = note.kind;
    record.medium = Medium::File;
    record.mode = upperExtension(path) == ".N64" ? CardMode::N64 : CardMode::PlayStation;
    // The absolute path names the same file whatever folder a later run starts in: b/../card.gme
    // seen from /a is stored as /a/card.gme.
    record.path = std::filesystem::absolute(path).lexically_normal().string();
    record.before = contentHash(old.bytes);
    record.title = note.title;
    const Kept before[] = {{std::string(kKeptBefore), old.bytes}};
    const std::optional<std::int64_t> id = m_history.add(record, before);
    // Past this check an empty id means going on without history, so the steps below test id
    // before they touch a record.
    if (!id && !m_goOnWithoutHistory)
        return FileError{FileProblem::NoHistory, path, m_history.problem()};
    if (std::optional<FileError> error = m_real.commit(path, bytes)) {
        // The commit changed nothing: there is no change to record.
        if (id)
            tell(discardRecord(m_history, *id));
        return error;
    }
    if (id) {
        const Kept after[] = {{std::string(kKeptAfter), bytes}};
        // The file is changed whatever the record says now: the change is done, and the user
        // is told of the record.
        tell(finishRecord(m_history, *id, RecordState::Done, contentHash(bytes), -1, after));
    }
    return std::nullopt;
}

void RecordingFileStore::tell(const std::optional<std::string>& notice) {
    if (notice && m_tell)
        m_tell(*notice);
}

} // namespace ombrel::history
