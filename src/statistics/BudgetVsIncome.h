#pragma once
// The income budget of the fiscal period compared with the offerings received,
// kind by kind: budget, income, the percentage reached and the difference.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "base/Formats.h"

class TDM;

namespace BudgetVsIncome {

inline constexpr int kColumns = 5;
QStringList header();  // "", "예산", "현재수입", "백분율", "차액"

struct BudgetRow {
    QString name;                 // offering kind
    std::optional<double> amount; // null in the table = no amount written
};
struct IncomeRow {
    QString kind;
    double total = 0;
};

// One budget row of the grid as values.
struct Row {
    QString name;
    std::optional<double> budget;  // none: no amount written
    std::optional<double> income;  // none: the kind had no offerings
};

struct Result {
    std::vector<Row> rows;  // one per budget row; the "누계" row is totalCells
    double budgetTotal = 0;
    double incomeTotal = 0;
    bool budgetMissing = false;  // budget total not positive: the window asks to set it up
};

// "0" rounded to a whole number, then "%".
QString percentText(double value);

// Only kinds with a budget row appear and only their income counts; each
// budget line of a kind shows the kind's income and adds it to the total, so
// that the total row is the sum of the rows.
Result build(const std::vector<BudgetRow>& budget, const std::vector<IncomeRow>& income);

// The kColumns cells of a budget row and the exact amounts behind them. A row
// without an amount counts as a zero budget.
Formats::RowTexts rowCells(const Row& row, bool dollarMode);

// The four total boxes. `previousPercent` is what the percentage label shows
// when there is no positive budget total to reach.
struct Totals {
    QString budgetBox, incomeBox, percentLabel, differenceBox;
};
Totals totals(const Result& result, bool dollarMode, const QString& previousPercent = QStringLiteral("%"));
// The "누계" row: the total boxes' texts.
QStringList totalCells(const Totals& totals);

// The church's offerings per kind between the dates (inclusive), by kind.
std::vector<IncomeRow> readIncome(TDM& dm, const QDate& from, const QDate& to);
// The church's income budget rows (codeid 0) of the fiscal period text, by name.
std::vector<BudgetRow> readBudget(TDM& dm, const QString& term);

}  // namespace BudgetVsIncome
