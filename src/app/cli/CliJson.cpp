#include "app/cli/CliJson.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <ostream>

namespace ombrel::cli {

void printJson(std::ostream& out, const QJsonObject& document) {
    out << QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}

QJsonObject findingsJson(const std::string& path, const std::vector<convert::Finding>& findings) {
    QJsonArray list;
    for (const convert::Finding& finding : findings)
        list.append(QJsonObject{
            {"code", QString::fromUtf8(convert::findingName(finding.code).data(),
                                       qsizetype(convert::findingName(finding.code).size()))},
            {"where", finding.where},
            {"text", QString::fromStdString(finding.text)},
            {"repairable", finding.repairable},
        });
    return QJsonObject{
        {"file", QString::fromStdString(path)},
        {"consistent", findings.empty()},
        {"findings", list},
    };
}

} // namespace ombrel::cli
