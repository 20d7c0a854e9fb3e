#pragma once
// The income budget of the fiscal period compared with the offerings received,
// kind by kind: budget, income, the percentage reached and the difference.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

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

struct Result {
    std::vector<QStringList> rows;  // one per budget row, then the "누계" row
    std::vector<QHash<int, double>> exact;  // per budget row: the amounts behind its texts, by column
    double budgetTotal = 0;
    double incomeTotal = 0;
    bool budgetMissing = false;     // budget total not positive: the window asks to set it up
    QString budgetBox, incomeBox, percentLabel, differenceBox;  // the four total boxes
};

// "0" rounded to a whole number, then "%".
QString percentText(double value);

// Fills the grid. Only kinds with a budget row appear and only their income
// counts. `previousPercent` is what the percentage label shows when there is
// no positive budget total to reach.
Result build(const std::vector<BudgetRow>& budget, const std::vector<IncomeRow>& income, bool dollarMode,
             const QString& previousPercent = QStringLiteral("%"));

// The church's offerings per kind between the dates (inclusive), by kind.
std::vector<IncomeRow> readIncome(TDM& dm, const QDate& from, const QDate& to);
// The church's income budget rows (codeid 0) of the fiscal period text, by name.
std::vector<BudgetRow> readBudget(TDM& dm, const QString& term);

}  // namespace BudgetVsIncome
