#pragma once
// Backup: the whole inserted card, frame by frame, into a database file (.GME for a PlayStation
// card, .N64 for an N64 pak): the header with its mirrors of the directory, empty notes and the
// card image.
//
// The file is built in memory and committed whole only when every frame is in: a backup that
// stops early for any reason (Cancel, a prompt answered with Cancel, the reader's failure
// answers, a file that cannot be written) never leaves part of a card under the chosen name.
// A file that was there keeps its bytes as they were; a new name gets an empty database of the
// card mode. Either way the target is not made the current file.
#include "ops/FrameCheck.h"
#include "platform/FileStore.h"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::ops {

// The file a backup writes for a typed name: the name with the mode's extension (".GME" or
// ".N64", compared case-sensitively) in place of any other. Empty when the name has no base
// name.
std::filesystem::path backupTarget(const std::string& fileName, CardMode mode);

struct BackupRequest {
    std::string fileName; // as typed, or as chosen in the file chooser
    // Ask before replacing an existing file (Start); the chooser already asked (Browse).
    bool askOverwrite = true;
};

enum class BackupResult {
    Refused,   // nothing was written: the dialog stays open for another try
    Completed, // the file holds the whole card: it becomes the current database file
    Cancelled, // stopped early: an existing target is untouched, a new one an empty database
};

struct [[nodiscard]] BackupOutcome {
    BackupResult result = BackupResult::Refused;
    std::filesystem::path target;
};

// Every frame (page) of the inserted card read into an image, each checked and tried again as a
// backup does, with the progress over the frames; nothing when the read stopped (Cancel, a
// prompt answered with Cancel, the reader's failure answers, told as they came).
std::optional<std::vector<Byte>> ReadWholeCard(OperationContext& context,
                                               const ReformatHook& reformat = {});

// The backup itself. Progress runs over the frames while they are read (its maximum 0 once
// they are all in or the transfer stopped).
BackupOutcome RunBackup(OperationContext& context, FileStore& files, const BackupRequest& request,
                        const ReformatHook& reformat = {});

} // namespace ombrel::ops
