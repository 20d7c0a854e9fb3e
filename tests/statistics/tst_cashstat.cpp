// The budget-versus-income window and its computation: the grid rows from
// budget and income rows, the total boxes and messages, the fiscal period
// from the database, the search over picker dates and the workbook export.
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "shell/Cash.h"
#include "shell/Startup.h"
#include "statistics/BudgetVsIncome.h"
#include "statistics/Unit_CachStat.h"

namespace {

// The church code the login and every fixture row use; the rows written for CH002 check that other
// churches never reach the figures.
const QString kChurch = QStringLiteral("CH001");
// The fiscal period stored by Fixture::fiscalPeriod and matched against BudgetTerm; on show the
// window turns it into the picker range 2024-03-01 to 2025-02-28 and puts it in the Panel1 title.
const QString kTerm = QStringLiteral("2024/03 ~ 2025/02");

using Rows = std::vector<QStringList>;
// Builds one expected grid row of five texts: kind, budget, income, percentage and difference.
// Omitted trailing cells stay empty, which is how rows without income are written.
QStringList r(const char* a, const char* b = "", const char* c = "", const char* d = "", const char* e = "")
{
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d),
            QString::fromUtf8(e)};
}

// Inserts one BudgetTable row. The amount is a QVariant so that any value the column accepts can
// be passed. The test below shows that a row with a non-zero CodeID never reaches the grid.
void budget(const QString& term, const QString& name, const QVariant& amount, const QString& church = kChurch,
            int codeId = 0)
{
    TestDatabase::instance().exec(
        QStringLiteral("INSERT INTO BudgetTable (CodeID, BudgetName, AmountMoney, BudgetTerm, churchcode) "
                       "VALUES (:c, :n, :a, :t, :ch)"),
        {{QStringLiteral(":c"), codeId}, {QStringLiteral(":n"), name}, {QStringLiteral(":a"), amount},
         {QStringLiteral(":t"), term}, {QStringLiteral(":ch"), church}});
}

// Records one offering for a fixed member. The day is an ISO date in Latin-1, and the kind is
// decoded as UTF-8 because kind names are Korean.
void give(const char* day, const char* kind, double cash, const QString& church = kChurch)
{
    Fixture::offering(church, 1, QStringLiteral("홍길동"), QString::fromLatin1(day), QString::fromUtf8(kind), cash);
}

// Collects the texts of every grid row, including the total row the window appends last, so that
// one comparison covers the whole grid.
QList<QStringList> gridRows(QTableWidget* grid)
{
    QList<QStringList> rows;
    for (int i = 0; i < grid->rowCount(); ++i) rows << WindowDriver::rowTexts(grid, i);
    return rows;
}

// Converts the vector to a QList so that both sides of QCOMPARE have the same type and a mismatch
// prints row by row.
QList<QStringList> asList(const Rows& rows) { return QList<QStringList>(rows.begin(), rows.end()); }

}  // namespace

// init builds a fresh context with empty tables and a login for kChurch, so every test function
// starts without rows. cleanup drops that context again.
class TestCashStat : public QObject {
    Q_OBJECT
    std::unique_ptr<TestContext> t;

    // Controls are found by their object names, so renaming one in the window breaks these
    // lookups.
    QTableWidget* grid(QWidget* w) { return WindowDriver::child<QTableWidget>(w, "XStringGrid1"); }
    QString box(QWidget* w, const char* name) { return WindowDriver::child<QLineEdit>(w, name)->text(); }
    QString label(QWidget* w, const char* name) { return WindowDriver::child<QLabel>(w, name)->text(); }
    QDateEdit* picker(QWidget* w, const char* name) { return WindowDriver::child<QDateEdit>(w, name); }

private slots:
    void initTestCase() { WindowDriver::useProgramFonts(); }
    void init() { t = emptyTablesAndLogin(kChurch); }
    void cleanup() { t.reset(); }

    // --- the computation ---------------------------------------------------------------------

