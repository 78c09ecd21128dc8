#pragma once
// A .mcs save (PlayStation) or .note save (N64) file placed onto the card in the reader: a paste
// into the card's free blocks or pages that leaves the clipboard as it is. A file of the other
// platform, or no save file at all, is refused with a message that says which.
#include "ops/CardTransferOutcome.h"
#include "ops/Operation.h"
#include "platform/Bytes.h"

namespace ombrel::ops {

CardTransferOutcome ImportSaveOntoCard(OperationContext& context, ConstBytes saveFile);

} // namespace ombrel::ops
