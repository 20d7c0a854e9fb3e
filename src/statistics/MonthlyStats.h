#pragma once
// Monthly income and expense statistics: the sums per offering kind or per
// account read from the database, and the grid rows and print rows made from
// them as values; monthlyCells formats a row for the grid.
//
// Months are calendar months: a range over the turn of a year adds both
// Januaries into one column. In won mode the month columns are in thousands
// of won while totals, budgets and differences stay in won.
#include <QDate>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "base/Formats.h"
#include "expense/ExpenseRows.h"
#include "report/ReportData.h"

class TDM;
struct TCodeMng;

struct MonthlySums {
    QString key;                    // offering kind name or account code
    std::array<double, 12> months{};  // plain sums, not yet divided
    double total = 0;
};

// A budget amount by key (kind name or account code).
struct BudgetValue {
    QString key;
    std::optional<double> amount;  // none when the budget column is null
};

// One expense budget row of the fiscal period.
struct ExpenseBudgetRow {
    QString alias;
    QString group;
    QString name;
    QString term;
    std::optional<double> amount;  // AmountMoney; none when null
};

// One row of a statistics grid as values, before any display mode.
struct MonthlyRow {
    QStringList names;  // the kind name, or group name, account name and code
    // The plain month sums; none in a sum search, whose month column stays empty.
    std::optional<std::array<double, 12>> months;
    double total = 0;
    // The budget of a monthly row; none when null or zero: there is no share of nothing.
    std::optional<double> budget;
};

namespace MonthlyStats {

QStringList incomeStartHeader();    // also the sum search header
QStringList incomeMonthlyHeader();  // 17 columns
QStringList expenseStartHeader();   // also the sum search header
QStringList expenseMonthlyHeader(); // 19 columns

// The divisor of the month columns: thousands of won, or whole dollars.
inline double monthUnit(bool dollarMode) { return dollarMode ? 1.0 : 1000.0; }

// Reads. Every statement is restricted to the session's church; throws DbError.
std::vector<MonthlySums> readIncomeSums(TDM& dm, const QDate& start, const QDate& end);
std::vector<MonthlySums> readExpenseSums(TDM& dm, const QDate& start, const QDate& end);
std::vector<BudgetValue> readKindBudgets(TDM& dm);
std::vector<ExpenseBudgetRow> readExpenseBudgets(TDM& dm, const QString& term);
// The bookings of one account code recorded in the range, by record date.
std::vector<ListedExpense> readAccountBookings(TDM& dm, const QString& alias, const QDate& start, const QDate& end);

// Total / budget × 100 rounded to a whole number, followed by "%".
QString ratioText(double total, double budget);

// Grid rows (data rows only, without the header row).
std::vector<MonthlyRow> incomeMonthlyRows(const std::vector<MonthlySums>& sums, const std::vector<BudgetValue>& kinds);
std::vector<MonthlyRow> incomeSumRows(const std::vector<MonthlySums>& sums);
// An account is shown only through the chart cache: a code missing from the
// cache gives no row, a code found twice (church and common chart) two rows.
std::vector<MonthlyRow> expenseMonthlyRows(const std::vector<MonthlySums>& sums, const std::vector<TCodeMng>& chart,
                                           const std::vector<ExpenseBudgetRow>& budgets);
std::vector<MonthlyRow> expenseSumRows(const std::vector<MonthlySums>& sums, const std::vector<TCodeMng>& chart);

// The cells of a row as the grid shows them: the months in the month unit,
// totals, budgets and differences in the grid's amount format, and the exact
// amounts behind them (the months divided by the unit).
Formats::RowTexts monthlyCells(const MonthlyRow& row, bool dollarMode);

// Print rows. Income: one row per kind with offerings, columns contriname,
// Mon1..Mon12, Total, codelevel, ratio, Totsum. Expense: one row per budget
// row, columns BudgetAlias, BudgetGroup, BudgetName, BudgetTerm, AmountMoney,
// Mon1..Mon12, Total, ratio, Totsum. Both add the helper columns the layouts'
// footers read: BudgetLessTotal (budget − total, nulls as zero), AllRatio
// (sum of totals / sum of budgets × 100 over all rows) and, for the expense
// print, GroupRatio (the same over the row's run of equal BudgetGroup).
// `unit` divides the month columns (monthUnit of the display mode).
ReportData incomePrintData(const std::vector<MonthlySums>& sums, const std::vector<BudgetValue>& kinds, double unit);
ReportData expensePrintData(const std::vector<ExpenseBudgetRow>& budgets, const std::vector<MonthlySums>& sums,
                            double unit);
// A display mode is no unit.
ReportData incomePrintData(const std::vector<MonthlySums>&, const std::vector<BudgetValue>&, bool) = delete;
ReportData expensePrintData(const std::vector<ExpenseBudgetRow>&, const std::vector<MonthlySums>&, bool) = delete;

}  // namespace MonthlyStats
