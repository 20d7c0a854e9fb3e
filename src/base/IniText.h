#pragma once
// The lines of an INI text as the programs that write such files by hand see
// them: "[Section]" lines, "key = value" lines and comment lines (starting with
// ';' or '#'). A value is every byte after the first '=' up to the line end,
// blanks around it excluded: ',' ';' '#' '=' and '\' are part of it.
#include <QByteArray>
#include <QString>
#include <vector>

struct IniEntry {
    QByteArray section;        // the name in brackets, blanks around it removed
    QByteArray key;            // blanks around it removed
    qsizetype valueBegin = 0;  // where the value stands in the text
    qsizetype valueEnd = 0;    // one past its last byte
};

// Every key line in the order of the text.
std::vector<IniEntry> iniEntries(const QByteArray& text);

// A value as the installation's configuration writes it: in double quotes,
// '\' and '"' escaped by a '\', so that blanks at either end survive too.
QString iniQuoted(const QString& value);
// The text of a value: a value in double quotes loses them and its escapes
// ('\' before '\' or '"'); any other value is taken as written.
QString iniUnquoted(const QString& value);
