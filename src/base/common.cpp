/*
 * Text helpers for file-name parts, trimming of blanks and control characters, word lookup by
 * delimiter set, digit filtering and spreadsheet column letters. WordPosition finds words as
 * 1-based spans that ExtractWordN cuts out, and the digit checks build on DigitsOnly and TrimCtl.
 */
#include "base/common.h"

namespace {

// Any code point up to 32 counts, so controls, space and tab are all blank.
bool isBlank(QChar c) { return c.unicode() <= 32; }

// Far below the 255-byte name limit of every file system, three bytes a Hangul syllable.
constexpr int kNamePartLength = 60;

bool refusedInFileNames(char32_t c)
{
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    // Controls, DEL, the ASCII characters Windows refuses in names and any non-printable code
    // point become '_'.
    return c < 0x20 || c == 0x7F || (c < 0x80 && refused.contains(QChar(c))) || !QChar::isPrint(c);
}

}  // namespace

QString safeFileNamePart(const QString& text)
{
    QString out;
    // Normalising to composed form first makes a decomposed letter count as one character, and
    // simplified turns each run of whitespace into one blank.
    for (char32_t c : text.normalized(QString::NormalizationForm_C).simplified().toUcs4())
        out += refusedInFileNames(c) ? QStringLiteral("_") : QString::fromUcs4(&c, 1);
    if (out.size() > kNamePartLength) {
        out.truncate(kNamePartLength);
        // A cut between the two halves of a surrogate pair drops the lone high half.
        if (out.back().isHighSurrogate()) out.chop(1);
    }
    // Windows drops trailing dots and blanks from a name.
    while (out.endsWith(u'.') || out.endsWith(u' ')) out.chop(1);
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString TrimLeftCtl(const QString& text)
{
    int i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.mid(i);
}

QString TrimRightCtl(const QString& text)
{
    int n = text.size();
    while (n > 0 && isBlank(text[n - 1])) --n;
    return text.left(n);
}

QString TrimCtl(const QString& text) { return TrimLeftCtl(TrimRightCtl(text)); }

WordSpan WordPosition(int n, const QString& text, const QSet<QChar>& delimiters)
{
    // Only code points up to 255 can act as delimiters.
    auto delimits = [&](QChar c) { return c.unicode() <= 255 && delimiters.contains(c); };
    int count = 0;
    int i = 0;
    const int len = text.size();
    while (i < len) {
        while (i < len && delimits(text[i])) ++i;
        if (i >= len) break;
        const int first = i;
        while (i < len && !delimits(text[i])) ++i;
        // Spans are 1-based and inclusive: in "ab cd" with a space delimiter, word 2 gives {4, 5}.
        if (++count == n) return {first + 1, i};
    }
    return {};
}

QString ExtractWordN(int n, const QString& text, const QSet<QChar>& delimiters)
{
    const WordSpan span = WordPosition(n, text, delimiters);
    // A first of 0 means there is no such word.
    if (span.first == 0) return {};
    return text.mid(span.first - 1, span.last - span.first + 1);
}

QString DigitsOnly(const QString& text)
{
    // Text made only of blanks or controls gives empty text.
    if (TrimCtl(text).isEmpty()) return {};
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

int DigitCount(const QString& text) { return DigitsOnly(text).size(); }

// Empty text counts as all digits, while "12a" differs from "12" and fails.
bool IsAllDigits(const QString& text) { return text == DigitsOnly(text); }

QString ExcelColumnName(int n)
{
    // Columns count from 1: 26 gives "Z" because q drops to 0, 27 gives "AA", and 52 gives "AZ"
    // because the remainder 0 becomes 'Z'.
    int q = n / 26;
    if (n % 26 == 0) --q;
    auto letter = [](int k) { return QChar(u'A' + k - 1); };
    if (q > 0) {
        const int r = n % 26;
        return QString(letter(q)) + (r == 0 ? QChar(u'Z') : letter(r));
    }
    return QString(letter(n));
}
