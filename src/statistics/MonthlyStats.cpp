/*
 * Reads monthly income and expense figures and shapes them for the grid and the printed report.
 * readSums runs a grouped query whose columns are a key, twelve month sums from monthColumns and a
 * total; offerings are keyed by kind name, movements by account code. Kind budgets come from
 * CodeList and expense budgets from BudgetTable for one fiscal period. The row builders join sums
 * with budgets (and, for expenses, the chart) into MonthlyRow values that monthlyCells renders.
 * The print functions build ReportData rows with ratios per row, per group run and over all rows.
 */
#include "statistics/MonthlyStats.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "data/DataModule.h"
#include "data/SqlValue.h"
#include "base/Formats.h"

namespace MonthlyStats {

namespace {

QStringList monthNames()
{
    QStringList names;
    for (int m = 1; m <= 12; ++m) names << QStringLiteral("%1월").arg(m);
    return names;
}

// "sum(case when month(<date>) = n then <amount> else 0 end) as MonN" for n = 1..12.
QString monthColumns(const QString& dateColumn, const QString& amountColumn)
{
    // The first arg fills %1 and %2 and the second fills both %3, so for the income query and n =
    // 3 the part reads "sum(case when month(contriday) = 3 then daysum else 0 end) as Mon3".
    QStringList parts;
    for (int m = 1; m <= 12; ++m)
        parts << QStringLiteral("sum(case when month(%1) = %3 then %2 else 0 end) as Mon%3")
                     .arg(dateColumn, amountColumn)
                     .arg(m);
    return parts.join(QStringLiteral(", "));
}

// Column 0 is the key, columns 1 to 12 the month sums and column 13 the total, the layout both
// callers' select lists share; dates bind as an inclusive range for the session's church.
std::vector<MonthlySums> readSums(TDM& dm, const QString& sql, const QDate& start, const QDate& end)
{
    QSqlQuery q = dm.select(sql, {{QStringLiteral(":churchcode"), dm.churchCode()},
                                  {QStringLiteral(":transactdate1"), Formats::sqlDate(start)},
                                  {QStringLiteral(":transactdate2"), Formats::sqlDate(end)}});
    std::vector<MonthlySums> out;
    while (q.next()) {
        MonthlySums s;
        s.key = q.value(0).toString();
        for (int m = 0; m < 12; ++m) s.months[static_cast<size_t>(m)] = sqlAmount(q.value(1 + m));
        s.total = sqlAmount(q.value(13));
        out.push_back(std::move(s));
    }
    return out;
}

// A null or zero budget counts as none, so the ratios built on it never divide by zero.
bool usableBudget(std::optional<double> budget) { return budget && *budget != 0.0; }

// A nullable number as a print column's value: null stays null.
QVariant printValue(std::optional<double> value) { return value ? QVariant(*value) : QVariant(); }

// The last budget of `key`, as a grid walking all budget rows would leave it;
// none when no row has the key or its amount is null.
template <class Rows, class KeyOf>
std::optional<double> lastBudget(const Rows& rows, const QString& key, KeyOf keyOf)
{
    // A later matching row overrides an earlier one, null included: rows ("A", 100) then ("A",
    // null) give none for "A".
    std::optional<double> found;
    for (const auto& r : rows)
        if (keyOf(r) == key) found = r.amount;
    return found;
}

// Total 50 against budget 200 gives 25.0; an unusable budget gives a null value, an empty cell in
// print.
QVariant ratioValue(double total, std::optional<double> budget)
{
    if (!usableBudget(budget)) return {};
    return total / *budget * 100.0;
}

// Used for group and overall ratios over summed totals and budgets; a zero budget sum yields null.
QVariant ratioOfSums(double totals, double budgets)
{
    if (budgets == 0.0) return {};
    return totals / budgets * 100.0;
}

QStringList monthColumnNames()
{
    QStringList cols;
    for (int m = 1; m <= 12; ++m) cols << QStringLiteral("Mon%1").arg(m);
    return cols;
}

}  // namespace

QStringList incomeStartHeader()
{
    return {QStringLiteral("헌금명"), QStringLiteral("헌금기록월"), QStringLiteral("합계")};
}

QStringList incomeMonthlyHeader()
{
    return QStringList{QStringLiteral("헌금명")} + monthNames() +
           QStringList{QStringLiteral("합계"), QStringLiteral("예산금액"), QStringLiteral("비율(현수입/예산)"),
                       QStringLiteral("차액(예산-현수입)")};
}

QStringList expenseStartHeader()
{
    return {QStringLiteral("그룹명"), QStringLiteral("지출항목"), QStringLiteral("지출코드"), QStringLiteral("지출월"),
            QStringLiteral("합계")};
}

QStringList expenseMonthlyHeader()
{
    return QStringList{QStringLiteral("그룹명"), QStringLiteral("지출항목"), QStringLiteral("지출코드")} + monthNames() +
           QStringList{QStringLiteral("합계"), QStringLiteral("예산금액"), QStringLiteral("비율(현지출/예산)"),
                       QStringLiteral("차액(예산-지출)")};
}

std::vector<MonthlySums> readIncomeSums(TDM& dm, const QDate& start, const QDate& end)
{
    // Sums per day and kind first, in the order of the day index (no temporary
    // table for a year of offerings); only those few hundred sums are then
    // spread over the months.
    const QString sql = QStringLiteral("select contriname, %1, sum(daysum) as Total from"
                                       " (select contriday, contriname, sum(cash) as daysum from CONTRIBUTION%2"
                                       " where churchcode = :churchcode"
                                       " and contriday between :transactdate1 and :transactdate2"
                                       " group by contriday, contriname) d"
                                       " group by contriname order by contriname")
                            .arg(monthColumns(QStringLiteral("contriday"), QStringLiteral("daysum")),
                                 dm.indexHint(QStringLiteral("CONTRIBUTION"), QStringLiteral("ix_contribution_church_day_cover")));
    return readSums(dm, sql, start, end);
}

// Every INOUT_ amount is summed per account code by transaction date, whatever the account's type;
// the chart decides later which codes appear.
std::vector<MonthlySums> readExpenseSums(TDM& dm, const QDate& start, const QDate& end)
{
    const QString sql = QStringLiteral("select inoutaccountid, %1, sum(amount) as Total from INOUT_"
                                       " where churchcode = :churchcode"
                                       " and transactdate between :transactdate1 and :transactdate2"
                                       " group by inoutaccountid order by inoutaccountid")
                            .arg(monthColumns(QStringLiteral("transactdate"), QStringLiteral("amount")));
    return readSums(dm, sql, start, end);
}

// Kind budgets are CodeList entries with CodeID 14, the kind in codesvalue and its amount in
// codelevel; optionalAmount keeps a null amount apart from zero.
std::vector<BudgetValue> readKindBudgets(TDM& dm)
{
    QSqlQuery q = dm.select(QStringLiteral("select codesvalue, codelevel from CodeList"
                                           " where churchcode = :churchcode and CodeID = 14 order by codesvalue"),
                            {{QStringLiteral(":churchcode"), dm.churchCode()}});
    std::vector<BudgetValue> out;
    while (q.next()) out.push_back({q.value(0).toString(), optionalAmount(q.value(1))});
    return out;
}

// The query orders one account's bookings of the range by transaction date;
// ExpenseRows::readListed turns the four columns into rows.
std::vector<ListedExpense> readAccountBookings(TDM& dm, const QString& alias, const QDate& start, const QDate& end)
{
    QSqlQuery q = dm.select(QStringLiteral("select transactID, inoutaccountID, Amount, RefMemo from INOUT_"
                                           " where churchcode = :churchcode and inoutAccountID = :inoutAccountID"
                                           " and transactdate between :transactdate1 and :transactdate2"
                                           " order by transactdate"),
                            {{":churchcode", dm.churchCode()},
                             {":inoutAccountID", alias},
                             {":transactdate1", Formats::sqlDate(start)},
                             {":transactdate2", Formats::sqlDate(end)}});
    return ExpenseRows::readListed(q);
}

std::vector<ExpenseBudgetRow> readExpenseBudgets(TDM& dm, const QString& term)
{
    if (term.isEmpty()) return {};  // without a fiscal period there is no budget to compare with
    QSqlQuery q = dm.select(QStringLiteral("select BudgetAlias, BudgetGroup, BudgetName, BudgetTerm, AmountMoney"
                                           " from BudgetTable where churchcode = :churchcode and CodeID = 1"
                                           " and BudgetTerm = :Term order by BudgetAlias"),
                            {{QStringLiteral(":churchcode"), dm.churchCode()}, {QStringLiteral(":Term"), term}});
    std::vector<ExpenseBudgetRow> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       optionalAmount(q.value(4))});
    return out;
}

