#include "base/Formats.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Formats {

namespace {

const QChar kWonSign(0x20A9);

struct Section {
    QString prefix;      // literal text before the first digit placeholder
    QString suffix;      // literal text after the last placeholder
    bool grouping = false;
    int minIntDigits = 0;      // '0' placeholders before the point
    int minFracDigits = 0;     // '0' placeholders after the point
    int maxFracDigits = 0;     // all placeholders after the point
};

bool isPlaceholder(QChar c) { return c == u'#' || c == u'0'; }

Section parseSection(const QString& mask)
{
    Section s;
    int first = -1, last = -1;
    for (int i = 0; i < mask.size(); ++i)
        if (isPlaceholder(mask[i]) || mask[i] == u'.' || mask[i] == u',') {
            if (first < 0) first = i;
            last = i;
        }
    if (first < 0) {
        s.prefix = mask;
        return s;
    }
    // A backslash stands for the won sign in Korean fonts.
    s.prefix = mask.left(first).replace(u'\\', kWonSign);
    s.suffix = mask.mid(last + 1).replace(u'\\', kWonSign);
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = mask[i];
        if (c == u'.') afterPoint = true;
        else if (c == u',') s.grouping = true;
        else if (afterPoint) {
            ++s.maxFracDigits;
            if (c == u'0') s.minFracDigits = s.maxFracDigits;
        } else if (c == u'0') ++s.minIntDigits;
    }
    return s;
}

QString groupDigits(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

QString render(const Section& s, double magnitude)
{
    const double rounded = roundHalfAway(magnitude, s.maxFracDigits);
    QString fixed = QString::number(rounded, 'f', s.maxFracDigits);
    QString intPart = fixed, fracPart;
    if (const int dot = fixed.indexOf(u'.'); dot >= 0) {
        intPart = fixed.left(dot);
        fracPart = fixed.mid(dot + 1);
    }
    while (fracPart.size() > s.minFracDigits && fracPart.endsWith(u'0')) fracPart.chop(1);
    // Leading zeros only as far as the mask asks for them.
    while (intPart.size() > s.minIntDigits && intPart.startsWith(u'0')) intPart.remove(0, 1);
    while (intPart.size() < s.minIntDigits) intPart.prepend(u'0');
    if (intPart.isEmpty() && fracPart.isEmpty() && s.minIntDigits == 0 && s.minFracDigits == 0)
        return s.prefix.isEmpty() && s.suffix.isEmpty() ? QString() : s.prefix + s.suffix;
    QString body = s.grouping ? groupDigits(intPart) : intPart;
    if (!fracPart.isEmpty()) body += u'.' + fracPart;
    return s.prefix + body + s.suffix;
}

}  // namespace

double roundHalfAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // A value like 2.675 is stored as 2.67499…; a nudge of a few units in the
    // last place lets it round as written without lifting exact values.
    const double scaled = std::fabs(value) * scale;
    const double r = std::floor(scaled + 0.5 + scaled * 4 * std::numeric_limits<double>::epsilon());
    return std::copysign(r / scale, value);
}

QString formatFloat(const QString& mask, double value)
{
    const QStringList sections = mask.split(u';');
    const bool negative = value < 0;
    if (negative && sections.size() > 1) {
        const Section s = parseSection(sections[1]);
        const QString text = render(s, -value);
        return text;
    }
    const Section s = parseSection(sections[0]);
    QString text = render(s, std::fabs(value));
    // A negative value that still shows digits gets its minus sign in front.
    const bool showsDigits = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (negative && showsDigits) text.prepend(u'-');
    return text;
}

QString percent31(double value)
{
    return QString::number(roundHalfAway(value, 1), 'f', 1).rightJustified(3, u' ');
}

QString shortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool parseAmount(const QString& text, double* value)
{
    QString t = text.trimmed();
    t.remove(u',').remove(u'$').remove(kWonSign).remove(u'\\').remove(u' ');
    if (t.isEmpty()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

}  // namespace Formats
