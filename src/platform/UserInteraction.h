#pragma once
// Everything the operations say to the user or need from the user's side of the program:
// message boxes with their exact text, buttons and icon, status-bar reports, progress and the
// busy cursor. Nothing here runs the window's events: operations run off the window's thread,
// whose own event loop keeps the window live. The GUI shows real dialogs, the command-line
// tool prints to the terminal, tests script the answers and record what was shown.
#include <string>

namespace ombrel {

// Status codes for the status bar that are not a reader status byte (those are reported as they
// come: 0x20 to 0x26, 0x40, 0x41).
namespace status {
inline constexpr int kCardNotInserted = 34;
inline constexpr int kCardReady = 35;
inline constexpr int kCardNotRecognized = 36;
inline constexpr int kNewCardInserted = 37;
inline constexpr int kCardNotFormatted = 85;
inline constexpr int kPakIdAreaDamaged = 86;     // listed, but its ID area needs a repair
inline constexpr int kPakDamaged = 87;           // notes share pages
inline constexpr int kCardReadIncompletely = 88; // listed, but some frames could not be read
inline constexpr int kSpaceLost = 89;            // listed, but space is used by no save
inline constexpr int kReaderNotFound = 255;
} // namespace status

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Error, Warning, Question, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    std::string caption;
    std::string text;
    Buttons buttons = Buttons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The "stop" button (Cancel, No) is the default instead of the "go ahead" one.
    bool negativeDefault = false;
    // More for those who want it, under the text; empty for none.
    std::string details{};
};

// The answer that means "go ahead" for a set of buttons, and the one that means "stop".
inline Answer positiveAnswer(Buttons b) {
    switch (b) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
    case Buttons::AbortRetryIgnore:
        return Answer::Retry;
    default:
        return Answer::Ok;
    }
}
inline Answer negativeAnswer(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    default:
        return Answer::Cancel;
    }
}

class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // Shows a modal message box and returns the button chosen.
    virtual Answer showMessage(const Message& message) = 0;
    // Shows the status text of a status code in the status bar (codes of the status table).
    virtual void reportStatus(int code) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // Progress of a long operation: value out of maximum; maximum 0 hides it.
    virtual void setProgress(int value, int maximum) = 0;
    // The line of text shown above the progress bar while it shows ("Copying ..."). A user
    // without such a line ignores it.
    virtual void setProgressText(const std::string& text) { (void)text; }
};

// A user interaction that shows nothing and answers every question negatively: for code paths
// that run without anybody to ask (benchmarks, headless helpers).
class SilentUser : public UserInteraction {
public:
    Answer showMessage(const Message& m) override { return negativeAnswer(m.buttons); }
    void reportStatus(int) override {}
    void setBusyCursor(bool) override {}
    void setProgress(int, int) override {}
};

} // namespace ombrel
