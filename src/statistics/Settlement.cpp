/*
 * Makes the settlement report's figures from the range's offerings per kind, its bookings and the
 * carried-over balance. readSettlementIncome and readSettlementExpenses read the database;
 * computeSettlement fills the report's slots from the kinds and adds up the expense amounts;
 * carriedOverValue reads back the carried-over balance as shown text.
 */
#include "statistics/Settlement.h"

#include <QSqlQuery>

#include "base/Formats.h"
#include "data/DataModule.h"
#include "data/SeparateKinds.h"
#include "data/SqlValue.h"
#include "statistics/CashBook.h"

std::optional<double> carriedOverValue(const QString& shown)
{
    QString digits = shown.trimmed();
    // Grouping commas are dropped before parsing, so "1,234,000" becomes 1234000 and "-1,500"
    // becomes -1500; a blank text gives 0 rather than none.
    digits.remove(u',');
    if (digits.isEmpty()) return 0.0;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

SettlementFigures computeSettlement(const std::vector<SettlementKind>& kinds, const std::vector<double>& expenses,
                                    double carryOver)
{
    SettlementFigures f;
    f.carryOver = carryOver;
    for (const SettlementKind& kind : kinds) {
        // The first kSlots kinds in query order fill the slots and later ones only add to others:
        // 20 kinds give 17 listed kinds and the last 3 summed. Every kind still adds to income, so
        // income equals the slot amounts plus others.
        if (static_cast<int>(f.kinds.size()) < SettlementFigures::kSlots) f.kinds.push_back(kind);
        else f.others += kind.amount;
        f.income += kind.amount;
    }
    // An empty expense list leaves expense at 0.
    for (double amount : expenses) f.expense += amount;
    return f;
}

std::vector<SettlementKind> readSettlementIncome(TDM& dm, const QDate& start, const QDate& end)
{
    SqlParams params{{":churchcode", dm.churchCode()},
                     {":transactdate1", Formats::sqlDate(start)},
                     {":transactdate2", Formats::sqlDate(end)}};
    // notSeparateKinds is given params so that the values bound by its condition go into the same
    // statement; it must run before the select is built.
    const QString ordinaryKinds = notSeparateKinds(readSeparateKinds(dm), &params);
    QSqlQuery q = dm.select(
        QStringLiteral("select C.ContriName, sum(C.cash) as amount from CONTRIBUTION C where C.churchcode = :churchcode"
                       " and C.contriday between :transactdate1 and :transactdate2") +
            ordinaryKinds + QStringLiteral(" group by C.ContriName order by C.ContriName"),
        params);
    std::vector<SettlementKind> kinds;
    while (q.next()) kinds.push_back({q.value(0).toString(), sqlAmount(q.value(1))});
    return kinds;
}

// Grouping each chart by Alias with min() yields one label per code even when a chart holds the
// code in several rows, so a booking is never multiplied by the join.
std::vector<SettlementExpense> readSettlementExpenses(TDM& dm, const QDate& start, const QDate& end)
{
    // Each code is one account, the church's own before the shared one, so a
    // code in both charts never lists (and counts) a movement twice.
    QSqlQuery q = dm.select(
        QStringLiteral("select A.inoutaccountID, A.amount, A.refMemo, B.GroupName, B.Name from INOUT_ A inner join ("
                       "  select Alias, min(GroupName) as GroupName, min(Name) as Name from InOutAccount"
                       "  where churchcode = :churchcode group by Alias"
                       "  union all"
                       "  select K.Alias, min(K.GroupName), min(K.Name) from InOutAccount K where K.churchcode = 'common'"
                       "  and not exists (select 1 from InOutAccount O where O.churchcode = :churchcode and O.Alias = K.Alias)"
                       "  group by K.Alias"
                       " ) B on B.Alias = A.inoutaccountID"
                       " where A.churchcode = :churchcode and A.transactDate between :transactdate1 and :transactdate2"
                       " order by A.transactID"),
        {{":churchcode", dm.churchCode()},
         {":transactdate1", Formats::sqlDate(start)},
         {":transactdate2", Formats::sqlDate(end)}});
    std::vector<SettlementExpense> rows;
    while (q.next()) {
        // The values are taken in the select's column order, which matches the field order of
        // SettlementExpense.
        rows.push_back({q.value(0).toString(), optionalAmount(q.value(1)), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString()});
    }
    return rows;
}
