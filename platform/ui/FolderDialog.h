// The folder picker of every window: Qt's own dialog (its texts in Portuguese with the program's
// translations), folders only, starting in the given folder or, when that one does not exist, in the
// program's own folder.
#pragma once

#include <QString>

class QWidget;

namespace kiv::platform::ui {

// The folder chosen; empty when the user cancelled.
[[nodiscard]] QString chooseFolder(QWidget* parent, const QString& title, const QString& start = {});

// Where chooseFolder() opens: `start` when it is an existing folder, else the program's folder.
[[nodiscard]] QString folderDialogStart(const QString& start);

} // namespace kiv::platform::ui