    void build_data()
    {
        using B = std::vector<BudgetVsIncome::BudgetRow>;
        using I = std::vector<BudgetVsIncome::IncomeRow>;
        // Each row gives the budget and income inputs, the currency mode and the expected texts,
        // with the total row last.
        QTest::addColumn<B>("budget");
        QTest::addColumn<I>("income");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<Rows>("rows");

        // 1,250,000 / 1,000,000 = 125%, and the difference is budget minus income, 1,000,000 −
        // 1,250,000 = −250,000. Only the total row carries the currency sign.
        QTest::newRow("over budget") << B{{"주일헌금", 1000000.0}} << I{{"주일헌금", 1250000}} << false
                                     << Rows{r("주일헌금", "1,000,000", "1,250,000", "125%", "-250,000"),
                                             r("누계", "₩1,000,000", "₩1,250,000", "125%", "-₩250,000")};
        // Only budget rows make grid rows. The 900,000 of 건축헌금 appears nowhere, not even in the
        // total income, which stays at 100,000.
        QTest::newRow("kind without a budget row is left out")
            << B{{"감사헌금", 500000.0}} << I{{"감사헌금", 100000}, {"건축헌금", 900000}} << false
            << Rows{r("감사헌금", "500,000", "100,000", "20%", "400,000"),
                    r("누계", "₩500,000", "₩100,000", "20%", "₩400,000")};
        // A budget without income shows only its name and budget, with blank cells rather than
        // "0". In the total, 50,000 / 400,000 = 12.5%, which shows as 13%.
        QTest::newRow("budget without offerings")
            << B{{"감사헌금", 300000.0}, {"주일헌금", 100000.0}} << I{{"주일헌금", 50000}} << false
            << Rows{r("감사헌금", "300,000"), r("주일헌금", "100,000", "50,000", "50%", "50,000"),
                    r("누계", "₩400,000", "₩50,000", "13%", "₩350,000")};
        // A zero budget shows its percentage as a bare "0" and its difference as 0 − 7,000 =
        // −7,000. The total still counts that income: 7,500 / 1,000 = 750% and 1,000 − 7,500 =
        // −6,500.
        QTest::newRow("zero budget with offerings")
            << B{{"선교헌금", 0.0}, {"주일헌금", 1000.0}} << I{{"선교헌금", 7000}, {"주일헌금", 500}} << false
            << Rows{r("선교헌금", "0", "7,000", "0", "-7,000"), r("주일헌금", "1,000", "500", "50%", "500"),
                    r("누계", "₩1,000", "₩7,500", "750%", "-₩6,500")};
        // A null budget leaves the budget cell blank but counts as zero in the difference, 0 −
        // 7,000. In the total, 7,000 / 1,000 = 700%.
        QTest::newRow("null budget counts as zero")
            << B{{"선교헌금", std::nullopt}, {"주일헌금", 1000.0}} << I{{"선교헌금", 7000}} << false
            << Rows{r("선교헌금", "", "7,000", "0", "-7,000"), r("주일헌금", "1,000"),
                    r("누계", "₩1,000", "₩7,000", "700%", "-₩6,000")};
        // 1 / 200 = 0.5%, and rounding half away from zero turns it into 1% instead of 0%.
        QTest::newRow("percentage rounds half away from zero")
            << B{{"주일헌금", 200.0}} << I{{"주일헌금", 1}} << false
            << Rows{r("주일헌금", "200", "1", "1%", "199"), r("누계", "₩200", "₩1", "1%", "₩199")};
        // 20,000.4 shows as 20,000 and 12,345.5 as 12,346. The difference 7,654.9 shows as 7,655,
        // and 12,345.5 / 20,000.4 = 61.7% shows as 62%.
        QTest::newRow("won fractions round in the texts")
            << B{{"주일헌금", 20000.4}} << I{{"주일헌금", 12345.5}} << false
            << Rows{r("주일헌금", "20,000", "12,346", "62%", "7,655"),
                    r("누계", "₩20,000", "₩12,346", "62%", "₩7,655")};
        // A budget of 0.4 shows as "0", so the row blanks its income and difference texts. The
        // total still divides the exact sums, 0.4 / 0.4 = 100%.
        QTest::newRow("budget shown as zero has no share")
            << B{{"주일헌금", 0.4}} << I{{"주일헌금", 0.4}} << false
            << Rows{r("주일헌금", "0", "", "0", ""), r("누계", "₩0", "₩0", "100%", "₩0")};
        // Dollar mode shows two decimals and puts $ on the total row; 300.25 / 1,500.5 = 20.0%.
        QTest::newRow("dollar mode")
            << B{{"Sunday", 1500.5}} << I{{"Sunday", 300.25}} << true
            << Rows{r("Sunday", "1,500.50", "300.25", "20%", "1,200.25"),
                    r("누계", "$1,500.50", "$300.25", "20%", "$1,200.25")};
        // Each budget line of a kind shows the kind's income, and the total
        // counts it once per line, so that the total row is the sum of the rows.
        QTest::newRow("kind with two budget lines counts its income on each")
            << B{{"십일조", 100000.0}, {"십일조", 100000.0}} << I{{"십일조", 15000}} << false
            << Rows{r("십일조", "100,000", "15,000", "15%", "85,000"), r("십일조", "100,000", "15,000", "15%", "85,000"),
                    r("누계", "₩200,000", "₩30,000", "15%", "₩170,000")};
        // The second 주일헌금 line also shows the 500 of income: 500 / 3,000 = 16.7%, shown as 17%,
        // with a difference of 2,500. The total income is 10,000 + 500 + 500 = 11,000, and 11,000
        // / 54,000 = 20.4%, shown as 20%.
        QTest::newRow("two budget lines beside another kind")
            << B{{"감사헌금", 50000.0}, {"주일헌금", 1000.0}, {"주일헌금", 3000.0}}
            << I{{"감사헌금", 10000}, {"주일헌금", 500}} << false
            << Rows{r("감사헌금", "50,000", "10,000", "20%", "40,000"), r("주일헌금", "1,000", "500", "50%", "500"),
                    r("주일헌금", "3,000", "500", "17%", "2,500"), r("누계", "₩54,000", "₩11,000", "20%", "₩43,000")};
    }
    // Runs the computation without a window: build pairs budget and income rows, rowCells formats
    // each row, and totals with totalCells makes the final row.
    void build()
    {
        QFETCH(std::vector<BudgetVsIncome::BudgetRow>, budget);
        QFETCH(std::vector<BudgetVsIncome::IncomeRow>, income);
        QFETCH(bool, dollar);
        QFETCH(Rows, rows);
        const BudgetVsIncome::Result result = BudgetVsIncome::build(budget, income);
        Rows shown;
        for (const BudgetVsIncome::Row& row : result.rows) {
            const Formats::RowTexts cells = BudgetVsIncome::rowCells(row, dollar);
            shown.push_back(cells.texts);
            // Behind the texts: the budget, the income and the difference exactly.
            QHash<int, double> exact;
            if (row.budget) exact.insert(1, *row.budget);
            if (row.income) exact.insert(2, *row.income);
            // The difference exists only when there is income, and a missing budget counts as 0 in
            // it.
            if (row.income) exact.insert(4, row.budget.value_or(0) - *row.income);
            QCOMPARE(cells.amounts, exact);
        }
        // The total row goes last so that the list matches the grid's order.
        shown.push_back(BudgetVsIncome::totalCells(BudgetVsIncome::totals(result, dollar)));
        QCOMPARE(asList(shown), asList(rows));
        // Every data row has a positive budget total, so the budget-missing flag stays false.
        QVERIFY(!result.budgetMissing);
    }

