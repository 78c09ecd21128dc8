#pragma once
// What the command bar does with the reader, behind a small interface so that the window can run
// it wherever the reader lives and tests can script it. ReaderForCommandBar is the plain form
// over the process's Reader, run on the calling thread.
#include "platform/UserInteraction.h"

namespace ombrel {
class Reader;
}

namespace ombrel::ui {

class CommandBarReader {
public:
    virtual ~CommandBarReader() = default;
    // The first search of the run; reports a missing reader itself.
    virtual void detectReader() = 0;
    // ReaderState is NotFound.
    virtual bool readerNotFound() const = 0;
    // Looks for the reader again and switches it on; true when it was found. Reports nothing
    // but the firmware warning.
    virtual bool searchAgain() = 0;
    // The "not found" message box, without a status-bar report.
    virtual void showReaderNotFound() = 0;
    // CardMode is N64.
    virtual bool n64Mode() const = 0;
    // Switches the reader off and closes the port.
    virtual void shutDown() = 0;
};

class ReaderForCommandBar : public CommandBarReader {
public:
    ReaderForCommandBar(Reader& reader, UserInteraction& user) : m_reader(reader), m_user(user) {}
    void detectReader() override;
    bool readerNotFound() const override;
    bool searchAgain() override;
    void showReaderNotFound() override;
    bool n64Mode() const override;
    void shutDown() override;

private:
    Reader& m_reader;
    UserInteraction& m_user;
};

} // namespace ombrel::ui
