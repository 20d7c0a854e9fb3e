#pragma once
// Moving verified update files from the work folder into the program folder,
// and emptying the work folder afterwards.
#include <QString>
#include <QStringList>

namespace UpdateFiles {

// Puts tempDir/name in place of the program folder's file of that name
// (letter case ignored), or adds it. The new file is written beside the old
// one and renamed over it, so a running program's file is replaced whole.
// The old file's permissions are kept; a new file is executable when it is a
// program (ELF or "#!" script). False when the file could not be put in place.
bool install(const QString& tempDir, const QString& appDir, const QString& name);

// Deletes every file in tempDir except folders and files whose name contains
// keepText (letter case counts).
void cleanWorkFolder(const QString& tempDir, const QString& keepText);

}  // namespace UpdateFiles