// monthlyCells calls it only with a budget the row builders kept as non-zero; a total of 1,500
// against 2,000 gives "75%".
QString ratioText(double total, double budget)
{
    return Formats::formatFloat(QStringLiteral("0"), total / budget * 100.0) + QLatin1Char('%');
}

// One row per kind with sums; a kind with no budget or a zero budget gets none, so its budget
// columns stay empty. A budget for a kind without sums gives no row.
std::vector<MonthlyRow> incomeMonthlyRows(const std::vector<MonthlySums>& sums, const std::vector<BudgetValue>& kinds)
{
    std::vector<MonthlyRow> rows;
    for (const MonthlySums& s : sums) {
        const std::optional<double> budget = lastBudget(kinds, s.key, [](const BudgetValue& k) { return k.key; });
        rows.push_back({{s.key}, s.months, s.total, usableBudget(budget) ? budget : std::nullopt});
    }
    return rows;
}

// Rows without month values take monthlyCells' short layout: names, an empty cell and the total.
std::vector<MonthlyRow> incomeSumRows(const std::vector<MonthlySums>& sums)
{
    std::vector<MonthlyRow> rows;
    for (const MonthlySums& s : sums) rows.push_back({{s.key}, std::nullopt, s.total, std::nullopt});
    return rows;
}

