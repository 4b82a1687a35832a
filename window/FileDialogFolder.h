#pragma once

// The folder the program's file dialogs open in: the folder of the file last chosen in one of
// them, or, the first time and whenever that folder is gone, the user's documents folder (the
// home folder where there is none). Never the working directory, which on Windows is the
// program's own folder under Program Files, where a user cannot write.
//
// The folder is kept in the program's settings (QSettings under the organization and
// application names the program sets), not in Qt's settings shared by every Qt program.

#include <QString>

QString fileDialogFolder();
// Remembers the folder of `chosenFile` for the next dialog; an empty name (a cancelled dialog)
// changes nothing.
void rememberFileDialogFolder(const QString& chosenFile);
