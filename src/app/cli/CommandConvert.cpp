/*
 * Converts one image file into another: it reads the input first, stops with the refusal if that
 * fails, and otherwise hands the image and the options to the conversion, whose result becomes the
 * exit status.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "ops/FileTools.h"

namespace ombrel::cli {

int runConvert(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path in = arguments.at(0);
    const std::filesystem::path out = arguments.at(1);
    const CliOptions& options = session.options();
    const ops::ImageInput input = ops::readImage(session.files(), in);
    if (!input.ok())
        return refuse(session, input.refusal);
    return reportTool(session, ops::convertImageFile(session.files(), input,
                                                     {out, options.pakSlot, options.fourPaks,
                                                      options.assumeYes}));
}

} // namespace ombrel::cli
