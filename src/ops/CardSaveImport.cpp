/*
 * Turns the bytes of a save file into a temporary clipboard for the card's mode and hands it to
 * PasteSave. Unreadable bytes are refused with the reader's own message, while the outcome carries
 * kNotASaveFile.
 */
#include "ops/CardSaveImport.h"
#include "convert/SaveForms.h"
#include "ops/FrameCheck.h"
#include "ops/SaveFileClipboard.h"
#include "ops/SavePaste.h"
#include "ops/TransferSteps.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <string>

namespace ombrel::ops {

TransferOutcome ImportSaveOntoCard(SaveMedium& card, UserInteraction& user, ConstBytes saveFile,
                                   std::string_view fileName) {
    const CardMode mode = card.mode();
    const convert::SaveFileReading reading =
        convert::readSaveFile(saveFile, fileName, mode == CardMode::PlayStation);
    if (!reading.ok()) {
        ask(user, reading.refusal, Buttons::Ok, MessageIcon::Error);
        return {TransferResult::Refused, str::kNotASaveFile, false, {}};
    }
    const std::optional<SaveClipboard> save = clipboardFromSaveFile(reading.save, mode);
    // Position 0 names no save, so the paste looks for free room and overwrites nothing.
    if (save)
        return PasteSave(card, user, *save, 0);
    return refuseOutcome(user, mode == CardMode::PlayStation ? str::kNoteOntoPsCard
                                                             : str::kPsSaveOntoPak);
}

} // namespace ombrel::ops
