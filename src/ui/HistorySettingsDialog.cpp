/*
 * Edits two history settings in a small dialog: the constructor fills the widgets from the
 * settings store, and store() writes both back on OK, while Cancel leaves the store untouched.
 */
#include "ui/HistorySettingsDialog.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ombrel::ui {

namespace {

// The cap in MB: at least one, at most a million (a terabyte of kept data).
constexpr int kMaxSizeCapMb = 1'000'000;

} // namespace

HistorySettingsDialog::HistorySettingsDialog(SettingsStore& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName("historySettings");
    setWindowTitle(uiText(str::kHistorySettingsTitle));
    m_optional = new QCheckBox(uiText(str::kHistoryOptionalBox), this);
    m_optional->setObjectName("historyOptional");
    m_optional->setChecked(settings.getInt(settings::kHistoryOptional, 0) != 0);
    m_sizeCap = new QSpinBox(this);
    m_sizeCap->setObjectName("historySizeCap");
    // The range must be set before the value: a new spin box ends at 99 and would cut a larger cap
    // down to that.
    m_sizeCap->setRange(1, kMaxSizeCapMb);
    // A stored value outside the range is brought to its nearer end, so 0 shows as 1 and 2000000
    // as 1000000; OK then stores the corrected number.
    m_sizeCap->setValue(std::clamp(
        settings.getInt(settings::kHistorySizeCap, settings::kDefaultHistorySizeCap), 1,
        kMaxSizeCapMb));
    auto* form = new QFormLayout;
    form->addRow(uiText(str::kHistorySizeCapLabel), m_sizeCap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Stored before accept(), because those listening for accepted read the new values from
        // the settings.
        store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_optional);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void HistorySettingsDialog::store() {
    m_settings.setInt(settings::kHistoryOptional, m_optional->isChecked() ? 1 : 0);
    m_settings.setInt(settings::kHistorySizeCap, m_sizeCap->value());
}

} // namespace ombrel::ui
