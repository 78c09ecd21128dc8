#pragma once
// The one way the window's parts ask the user for a file: Select file and Create new file, the
// Browse buttons of Backup, Restore and E-mail, and the Tools menu. It shows a file dialog; a test
// answers in its place.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ombrel {
class SettingsStore;
}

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
    // Empty: the folder the last such choice was made in (with the chooser's settings), else the
    // user's documents folder, else the home folder.
    QString initialFolder;
    QString initialName;
    // Save: the name and default suffix suggested with each filter entry, in the filter's order,
    // taking the place of initialName and defaultSuffix when that entry is chosen; none when
    // empty.
    QStringList filterNames{};
    QStringList filterSuffixes{};
};

// The name a save dialog shows once the user picked filter entry `entry`, the name field holding
// `typed`: the entry's suggested name while the field holds a suggestion (or nothing); otherwise
// what the user typed with the entry's suffix in place of the one it had (a suffix that no entry
// names stays, and one is added). An entry with no suffix (a form named by its file name alone)
// takes its suggestion.
QString nameForFilterEntry(const FileChoice& choice, int entry, const QString& typed);

class FileChooser {
public:
    using Answerer = std::function<QString(const FileChoice&)>;

    // The user's choice in a file dialog over parent; empty when cancelled.
    QString choose(const FileChoice& choice, QWidget* parent) const;
    // The answerer gives the choice instead of the dialog (tests); it is asked with the initial
    // folder filled in.
    void answerWith(Answerer answerer) { m_answerer = std::move(answerer); }
    // Choices without a folder of their own open where the last one was answered, kept here.
    void rememberFoldersIn(SettingsStore& settings) { m_settings = &settings; }

    // A chooser that always shows the dialog, for parts made without the window's.
    static const FileChooser& dialogs();

private:
    static QString showDialog(const FileChoice& choice, QWidget* parent);
    QString startFolder() const;
    void remember(const FileChoice& choice, const QString& answer) const;

    Answerer m_answerer;
    SettingsStore* m_settings = nullptr;
};

} // namespace ombrel::ui
