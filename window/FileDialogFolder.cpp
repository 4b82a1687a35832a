/*
 * Keeps one folder path in QSettings, stored when a file is chosen and checked against the disk
 * each time it is read.
 */
#include "FileDialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kFolderKey = QStringLiteral("fileDialogs/lastFolder");

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString fileDialogFolder()
{
    // A key never stored reads as an empty string, which isFolder rejects, so the documents folder
    // is tried next.
    const QString last = QSettings().value(kFolderKey).toString();
    if (isFolder(last))
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

void rememberFileDialogFolder(const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    QSettings().setValue(kFolderKey, QFileInfo(chosenFile).absolutePath());
}
