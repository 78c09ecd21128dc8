#pragma once
// The save at a position of the card written out as a single-save file: what the command-line
// tool's save-export does with the card, and what a save dragged off the card onto a file
// manager's folder becomes. The save is copied as Copy copies it, into a clipboard of its own, so
// what Paste would paste stays as it was.
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include "platform/FileStore.h"
#include "platform/UserInteraction.h"
#include <filesystem>
#include <string>

namespace ombrel::ops {

// What is done with a file already at the output.
enum class ExistingFile {
    Refuse,  // the file stays; the refusal says how to replace it
    Ask,     // the user is asked first (Yes replaces it), before the card is read
    Replace, // the file is replaced
};

struct [[nodiscard]] CardSaveExport {
    TransferOutcome outcome;
    // Why the file was not written after the save was read; empty when it was, or when the copy
    // itself stopped (that stop has been told).
    std::string fileRefusal;

    bool written() const { return outcome.done() && fileRefusal.empty(); }
};

// The extension of out chooses the form (.mcs and .note with the directory part, anything else
// raw). The file is committed at once.
CardSaveExport ExportSave(SaveMedium& medium, UserInteraction& user, FileStore& files, int position,
                          const std::filesystem::path& out, ExistingFile existing);

} // namespace ombrel::ops
