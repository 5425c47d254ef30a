#include "platform/ui/FolderDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kiv::platform::ui {

QString folderDialogStart(const QString& start)
{
    if (!start.trimmed().isEmpty() && QFileInfo(start).isDir())
        return QDir(start).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString chooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    // Qt's own dialog, not the desktop's: its texts come from the program's Portuguese translations.
    QFileDialog d(parent, title.isEmpty() ? QStringLiteral("Escolha a pasta") : title, folderDialogStart(start));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    d.setFileMode(QFileDialog::Directory);
    d.setLabelText(QFileDialog::Accept, QStringLiteral("Escolher"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Pasta:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

} // namespace kiv::platform::ui
