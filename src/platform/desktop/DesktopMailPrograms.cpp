#include "platform/desktop/DesktopMailPrograms.h"
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ombrel {

namespace {
QString qString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

std::string DesktopMailPrograms::findProgram(std::string_view name) {
    return QStandardPaths::findExecutable(qString(name)).toStdString();
}

bool DesktopMailPrograms::startCommand(std::string_view commandLine) {
    // The words are split as a command line is, quotes kept together; nothing else reads them.
    QStringList words = QProcess::splitCommand(qString(commandLine));
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
}

bool DesktopMailPrograms::openUrl(std::string_view url) {
    return QDesktopServices::openUrl(QUrl(qString(url)));
}

} // namespace ombrel
