#include "ops/CardSaveExport.h"
#include "convert/SaveForms.h"
#include "ops/CardMedium.h"
#include "ops/SaveCopy.h"
#include "ops/FileTools.h"
#include "ops/FrameCheck.h"
#include "ops/SaveFileClipboard.h"
#include "res/StringTable.h"

namespace ombrel::ops {

CardSaveExport ExportCardSave(OperationContext& context, FileStore& files, int position,
                              const std::filesystem::path& out, ExistingFile existing) {
    SaveClipboard save;
    CardSaveExport result;
    const std::string badName = convert::nameRefusal(
        out.filename().string(), context.reader.CardMode() == CardMode::PlayStation);
    if (!badName.empty()) {
        ask(context.user, badName, Buttons::Ok, MessageIcon::Error);
        return result;
    }
    bool mayReplace = existing == ExistingFile::Replace;
    if (existing == ExistingFile::Ask && files.kind(out) != FileKind::Missing) {
        if (ask(context.user, str::format(str::kReplaceExistingFile, out.string()), Buttons::YesNo,
                MessageIcon::Warning) != Answer::Yes)
            return result;
        mayReplace = true;
    }
    CardMedium card(context);
    result.outcome = CopySave(card, context.user, save, position);
    if (!result.outcome.done() || !save.holdsCompleteSave())
        return result;
    const convert::ImageKind kind = save.mode == CardMode::PlayStation
                                        ? convert::ImageKind::GmeDatabase
                                        : convert::ImageKind::N64Database;
    const convert::SaveFileWriting file =
        convert::writeSaveFile(saveFileBytes(save, true), kind, out.filename().string());
    result.fileRefusal =
        file.refusal.empty() ? commitToolFile(files, out, file.bytes, mayReplace) : file.refusal;
    return result;
}

} // namespace ombrel::ops
