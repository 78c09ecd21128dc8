#pragma once
// What a command that was refused because another one has the reader tells the user.
#include "platform/UserInteraction.h"

namespace ombrel::ops {

// Tells the user that the reader is busy and the command did not run.
void tellReaderBusy(UserInteraction& user);

} // namespace ombrel::ops
