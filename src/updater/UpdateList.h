#pragma once
// The update list: a text file of lines. A line containing "[" is a section
// line; every other line is an entry whose first field names a file. Any
// change of an entry's line on the server makes that file new.
#include <QString>
#include <QStringList>

namespace UpdateList {

// The entry lines of a list (section lines and empty lines left out),
// line ends "\r\n" or "\n".
QStringList entries(const QString& text);

// The first field of an entry: up to the first comma, blank or control
// character, or the text between double quotes ("" stands for one quote).
QString firstField(const QString& line);

// Names of the files to fetch, in the order of the server's list: the first
// field of every server entry that is not a line of the local list (whole
// lines, letter case ignored). Without a local list every entry counts.
// Each name appears once.
QStringList filesToDownload(const QString& serverList, const QString* localList);

// A name that stays inside the program folder: a plain file name, no folder
// separators, no "..", no drive or absolute path, no control characters.
bool isSafeFileName(const QString& name);

}  // namespace UpdateList
