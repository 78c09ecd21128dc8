#pragma once
// What the command bar does with the reader, behind a small interface so that the window can run
// it wherever the reader lives and tests can script it. Each step that talks to the reader says
// when it is over through a callback on the window's thread. ReaderForCommandBar is the form over
// the window's reader work.
#include "platform/UserInteraction.h"
#include <functional>

namespace ombrel::ops {
class ReaderWork;
}

namespace ombrel::ui {

class CommandBarReader {
public:
    virtual ~CommandBarReader() = default;
    // The first search of the run; reports a missing reader itself. then runs afterwards.
    virtual void detectReader(std::function<void()> then) = 0;
    // Refresh's part: a reader that was not found is looked for again (switched on when found),
    // and the "not found" message shown when it stays away. then(found) runs afterwards; when
    // another command has the reader the user is told so, and then does not run.
    virtual void findReader(std::function<void(bool found)> then) = 0;
    // CardMode is N64.
    virtual bool n64Mode() const = 0;
    // Switches the reader off and closes the port.
    virtual void shutDown() = 0;
};

class ReaderForCommandBar : public CommandBarReader {
public:
    // user tells a refusal while another command has the reader.
    ReaderForCommandBar(ops::ReaderWork& work, UserInteraction& user)
        : m_work(work), m_user(user) {}
    void detectReader(std::function<void()> then) override;
    void findReader(std::function<void(bool found)> then) override;
    bool n64Mode() const override;
    void shutDown() override;

private:
    ops::ReaderWork& m_work;
    UserInteraction& m_user;
};

} // namespace ombrel::ui
