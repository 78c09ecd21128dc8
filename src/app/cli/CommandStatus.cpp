/*
 * Prints the reader's status byte in hex, followed by its text if it has one. A failed connection
 * is treated as kNoAnswer, so the line is printed either way and the exit status tells the
 * failure.
 */
#include "app/cli/CliSession.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"
#include <cstdio>
#include <ostream>

namespace ombrel::cli {

int runStatus(CliSession& session, const std::vector<std::string>&) {
    const Byte status = session.connect() ? session.reader().GetStatus() : protocol::kNoAnswer;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", unsigned(status));
    session.out() << "status: " << code;
    if (auto text = str::statusText(status); !text.empty())
        session.out() << ' ' << text;
    session.out() << '\n';
    return status == protocol::kNoAnswer ? kExitFailed : kExitDone;
}

} // namespace ombrel::cli