    // Two inputs with no positive budget: no budget rows at all, or one row whose budget is zero.
    void noPositiveBudgetKeepsThePercentageLabel_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::newRow("no budget rows") << false;
        QTest::newRow("budget total zero") << true;
    }
    void noPositiveBudgetKeepsThePercentageLabel()
    {
        QFETCH(bool, withRows);
        std::vector<BudgetVsIncome::BudgetRow> budget;
        if (withRows) budget.push_back({QStringLiteral("주일헌금"), 0.0});
        const auto result = BudgetVsIncome::build(budget, {{QStringLiteral("주일헌금"), 100}});
        QVERIFY(result.budgetMissing);
        // With no positive budget, the percentage cell holds the label passed in here instead of a
        // computed ratio.
        const BudgetVsIncome::Totals totals = BudgetVsIncome::totals(result, false, QStringLiteral("%"));
        QCOMPARE(totals.percentLabel, QStringLiteral("%"));
        QCOMPARE(BudgetVsIncome::totalCells(totals).at(0), QStringLiteral("누계"));
        QCOMPARE(BudgetVsIncome::totalCells(totals).at(3), QStringLiteral("%"));
        // The income total counts only kinds that have a budget row, so with no rows the 100 of
        // income adds nothing.
        QCOMPARE(result.incomeTotal, withRows ? 100.0 : 0.0);
    }

    // --- the window against the database ------------------------------------------------------

    void showCoversTheFiscalPeriodOfTheChurch()
    {
        // The rows below test each filter once: the expense line with CodeID 1, another period,
        // another church, and dates on both sides of the period.
        Fixture::fiscalPeriod(kChurch, kTerm);
        budget(kTerm, QStringLiteral("주일헌금"), 1000000);
        budget(kTerm, QStringLiteral("감사헌금"), 200000);
        budget(kTerm, QStringLiteral("건축헌금"), 999, kChurch, 1);          // an expense budget line
        budget(QStringLiteral("2023/03 ~ 2024/02"), QStringLiteral("선교헌금"), 5000);  // another period
        budget(kTerm, QStringLiteral("선교헌금"), 7000, QStringLiteral("CH002"));
        give("2024-03-01", "주일헌금", 600000);
        give("2025-02-28", "주일헌금", 650000);
        give("2025-03-01", "주일헌금", 1);   // after the period
        give("2024-02-29", "감사헌금", 2);   // before it
        give("2024-06-01", "감사헌금", 50000);
        // 선교헌금 has income here but no budget line for this church and period, so it stays out of
        // the grid.
        give("2024-06-01", "선교헌금", 30000);
        give("2024-06-01", "주일헌금", 3, QStringLiteral("CH002"));

        // The pickers hold 2024-05-12 after construction; the fiscal period is applied only when
        // the window is shown, as the checks after show() prove.
        TFrmCashStat w(**t);
        QCOMPARE(w.windowTitle(), QStringLiteral("예산관리(수입지부)"));
        QCOMPARE(picker(&w, "DateTimePicker1")->date(), QDate(2024, 5, 12));
        w.show();
        QCOMPARE(label(&w, "Panel1"), QStringLiteral("회기년도(2024/03 ~ 2025/02) 예산관리(수입지부)"));
        QCOMPARE(picker(&w, "DateTimePicker1")->date(), QDate(2024, 3, 1));
        QCOMPARE(picker(&w, "DateTimePicker2")->date(), QDate(2025, 2, 28));
        // 감사헌금 comes first although it was inserted second. 주일헌금 is 600,000 + 650,000 = 1,250,000.
        // In the total, 1,300,000 / 1,200,000 = 108.3% shows as 108%, and the difference is
        // −100,000.
        const QList<QStringList> expected{r("감사헌금", "200,000", "50,000", "25%", "150,000"),
                                          r("주일헌금", "1,000,000", "1,250,000", "125%", "-250,000"),
                                          r("누계", "₩1,200,000", "₩1,300,000", "108%", "-₩100,000")};
        QCOMPARE(gridRows(grid(&w)), expected);
        // The total boxes and the label repeat the total row's texts.
        QCOMPARE(box(&w, "CurrencyEdit1"), QStringLiteral("₩1,200,000"));
        QCOMPARE(box(&w, "CurrencyEdit2"), QStringLiteral("₩1,300,000"));
        QCOMPARE(label(&w, "StaticText1"), QStringLiteral("108%"));
        QCOMPARE(box(&w, "CurrencyEdit3"), QStringLiteral("-₩100,000"));
        QCOMPARE(grid(&w)->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("예산"));
        // Amount cells are right-aligned.
        QCOMPARE(grid(&w)->item(0, 1)->textAlignment() & Qt::AlignRight, int(Qt::AlignRight));
        // With both a period and budget rows set, showing the window raises no message.
        QVERIFY(t->messages->shown.isEmpty());

        // 검색 on a narrower range; showing again goes back to the fiscal period.
        picker(&w, "DateTimePicker1")->setDate(QDate(2024, 6, 1));
        // 검색 reads income over the picker range only, while the budget stays at the whole
        // period's. 주일헌금 has no June income, so its row shows only the budget. In the total,
        // 50,000 / 1,200,000 = 4.2% shows as 4%.
        picker(&w, "DateTimePicker2")->setDate(QDate(2024, 6, 30));
        WindowDriver::click(&w, "suiButton5");
        QCOMPARE(gridRows(grid(&w)), (QList<QStringList>{r("감사헌금", "200,000", "50,000", "25%", "150,000"),
                                                         r("주일헌금", "1,000,000"),
                                                         r("누계", "₩1,200,000", "₩50,000", "4%", "₩1,150,000")}));
        // Hiding and showing again resets the pickers to the fiscal period and repeats the full
        // search.
        w.hide();
        w.show();
        QCOMPARE(picker(&w, "DateTimePicker1")->date(), QDate(2024, 3, 1));
        QCOMPARE(gridRows(grid(&w)), expected);
        // Saves a picture of the window under the given name.
        WindowDriver::shot(&w, QStringLiteral("cashstat"));
    }

    // With the start after the end, no offering falls inside the range. The grid keeps the budget
    // with zero income and no message is shown.
    void endBeforeStartYieldsNoIncome()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        budget(kTerm, QStringLiteral("주일헌금"), 1000);
        give("2024-06-01", "주일헌금", 500);
        TFrmCashStat w(**t);
        w.show();
        picker(&w, "DateTimePicker1")->setDate(QDate(2024, 7, 1));
        picker(&w, "DateTimePicker2")->setDate(QDate(2024, 5, 1));
        WindowDriver::click(&w, "suiButton5");
        // 0 / 1,000 = 0%, and the difference equals the whole budget.
        QCOMPARE(gridRows(grid(&w)), (QList<QStringList>{r("주일헌금", "1,000"), r("누계", "₩1,000", "₩0", "0%", "₩1,000")}));
        QVERIFY(t->messages->shown.isEmpty());
    }

    void dollarModeFormatsGridAndBoxes()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        budget(kTerm, QStringLiteral("Sunday"), 2000);
        give("2024-06-01", "Sunday", 1234.5);
        // The session is set to dollar mode before the window is built and shown.
        t->ctx->session.DollarMode = true;
        TFrmCashStat w(**t);
        w.show();
        // 1,234.5 / 2,000 = 61.7% shows as 62%, and 2,000 − 1,234.5 = 765.50.
        QCOMPARE(gridRows(grid(&w)), (QList<QStringList>{r("Sunday", "2,000.00", "1,234.50", "62%", "765.50"),
                                                         r("누계", "$2,000.00", "$1,234.50", "62%", "$765.50")}));
    }

    void missingFiscalPeriodWarnsAndLeavesTheGridEmpty()
    {
        // No fiscal period is stored for the church, so the budget and offering here must not
        // appear.
        budget(kTerm, QStringLiteral("주일헌금"), 1000);
        give("2024-05-01", "주일헌금", 500);
        TFrmCashStat w(**t);
        w.show();
        // The title keeps its parentheses, empty, when no period exists.
        QCOMPARE(label(&w, "Panel1"), QStringLiteral("회기년도() 예산관리(수입지부)"));
        QCOMPARE(t->messages->texts(), QStringList{QStringLiteral("회기 년도 설정을 진행해주시기 바랍니다.")});
        // The warning offers only a Yes button. The grid stays empty and the pickers keep their
        // initial date.
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
        QCOMPARE(grid(&w)->rowCount(), 0);
        QCOMPARE(picker(&w, "DateTimePicker1")->date(), QDate(2024, 5, 12));
    }

    void noBudgetAsksToSetItUp()
    {
        // A period is set but no budget rows exist, so the window asks for a budget setup.
        Fixture::fiscalPeriod(kChurch, kTerm);
        give("2024-05-01", "주일헌금", 500);
        TFrmCashStat w(**t);
        w.show();
        QCOMPARE(t->messages->texts(),
                 QStringList{QStringLiteral("환경설정 >> 예산 설정>> 금년 회기 저장을 설정하시기 바랍니다.")});
        QCOMPARE(t->messages->shown.last().title, QStringLiteral("설정 확인"));
        // Only the total row is filled, with the bare "%" label, as in the computation test
        // without a positive budget.
        QCOMPARE(gridRows(grid(&w)), (QList<QStringList>{r("누계", "₩0", "₩0", "%", "₩0")}));
    }

    // Writes the grid to a workbook at the path the platform stub hands back for the save dialog.
    // The stub also records every file the window asks to open afterwards.
    void exportWritesTheGrid()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        budget(kTerm, QStringLiteral("주일헌금"), 1000000);
        give("2024-05-01", "주일헌금", 1250000);
        TFrmCashStat w(**t);
        w.show();
        const QString path = t->dir->filePath(QStringLiteral("stat.xlsx"));
        t->platform->nextSavePath = path;
        WindowDriver::click(&w, "BitBtn2");
        QCOMPARE(t->messages->last(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
        QCOMPARE(t->platform->opened, QStringList{path});
        const QList<QStringList> book = readWorkbook(path);
        // Sheet row 1 holds the headings from column 1, the data row follows at 2 and the total at
        // 3.
        QVERIFY(book.size() >= 4);
        QCOMPARE(book.at(1).mid(1, 4), (QStringList{"예산", "현재수입", "백분율", "차액"}));
        QCOMPARE(book.at(2).at(0), QStringLiteral("주일헌금"));
        QVERIFY(book.at(2).contains(QStringLiteral("125%")));
        QCOMPARE(book.at(3).at(0), QStringLiteral("누계"));
        // Budget, income and difference are numbers; the percentage stays text.
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(path);
        // A cell keeps its grid text as its display while holding a number.
        QCOMPARE(cells[2].value(1).text, QStringLiteral("1,000,000"));
        QVERIFY(cells[2].value(1).number && cells[2].value(2).number && cells[2].value(4).number);
        QVERIFY(!cells[2].value(3).number && !cells[2].value(0).number);
    }

    // Fractional won amounts: the cells hold them exactly, formatted to show the
    // grid's rounded texts, so the sheet's sums are the window's totals.
    void workbookHoldsTheExactAmounts()
    {
        // The 감사헌금 budget of 0.4 shows as "0" in its row, yet the total budget box shows ₩20,001.
        // That is because 0.4 + 20,000.4 = 20,000.8 is rounded only after adding.
        Fixture::fiscalPeriod(kChurch, kTerm);
        budget(kTerm, QStringLiteral("감사헌금"), 0.4);
        budget(kTerm, QStringLiteral("주일헌금"), 20000.4);
        give("2024-05-05", "주일헌금", 12345.5);
        give("2024-05-12", "감사헌금", 0.4);
        TFrmCashStat w(**t);
        w.show();
        const QList<QStringList> shown = gridRows(grid(&w));
        QCOMPARE(shown,
                 (QList<QStringList>{r("감사헌금", "0", "", "0", ""), r("주일헌금", "20,000", "12,346", "62%", "7,655"),
                                     r("누계", "₩20,001", "₩12,346", "62%", "₩7,655")}));
        const QString path = t->dir->filePath(QStringLiteral("exact.xlsx"));
        t->platform->nextSavePath = path;
        WindowDriver::click(&w, "BitBtn2");
        // Dropping the first two sheet rows leaves the data and total rows, which must read
        // exactly as the grid does.
        QCOMPARE(readWorkbook(path).mid(2), shown);
        const WorkbookNumbers sheet = readWorkbookNumbers(path, 1);
        // Each triple is row, column and exact value: row 0 is 감사헌금 and row 1 is 주일헌금.
        QVERIFY(sheet.holds({{0, 1, 0.4}, {0, 2, 0.4}, {1, 1, 20000.4}, {1, 2, 12345.5}, {1, 4, 20000.4 - 12345.5}}));
        // The rows' sums are the total boxes.
        QCOMPARE(sheet.at(0, 1) + sheet.at(1, 1), 20000.8);
        // 12,345.5 + 0.4 = 12,345.9, the exact income total behind ₩12,346.
        QCOMPARE(sheet.at(0, 2) + sheet.at(1, 2), 12345.9);
        QCOMPARE(sheet.at(0, 4) + sheet.at(1, 4), 20000.8 - 12345.9);
        QCOMPARE(box(&w, "CurrencyEdit1"), QStringLiteral("₩20,001"));
    }

    void cancelledExportSaysNothing()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        budget(kTerm, QStringLiteral("주일헌금"), 1000);
        TFrmCashStat w(**t);
        w.show();
        // An empty save path makes the dialog count as cancelled: no message appears and no file
        // is opened.
        t->platform->nextSavePath.clear();
        WindowDriver::click(&w, "BitBtn2");
        QVERIFY(t->messages->shown.isEmpty());
        QVERIFY(t->platform->opened.isEmpty());
    }

    // The menu entry and the navigation entry open the same non-modal window. BitBtn8 only hides
    // it, so the QPointer stays set, and the second trigger shows that same instance again.
    void mainWindowKeepsOneInstance()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        budget(kTerm, QStringLiteral("주일헌금"), 1000);
        TCash_Input main(**t);
        QAction* menu = main.menuAction(QStringLiteral("예산관리(수입지부)"));
        QAction* nav = main.navAction(QStringLiteral("예산관리(수입지부)"));
        QVERIFY(menu && menu->isEnabled());
        QVERIFY(nav && nav->isEnabled());
        menu->trigger();
        QPointer<QWidget> first = main.screenInstance(QStringLiteral("TFrmCashStat"));
        QVERIFY(first && first->isVisible());
        QVERIFY(!first->isModal());
        WindowDriver::click(first, "BitBtn8");
        QVERIFY(first && !first->isVisible());
        nav->trigger();
        QCOMPARE(main.screenInstance(QStringLiteral("TFrmCashStat")), first.data());
        QVERIFY(first->isVisible());
        // Exactly one window of this type is a child of the main window after both opens.
        QCOMPARE(main.findChildren<TFrmCashStat*>().size(), 1);
    }
};

QTEST_MAIN(TestCashStat)
#include "tst_cashstat.moc"
