#include "statistics/Settlement.h"

SettlementFigures computeSettlement(const std::vector<SettlementKind>& kinds, const std::vector<double>& expenses,
                                    double carryOver)
{
    SettlementFigures f;
    f.carryOver = carryOver;
    for (const SettlementKind& kind : kinds) {
        if (static_cast<int>(f.kinds.size()) < SettlementFigures::kSlots) f.kinds.push_back(kind);
        else f.others += kind.amount;
        f.income += kind.amount;
    }
    for (double amount : expenses) f.expense += amount;
    return f;
}
