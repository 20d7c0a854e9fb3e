// The expense budget comparison without windows: prefix spending, grid texts,
// totals of the printed comparison, and the statements behind the window.
#include <QTest>

#include "TestSupport.h"
#include "budget/BudgetGrid.h"
#include "budget/BudgetStore.h"
#include "data/DataModule.h"
#include "data/SqlLike.h"
#include "data/SqlValue.h"

using namespace BudgetGrid;

namespace {

// Checks the expense budget comparison in layers: spentByPrefix sums spending by account-code
// prefix, BuildBudgetGrid turns budget lines and that spending into rows that end with a totals
// row, cells renders one row as texts plus exact amounts, and withReportTotals adds group and
// overall figures to printed report data. The BudgetStore statements then run against the shared
// test database, which init empties before every test function so rows from budgetRow and
// Fixture::movement never carry over. sampleSpending is the common spending input of the tests
// that need no database.
const QString kChurch = QStringLiteral("CH001");
const QString kTerm = QStringLiteral("2024/01 ~ 2024/12");

// Two accounts under prefix 10 (250,000 together), one under 20, one with a null amount and one
// with letters, so prefix, case and null handling can all be checked.
std::vector<AccountSpending> sampleSpending()
{
    return {{"1001", 200000.0}, {"1002", 50000.0}, {"2001", 7000.0}, {"3001", std::nullopt}, {"ab01", 10.0}};
}

// Inserts one BudgetTable row; a null group is bound as a null QVariant so the column really holds
// NULL. codeId defaults to 1, and tests pass 0 for rows the readers and updaters must leave out.
void budgetRow(const QString& church, const QString& term, const QString& alias, const QString& group,
               const QString& name, const QVariant& amount, int codeId = 1)
{
    TestDatabase::instance().exec(
        QStringLiteral("insert into BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, BudgetTerm, "
                       "churchcode) values (:id, :alias, :group, :name, :amount, :term, :church)"),
        {{":id", codeId}, {":alias", alias}, {":group", group.isNull() ? QVariant() : QVariant(group)},
         {":name", name}, {":amount", amount}, {":term", term}, {":church", church}});
}

}  // namespace

