#pragma once
// The expense budget comparison: each budget line of a fiscal period against
// what was spent on the accounts its code covers, as the texts of the grid,
// and the totals of the printed comparison. Plain functions over rows.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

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

struct Grid {
    std::vector<QStringList> rows;  // one per line, then the "누계" row
    // Per line: the exact amounts behind its amount texts, by column.
    std::vector<QHash<int, double>> amounts;
    double totalBudget = 0;
    double totalSpent = 0;
    QString ratioText = QStringLiteral("%");
    double difference = 0;
};

// The grid of a period `term`. `measured` is false when the period text is too
// short to be a period: the spending columns then stay empty and the amounts
// plain. Amount cells use "###,###.00" (dollar) or "###,###" (won); the totals
// row shows the total boxes' texts.
Grid BuildBudgetGrid(const std::vector<Line>& lines, const QString& term,
                     const std::vector<AccountSpending>& spending, bool measured, bool dollarMode);

// Adds the columns the printed comparison needs beyond its query: per row, the
// figures of its BudgetGroup run (GroupRatio, GroupRest) and of the whole
// report (AllRatio, AllRest): sum of Total / sum of AmountMoney * 100 (null
// when the budget sum is 0) and sum of AmountMoney - sum of Total.
ReportData withReportTotals(const ReportData& data);

}  // namespace BudgetGrid
