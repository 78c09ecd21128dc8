/*
 * Builds the JSON documents for file findings and card listings as Qt objects, and writes such an
 * object to a stream as indented text. Building and printing are separate steps: findingsJson and
 * listingJson touch no stream, and printJson adds nothing to what it is given. The keys and kind
 * words are literals here, so scripts can rely on them.
 */
#include "app/cli/CliJson.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <ostream>

namespace ombrel::cli {

void printJson(std::ostream& out, const QJsonObject& document) {
    out << QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}

namespace {

QJsonArray findingList(const std::vector<convert::Finding>& findings) {
    QJsonArray list;
    // The name goes to fromUtf8 with its length, so it needs no terminating zero.
    for (const convert::Finding& finding : findings)
        list.append(QJsonObject{
            {"code", QString::fromUtf8(convert::findingName(finding.code).data(),
                                       qsizetype(convert::findingName(finding.code).size()))},
            {"where", finding.where},
            {"text", QString::fromStdString(finding.text)},
            {"repairable", finding.repairable},
        });
    return list;
}

} // namespace

QJsonObject findingsJson(const std::string& path, const std::vector<convert::Finding>& findings,
                         const std::vector<convert::Finding>& notes) {
    // Notes have no part in the verdict: no findings and two notes still give "consistent": true.
    return QJsonObject{
        {"file", QString::fromStdString(path)},
        {"consistent", findings.empty()},
        {"findings", findingList(findings)},
        {"notes", findingList(notes)},
    };
}

namespace {

QString kindName(ops::EntryKind kind) {
    switch (kind) {
    case ops::EntryKind::Title:
        return "save";
    case ops::EntryKind::MiddlePage:
        return "middle";
    case ops::EntryKind::LastPage:
        return "last";
    case ops::EntryKind::Null:
        return "free";
    case ops::EntryKind::Deleted:
        return "deleted";
    case ops::EntryKind::Note:
        return "note";
    case ops::EntryKind::Unreadable:
        return "unreadable";
    }
    // Reached only by a value outside the enumerators above, which is then listed as free.
    return "free";
}

// Regions by fixed names that scripts can match, whatever the string table says.
QJsonValue regionValue(Region region) {
    switch (region) {
    case Region::NorthAmerica:
        return "North America";
    case Region::Europe:
        return "Europe";
    case Region::Japan:
        return "Japan";
    case Region::Unknown:
        break;
    }
    // Unknown and unlisted values become JSON null, so the "region" key is there for every entry.
    return QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject listingJson(const ops::Listing& listing) {
    // Chooses the key names as well as the mode word: an N64 entry has "pages" and "page", any
    // other "blocks" and "block".
    const bool pak = listing.mode == CardMode::N64;
    QJsonArray entries;
    for (const ops::ListingEntry& entry : listing.entries) {
        QJsonObject item{
            {"position", entry.position},
            {"kind", kindName(entry.kind)},
            {pak ? "pages" : "blocks", entry.count},
            {pak ? "page" : "block", entry.block},
            {"text", QString::fromStdString(entry.text)},
            {"code", QString::fromStdString(entry.code)},
        };
        if (pak)
            item.insert("publisher", QString::fromStdString(entry.publisher));
        // An empty product is written as null instead of being left out, so a script can read the
        // key without testing for it.
        item.insert("product", entry.product.empty()
                                   ? QJsonValue(QJsonValue::Null)
                                   : QJsonValue(QString::fromStdString(entry.product)));
        item.insert("region", regionValue(entry.region));
        // Unlike product and region, a missing note leaves its key out altogether.
        if (entry.note)
            item.insert("note", QString::fromStdString(*entry.note));
        entries.append(item);
    }
    QJsonArray unreadable;
    for (int frame : listing.unreadableFrames)
        unreadable.append(frame);
    QJsonObject document{
        {"root", QString::fromStdString(listing.rootText)},
        {"mode", pak ? "N64" : "PlayStation"},
        {"entries", entries},
        {"unreadable", unreadable},
    };
    // Totals are optional too: without a value the document has no "totals" key.
    if (listing.totals)
        document.insert("totals", QString::fromStdString(*listing.totals));
    return document;
}

} // namespace ombrel::cli
