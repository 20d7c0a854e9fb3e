#include "budget/BudgetGrid.h"

#include <QLocale>

#include "base/Formats.h"
#include "report/ReportData.h"

namespace BudgetGrid {

QStringList header()
{
    return {QString(), QStringLiteral("예산코드"), QStringLiteral("항"), QStringLiteral("목"), QStringLiteral("회기기간"),
            QStringLiteral("예산금액"), QStringLiteral("현 지출금액"), QStringLiteral("비율(현지출/예산)"),
            QStringLiteral("차액(예산 - 지출)")};
}

std::optional<double> spentByPrefix(const std::vector<AccountSpending>& spending, const QString& prefix)
{
    std::optional<double> sum;
    if (prefix.isEmpty()) return sum;
    for (const AccountSpending& s : spending) {
        if (!s.total || !s.account.startsWith(prefix, Qt::CaseInsensitive)) continue;
        sum = sum.value_or(0) + *s.total;
    }
    return sum;
}

QString percentText(double part, double whole)
{
    const double rounded = Formats::roundHalfAway(part / whole * 100, 0);
    return QString::number(static_cast<qint64>(rounded)) + u'%';
}

QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

namespace {

// An amount cell of a measured line in the display mode's mask.
QString amountCell(double value, bool dollarMode)
{
    return Formats::formatFloat(QString::fromLatin1(Formats::gridMaskFixed(dollarMode)), value);
}

// Columns 5 to 8 of a measured line and their amounts; adds its spending to the totals.
void measureLine(QStringList& cells, QHash<int, double>& amounts, double budget, std::optional<double> spent,
                 bool dollarMode, Grid& grid)
{
    grid.totalSpent += spent.value_or(0);
    amounts = {{Budget, budget}, {Spent, spent.value_or(0)}, {Difference, budget - spent.value_or(0)}};
    for (const auto& [column, value] : amounts.asKeyValueRange()) cells[column] = amountCell(value, dollarMode);
    if (!spent)
        cells[Ratio] = QStringLiteral("0");
    else if (budget > 0)
        cells[Ratio] = percentText(*spent, budget);
}

}  // namespace

Grid BuildBudgetGrid(const std::vector<Line>& lines, const QString& term,
                     const std::vector<AccountSpending>& spending, bool measured, bool dollarMode)
{
    Grid grid;
    for (const Line& line : lines) {
        QStringList cells(kColumns);
        cells[Code] = line.alias;
        cells[Group] = line.group;
        cells[Name] = line.name;
        cells[Term] = term;
        const double budget = line.amount.value_or(0);
        grid.totalBudget += budget;
        QHash<int, double> amounts{{Budget, budget}};
        if (measured)
            measureLine(cells, amounts, budget, spentByPrefix(spending, line.alias), dollarMode, grid);
        else
            cells[Budget] = plainNumber(budget);
        grid.rows.push_back(cells);
        grid.amounts.push_back(amounts);
    }
    if (grid.totalBudget > 0) grid.ratioText = percentText(grid.totalSpent, grid.totalBudget);
    grid.difference = grid.totalBudget - grid.totalSpent;

    QStringList totals(kColumns);
    totals[Name] = QStringLiteral("누계");
    totals[Budget] = Formats::boxAmount(grid.totalBudget, dollarMode);
    totals[Spent] = Formats::boxAmount(grid.totalSpent, dollarMode);
    totals[Ratio] = grid.ratioText;
    totals[Difference] = Formats::boxAmount(grid.difference, dollarMode);
    grid.rows.push_back(totals);
    return grid;
}

namespace {

struct Sums {
    double budget = 0;
    double spent = 0;
    QVariant ratio() const { return budget == 0 ? QVariant() : QVariant(spent / budget * 100); }
    QVariant rest() const { return budget - spent; }
};

Sums sumRows(const ReportData& data, int first, int last)
{
    Sums s;
    for (int r = first; r <= last; ++r) {
        s.budget += data.value(r, QStringLiteral("AmountMoney")).toDouble();
        s.spent += data.value(r, QStringLiteral("Total")).toDouble();
    }
    return s;
}

}  // namespace

ReportData withReportTotals(const ReportData& data)
{
    QStringList columns = data.columns();
    columns << QStringLiteral("GroupRatio") << QStringLiteral("GroupRest") << QStringLiteral("AllRatio")
            << QStringLiteral("AllRest");
    ReportData out(columns);
    const int rows = data.rowCount();
    const Sums all = sumRows(data, 0, rows - 1);
    const QString key = QStringLiteral("BudgetGroup");
    int first = 0;
    while (first < rows) {
        // A run of equal BudgetGroup values, as the report's group sees it.
        int last = first;
        while (last + 1 < rows && data.value(last + 1, key) == data.value(first, key)) ++last;
        const Sums group = sumRows(data, first, last);
        for (int r = first; r <= last; ++r) {
            QVariantList values;
            for (int c = 0; c < data.columns().size(); ++c) values << data.value(r, c);
            values << group.ratio() << group.rest() << all.ratio() << all.rest();
            out.addRow(values);
        }
        first = last + 1;
    }
    return out;
}

}  // namespace BudgetGrid
