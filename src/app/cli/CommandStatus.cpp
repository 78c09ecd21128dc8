/*
 * Asks the reader for its status and prints the code, with its text where there is one. A failed
 * connection is treated as kNoAnswer, so the line is printed then too, and the exit status is
 * failure.
 */
#include "app/cli/CliSession.h"
#include "reader/Protocol.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <cstdio>
#include <ostream>

namespace ombrel::cli {

int runStatus(CliSession& session, const std::vector<std::string>&) {
    const Byte status = session.connect() ? session.reader().GetStatus() : protocol::kNoAnswer;
    // "0x", two hex digits for one byte and the closing zero take five characters.
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", unsigned(status));
    const std::string_view text = str::statusText(status);
    session.out() << (text.empty() ? str::format(str::kStatusReport, code)
                                   : str::format(str::kStatusReportText, {code, text}))
                  << '\n';
    return status == protocol::kNoAnswer ? kExitFailed : kExitDone;
}

} // namespace ombrel::cli
