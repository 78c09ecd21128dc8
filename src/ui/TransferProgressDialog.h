#pragma once
// The small window a single-save transfer on the card shows while it runs: a line saying what
// runs ("Copying ...", "Deleting ...", "Preparing for Undelete ...") over a progress bar that
// steps with every frame or page.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace ombrel::ui {

class TransferProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferProgressDialog(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setProgress(int value, int maximum);
    QString text() const;
    int value() const;
    int maximum() const;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
};

} // namespace ombrel::ui
