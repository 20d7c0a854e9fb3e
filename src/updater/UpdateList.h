#pragma once
// The update list: a text file of lines. A line containing "[" is a section
// line; every other line is an entry whose first field names a file. Any
// change of an entry's line on the server makes that file new.
//
// A published list names its release in one section line and gives every
// file's size and SHA-256 as the last two fields of its entry; an updater that
// knows only names and whole-line comparison reads it unchanged:
//
//   [release 2027.1.3 sequence 42]
//   QuorinelContri,2301784,5be2...64 hex digits
//   readme_LDG.txt,2021-05-01,1311,09af...        (fields in between are kept)
//
// The sequence grows with every release; the installed release's sequence is
// the floor below which nothing is installed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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

// A name that stays inside the program folder: a plain file name, not hidden
// (no leading dot), no folder separators, no "..", no drive or absolute path,
// no control characters.
bool isSafeFileName(const QString& name);

struct ReleaseFile {
    QString name;
    qint64 size = 0;
    QByteArray sha256;  // 32 raw bytes
};

struct Release {
    QString name;          // "2027.1.3"
    quint64 sequence = 0;  // 1, 2, 3 ...
    QList<ReleaseFile> files;  // in the order of the list

    // The file of that name, letter case ignored; null when not listed.
    const ReleaseFile* find(const QString& fileName) const;
};

// "[release NAME sequence N]"
QString releaseSection(const QString& name, quint64 sequence);
// "name,size,sha256 in lower-case hex"; the name in double quotes when it
// holds a comma, a blank or a quote.
QString releaseEntry(const ReleaseFile& file);
// A release name the section line can carry: letters, digits, '.', '_', '-'.
bool isValidReleaseName(const QString& name);

// The release a published list describes: exactly one release section, and
// on every entry line a size and a SHA-256 as the last two fields, each name
// listed once. Nothing when the text is not such a list; problem (when given)
// then says why, in the publisher's words.
std::optional<Release> parseRelease(const QString& text, QString* problem = nullptr);

// The sequence in the release section of a list, 0 when it has none (a list
// from before releases were numbered, or no list at all).
quint64 releaseSequence(const QString& text);

}  // namespace UpdateList
