#pragma once
// The one way the window's parts ask the user for a file: Select file and Create new file, the
// Browse buttons of Backup, Restore and E-mail, and the Tools menu. It shows a file dialog; a test
// answers in its place.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ombrel::ui {

// What the user is asked for.
struct FileChoice {
    enum class Purpose {
        Name,          // a file to open or make: any name, existing or not
        Existing,      // a file to read: it must exist
        Save,          // a file to write: replacing an existing one is asked first
        Folder,        // a folder that exists
        ExistingFiles, // files to read, one or more: the answer holds them a line each
    };
    QString title;
    QString filter; // entries "description (patterns)" apart by ";;"
    Purpose purpose = Purpose::Existing;
    QString defaultSuffix;
    QString initialFolder;
    QString initialName;
    // Save: the name and default suffix suggested with each filter entry, in the filter's order,
    // taking the place of initialName and defaultSuffix when that entry is chosen; none when
    // empty.
    QStringList filterNames{};
    QStringList filterSuffixes{};
};

class FileChooser {
public:
    using Answerer = std::function<QString(const FileChoice&)>;

    // The user's choice in a file dialog over parent; empty when cancelled.
    QString choose(const FileChoice& choice, QWidget* parent) const;
    // The answerer gives the choice instead of the dialog (tests).
    void answerWith(Answerer answerer) { m_answerer = std::move(answerer); }

    // A chooser that always shows the dialog, for parts made without the window's.
    static const FileChooser& dialogs();

private:
    Answerer m_answerer;
};

} // namespace ombrel::ui
