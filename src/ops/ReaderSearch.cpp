/*
 * Runs the reader searches and tells the user how they ended. Both searches hand their outcome to
 * the same firmware check; the first one also reports the reader as lost unless it was found or
 * had been searched for before.
 */
#include "ops/ReaderSearch.h"
#include "res/StringTable.h"

namespace ombrel::ops {

namespace {

// The handshake ran (successfully or not) and ends with the firmware warning.
void afterSearch(SearchOutcome outcome, const Reader& reader, UserInteraction& user) {
    if (outcome == SearchOutcome::HandshakeFailed || outcome == SearchOutcome::Found)
        warnAboutOldFirmware(reader, user);
}

} // namespace

bool detectReader(Reader& reader, UserInteraction& user) {
    const SearchOutcome outcome = reader.DetectReader();
    // A repeated call shows no message and answers from the kept state, which reportReaderLost may
    // have set to NotFound since.
    if (outcome == SearchOutcome::AlreadyStarted)
        return reader.readerState() == ReaderState::Found;
    // Comes before the not-found report, so a failed handshake can show the firmware warning first
    // and the report second.
    afterSearch(outcome, reader, user);
    if (outcome != SearchOutcome::Found)
        reportReaderLost(reader, user);
    return outcome == SearchOutcome::Found;
}

bool searchReaderAgain(Reader& reader, UserInteraction& user) {
    const SearchOutcome outcome = reader.searchReaderAgain();
    afterSearch(outcome, reader, user);
    return outcome == SearchOutcome::Found;
}

void reportReaderLost(Reader& reader, UserInteraction& user) {
    // Set before the message box opens, so anything that reads the state meanwhile already sees
    // NotFound.
    reader.setReaderState(ReaderState::NotFound);
    user.reportStatus(status::kReaderNotFound);
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                             std::string(str::text(str::kReaderNotFound)), Buttons::Ok,
                             MessageIcon::Error});
}

void warnAboutOldFirmware(const Reader& reader, UserInteraction& user) {
    if (!reader.firmwareNeedsWarning())
        return;
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                             std::string(str::text(str::kFirmwareWarning)), Buttons::Ok,
                             MessageIcon::Warning});
}

} // namespace ombrel::ops
