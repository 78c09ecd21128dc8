#include "ops/CardSaveImport.h"
#include "convert/SaveForms.h"
#include "ops/CardSavePaste.h"
#include "ops/FrameCheck.h"
#include "ops/SaveFileClipboard.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <string>

namespace ombrel::ops {

TransferOutcome ImportSaveOntoCard(OperationContext& context, ConstBytes saveFile,
                                       std::string_view fileName) {
    const CardMode mode = context.reader.CardMode();
    const convert::SaveFileReading reading =
        convert::readSaveFile(saveFile, fileName, mode == CardMode::PlayStation);
    if (!reading.ok()) {
        ask(context.user, reading.refusal, Buttons::Ok, MessageIcon::Error);
        return {TransferResult::Refused, str::kNotASaveFile, false, {}};
    }
    const std::optional<SaveClipboard> save = clipboardFromSaveFile(reading.save, mode);
    if (save)
        return PasteSave(context, *save, 0);
    return refuseTransfer(context.user, mode == CardMode::PlayStation ? str::kNoteOntoPsCard
                                                                      : str::kPsSaveOntoPak);
}

} // namespace ombrel::ops
