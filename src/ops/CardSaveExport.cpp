/*
 * Copies one save into a local clipboard, turns it into the bytes of a save file and commits them.
 * The file name and any question about replacing come first, so a refusal there costs no card
 * read. Trouble with the copy is kept in outcome, and trouble with the file in fileRefusal.
 */
#include "ops/CardSaveExport.h"
#include "convert/SaveForms.h"
#include "ops/FileTools.h"
#include "ops/FrameCheck.h"
#include "ops/SaveCopy.h"
#include "ops/SaveFileClipboard.h"
#include "res/StringTable.h"

namespace ombrel::ops {

CardSaveExport ExportSave(SaveMedium& medium, UserInteraction& user, FileStore& files, int position,
                          const std::filesystem::path& out, ExistingFile existing) {
    SaveClipboard save;
    CardSaveExport result;
    const std::string badName =
        convert::nameRefusal(out.filename().string(), medium.mode() == CardMode::PlayStation);
    if (!badName.empty()) {
        ask(user, badName, Buttons::Ok, MessageIcon::Error);
        return result;
    }
    // Refuse asks nothing here: mayReplace stays false and is handed to commitToolFile with the
    // bytes.
    bool mayReplace = existing == ExistingFile::Replace;
    if (existing == ExistingFile::Ask && files.kind(out) != FileKind::Missing) {
        if (ask(user, str::format(str::kReplaceExistingFile, out.string()), Buttons::YesNo,
                MessageIcon::Warning) != Answer::Yes)
            return result;
        mayReplace = true;
    }
    result.outcome = CopySave(medium, user, save, position);
    if (!result.outcome.done() || !save.holdsCompleteSave())
        return result;
    const convert::ImageKind kind = save.mode == CardMode::PlayStation
                                        ? convert::ImageKind::GmeDatabase
                                        : convert::ImageKind::N64Database;
    const convert::SaveFileWriting file =
        convert::writeSaveFile(saveFileBytes(save, true), kind, out.filename().string());
    // A refusal from the conversion is passed on as it is, and then commitToolFile is not called.
    result.fileRefusal =
        file.refusal.empty() ? commitToolFile(files, out, file.bytes, mayReplace) : file.refusal;
    return result;
}

} // namespace ombrel::ops
