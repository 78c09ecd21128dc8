#pragma once
// The searches for the reader and what the user is told about them: the firmware warning after
// every handshake, and the "not found" report when the first search fails or the reader stops
// answering, with what each port met when a search found nothing.
#include "platform/UserInteraction.h"
#include "reader/Reader.h"
#include <string>

namespace ombrel::ops {

// The first search of the run (the window's start, the tool's first use of the reader). Does
// nothing when it ran before. True when the reader is found.
[[nodiscard]] bool detectReader(Reader& reader, UserInteraction& user);
// A later search on the same link; only the firmware warning is shown. True when found.
[[nodiscard]] bool searchReaderAgain(Reader& reader, UserInteraction& user);
// The reader did not answer: ReaderState becomes NotFound, status 255 is reported and the "not
// found" message shown, with the details under its text.
void reportReaderLost(Reader& reader, UserInteraction& user, std::string details = {});
// The "not found" message, with the details under its text.
Message readerNotFoundMessage(std::string details = {});

// What the last search met, a line for each port tried, and where the cause is known, what to
// do; then what the system says of its USB-serial adapters. With no port to try, that there is
// none. found: the search ended with the reader found.
std::string describeSearch(const ReaderLink& link, bool found);
// The line of one port.
std::string describePort(const PortOutcome& port, bool found);
// The warning about firmware older than the first supported version, when the last handshake met
// such a PlayStation reader.
void warnAboutOldFirmware(const Reader& reader, UserInteraction& user);

} // namespace ombrel::ops
