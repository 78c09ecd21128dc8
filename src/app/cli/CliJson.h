#pragma once
// The tool's --json output: one JSON document per command, built with Qt's JSON classes.
#include "convert/FileCheck.h"
#include <QJsonObject>
#include <iosfwd>

namespace ombrel::cli {

// The document, indented, followed by a line feed.
void printJson(std::ostream& out, const QJsonObject& document);

// {"file": path, "consistent": bool, "findings": [{"code", "where", "text", "repairable"}]}
QJsonObject findingsJson(const std::string& path, const std::vector<convert::Finding>& findings);

} // namespace ombrel::cli
