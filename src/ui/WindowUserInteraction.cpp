/*
 * Shows messages as Qt message boxes and passes status codes and progress on to sinks the window
 * sets. showMessage() hands each message to the presenter, by default showMessageBox(), which maps
 * icon and buttons to Qt's and the clicked button back to an Answer. A sink that is not set drops
 * its reports. The busy cursor is counted, and the message path shares that count to lift the wait
 * cursor while a box is open.
 */
#include "ui/WindowUserInteraction.h"
#include <QApplication>
#include <QCursor>
#include <QMessageBox>

namespace ombrel::ui {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

// The first button is the default, as on the platform the texts were written for.
ButtonSet boxButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return {QMessageBox::Ok, QMessageBox::Ok};
    case Buttons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case Buttons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case Buttons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    case Buttons::RetryCancel:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry};
    case Buttons::AbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    }
    return {QMessageBox::Ok, QMessageBox::Ok};
}

Answer answerOf(int button, Buttons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        // Closed by the window manager or Esc: the box's "stop" answer.
        return negativeAnswer(buttons);
    }
}

} // namespace

// Blocks in a nested event loop until the box is answered, and like all Qt widgets must run on the
// application's main thread.
Answer showMessageBox(const Message& message) {
    const ButtonSet set = boxButtons(message.buttons);
    QMessageBox box(boxIcon(message.icon), QString::fromStdString(message.caption),
                    QString::fromStdString(message.text), set.buttons,
                    QApplication::activeWindow());
    // negativeDefault moves the default to the button that stops: Cancel when the set has one, as
    // with Yes, No and Cancel, otherwise No, as with Yes and No.
    box.setDefaultButton(
        message.negativeDefault
            ? (set.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No)
            : set.defaultButton);
    box.setObjectName("messageBox");
    if (!message.details.empty())
        box.setDetailedText(QString::fromStdString(message.details));
    return answerOf(box.exec(), message.buttons);
}

WindowUserInteraction::WindowUserInteraction() : m_presenter(showMessageBox) {}

Answer WindowUserInteraction::showMessage(const Message& message) {
    // A question must be seen with the normal pointer even inside a busy stretch.
    const bool busy = m_busyDepth > 0;
    if (busy)
        QApplication::restoreOverrideCursor();
    // The presenter is called without a check, unlike the sinks, so setPresenter() must be given a
    // callable one.
    const Answer answer = m_presenter(message);
    // Puts back the cursor taken off above. m_busyDepth did not change meanwhile, so the later
    // setBusyCursor(false) must find its entry on Qt's cursor stack.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return answer;
}

void WindowUserInteraction::reportStatus(int code) {
    if (m_statusSink)
        m_statusSink(code);
}

// Qt stacks override cursors, so each true pushes one and each false pops one: after two true
// calls, one false still leaves the wait cursor. A false at depth 0 is ignored, so it cannot pop a
// cursor that other code has set.
void WindowUserInteraction::setBusyCursor(bool busy) {
    if (busy) {
        ++m_busyDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        --m_busyDepth;
        QApplication::restoreOverrideCursor();
    }
}

void WindowUserInteraction::setProgress(int value, int maximum) {
    if (m_progressSink)
        m_progressSink(value, maximum);
}

void WindowUserInteraction::setProgressText(const std::string& text) {
    if (m_progressTextSink)
        m_progressTextSink(text);
}

} // namespace ombrel::ui