class TestBudgetGrid : public QObject {
    Q_OBJECT

private slots:
    // ---- prefix spending ----
    void spendingByPrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("spent");
        // 10 matches 1001 and 1002: 200,000 + 50,000 = 250,000.
        QTest::newRow("group code covers its accounts") << "10" << true << 250000.0;
        QTest::newRow("account code") << "1002" << true << 50000.0;
        // Prefix 1 also matches only 1001 and 1002, since 2001, 3001 and ab01 do not start with 1.
        QTest::newRow("one digit") << "1" << true << 250000.0;
        QTest::newRow("no account") << "5" << false << 0.0;
        // An account found only with a null amount yields no value rather than 0.
        QTest::newRow("only null amounts") << "3001" << false << 0.0;
        // AB matches ab01, so the comparison ignores letter case.
        QTest::newRow("letter case ignored") << "AB" << true << 10.0;
        QTest::newRow("longer than any code") << "100100" << false << 0.0;
        // An empty prefix matches nothing instead of every account.
        QTest::newRow("empty code names no account") << "" << false << 0.0;
    }
    void spendingByPrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, found);
        QFETCH(double, spent);
        // spentByPrefix returns nullopt when nothing counts, so the sum is only compared when a
        // value is expected.
        const std::optional<double> result = spentByPrefix(sampleSpending(), prefix);
        QCOMPARE(result.has_value(), found);
        if (found) QCOMPARE(*result, spent);
    }

    // ---- grid lines ----
    void lineCells_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("cells");  // columns 5 to 8
        // 250,000 spent of 1,000,000 is 25% and leaves 750,000.
        QTest::newRow("group code: prefix spending")
            << "10" << QVariant(1000000.0) << false << QStringList{"1,000,000", "250,000", "25%", "750,000"};
        // A zero budget prints as an empty text and has no ratio, while the difference is still 0
        // - 7,000.
        QTest::newRow("budget 0 leaves the ratio empty")
            << "2001" << QVariant(0.0) << false << QStringList{"", "7,000", "", "-7,000"};
        // 5001 matches no account: in won the spent text stays empty, the ratio shows 0 and the
        // difference is the whole budget.
        QTest::newRow("no spending: 0, 0 and the budget")
            << "5001" << QVariant(300000.0) << false << QStringList{"300,000", "", "0", "300,000"};
        // In dollars the empty spending prints as .00 and amounts keep two decimals.
        QTest::newRow("no spending in dollars")
            << "5001" << QVariant(300.5) << true << QStringList{"300.50", ".00", "0", "300.50"};
        QTest::newRow("null budget counts as 0")
            << "1002" << QVariant() << false << QStringList{"", "50,000", "", "-50,000"};
        // 50,000 of 20,000,000 is 0.25%, which rounds down to 0%.
        QTest::newRow("ratio rounds half away from zero")
            << "1002" << QVariant(20000000.0) << false << QStringList{"20,000,000", "50,000", "0%", "19,950,000"};
        // 200,000 of 150,000 is 133.3%, printed as 133%, with a negative difference.
        QTest::newRow("ratio over 100")
            << "1001" << QVariant(150000.0) << false << QStringList{"150,000", "200,000", "133%", "-50,000"};
        // 10 of 2,000 is exactly 0.5%, which rounds up to 1%.
        QTest::newRow("half a percent rounds up")
            << "ab" << QVariant(2000.0) << false << QStringList{"2,000", "10", "1%", "1,990"};
        // The texts round the budget 20,000.4 to 20,000 and the difference 19,990.4 to 19,990,
        // while the exact amounts keep the fraction.
        QTest::newRow("won fraction rounds in the text")
            << "ab" << QVariant(20000.4) << false << QStringList{"20,000", "10", "0%", "19,990"};
    }
    void lineCells()
    {
        QFETCH(QString, alias);
        QFETCH(QVariant, amount);
        QFETCH(bool, dollar);
        QFETCH(QStringList, cells);
        const Grid g =
            BuildBudgetGrid({{alias, "선교", "후원", optionalAmount(amount)}}, kTerm, sampleSpending(), true);
        // One line gives two rows: the line itself and the totals row.
        QCOMPARE(static_cast<int>(g.rows.size()), 2);
        const Formats::RowTexts line = BudgetGrid::cells(g.rows[0], dollar);
        const QStringList& row = line.texts;
        QCOMPARE(row.size(), kColumns);
        // The first column is empty, then alias, group, name and the period text passed to
        // BuildBudgetGrid.
        QCOMPARE(row.mid(0, 5), (QStringList{"", alias, "선교", "후원", kTerm}));
        QCOMPARE(row.mid(5), cells);
        // Behind the texts: the budget, the spending and the difference exactly.
        const double budget = amount.toDouble(), spent = spentByPrefix(sampleSpending(), alias).value_or(0);
        // The totals row carries texts but no exact amounts.
        QCOMPARE(BudgetGrid::cells(g.rows[1], dollar).amounts, (QHash<int, double>{}));
        QCOMPARE(line.amounts, (QHash<int, double>{{Budget, budget}, {Spent, spent}, {Difference, budget - spent}}));
    }

    void totalsRow_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("won") << false << QStringList{"₩1,300,000", "₩457,000", "35%", "₩843,000"};
        QTest::newRow("dollar") << true << QStringList{"$1,300,000.00", "$457,000.00", "35%", "$843,000.00"};
    }
    void totalsRow()
    {
        QFETCH(bool, dollar);
        QFETCH(QStringList, totals);
        // A group line and one of its accounts count the same rows twice, as the lines say.
        const std::vector<Line> lines = {
            {"10", "선교", "선교비", 1000000.0}, {"1001", "선교", "국내선교", 0.0}, {"2001", "교육", "교육비", 300000.0}};
        // Totals just add the lines: budget 1,000,000 + 0 + 300,000, and spent 250,000 for prefix
        // 10 + 200,000 for 1001 + 7,000 for 2001.
        const Grid g = BuildBudgetGrid(lines, kTerm, sampleSpending(), true);
        QCOMPARE(g.totalBudget, 1300000.0);
        QCOMPARE(g.totalSpent, 250000.0 + 200000.0 + 7000.0);
        QCOMPARE(static_cast<int>(g.rows.size()), 4);
        // The totals row is last: 457,000 of 1,300,000 is 35.2%, printed as 35%, and 1,300,000 -
        // 457,000 leaves 843,000; won totals carry ₩, dollar totals $ and two decimals.
        const QStringList last = BudgetGrid::cells(g.rows.back(), dollar).texts;
        QCOMPARE(last.at(Name), QStringLiteral("누계"));
        QCOMPARE(last.mid(Budget), totals);
    }

    void noLinesGivesOnlyTheTotalsRow()
    {
        const Grid g = BuildBudgetGrid({}, kTerm, sampleSpending(), true);
        QCOMPARE(static_cast<int>(g.rows.size()), 1);
        const QStringList totals = BudgetGrid::cells(g.rows[0], false).texts;
        QCOMPARE(totals.at(Name), QStringLiteral("누계"));
        // With no lines every total is zero and the ratio text keeps only the percent sign, which
        // totalRatioText also returns for zero totals.
        QCOMPARE(totals.mid(Budget), (QStringList{"₩0", "₩0", "%", "₩0"}));
        QCOMPARE(totalRatioText(g.totalSpent, g.totalBudget), QStringLiteral("%"));
        // header has one title per column, and index 8 is the difference column.
        QCOMPARE(header().size(), kColumns);
        QCOMPARE(header().at(8), QStringLiteral("차액(예산 - 지출)"));
    }

    void shortPeriodTextLeavesSpendingOut()
    {
        // With the short period text and the final argument false, no spending is filled in.
        const Grid g = BuildBudgetGrid({{"10", "선교", "선교비", 1234567.0}}, "2024", sampleSpending(), false);
        // The budget prints as a plain number without grouping, and spent, ratio and difference
        // stay empty.
        QCOMPARE(BudgetGrid::cells(g.rows[0], false).texts.mid(Budget), (QStringList{"1234567", "", "", ""}));
        QCOMPARE(g.totalSpent, 0.0);
    }

    void plainNumbers()
    {
        QCOMPARE(plainNumber(1000000), QStringLiteral("1000000"));
        // Large values print in full, without an exponent.
        QCOMPARE(plainNumber(1e15), QStringLiteral("1000000000000000"));
        QCOMPARE(plainNumber(2500.5), QStringLiteral("2500.5"));
        // Negative zero prints as 0, with no minus sign.
        QCOMPARE(plainNumber(-0.0), QStringLiteral("0"));
    }

    // ---- printed totals ----
    void reportTotalsPerGroupRun()
    {
        // Columns as the report query returns them; 1001 and 1002 form one group run, 2001
        // another, and 3001 has a null group.
        ReportData d({"BudgetAlias", "BudgetGroup", "AmountMoney", "Total"});
        d.addRow(QVariantList{"1001", "선교", 1000.0, 250.0});
        d.addRow(QVariantList{"1002", "선교", 1000.0, QVariant()});
        d.addRow(QVariantList{"2001", "교육", 0.0, 50.0});
        d.addRow(QVariantList{"3001", QVariant(), 500.0, QVariant()});
        const ReportData out = withReportTotals(d);
        QCOMPARE(out.rowCount(), 4);
        // Run 선교 has budget 2,000 and spent 250 (null spending counts as 0), so ratio 12.5 and
        // rest 1,750 on its rows.
        QCOMPARE(out.value(0, "GroupRatio").toDouble(), 12.5);
        QCOMPARE(out.value(1, "GroupRest").toDouble(), 1750.0);
        QVERIFY(out.value(2, "GroupRatio").isNull());  // budget sum 0
        // Rest is still budget minus spent: 0 - 50 = -50.
        QCOMPARE(out.value(2, "GroupRest").toDouble(), -50.0);
        // The null-group row forms its own run: 0 spent of 500 gives ratio 0.
        QCOMPARE(out.value(3, "GroupRatio").toDouble(), 0.0);
        // Overall, 300 spent of a 2,500 budget gives 12, and 2,500 - 300 leaves 2,200, shown on
        // row 0.
        QCOMPARE(out.value(3, "AllRatio").toDouble(), 12.0);
        QCOMPARE(out.value(0, "AllRest").toDouble(), 2200.0);
        // Rows keep their order and their original columns.
        QCOMPARE(out.value(1, "BudgetAlias").toString(), QStringLiteral("1002"));
    }

    // ---- statements ----
    void init()
    {
        // Runs before each test function, so every test starts from empty tables.
        TestDatabase::instance().truncateAll();
    }

    void linesOfThePeriodInCodeOrder()
    {
        budgetRow(kChurch, kTerm, "2001", "교육", "교육비", 300.0);
        budgetRow(kChurch, kTerm, "10", "선교", "선교비(1)", 100.0);
        budgetRow(kChurch, kTerm, "1001", QString(), "국내", QVariant());
        budgetRow(kChurch, kTerm, "10", "선교", "선교비(2)", 200.0);
        budgetRow(kChurch, "2023/01 ~ 2023/12", "10", "선교", "작년", 1.0);
        budgetRow("CH002", kTerm, "10", "선교", "남의 교회", 1.0);
        // The rows to be left out are another period, another church and a CodeID 0 row.
        budgetRow(kChurch, kTerm, QString(), QString(), "헌금 수입", 9.0, 0);
        TestContext t(kChurch);
        // Only this church, this period and CodeID 1 are read, ordered by alias as text (10, 1001,
        // 2001), with equal aliases in insertion order.
        const std::vector<Line> lines = BudgetStore::readLines(t.dm(), kTerm);
        QStringList names;
        for (const Line& l : lines) names << l.name;
        QCOMPARE(names, (QStringList{"선교비(1)", "선교비(2)", "국내", "교육비"}));
        // A null amount stays an empty optional, and a null group a null QString.
        QCOMPARE(lines[1].amount, std::optional<double>(200.0));
        QVERIFY(!lines[2].amount);
        QCOMPARE(lines[2].group, QString());
    }

    void spendingByExpenseDateOfTheChurch()
    {
        Fixture::movement(kChurch, "A1", "2024-01-05", "2023-12-31", "1001", 100);   // expense date outside
        Fixture::movement(kChurch, "A2", "2023-12-30", "2024-01-01", "1001", 200);   // record date outside
        Fixture::movement(kChurch, "A3", "2024-12-31", "2024-12-31", "1001", 300);
        Fixture::movement(kChurch, "A4", "2024-06-01", "2024-06-01", "1002", 50);
        Fixture::movement("CH002", "A1", "2024-06-01", "2024-06-01", "1001", 9999);
        TestContext t(kChurch);
        // Movements are filtered by church and by expense date (the fourth argument): 1001 gets
        // 200 + 300 = 500, and prefix 10 adds the 50 of 1002.
        const std::vector<AccountSpending> s =
            BudgetStore::readSpending(t.dm(), QDate(2024, 1, 1), QDate(2024, 12, 31));
        QCOMPARE(spentByPrefix(s, "1001").value_or(-1), 500.0);
        QCOMPARE(spentByPrefix(s, "10").value_or(-1), 550.0);
    }

    void reportQueryMatchesCodesExactlyByRecordDate()
    {
        budgetRow(kChurch, kTerm, "10", "선교", "선교비", 1000000.0);
        budgetRow(kChurch, kTerm, "1001", "선교", "국내선교", 100000.0);
        budgetRow(kChurch, kTerm, "2001", "교육", "교육비", 0.0);
        Fixture::movement(kChurch, "A1", "2024-03-01", "2024-03-01", "1001", 150000);
        Fixture::movement(kChurch, "A2", "2024-03-02", "2024-03-02", "1002", 100000);
        Fixture::movement(kChurch, "A3", "2024-03-03", "2023-12-01", "1001", 50000);  // record date inside
        Fixture::movement(kChurch, "A4", "2023-12-01", "2024-03-03", "1001", 7);      // record date outside
        Fixture::movement(kChurch, "A5", "2024-03-03", "2024-03-03", "2001", 10);
        TestContext t(kChurch);
        // Unlike readSpending, this query filters by record date (the third argument) and matches
        // each alias exactly, not as a prefix.
        const ReportData d = BudgetStore::OpenBudgetReportQuery(t.dm(), kTerm, QDate(2024, 1, 1), QDate(2024, 12, 31));
        QCOMPARE(d.rowCount(), 3);
        QCOMPARE(d.value(0, "BudgetAlias").toString(), QStringLiteral("10"));
        // No movement carries the code 10 itself, so its total, ratio and Totsum are null.
        QVERIFY(d.value(0, "Total").isNull());
        QVERIFY(d.value(0, "ratio").isNull());
        QVERIFY(d.value(0, "Totsum").isNull());
        // 1001 adds A1's 150,000 and A3's 50,000; ratio is 200,000 / 100,000 × 100 = 200, and
        // Totsum is 100,000 - 200,000.
        QCOMPARE(d.value(1, "Total").toDouble(), 200000.0);
        QCOMPARE(d.value(1, "ratio").toDouble(), 200.0);
        QCOMPARE(d.value(1, "Totsum").toDouble(), -100000.0);
        QVERIFY(d.value(2, "ratio").isNull());  // budget 0
        QCOMPARE(d.value(2, "BudgetTerm").toString(), kTerm);
    }

    void likePatternTakesTheCodeLiterally_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("digits") << "10" << "10%";
        // Underscore, percent and backslash are each escaped with a backslash before the trailing
        // % is added, so they match literally.
        QTest::newRow("wildcards") << "1_%" << "1\\_\\%%";
        QTest::newRow("backslash") << "a\\b" << "a\\\\b%";
        // An empty code gives a bare %.
        QTest::newRow("empty") << "" << "%";
    }
    void likePatternTakesTheCodeLiterally()
    {
        QFETCH(QString, code);
        QFETCH(QString, pattern);
        QCOMPARE(likePrefix(code), pattern);
    }

    void expenseListOfACode()
    {
        Fixture::movement(kChurch, "A1", "2024-03-01", "2024-03-01", "1001", 150000, "후원");
        Fixture::movement(kChurch, "A2", "2024-03-01", "2024-03-01", "1_01", 5, "밑줄");
        Fixture::movement(kChurch, "A3", "2024-03-01", "2025-03-01", "1001", 5, "기간 밖");
        TestContext t(kChurch);
        auto list = [&](const QString& code) {
            QStringList ids;
            for (const ListedExpense& row : BudgetStore::expenseList(t.dm(), code, QDate(2024, 1, 1), QDate(2024, 12, 31)))
                ids << row.voucher;
            return ids;
        };
        // Prefix 1 matches 1001 and 1_01; A3 is left out by its 2025 expense date.
        QCOMPARE(list("1"), (QStringList{"A1", "A2"}));
        QCOMPARE(list("10"), (QStringList{"A1"}));
        // With the underscore taken literally, 1_ matches only 1_01.
        QCOMPARE(list("1_"), (QStringList{"A2"}));
    }

    void addChangeAndDeleteLines()
    {
        TestContext t(kChurch);
        TDM& dm = t.dm();
        // Both kTerm lines share alias 1001; the third goes to another period.
        BudgetStore::addLine(dm, kTerm, {"1001", "선교", "국내선교", 1000, "첫째"});
        BudgetStore::addLine(dm, kTerm, {"1001", "선교", "국내선교", 2000, "둘째"});
        BudgetStore::addLine(dm, "2025/01 ~ 2025/12", {"1001", "선교", "국내선교", 3000, "다음"});
        // An income row (CodeID 0) with the same alias and period, which must stay untouched.
        budgetRow(kChurch, kTerm, "1001", "수입", "헌금", 5.0, 0);
        // lineNote returns the note of the first matching line.
        QCOMPARE(BudgetStore::lineNote(dm, kTerm, "1001"), QStringLiteral("첫째"));
        // updateLines returns how many rows changed: both kTerm lines get 7,000, so they sum to
        // 14,000.
        QCOMPARE(BudgetStore::updateLines(dm, kTerm, "1001", 7000, "바꿈"), 2);
        QCOMPARE(TestDatabase::instance()
                     .scalar("select sum(AmountMoney) from BudgetTable where CodeID = 1 and BudgetTerm = :t",
                             {{":t", kTerm}})
                     .toDouble(),
                 14000.0);
        // deleteLines likewise counts only the two expense lines of kTerm.
        QCOMPARE(BudgetStore::deleteLines(dm, kTerm, "1001"), 2);
        // The other period and the income side keep their rows.
        QCOMPARE(TestDatabase::instance().scalar("select count(*) from BudgetTable").toInt(), 2);
    }
};

QTEST_MAIN(TestBudgetGrid)
#include "tst_budgetgrid.moc"
