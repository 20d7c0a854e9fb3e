/*
 * Splits INI text into section and key lines and records, for each key line, the byte range of its
 * value in the original text, so that a caller can read or replace just those bytes. It also
 * quotes and unquotes values with backslash escapes. iniEntries walks the text one line at a time
 * and carries the latest section name forward to every key that follows it.
 */
#include "base/IniText.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<IniEntry> iniEntries(const QByteArray& text)
{
    std::vector<IniEntry> entries;
    QByteArray section;
    qsizetype lineStart = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // a byte order mark
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf('\n', lineStart);
        if (lineEnd < 0) lineEnd = text.size();
        qsizetype contentEnd = lineEnd;
        // A CRLF line end leaves the '\r' outside the value range, so a replacement keeps the line
        // end as it was.
        if (contentEnd > lineStart && text[contentEnd - 1] == '\r') --contentEnd;
        const QByteArray line = text.mid(lineStart, contentEnd - lineStart);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            section = close > 0 ? trimmed.mid(1, close - 1).trimmed() : QByteArray();
        } else if (!trimmed.startsWith(';') && !trimmed.startsWith('#')) {
            // The '=' is searched in the untrimmed line, so equals is an offset from lineStart.
            // For "a = b" starting at offset 10, equals is 2 and valueBegin is 13, which becomes
            // 14 once the blank is skipped.
            const qsizetype equals = line.indexOf('=');
            if (equals > 0) {
                IniEntry e{section, line.left(equals).trimmed(), lineStart + equals + 1, contentEnd};
                while (e.valueBegin < e.valueEnd && isBlank(text[e.valueBegin])) ++e.valueBegin;
                while (e.valueEnd > e.valueBegin && isBlank(text[e.valueEnd - 1])) --e.valueEnd;
                // A line such as " = x" gives an empty key and is dropped.
                if (!e.key.isEmpty()) entries.push_back(std::move(e));
            }
        }
        // When no '\n' was found, lineEnd is text.size(), so this ends the loop.
        lineStart = lineEnd + 1;
    }
    return entries;
}

QString iniQuoted(const QString& value)
{
    QString out = QStringLiteral("\"");
    for (QChar c : value) {
        if (c == u'\\' || c == u'"') out += u'\\';
        out += c;
    }
    return out + u'"';
}

QString iniUnquoted(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"')) return value;
    QString out;
    const qsizetype last = value.size() - 1;
    for (qsizetype i = 1; i < last; ++i) {
        if (value[i] == u'\\' && i + 1 < last && (value[i + 1] == u'\\' || value[i + 1] == u'"')) ++i;
        out += value[i];
    }
    return out;
}
