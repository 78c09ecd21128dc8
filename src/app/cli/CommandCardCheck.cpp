/*
 * Checks the card in the reader and reports the findings as JSON or as plain lines. The check
 * fills a report inside the operation, and printing starts only after that has ended. kindWord
 * gives the fixed words of the JSON, findingLine the string table entries of the plain report.
 */
#include "app/cli/CliSession.h"
#include "ops/CardCheck.h"
#include "res/CliTexts.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

namespace ombrel::cli {

namespace {

// The kind of a finding in the JSON document.
const char* kindWord(ops::CardFindingKind kind) {
    switch (kind) {
    case ops::CardFindingKind::Unreadable:
        return "unreadable";
    case ops::CardFindingKind::Directory:
        return "directory";
    case ops::CardFindingKind::HalfCapacity:
        return "half-capacity";
    }
    // A kind outside the enumerators gives an empty word here, while findingLine falls back to the
    // directory text.
    return "";
}

// A finding of the plain report under the name of its kind.
int findingLine(ops::CardFindingKind kind) {
    switch (kind) {
    case ops::CardFindingKind::Unreadable:
        return str::kCardFindingUnreadable;
    case ops::CardFindingKind::Directory:
        return str::kCardFindingDirectory;
    case ops::CardFindingKind::HalfCapacity:
        return str::kCardFindingHalfCapacity;
    }
    return str::kCardFindingDirectory;
}

} // namespace

int runCardCheck(CliSession& session, const std::vector<std::string>&) {
    if (!session.connect())
        return kExitFailed;
    ops::CardCheckReport report;
    ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
        report = ops::RunCardCheck(context);
    });
    // A check that was not carried out prints no report, so its empty findings are not taken for a
    // pass.
    if (!report.checked)
        return kExitFailed;
    if (session.options().json) {
        QJsonArray findings;
        for (const ops::CardFinding& finding : report.findings) {
            QJsonObject o;
            // The position is written twice: under a key that depends on the mode, and below under
            // "where", which is the same for both. An N64 finding at 5 has "page": 5 and "where":
            // 5.
            o["kind"] = kindWord(finding.kind);
            // Where: a frame (PlayStation) or page (N64); a directory fault's block or frame.
            o[report.mode == CardMode::N64 ? "page" : "frame"] = finding.where;
            o["where"] = finding.where;
            o["text"] = QString::fromStdString(finding.text);
            // The "code" key is left out when there is no code.
            if (!finding.code.empty())
                o["code"] = QString::fromStdString(finding.code);
            findings.append(o);
        }
        QJsonObject document;
        document["mode"] = report.mode == CardMode::N64 ? "N64" : "PlayStation";
        document["findings"] = findings;
        session.out() << QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
    } else if (report.findings.empty()) {
        session.out() << str::text(str::kCardCheckPassed) << '\n';
    } else {
        session.out() << str::format(str::kCardCheckFound, std::to_string(report.findings.size()))
                      << '\n';
        for (const ops::CardFinding& finding : report.findings)
            session.out() << str::format(findingLine(finding.kind), finding.text) << '\n';
    }
    // Findings give the failure status in both output forms, so a script can tell the result
    // without reading the text.
    return report.findings.empty() ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
