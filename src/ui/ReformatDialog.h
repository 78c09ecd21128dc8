#pragma once
// The Re-Format dialog: Start asks when the card holds a format, writes the blank format and
// closes the dialog in every case; the card is read again when anything was written.
#include "ui/OperationDialog.h"

namespace ombrel::ui {

class ReformatDialog : public OperationDialog {
    Q_OBJECT
public:
    ReformatDialog(ops::ReaderWork& work, UserInteraction& user, QWidget* parent = nullptr);

protected:
    void start() override;
    void setIdleControlsEnabled(bool enabled) override;
    int cancelQuestion() const override;
};

} // namespace ombrel::ui
