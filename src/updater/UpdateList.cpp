#include "updater/UpdateList.h"

#include <QSet>

namespace UpdateList {

namespace {

QStringList lines(const QString& text)
{
    QStringList out = text.split(QLatin1Char('\n'));
    for (QString& line : out)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return out;
}

bool isSectionLine(const QString& line)
{
    return line.contains(QLatin1Char('['));
}

}  // namespace

QStringList entries(const QString& text)
{
    QStringList out;
    for (const QString& line : lines(text))
        if (!isSectionLine(line) && !line.trimmed().isEmpty()) out << line;
    return out;
}

QString firstField(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] <= QLatin1Char(' ')) ++i;  // leading blanks
    QString field;
    if (i < line.size() && line[i] == QLatin1Char('"')) {
        for (++i; i < line.size(); ++i) {
            if (line[i] != QLatin1Char('"')) {
                field += line[i];
            } else if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += QLatin1Char('"');
                ++i;
            } else {
                break;
            }
        }
        return field;
    }
    for (; i < line.size(); ++i) {
        if (line[i] == QLatin1Char(',') || line[i] <= QLatin1Char(' ')) break;
        field += line[i];
    }
    return field;
}

QStringList filesToDownload(const QString& serverList, const QString* localList)
{
    QSet<QString> known;
    if (localList)
        for (const QString& line : lines(*localList)) known.insert(line.toCaseFolded());

    QStringList names;
    QSet<QString> seen;
    for (const QString& line : entries(serverList)) {
        if (known.contains(line.toCaseFolded())) continue;
        const QString name = firstField(line);
        if (name.isEmpty() || seen.contains(name.toCaseFolded())) continue;
        seen.insert(name.toCaseFolded());
        names << name;
    }
    return names;
}

bool isSafeFileName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;  // folders, absolute paths, drive letters
    if (name == QLatin1String(".")) return false;
    for (const QChar c : name)
        if (c < QLatin1Char(' ') || c == QChar(0x7f)) return false;
    return true;
}

}  // namespace UpdateList
