#pragma once
// The program's help, shown in a window of its own at a numbered context (the anchors "c<n>" of
// the help page). One help window serves the whole run; opening another context moves it there.
#include <QDialog>

class QTextBrowser;

namespace ombrel::ui {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void showContext(int context);
    int currentContext() const { return m_context; }

private:
    QTextBrowser* m_text;
    int m_context = 0;
};

} // namespace ombrel::ui
