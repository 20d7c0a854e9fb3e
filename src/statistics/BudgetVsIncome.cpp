/*
 * Compares each budget line of a term with the income recorded per kind over a date range, and
 * formats the comparison for a five-column grid. readBudget and readIncome query the rows. build
 * joins them by name and sums the totals. rowCells and totals turn the result into cell texts,
 * with dollarMode choosing the number mask.
 */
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

// Formats the value with the mask "0" and appends a percent sign.
QString percentText(double value) { return Formats::formatFloat(QStringLiteral("0"), value) + QLatin1Char('%'); }

Result build(const std::vector<BudgetRow>& budget, const std::vector<IncomeRow>& income)
{
    Result r;
    // Rows keep the budget order; an absent budget amount counts as zero in the total.
    for (const BudgetRow& b : budget) {
        r.rows.push_back({b.name, b.amount, std::nullopt});
        r.budgetTotal += b.amount.value_or(0.0);
    }
    for (const IncomeRow& in : income) {
        // Income is matched by name against every row. When two budget rows share a name, both
        // receive the income and it is added to the total twice. Income kinds with no budget row
        // are left out.
        for (Row& row : r.rows) {
            if (row.name != in.kind) continue;
            row.income = in.total;
            r.incomeTotal += in.total;
        }
    }
    // Written as !(x > 0), so a total that is zero, negative or NaN counts as missing.
    r.budgetMissing = !(r.budgetTotal > 0);
    return r;
}

Formats::RowTexts rowCells(const Row& row, bool dollarMode)
{
    const QString mask = QString::fromLatin1(Formats::gridMaskFixed(dollarMode));
    auto amountText = [&](double v) { return Formats::formatFloat(mask, v); };
    Formats::RowTexts cells;
    cells.text(row.name);
    QString budgetText;
    if (row.budget) {
        budgetText = amountText(*row.budget);
        // An empty mask result is shown as "0", and that is also the text the percent check below
        // parses.
        if (budgetText.isEmpty()) budgetText = QStringLiteral("0");
        cells.amount(*row.budget, budgetText);
    } else {
        cells.text(QString());
    }
    if (!row.income) {
        // Without income, the income, percent and difference cells are blank, which keeps the row
        // at five cells.
        cells.texts << QString() << QString() << QString();
        return cells;
    }
    // An absent budget counts as zero for the difference.
    const double amount = row.budget.value_or(0.0);
    cells.amount(*row.income, amountText(*row.income));
    // The share of the budget as shown: none of a budget that shows as zero.
    double shown = 0;
    Formats::parseAmount(budgetText, &shown);
    // The check uses the parsed text, not the raw amount, so a budget that shows as zero gives
    // "0". Example: budget 1000 and income 250 give 250 / 1000 * 100 = 25, shown as "25%", with a
    // difference of 750.
    cells.text(shown > 0 ? percentText(*row.income / amount * 100.0) : QStringLiteral("0"));
    cells.amount(amount - *row.income, amountText(amount - *row.income));
    return cells;
}

Totals totals(const Result& r, bool dollarMode, const QString& previousPercent)
{
    // When the budget is missing, the caller's previous percent label is kept instead of dividing
    // by a total that is not positive.
    return {Formats::boxAmount(r.budgetTotal, dollarMode), Formats::boxAmount(r.incomeTotal, dollarMode),
            r.budgetMissing ? previousPercent : percentText(r.incomeTotal / r.budgetTotal * 100.0),
            Formats::boxAmount(r.budgetTotal - r.incomeTotal, dollarMode)};
}

QStringList totalCells(const Totals& t)
{
    return {QStringLiteral("누계"), t.budgetBox, t.incomeBox, t.percentLabel, t.differenceBox};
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
    // Only rows with CodeID 0 are read.
    QSqlQuery q = dm.select(QStringLiteral("SELECT BudgetName, AmountMoney FROM BudgetTable "
                                           "WHERE churchcode = :churchcode AND CodeID = 0 AND BudgetTerm = :BudgetTerm "
                                           "ORDER BY BudgetName"),
                            {{QStringLiteral(":churchcode"), dm.churchCode()},
                             {QStringLiteral(":BudgetTerm"), term}});
    std::vector<BudgetRow> rows;
    while (q.next()) {
        // optionalAmount may give no amount; such a row shows an empty budget cell and adds
        // nothing to the budget total.
        rows.push_back({q.value(0).toString(), optionalAmount(q.value(1))});
    }
    return rows;
}

}  // namespace BudgetVsIncome