// Rows follow the sums' account order; each chart entry whose alias matches a sum gives a row, so
// a sum whose code no chart entry carries is left out.
std::vector<MonthlyRow> expenseMonthlyRows(const std::vector<MonthlySums>& sums, const std::vector<TCodeMng>& chart,
                                           const std::vector<ExpenseBudgetRow>& budgets)
{
    std::vector<MonthlyRow> rows;
    for (const MonthlySums& s : sums) {
        for (const TCodeMng& account : chart) {
            if (account.alias != s.key) continue;
            const std::optional<double> budget =
                lastBudget(budgets, account.alias, [](const ExpenseBudgetRow& b) { return b.alias; });
            rows.push_back({{account.GroupName, account.NAME, account.alias},
                            s.months,
                            s.total,
                            usableBudget(budget) ? budget : std::nullopt});
        }
    }
    return rows;
}

std::vector<MonthlyRow> expenseSumRows(const std::vector<MonthlySums>& sums, const std::vector<TCodeMng>& chart)
{
    std::vector<MonthlyRow> rows;
    for (const MonthlySums& s : sums)
        for (const TCodeMng& account : chart)
            if (account.alias == s.key)
                rows.push_back({{account.GroupName, account.NAME, account.alias}, std::nullopt, s.total, std::nullopt});
    return rows;
}

// A row without months gives its names, an empty month cell and the total, matching the start
// headers; a row with months gives the twelve months, total, budget, ratio and difference, which
// is 17 cells under the income header.
Formats::RowTexts monthlyCells(const MonthlyRow& row, bool dollarMode)
{
    Formats::RowTexts cells;
    auto amount = [&](double value) { cells.amount(value, Formats::gridAmount(value, dollarMode)); };
    for (const QString& name : row.names) cells.text(name);
    if (!row.months) {
        cells.text(QString());
        amount(row.total);
        return cells;
    }
    // Only the month cells are divided by monthUnit; the total and budget stay full amounts.
    for (double v : *row.months) amount(v / monthUnit(dollarMode));
    amount(row.total);
    // Without a usable budget, the budget, ratio and difference cells stay empty and the column
    // count is kept.
    if (!row.budget) {
        for (int i = 0; i < 3; ++i) cells.text(QString());
        return cells;
    }
    amount(*row.budget);
    cells.text(ratioText(row.total, *row.budget));
    // Budget minus total: 2,000 budgeted and 1,500 received show 500.
    amount(*row.budget - row.total);
    return cells;
}

