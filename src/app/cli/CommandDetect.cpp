#include "app/cli/CliSession.h"
#include "reader/FirmwareText.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

int runDetect(CliSession& session, const std::vector<std::string>&) {
    if (!session.connect())
        return kExitFailed;
    Reader& reader = session.reader();
    // The card mode by the word the JSON output and the history give it.
    session.out() << str::format(str::kDetectReport,
                                 {reader.link().portDevice(),
                                  reader.isPlayStation() ? "PlayStation" : "N64",
                                  firmwareText(reader.FirmwareVersion())})
                  << '\n';
    return kExitDone;
}

} // namespace ombrel::cli
