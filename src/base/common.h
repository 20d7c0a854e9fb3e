#pragma once
// Small text helpers shared by many screens.
#include <QSet>
#include <QString>

QString TrimLeftCtl(const QString& text);   // removes characters with code <= 32 at the start
QString TrimRightCtl(const QString& text);  // ... at the end
QString TrimCtl(const QString& text);       // both ends

// 1-based first and last positions of the n-th word; {0,0} when there is none.
// Words are maximal runs of characters not in the delimiter set; characters
// above code 255 never delimit.
struct WordSpan { int first = 0; int last = 0; };
WordSpan WordPosition(int n, const QString& text, const QSet<QChar>& delimiters);
QString ExtractWordN(int n, const QString& text, const QSet<QChar>& delimiters);

QString DigitsOnly(const QString& text);
int DigitCount(const QString& text);
bool IsAllDigits(const QString& text);

// A text as a file name, or part of one, that every file system accepts:
// characters Windows, macOS or Linux refuse and control characters become "_",
// blanks are collapsed, trailing dots and blanks dropped, composed (NFC) and
// cut to a length far below every name limit. Never empty.
QString safeFileNamePart(const QString& text);

// Spreadsheet column letters: 1 -> A, 26 -> Z, 27 -> AA, 702 -> ZZ.
QString ExcelColumnName(int n);