// The first pass adds every kind's total and its budget (0 for none) for AllRatio, which repeats
// on each row. Per row, codelevel is the budget or null and ratio is null unless the budget is
// usable. Totsum is budget minus total or null, while BudgetLessTotal takes a missing budget as 0,
// so a total of 500 without a budget gives null and -500.
ReportData incomePrintData(const std::vector<MonthlySums>& sums, const std::vector<BudgetValue>& kinds, double unit)
{
    ReportData data(QStringList{QStringLiteral("contriname")} + monthColumnNames() +
                    QStringList{QStringLiteral("Total"), QStringLiteral("codelevel"), QStringLiteral("ratio"),
                                QStringLiteral("Totsum"), QStringLiteral("BudgetLessTotal"),
                                QStringLiteral("AllRatio")});
    double totals = 0, budgets = 0;
    for (const MonthlySums& s : sums) {
        totals += s.total;
        budgets += lastBudget(kinds, s.key, [](const BudgetValue& k) { return k.key; }).value_or(0.0);
    }
    const QVariant allRatio = ratioOfSums(totals, budgets);
    for (const MonthlySums& s : sums) {
        const std::optional<double> budget =
            lastBudget(kinds, s.key, [](const BudgetValue& k) { return k.key; });
        QVariantList row{s.key};
        for (double v : s.months) row << v / unit;
        row << s.total << printValue(budget) << ratioValue(s.total, budget)
            << (budget ? QVariant(*budget - s.total) : QVariant())
            << budget.value_or(0.0) - s.total << allRatio;
        data.addRow(row);
    }
    return data;
}

// Rows follow the budget rows, not the sums: an account with movements but no budget row is not
// printed, and a budgeted account without sums prints empty month, total and ratio cells.
ReportData expensePrintData(const std::vector<ExpenseBudgetRow>& budgets, const std::vector<MonthlySums>& sums,
                            double unit)
{
    ReportData data(QStringList{QStringLiteral("BudgetAlias"), QStringLiteral("BudgetGroup"),
                                QStringLiteral("BudgetName"), QStringLiteral("BudgetTerm"),
                                QStringLiteral("AmountMoney")} +
                    monthColumnNames() +
                    QStringList{QStringLiteral("Total"), QStringLiteral("ratio"), QStringLiteral("Totsum"),
                                QStringLiteral("BudgetLessTotal"), QStringLiteral("GroupRatio"),
                                QStringLiteral("AllRatio")});
    // When two sums share a key, insert keeps the later one.
    QHash<QString, const MonthlySums*> byAccount;
    for (const MonthlySums& s : sums) byAccount.insert(s.key, &s);
    auto totalOf = [&](const ExpenseBudgetRow& b) {
        const MonthlySums* s = byAccount.value(b.alias);
        return s ? s->total : 0.0;
    };

    // Ratios of sums per run of equal groups (the footers' "소계") and over all rows.
    std::vector<QVariant> groupRatio(budgets.size());
    double allTotals = 0, allBudgets = 0;
    // A run is consecutive rows of one group, so groups A, A, B, A make runs of rows 0–1, 2 and 3;
    // each row gets its run's ratio, and the runs add up to the overall ratio.
    for (size_t first = 0; first < budgets.size();) {
        size_t last = first;
        double totals = 0, amounts = 0;
        while (last < budgets.size() && budgets[last].group == budgets[first].group) {
            totals += totalOf(budgets[last]);
            amounts += budgets[last].amount.value_or(0.0);
            ++last;
        }
        for (size_t r = first; r < last; ++r) groupRatio[r] = ratioOfSums(totals, amounts);
        allTotals += totals;
        allBudgets += amounts;
        first = last;
    }
    const QVariant allRatio = ratioOfSums(allTotals, allBudgets);

    for (size_t r = 0; r < budgets.size(); ++r) {
        const ExpenseBudgetRow& b = budgets[r];
        const MonthlySums* s = byAccount.value(b.alias);
        QVariantList row{b.alias, b.group, b.name, b.term, printValue(b.amount)};
        for (int m = 0; m < 12; ++m) row << (s ? QVariant(s->months[static_cast<size_t>(m)] / unit) : QVariant());
        const double total = s ? s->total : 0.0;
        // A budgeted account without sums counts as a total of 0 in both differences; Totsum is
        // null without a budget, while BudgetLessTotal takes 0 for it.
        row << (s ? QVariant(total) : QVariant()) << (s ? ratioValue(total, b.amount) : QVariant())
            << (b.amount ? QVariant(*b.amount - total) : QVariant())
            << b.amount.value_or(0.0) - total << groupRatio[r] << allRatio;
        data.addRow(row);
    }
    return data;
}

}  // namespace MonthlyStats
