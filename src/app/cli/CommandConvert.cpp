#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "convert/WholeImage.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

int runConvert(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path in = arguments.at(0);
    const std::filesystem::path out = arguments.at(1);
    const CliOptions& options = session.options();
    const std::optional<std::vector<Byte>> input = readInput(session, in);
    if (!input)
        return kExitFailed;
    const convert::Detection from = convert::detectImage(*input, extensionOf(in));
    if (from.kind == convert::ImageKind::Unknown)
        return refuse(session, str::format(str::kInputRefused, {in.string(), from.found}));
    const convert::Detection to = convert::outputKind(
        extensionOf(out), convert::holdsPlayStationCard(from.kind), options.fourPaks);
    if (to.kind == convert::ImageKind::Unknown)
        return refuse(session, str::format(str::kOutputRefused, {out.string(), to.found}));
    const convert::Conversion made =
        convert::convertImage(*input, from.kind, to.kind, options.pakSlot);
    if (!made.refusal.empty())
        return refuse(session, str::format(str::kOutputRefused, {out.string(), made.refusal}));
    if (int status = writeOutput(session, out, made.bytes, options.assumeYes); status != kExitDone)
        return status;
    if (convert::isDatabase(from.kind))
        session.err() << str::format(str::kNotesNotCarried, in.string()) << '\n';
    session.out() << str::format(str::kConverted, {in.string(), convert::kindName(from.kind),
                                                   out.string(), convert::kindName(to.kind)})
                  << '\n';
    return kExitDone;
}

} // namespace ombrel::cli
