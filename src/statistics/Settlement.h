#pragma once
// The figures of the settlement report (결산보고): income by offering kind in
// the report's 17 slots plus "그 외", and the totals of its summary block.
#include <QString>
#include <vector>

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

// kinds: the range's income per kind; expenses: the amounts of the expense list.
SettlementFigures computeSettlement(const std::vector<SettlementKind>& kinds, const std::vector<double>& expenses,
                                    double carryOver);
