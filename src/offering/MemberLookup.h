#pragma once
// The reading rules of the offering entry pane, apart from any widget: member
// numbers typed or scanned, the name search in the member cache, the amount
// shortcuts and the texts that change with the display mode.
#include <QString>
#include <QStringList>
#include <optional>

class MemberList;

// How a typed or scanned member number text is read.
enum class MemberNumberMode { Number = 0, NumberAndKind = 1 };  // "교번", "교번+헌금"

struct MemberNumberReading {
    QString fieldText;             // what the member number field shows until the lookup
    std::optional<int> number;     // the number to look up; empty when none is left
    QString kind;                  // kind selected by the first digit; empty: leave the kind
};

// "교번": the first character is a prefix, the rest is the number.
// "교번+헌금": the first digit selects the kind, the last character is a check
// digit; the field keeps the text without the kind digit.
MemberNumberReading readMemberNumber(const QString& typed, MemberNumberMode mode);

// The kind named by the first digit of a "교번+헌금" text; empty for other digits.
QString kindForBarcodeDigit(QChar digit);

// Name search in the member cache: the filter keeps the members whose name
// begins with prefix (blanks at both ends removed), in the cache's order, and
// the first of them becomes current. Returns the number of matches.
int filterByNamePrefix(MemberList& cache, const QString& prefix);

// Amount shortcuts: Ctrl+1..5 and the five panels (index 0..4).
double amountIncrement(int index, bool dollarMode);
QStringList amountPanelCaptions(bool dollarMode);
QString amountHelpText(bool dollarMode);

// Title of the day list after a load.
QString dayListTitle(int count);

