// The expense budget grid as values: each line's budget and the spending its
// code covers, the totals row, and the one cell function that formats a row
// for won or dollar mode.
#include <QTest>

#include "budget/BudgetGrid.h"

using namespace BudgetGrid;

namespace {

const QString kTerm = QStringLiteral("2024/01 ~ 2024/12");

// The spending is keyed by account code. 3001 has no amount at all, and 2001 matches no budget
// line below.
std::vector<AccountSpending> spending()
{
    return {{"1001", 200000.0}, {"1002", 50000.25}, {"2001", 7000.0}, {"3001", std::nullopt}};
}

}  // namespace

class TestBudgetEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QList<RowKind>>("kinds");
        QTest::addColumn<QList<double>>("budgets");
        QTest::addColumn<QList<double>>("spent");  // -1: none
        QTest::newRow("measured: prefix sums, no match, null budget")
            << true << QList<RowKind>{RowKind::Measured, RowKind::Measured, RowKind::Measured, RowKind::Totals}
            << QList<double>{1000000, 300000, 0, 1300000} << QList<double>{250000.25, -1, 50000.25, 300000.5};
        // Without measuring, no line gets any spending, yet the totals row shows 0 rather than
        // none.
        QTest::newRow("unmeasured: budgets only")
            << false << QList<RowKind>{RowKind::Unmeasured, RowKind::Unmeasured, RowKind::Unmeasured, RowKind::Totals}
            << QList<double>{1000000, 300000, 0, 1300000} << QList<double>{-1, -1, -1, 0};
    }
    void rows()
    {
        QFETCH(bool, measured);
        QFETCH(QList<RowKind>, kinds);
        QFETCH(QList<double>, budgets);
        QFETCH(QList<double>, spent);
        const std::vector<Line> lines = {{"10", "선교", "선교비", 1000000.0},
                                         {"3001", "교육", "교육비", 300000.0},
                                         {"1002", "선교", "구제", std::nullopt}};
        const Grid g = BuildBudgetGrid(lines, kTerm, spending(), measured);
        QCOMPARE(static_cast<int>(g.rows.size()), kinds.size());
        for (int r = 0; r < kinds.size(); ++r) {
            const Row& row = g.rows[static_cast<size_t>(r)];
            QCOMPARE(row.kind, kinds[r]);
            QCOMPARE(row.budget, budgets[r]);
            QCOMPARE(row.spent, spent[r] < 0 ? std::nullopt : std::optional<double>(spent[r]));
            QCOMPARE(row.difference(), budgets[r] - std::max(spent[r], 0.0));
        }
        QCOMPARE(g.rows.back().name, QStringLiteral("누계"));
        QCOMPARE(g.totalBudget, budgets.back());
        // The grid's totals must agree with the last row, which is the 누계 row.
        QCOMPARE(g.totalSpent, spent.back());
        QCOMPARE(g.difference, budgets.back() - spent.back());
    }

    void cells_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("texts");  // columns 5 to 8
        QTest::addColumn<QList<int>>("exact");   // columns with an exact amount behind
        const Row line{RowKind::Measured, "10", "선교", "선교비", kTerm, 1000000, 250000.25};
        const Row nothingSpent{RowKind::Measured, "30", "교육", "교육비", kTerm, 300.5, std::nullopt};
        const Row unmeasured{RowKind::Unmeasured, "10", "선교", "선교비", "2024", 1234567, std::nullopt};
        const Row totals{RowKind::Totals, {}, {}, "누계", {}, 1300000, 457000};
        const Row noBudget{RowKind::Totals, {}, {}, "누계", {}, 0, 0};
        const QList<int> measuredColumns{Budget, Spent, Difference};
        // Won mode rounds to whole won: 250,000.25 shows as 250,000, and 1,000,000 − 250,000.25 =
        // 749,999.75 shows as 750,000. The share spent is 25%.
        QTest::newRow("line, won") << line << false << QStringList{"1,000,000", "250,000", "25%", "750,000"}
                                   << measuredColumns;
        QTest::newRow("line, dollar") << line << true << QStringList{"1,000,000.00", "250,000.25", "25%", "749,999.75"}
                                      << measuredColumns;
        // Spending of none shows as ".00" with a percentage of "0", and the difference is the
        // whole budget.
        QTest::newRow("nothing spent, dollar")
            << nothingSpent << true << QStringList{"300.50", ".00", "0", "300.50"} << measuredColumns;
        // Unmeasured rows show the budget with no separators or decimals in either mode. The other
        // columns are empty, and only the budget keeps an exact amount.
        QTest::newRow("unmeasured, plain in both modes")
            << unmeasured << true << QStringList{"1234567", "", "", ""} << QList<int>{Budget};
        // Totals carry a currency sign and keep no exact amounts. The share is 457,000 / 1,300,000
        // ≈ 35.2%, shown as 35%.
        QTest::newRow("totals, won") << totals << false << QStringList{"₩1,300,000", "₩457,000", "35%", "₩843,000"}
                                     << QList<int>{};
        QTest::newRow("totals, dollar") << totals << true
                                        << QStringList{"$1,300,000.00", "$457,000.00", "35%", "$843,000.00"}
                                        << QList<int>{};
        // With nothing budgeted, the percentage cell holds just "%", with no number.
        QTest::newRow("totals, nothing budgeted")
            << noBudget << false << QStringList{"₩0", "₩0", "%", "₩0"} << QList<int>{};
    }
    void cells()
    {
        QFETCH(Row, row);
        QFETCH(bool, dollar);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, exact);
        const Formats::RowTexts out = BudgetGrid::cells(row, dollar);
        QCOMPARE(out.texts.size(), kColumns);
        // The first five cells come from the row itself; the columns from Budget on are the
        // formatted amounts.
        QCOMPARE(out.texts.mid(0, Budget), (QStringList{"", row.alias, row.group, row.name, row.term}));
        QCOMPARE(out.texts.mid(Budget), texts);
        QList<int> columns = out.amounts.keys();
        std::sort(columns.begin(), columns.end());
        QCOMPARE(columns, exact);
        // A row with no spending must still keep an exact 0 behind its spent cell.
        if (exact.contains(Spent)) QCOMPARE(out.amounts.value(Spent), row.spent.value_or(0));
        if (exact.contains(Difference)) QCOMPARE(out.amounts.value(Difference), row.difference());
        if (!exact.isEmpty()) QCOMPARE(out.amounts.value(Budget), row.budget);
    }
};

QTEST_GUILESS_MAIN(TestBudgetEngine)
#include "tst_budget_engine.moc"
