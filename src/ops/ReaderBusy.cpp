/*
 * Shows a single warning box with an OK button; it neither waits for the reader nor retries the
 * command.
 */
#include "ops/ReaderBusy.h"
#include "res/StringTable.h"
#include <string>

namespace ombrel::ops {

void tellReaderBusy(UserInteraction& user) {
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                             std::string(str::text(str::kReaderBusy)), Buttons::Ok,
                             MessageIcon::Warning});
}

} // namespace ombrel::ops
