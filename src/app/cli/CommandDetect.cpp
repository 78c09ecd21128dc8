/*
 * Finds the reader and prints its port, mode and firmware as three labelled lines. Nothing goes to
 * standard output when the search fails, as connect has already dealt with the messages.
 */
#include "app/cli/CliSession.h"
#include "reader/FirmwareText.h"
#include <ostream>

namespace ombrel::cli {

int runDetect(CliSession& session, const std::vector<std::string>&) {
    if (!session.connect())
        return kExitFailed;
    Reader& reader = session.reader();
    session.out() << "port: " << reader.link().portDevice() << '\n'
                  << "mode: " << (reader.isPlayStation() ? "PlayStation" : "N64") << '\n'
                  << "firmware: " << firmwareText(reader.FirmwareVersion()) << '\n';
    return kExitDone;
}

} // namespace ombrel::cli
