/*
 * Parses the file as a save of the reader's card mode and hands it to PasteSave; when that fails,
 * a second parse for the other mode decides only which refusal is told.
 */
#include "ops/CardSaveImport.h"
#include "ops/CardSavePaste.h"
#include "ops/FrameCheck.h"
#include "ops/SaveFileClipboard.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <string>

namespace ombrel::ops {

CardTransferOutcome ImportSaveOntoCard(OperationContext& context, ConstBytes saveFile) {
    const CardMode mode = context.reader.CardMode();
    const std::optional<SaveClipboard> save = clipboardFromSaveFile(saveFile, mode);
    // Position 0 names no save, which sends a PlayStation paste to the free blocks; an N64 paste
    // ignores it.
    if (save)
        return PasteSave(context, *save, 0);
    const CardMode other = mode == CardMode::PlayStation ? CardMode::N64 : CardMode::PlayStation;
    if (!clipboardFromSaveFile(saveFile, other)) {
        ask(context.user, str::format(str::kNotASaveFile, std::to_string(saveFile.size())),
            Buttons::Ok, MessageIcon::Error);
        return {TransferResult::Refused, str::kNotASaveFile, false};
    }
    return refuseTransfer(context.user, mode == CardMode::PlayStation ? str::kNoteOntoPsCard
                                                                      : str::kPsSaveOntoPak);
}

} // namespace ombrel::ops
