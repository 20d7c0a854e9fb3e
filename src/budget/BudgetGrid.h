#pragma once
// The expense budget comparison: each budget line of a fiscal period against
// what was spent on the accounts its code covers, as typed rows with one cell
// function for the display mode, and the totals of the printed comparison.
// Plain functions over rows.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "base/Formats.h"

class ReportData;

namespace BudgetGrid {

inline constexpr int kColumns = 9;  // column 0 is the narrow fixed column
enum Column { Fixed = 0, Code, Group, Name, Term, Budget, Spent, Ratio, Difference };

// Header texts, column 0 empty.
QStringList header();

// One expense budget line (BudgetTable, CodeID 1).
struct Line {
    QString alias;
    QString group;
    QString name;
    std::optional<double> amount;  // AmountMoney; none when never set
};

// The spending of one account in the searched range (sum of INOUT_.amount).
struct AccountSpending {
    QString account;
    std::optional<double> total;  // none when every amount of the account is null
};

// The spending of every account whose code begins with `prefix` (letter case
// ignored, as the database compares). nullopt when no account with a known
// amount matches: the line shows no spending at all. An empty code names no
// account and matches none.
std::optional<double> spentByPrefix(const std::vector<AccountSpending>& spending, const QString& prefix);

// A percentage rounded to a whole number, followed by "%".
QString percentText(double part, double whole);
// A number as plain text, without grouping or exponent ("1000000", "2500.5").
QString plainNumber(double value);

// What a row of the grid stands for: a budget line of a measured period (with
// its spending), a line of a period too short to be measured (its budget only,
// shown plain), and the closing "누계" row.
enum class RowKind { Measured, Unmeasured, Totals };

// One row of the grid as values, before any display mode.
struct Row {
    RowKind kind = RowKind::Measured;
    QString alias, group, name, term;  // empty in the totals row
    double budget = 0;                 // nulls as 0
    // The spending: none on a measured line no account with a known amount
    // matches, and on an unmeasured line; the sum of the lines in the totals row.
    std::optional<double> spent;
    double difference() const { return budget - spent.value_or(0); }
};

struct Grid {
    std::vector<Row> rows;  // one per line, then the totals row
    double totalBudget = 0;
    double totalSpent = 0;
    double difference = 0;
};

// The grid of a period `term`. `measured` is false when the period text is too
// short to be a period: the lines then carry their budget only.
Grid BuildBudgetGrid(const std::vector<Line>& lines, const QString& term, const std::vector<AccountSpending>& spending,
                     bool measured);

// The ratio of the totals row and its box: "%" when nothing is budgeted.
QString totalRatioText(double spent, double budget);

// The kColumns texts of a row as the grid shows them, and the exact amounts
// behind its amount texts by column. Amounts of a measured line use
// "###,###.00" (dollar) or "###,###" (won), an unmeasured budget is plain, and
// the totals row shows the total boxes' texts (no exact amounts behind them).
Formats::RowTexts cells(const Row& row, bool dollarMode);

// Adds the columns the printed comparison needs beyond its query: per row, the
// figures of its BudgetGroup run (GroupRatio, GroupRest) and of the whole
// report (AllRatio, AllRest): sum of Total / sum of AmountMoney * 100 (null
// when the budget sum is 0) and sum of AmountMoney - sum of Total.
ReportData withReportTotals(const ReportData& data);

}  // namespace BudgetGrid
