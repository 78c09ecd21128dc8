/*
 * Copies one save off the card into a local clipboard, then turns that clipboard into file bytes
 * and commits them, so a copy that stops leaves the output untouched.
 */
#include "ops/CardSaveExport.h"
#include "convert/SingleSave.h"
#include "ops/CardSaveCopy.h"
#include "ops/FileTools.h"
#include "ops/FrameCheck.h"
#include "ops/SaveFileClipboard.h"
#include "res/StringTable.h"

namespace ombrel::ops {

CardSaveExport ExportCardSave(OperationContext& context, FileStore& files, int position,
                              const std::filesystem::path& out, ExistingFile existing) {
    SaveClipboard save;
    CardSaveExport result;
    // With Ask and nothing at out, this stays false: no Yes was given that could cover a file
    // turning up while the card is read.
    bool mayReplace = existing == ExistingFile::Replace;
    if (existing == ExistingFile::Ask && files.kind(out) != FileKind::Missing) {
        // An answer other than Yes returns the default result: Refused, text id 0 and an empty
        // fileRefusal.
        if (ask(context.user, str::format(str::kReplaceExistingFile, out.string()), Buttons::YesNo,
                MessageIcon::Warning) != Answer::Yes)
            return result;
        mayReplace = true;
    }
    result.outcome = CopySave(context, save, position);
    if (!result.outcome.done() || !save.holdsCompleteSave())
        return result;
    const convert::ImageKind kind = save.mode == CardMode::PlayStation
                                        ? convert::ImageKind::GmeDatabase
                                        : convert::ImageKind::N64Database;
    const bool withDirectory =
        convert::saveFormFor(out.extension().string(), kind) == convert::SaveForm::WithDirectory;
    result.fileRefusal = commitToolFile(files, out, saveFileBytes(save, withDirectory), mayReplace);
    return result;
}

} // namespace ombrel::ops
