#pragma once
// The bar over the file listing while the listed database file fails the check: what is wrong in
// a line, and a Repair button.
#include <QWidget>

class QLabel;
class QPushButton;

namespace ombrel::ui {

class RepairBar : public QWidget {
    Q_OBJECT
public:
    explicit RepairBar(QWidget* parent = nullptr);

    // Shows the bar for a file with this many findings; 0 hides it.
    void showFindings(int findings);
    QString text() const;
    QPushButton* repairButton() const { return m_button; }

signals:
    void repairClicked();

private:
    QLabel* m_label;
    QPushButton* m_button;
};

} // namespace ombrel::ui
