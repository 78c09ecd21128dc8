#pragma once
// A single-save file of any form the program reads (convert/SaveForms) placed onto a medium (the
// card in the reader): a paste into its free blocks or pages that leaves the clipboard as it is.
// A file of the other platform, or no save file at all, is refused with a message that says
// which.
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include "platform/Bytes.h"
#include "platform/UserInteraction.h"
#include <string_view>

namespace ombrel::ops {

// fileName (its last part is enough) gives a raw save the name its bytes lack.
TransferOutcome ImportSaveOntoCard(SaveMedium& card, UserInteraction& user, ConstBytes saveFile,
                                   std::string_view fileName);

} // namespace ombrel::ops
