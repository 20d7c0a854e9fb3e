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

Grid BuildBudgetGrid(const std::vector<Line>& lines, const QString& term, const std::vector<AccountSpending>& spending,
                     bool measured)
{
    Grid grid;
    for (const Line& line : lines) {
        Row row{measured ? RowKind::Measured : RowKind::Unmeasured,
                line.alias,
                line.group,
                line.name,
                term,
                line.amount.value_or(0),
                std::nullopt};
        if (measured) row.spent = spentByPrefix(spending, line.alias);
        grid.totalBudget += row.budget;
        grid.totalSpent += row.spent.value_or(0);
        grid.rows.push_back(row);
    }
    grid.difference = grid.totalBudget - grid.totalSpent;
    Row totals{RowKind::Totals, {}, {}, QStringLiteral("누계"), {}, grid.totalBudget, grid.totalSpent};
    grid.rows.push_back(totals);
    return grid;
}

QString totalRatioText(double spent, double budget)
{
    return budget > 0 ? percentText(spent, budget) : QStringLiteral("%");
}

namespace {

// Columns 5 to 8 of a measured line and the amounts behind them.
void measuredCells(const Row& row, bool dollarMode, Formats::RowTexts& out)
{
    const QString mask = QString::fromLatin1(Formats::gridMaskFixed(dollarMode));
    out.amounts = {{Budget, row.budget}, {Spent, row.spent.value_or(0)}, {Difference, row.difference()}};
    for (const auto& [column, value] : out.amounts.asKeyValueRange())
        out.texts[column] = Formats::formatFloat(mask, value);
    if (!row.spent)
        out.texts[Ratio] = QStringLiteral("0");
    else if (row.budget > 0)
        out.texts[Ratio] = percentText(*row.spent, row.budget);
}

}  // namespace

Formats::RowTexts cells(const Row& row, bool dollarMode)
{
    Formats::RowTexts out;
    out.texts = QStringList(kColumns);
    out.texts[Code] = row.alias;
    out.texts[Group] = row.group;
    out.texts[Name] = row.name;
    out.texts[Term] = row.term;
    switch (row.kind) {
    case RowKind::Measured: measuredCells(row, dollarMode, out); break;
    case RowKind::Unmeasured:
        out.texts[Budget] = plainNumber(row.budget);
        out.amounts = {{Budget, row.budget}};
        break;
    case RowKind::Totals: {
        const double spent = row.spent.value_or(0);
        out.texts[Budget] = Formats::boxAmount(row.budget, dollarMode);
        out.texts[Spent] = Formats::boxAmount(spent, dollarMode);
        out.texts[Ratio] = totalRatioText(spent, row.budget);
        out.texts[Difference] = Formats::boxAmount(row.difference(), dollarMode);
        break;
    }
    }
    return out;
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
