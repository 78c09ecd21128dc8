#pragma once
// The tool's --json output: one JSON document per command, built with Qt's JSON classes.
#include "convert/FileCheck.h"
#include "ops/Listing.h"
#include <QJsonObject>
#include <iosfwd>

namespace ombrel::cli {

// The document, indented, followed by a line feed.
void printJson(std::ostream& out, const QJsonObject& document);

// {"file": path, "consistent": bool, "findings": [{"code", "where", "text", "repairable"}],
//  "notes": [the same, on header bytes nothing reads]}
QJsonObject findingsJson(const std::string& path, const std::vector<convert::Finding>& findings,
                         const std::vector<convert::Finding>& notes);

// {"root": text, "mode": "PlayStation"|"N64", "totals": text (N64), "unreadable": [frame or page],
//  "entries": [{"position", "kind", "blocks" or "pages", "block" or "page", "text", "code",
//               "publisher" (N64), "product" (or null), "region" (or null), "note"}]}
// with kind one of save, middle, last, free, deleted, note, unreadable; code is the product code
// of a save's first block (empty elsewhere) or a note's game code.
QJsonObject listingJson(const ops::Listing& listing);

} // namespace ombrel::cli
