#include "statistics/BudgetVsIncome.h"

#include <QSqlQuery>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "data/SqlValue.h"

namespace BudgetVsIncome {

QStringList header()
{
    return {QString(), QStringLiteral("예산"), QStringLiteral("현재수입"), QStringLiteral("백분율"),
            QStringLiteral("차액")};
}

QString percentText(double value) { return Formats::formatFloat(QStringLiteral("0"), value) + QLatin1Char('%'); }

Result build(const std::vector<BudgetRow>& budget, const std::vector<IncomeRow>& income, bool dollarMode,
             const QString& previousPercent)
{
    const QString mask = QString::fromLatin1(Formats::gridMaskFixed(dollarMode));
    auto amountText = [&](double v) { return Formats::formatFloat(mask, v); };
    Result r;
    for (const BudgetRow& b : budget) {
        QStringList row(kColumns, QString());
        QHash<int, double> exact;
        row[0] = b.name;
        if (b.amount) {
            const QString text = amountText(*b.amount);
            row[1] = text.isEmpty() ? QStringLiteral("0") : text;
            exact.insert(1, *b.amount);
            r.budgetTotal += *b.amount;
        }
        r.rows.push_back(row);
        r.exact.push_back(exact);
    }
    for (const IncomeRow& in : income) {
        for (size_t i = 0; i < budget.size(); ++i) {
            if (budget[i].name != in.kind) continue;
            // Each budget line of the kind shows the kind's income and adds it
            // to the total, so that the total row is the sum of the rows.
            r.incomeTotal += in.total;
            QStringList& row = r.rows[i];
            // A row without an amount counts as a zero budget.
            const double amount = budget[i].amount.value_or(0.0);
            row[2] = amountText(in.total);
            double shown = 0;
            Formats::parseAmount(row[1], &shown);
            if (shown > 0) row[3] = percentText(in.total / amount * 100.0);
            if (row[3].isEmpty()) row[3] = QStringLiteral("0");
            row[4] = amountText(amount - in.total);
            r.exact[i].insert(2, in.total);
            r.exact[i].insert(4, amount - in.total);
        }
    }
    r.budgetMissing = !(r.budgetTotal > 0);
    r.budgetBox = Formats::boxAmount(r.budgetTotal, dollarMode);
    r.incomeBox = Formats::boxAmount(r.incomeTotal, dollarMode);
    r.percentLabel = r.budgetMissing ? previousPercent : percentText(r.incomeTotal / r.budgetTotal * 100.0);
    r.differenceBox = Formats::boxAmount(r.budgetTotal - r.incomeTotal, dollarMode);
    r.rows.push_back({QStringLiteral("누계"), r.budgetBox, r.incomeBox, r.percentLabel, r.differenceBox});
    return r;
}

std::vector<IncomeRow> readIncome(TDM& dm, const QDate& from, const QDate& to)
{
    // Sums per day and kind first, in the order of the day index; then the few
    // hundred sums per kind.
    QSqlQuery q = dm.select(QStringLiteral("SELECT contriname, SUM(daysum) AS totalcash FROM"
                                           " (SELECT contriday, contriname, SUM(cash) AS daysum FROM CONTRIBUTION%1"
                                           " WHERE churchcode = :churchcode AND contriday BETWEEN :stDate AND :endDate"
                                           " GROUP BY contriday, contriname) d"
                                           " GROUP BY contriname ORDER BY contriname")
                                .arg(dm.indexHint(QStringLiteral("CONTRIBUTION"),
                                                  QStringLiteral("ix_contribution_church_day_cover"))),
                            {{QStringLiteral(":churchcode"), dm.churchCode()},
                             {QStringLiteral(":stDate"), Formats::sqlDate(from)},
                             {QStringLiteral(":endDate"), Formats::sqlDate(to)}});
    std::vector<IncomeRow> rows;
    while (q.next()) rows.push_back({q.value(0).toString(), sqlAmount(q.value(1))});
    return rows;
}

std::vector<BudgetRow> readBudget(TDM& dm, const QString& term)
{
    QSqlQuery q = dm.select(QStringLiteral("SELECT BudgetName, AmountMoney FROM BudgetTable "
                                           "WHERE churchcode = :churchcode AND CodeID = 0 AND BudgetTerm = :BudgetTerm "
                                           "ORDER BY BudgetName"),
                            {{QStringLiteral(":churchcode"), dm.churchCode()},
                             {QStringLiteral(":BudgetTerm"), term}});
    std::vector<BudgetRow> rows;
    while (q.next()) {
        rows.push_back({q.value(0).toString(), optionalAmount(q.value(1))});
    }
    return rows;
}

}  // namespace BudgetVsIncome
