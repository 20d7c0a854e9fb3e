#pragma once
// Display formats for amounts and dates. Every grid, box, report and workbook
// formats through here so that won and dollar amounts look the same everywhere.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace Formats {

// Masks in use:
//   "###,###"  "###,###.##"  "###,###.00"  "#,##0"  "0"
//   "\,0.;-\,0."      won box (the backslash shows as the won sign)
//   "$,0.00;-$,0.00"  dollar box
// '#' is an optional digit, '0' a mandatory one, ',' turns on thousands grouping,
// '.' is the decimal point, ';' separates the negative section. Any other
// character is copied. Values are rounded half away from zero. A value that
// rounds to zero with no mandatory digit in the mask gives empty text.
QString formatFloat(const QString& mask, double value);

// "%3.1f": one decimal, right-aligned in at least three characters.
QString percent31(double value);

// Round half away from zero to the given number of decimals.
double roundHalfAway(double value, int decimals);

// The amount masks used by grids and by amount boxes in either mode.
inline const char* gridMask(bool dollarMode) { return dollarMode ? "###,###.##" : "###,###"; }
inline const char* gridMaskFixed(bool dollarMode) { return dollarMode ? "###,###.00" : "###,###"; }
inline const char* boxMask(bool dollarMode) { return dollarMode ? "$,0.00;-$,0.00" : "\\,0.;-\\,0."; }

inline QString gridAmount(double value, bool dollarMode) { return formatFloat(gridMask(dollarMode), value); }
inline QString boxAmount(double value, bool dollarMode) { return formatFloat(boxMask(dollarMode), value); }

// gridAmount for the many rows of a long list: amounts repeat, so each one is
// formatted once.
class GridAmounts {
public:
    explicit GridAmounts(bool dollarMode) : m_dollar(dollarMode) {}
    QString operator()(double value)
    {
        auto it = m_texts.constFind(value);
        if (it == m_texts.constEnd()) it = m_texts.insert(value, gridAmount(value, m_dollar));
        return it.value();
    }

private:
    bool m_dollar;
    QHash<double, QString> m_texts;
};

// The texts of a grid row and, by column, the exact amounts behind the texts
// that round them (won amounts show whole units), for a workbook to write.
struct RowTexts {
    QStringList texts;
    QHash<int, double> amounts;
    void text(const QString& shown) { texts << shown; }
    void amount(double value, const QString& shown)
    {
        amounts.insert(static_cast<int>(texts.size()), value);
        texts << shown;
    }
};

// Short date "yyyy-MM-dd" and the text bound to SQL date parameters.
QString shortDate(const QDate& date);
inline QString sqlDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Reads a number typed by a user: blanks, grouping commas, won and dollar signs
// are ignored. Returns false when the rest is not a number.
bool parseAmount(const QString& text, double* value);

}  // namespace Formats
