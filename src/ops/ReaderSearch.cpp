/*
 * Runs the reader searches and puts their outcome into words for the user. detectReader and
 * searchReaderAgain let the Reader search, then show the firmware warning if a handshake took
 * place; only detectReader goes on to report a failure. That report is built by describeSearch
 * from what the link kept of its last scan, one line for each port through describePort, so it has
 * to be made before another search replaces those results.
 */
#include "ops/ReaderSearch.h"
#include "res/PortTexts.h"
#include "res/StringTable.h"
#include <utility>

namespace ombrel::ops {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names)
        all += (all.empty() ? "" : ", ") + name;
    return all;
}

// The text's values go in this order: port number, device name, then the extra detail, which stays
// empty for texts that have none.
std::string portLine(int id, const PortOutcome& port, std::string_view more = {}) {
    return str::format(id, {std::to_string(port.comNumber), port.device, more});
}

std::string permissionLine(const PortOutcome& port, const PortFacts& facts) {
    // Group advice helps only if a group is known and the user lacks it; otherwise the plain text
    // is used. Past this point, a group that lists the user is one that has not taken effect yet,
    // while one that does not list them still has to be joined.
    if (facts.group.empty() || facts.inGroup)
        return portLine(str::kPortNoPermission, port);
    return portLine(facts.groupListsUser ? str::kPortGroupNotYet : str::kPortNotInGroup, port,
                    facts.group);
}

std::string openFailedLine(const PortOutcome& port) {
    // Without facts about the port, the error from opening it is all that can be shown.
    if (!port.facts)
        return portLine(str::kPortOpenFailed, port, port.error);
    const PortFacts& facts = *port.facts;
    switch (facts.access) {
    case PortFacts::Access::Missing:
        return portLine(str::kPortMissing, port);
    case PortFacts::Access::NoPermission:
        return permissionLine(port, facts);
    case PortFacts::Access::NoDevice:
        return portLine(str::kPortNoHardware, port);
    case PortFacts::Access::Busy:
        if (facts.holders.empty())
            return portLine(str::kPortBusy, port);
        break;
    case PortFacts::Access::Opens:
    case PortFacts::Access::Other:
        // It opens for others, or fails for a reason of its own: a program that holds it (by a
        // lock file) is the likely cause; else the system's reason is all there is.
        if (facts.holders.empty())
            return portLine(str::kPortOpenFailed, port, port.error);
        break;
    }
    // Reached only through the breaks above, so holders has at least one name here.
    return portLine(str::kPortBusyBy, port, joined(facts.holders));
}

// The handshake ran (successfully or not) and ends with the firmware warning.
void afterSearch(SearchOutcome outcome, const Reader& reader, UserInteraction& user) {
    if (outcome == SearchOutcome::HandshakeFailed || outcome == SearchOutcome::Found)
        warnAboutOldFirmware(reader, user);
}

} // namespace

bool detectReader(Reader& reader, UserInteraction& user) {
    const SearchOutcome outcome = reader.DetectReader();
    // No new search ran, so nothing is shown again and the answer comes from the state the reader
    // is in now.
    if (outcome == SearchOutcome::AlreadyStarted)
        return reader.readerState() == ReaderState::Found;
    // The firmware warning comes before the report of a lost reader, so after a failed handshake
    // the user may see both.
    afterSearch(outcome, reader, user);
    if (outcome != SearchOutcome::Found)
        reportReaderLost(reader, user, describeSearch(reader.link(), false));
    return outcome == SearchOutcome::Found;
}

bool searchReaderAgain(Reader& reader, UserInteraction& user) {
    const SearchOutcome outcome = reader.searchReaderAgain();
    // A failure is only returned here: neither the reader state nor the status is changed by this
    // function, and reporting is up to the caller.
    afterSearch(outcome, reader, user);
    return outcome == SearchOutcome::Found;
}

void reportReaderLost(Reader& reader, UserInteraction& user, std::string details) {
    // The state is changed before the user is told, so code that runs during the status report or
    // the message already sees NotFound.
    reader.setReaderState(ReaderState::NotFound);
    user.reportStatus(status::kReaderNotFound);
    user.showMessage(readerNotFoundMessage(std::move(details)));
}

Message readerNotFoundMessage(std::string details) {
    Message message{std::string(str::text(str::kProgramTitle)),
                    std::string(str::text(str::kReaderNotFound)), Buttons::Ok, MessageIcon::Error};
    message.details = std::move(details);
    return message;
}

std::string describePort(const PortOutcome& port, bool found) {
    switch (port.result) {
    case PortOutcome::Result::Answered:
        // found speaks for the search as a whole, so a port that answered in a search without
        // success is one whose handshake failed.
        return portLine(found ? str::kPortReaderFound : str::kPortHandshakeFailed, port);
    case PortOutcome::Result::NoAnswer:
        // A program that also holds the port may be taking the answers, so its name is worth more
        // than the plain text.
        if (port.facts && !port.facts->holders.empty())
            return portLine(str::kPortNoAnswerShared, port, joined(port.facts->holders));
        return portLine(str::kPortNoAnswer, port);
    case PortOutcome::Result::OpenFailed:
        break;
    }
    return openFailedLine(port);
}

std::string describeSearch(const ReaderLink& link, bool found) {
    std::vector<std::string> lines;
    const std::vector<PortOutcome>& scan = link.lastScan();
    if (scan.empty())
        lines.emplace_back(str::text(str::kNoSerialPort));
    // Set once one port in the scan is Missing; ports without facts do not count.
    bool portGone = false;
    for (const PortOutcome& port : scan) {
        lines.push_back(describePort(port, found));
        portGone = portGone || (port.facts && port.facts->access == PortFacts::Access::Missing);
    }
    const AdapterFacts& adapters = link.lastAdapters();
    // These adapters have no port and so no line from the loop above. A running brltty changes the
    // text for each of them, which is why the general hint below is left out when there are some.
    for (const std::string& adapter : adapters.portless)
        lines.push_back(str::format(
            adapters.brlttyRunning ? str::kAdapterTakenByBrltty : str::kAdapterVanished, adapter));
    // Without an adapter in sight the daemon is only a suspect where a port is missing.
    if (adapters.brlttyRunning && adapters.portless.empty() && (scan.empty() || portGone))
        lines.emplace_back(str::text(str::kBrlttyRunning));
    // Newlines go between the lines only, so the text ends without one.
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void warnAboutOldFirmware(const Reader& reader, UserInteraction& user) {
    // The reader decides from its last handshake; callers can therefore call this without checking
    // the version or card mode.
    if (!reader.firmwareNeedsWarning())
        return;
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                             std::string(str::text(str::kFirmwareWarning)), Buttons::Ok,
                             MessageIcon::Warning});
}

} // namespace ombrel::ops
