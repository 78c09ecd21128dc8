#pragma once
// The question which pak (1 to 4) of a file that holds four is taken: the conversion, the split,
// the merge and Restore ask it alike.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

class QWidget;

namespace ombrel::ui {

// Which pak of the file is taken; 0 is a cancel.
using PakChooser = std::function<int(const QString& file)>;

// "Pak 1" ... "Pak 4", and the question about the file: which pak is converted, or (taken)
// which one is split, merged or restored.
QStringList pakChoiceItems();
QString pakChoiceLabel(const std::filesystem::path& file, bool taken = true);

// The question in a list dialog over parent: 1 to 4, or 0 when cancelled.
int askWhichPak(QWidget* parent, const std::filesystem::path& file, bool taken = true);

} // namespace ombrel::ui
