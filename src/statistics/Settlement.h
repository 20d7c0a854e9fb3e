#pragma once
// The figures of the settlement report (결산보고): income by offering kind in
// the report's 17 slots plus "그 외", and the totals of its summary block; and
// the two readings of the database they are made from.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TDM;

struct SettlementKind {
    QString name;
    double amount = 0;
};

struct SettlementFigures {
    static constexpr int kSlots = 17;
    std::vector<SettlementKind> kinds;  // the first kSlots kinds, in query order
    double others = 0;                  // every further kind, summed under "그 외"
    double income = 0;                  // all kinds
    double expense = 0;                 // every listed INOUT_ amount, whatever its account type
    double carryOver = 0;
    double closing() const { return carryOver + income - expense; }
};

// The carried-over balance as the cash book's label shows it, read back as a
// number (grouping commas dropped; nothing shown is zero). None for a text
// that is no amount, such as the label's design text.
std::optional<double> carriedOverValue(const QString& shown);

// kinds: the range's income per kind; expenses: the amounts of the expense list.
SettlementFigures computeSettlement(const std::vector<SettlementKind>& kinds, const std::vector<double>& expenses,
                                    double carryOver);

// One booking of the report's expense list, with its account's group and name.
struct SettlementExpense {
    QString account;
    std::optional<double> amount;  // none when the row holds no amount
    QString memo;
    QString group;
    QString name;
};

// Income per offering kind of the range (kinds managed apart left out), by kind name.
std::vector<SettlementKind> readSettlementIncome(TDM& dm, const QDate& start, const QDate& end);
// The range's bookings by voucher number, each labelled from the church's chart
// or, for a code the church does not hold, the shared one; bookings of a code
// in neither chart are left out.
std::vector<SettlementExpense> readSettlementExpenses(TDM& dm, const QDate& start, const QDate& end);
