#pragma once
// Edit > History Settings…: whether a change goes on without history when its record cannot be
// written (off by default), and the cap on the data the history keeps, in MB (512 by default).
// OK stores both; what uses them takes the new values from the next change on.
#include "platform/SettingsStore.h"
#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace ombrel::ui {

class HistorySettingsDialog : public QDialog {
    Q_OBJECT
public:
    HistorySettingsDialog(SettingsStore& settings, QWidget* parent);

    QCheckBox* optionalBox() const { return m_optional; }
    QSpinBox* sizeCapBox() const { return m_sizeCap; }

private:
    void store();

    SettingsStore& m_settings;
    QCheckBox* m_optional;
    QSpinBox* m_sizeCap;
};

} // namespace ombrel::ui
