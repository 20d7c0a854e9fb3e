#include "updater/UpdateList.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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

bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c <= QLatin1Char(' ');
}

// The first field of line; end receives the index just after it.
QString scanFirstField(const QString& line, qsizetype& end)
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
                ++i;  // the closing quote
                break;
            }
        }
        end = i;
        return field;
    }
    for (; i < line.size() && !isSeparator(line[i]); ++i) field += line[i];
    end = i;
    return field;
}

// The fields of line from index from on, split at commas, blanks and control
// characters, empty ones left out.
QStringList fieldsFrom(const QString& line, qsizetype from)
{
    QStringList out;
    QString field;
    for (qsizetype i = from; i <= line.size(); ++i) {
        if (i == line.size() || isSeparator(line[i])) {
            if (!field.isEmpty()) out << field;
            field.clear();
        } else {
            field += line[i];
        }
    }
    return out;
}

const QRegularExpression& sectionPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*\\[\\s*release\\s+([A-Za-z0-9._-]+)\\s+sequence\\s+([0-9]{1,19})\\s*\\]\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool isLowerOrUpperHex(const QString& text)
{
    for (const QChar c : text)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    return true;
}

bool isDecimal(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !text.isEmpty() && text.size() <= 18;  // fits in 64 bits
}

std::optional<ReleaseFile> parseEntry(const QString& line)
{
    qsizetype end = 0;
    ReleaseFile file;
    file.name = scanFirstField(line, end);
    const QStringList rest = fieldsFrom(line, end);
    if (file.name.isEmpty() || rest.size() < 2) return std::nullopt;
    const QString size = rest[rest.size() - 2];
    const QString hash = rest.last();
    if (!isDecimal(size) || hash.size() != 64 || !isLowerOrUpperHex(hash)) return std::nullopt;
    file.size = size.toLongLong();
    file.sha256 = QByteArray::fromHex(hash.toLatin1());
    return file;
}

std::optional<Release> fail(QString* problem, const QString& why)
{
    if (problem) *problem = why;
    return std::nullopt;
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
    qsizetype end = 0;
    return scanFirstField(line, end);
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
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String(".."))) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;  // folders, absolute paths, drive letters
    for (const QChar c : name)
        if (c < QLatin1Char(' ') || c == QChar(0x7f)) return false;
    return true;
}

const ReleaseFile* Release::find(const QString& fileName) const
{
    for (const ReleaseFile& file : files)
        if (file.name.compare(fileName, Qt::CaseInsensitive) == 0) return &file;
    return nullptr;
}

QString releaseSection(const QString& name, quint64 sequence)
{
    return QStringLiteral("[release %1 sequence %2]").arg(name).arg(sequence);
}

QString releaseEntry(const ReleaseFile& file)
{
    // A name with a separator or a quote in it goes between double quotes.
    QString name = file.name;
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return isSeparator(c) || c == QLatin1Char('"'); }))
        name = QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return QStringLiteral("%1,%2,%3").arg(name).arg(file.size).arg(QString::fromLatin1(file.sha256.toHex()));
}

bool isValidReleaseName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return pattern.match(name).hasMatch();
}

std::optional<Release> parseRelease(const QString& text, QString* problem)
{
    Release release;
    bool hasSection = false;
    QSet<QString> names;
    for (const QString& line : lines(text)) {
        if (isSectionLine(line)) {
            const QRegularExpressionMatch section = sectionPattern().match(line);
            if (!section.hasMatch()) continue;  // other sections are for the reader's eyes
            if (hasSection) return fail(problem, QStringLiteral("more than one release section"));
            hasSection = true;
            release.name = section.captured(1);
            release.sequence = section.captured(2).toULongLong();
            if (release.sequence == 0) return fail(problem, QStringLiteral("the release sequence must be 1 or more"));
            continue;
        }
        if (line.trimmed().isEmpty()) continue;
        const std::optional<ReleaseFile> file = parseEntry(line);
        if (!file) return fail(problem, QStringLiteral("no size and SHA-256 at the end of: ") + line);
        if (names.contains(file->name.toCaseFolded()))
            return fail(problem, QStringLiteral("listed twice: ") + file->name);
        names.insert(file->name.toCaseFolded());
        release.files << *file;
    }
    if (!hasSection) return fail(problem, QStringLiteral("no section line [release NAME sequence N]"));
    return release;
}

quint64 releaseSequence(const QString& text)
{
    for (const QString& line : lines(text))
        if (const QRegularExpressionMatch section = sectionPattern().match(line); section.hasMatch())
            return section.captured(2).toULongLong();
    return 0;
}

}  // namespace UpdateList
