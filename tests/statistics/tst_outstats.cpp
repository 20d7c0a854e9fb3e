// The expense statistics: rows through the account chart cache (missing and
// doubled codes), budgets of the fiscal period, calendar months over the
// turn of a year, the sum search, the period check, the drill-down into the
// vouchers of the fiscal period, and the way the main window opens it.
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "TwinChurches.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "expense/UnitOutList.h"
#include "shell/Cash.h"
#include "shell/Startup.h"
#include "statistics/MonthlyStats.h"
#include "statistics/UnitOutStats.h"
#include "statistics/UnitPrintOutMonthly.h"

namespace {

// The church code every fixture row is written under.
const QString kChurch = QStringLiteral("CH001");
// The term of the fiscal period; budgets under any other term are not read for it.
const QString kTerm = QStringLiteral("2024/01 ~ 2024/12");

// One movement for the church, with the same day used for both of its dates. The memo is UTF-8
// because the drill-down tests pass Korean memos.
void spend(const char* id, const char* day, const char* account, double amount, const char* memo = "")
{
    Fixture::movement(kChurch, QString::fromLatin1(id), QString::fromLatin1(day), QString::fromLatin1(day),
                      QString::fromLatin1(account), amount, QString::fromUtf8(memo));
}

// Inserts a budget row straight into BudgetTable. The amount is a QVariant so that a null budget
// can be stored, and the term defaults to the fiscal period's.
void budget(const char* alias, const char* group, const char* name, const QVariant& amount,
            const QString& term = kTerm)
{
    TestDatabase::instance().exec(
        QStringLiteral("insert into BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, "
                       "BudgetTerm, churchcode) values (1, :a, :g, :n, :m, :t, :c)"),
        {{":a", QString::fromLatin1(alias)}, {":g", QString::fromUtf8(group)}, {":n", QString::fromUtf8(name)},
         {":m", amount}, {":t", term}, {":c", kChurch}});
}

// Expected monthly grid row of 19 cells: group, name and code, then month m at column m + 2
// (January 3 to December 14), the total at 15, the budget at 16, the ratio at 17 and the
// difference at 18. Cells not listed stay empty.
QStringList row(const char* group, const char* name, const char* alias,
                std::initializer_list<std::pair<int, const char*>> cells)
{
    QStringList r(19, QString());
    r[0] = QString::fromUtf8(group);
    r[1] = QString::fromUtf8(name);
    r[2] = QString::fromLatin1(alias);
    for (const auto& [c, text] : cells) r[c] = QString::fromUtf8(text);
    return r;
}

}  // namespace

class TestOutStats : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> t;
    std::unique_ptr<QWidget> owner;  // stands for the main window: the list window goes under it
    // Turns null once the window is deleted, so window() builds a new one for the next test.
    QPointer<TfrmOutStats> w;

    // The window is built lazily on first use, after the code list is loaded. A test can therefore
    // change the database first, and the window is created against that state.
    TfrmOutStats& window()
    {
        if (!w) {
            t->dm().GetCodeListFromServer();  // as loaded after the login
            owner = std::make_unique<QWidget>();
            w = new TfrmOutStats(**t, owner.get());
            w->show();
        }
        return *w;
    }
    QTableWidget* grid() { return window().grid(); }
    QList<QStringList> gridRows() { return WindowDriver::gridRows(grid()); }
    QStringList header() { return WindowDriver::headings(grid()); }
    // Sets the date range on the window and clicks the named search button: suiButton5 for the
    // monthly search, BitBtn1 for the sum search.
    void search(const char* button, const char* start, const char* end)
    {
        WindowDriver::search(&window(), button, start, end);
    }

private Q_SLOTS:
    void initTestCase()
    {
        WindowDriver::useProgramFonts();
        QVERIFY(WindowDriver::koreanFontInstalled());
    }

    // Each test starts from empty tables and a fresh login. 9001 is entered both in the church's
    // chart and in the common chart, which the monthly search turns into two rows.
    void init()
    {
        t = emptyTablesAndLogin(kChurch);
        Fixture::fiscalPeriod(kChurch, kTerm);
        Fixture::account(kChurch, QStringLiteral("1101"), QStringLiteral("관리비"), QStringLiteral("전기료"), 1);
        Fixture::account(kChurch, QStringLiteral("1102"), QStringLiteral("관리비"), QStringLiteral("수도료"), 1);
        Fixture::account(kChurch, QStringLiteral("2001"), QStringLiteral("잡수입"), QStringLiteral("이자수입"), 0);
        Fixture::account(kChurch, QStringLiteral("9001"), QStringLiteral("선교"), QStringLiteral("선교비"), 1);
        Fixture::account(QStringLiteral("common"), QStringLiteral("9001"), QStringLiteral("선교"),
                         QStringLiteral("선교비"), 1);
    }

    // The window is deleted first, which nulls the QPointer. Resetting the owner then destroys
    // whatever is still parented to it, such as a drill-down list.
    void cleanup()
    {
        delete w.data();
        owner.reset();
    }

    void showsTodayTheStartHeaderAndTheHint()
    {
        TfrmOutStats& win = window();
        QCOMPARE(win.windowTitle(), QStringLiteral("지출 그룹별 항목 통계"));
        QCOMPARE(win.size(), QSize(1194, 459));
        QCOMPARE(WindowDriver::child<QDateEdit>(&win, "DateTimePicker1")->date(), QDate(2024, 5, 12));
        QCOMPARE(header(), QStringList({"그룹명", "지출항목", "지출코드", "지출월", "합계"}));
        // Before any search the grid holds a single empty row.
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(WindowDriver::child<QLabel>(&win, "Label5")->text(),
                 QStringLiteral("그룹을 더블클릭하면 그룹 내의 항목에 대한 지출리스트를 확인할 수 있습니다."));
    }

    // Only the 2024 budget of 1101 counts. 3,000,000 + 456,000 = 3,456,000 shows as 3,456 in May
    // (column 7), 69% of 5,000,000, difference 1,544,000. The null budget of 1102 leaves its
    // budget, ratio and difference cells empty, and the search appends an empty row at the end.
    void monthlySearchThroughTheChart()
    {
        budget("1101", "관리비", "전기료", 5000000.0);
        budget("1102", "관리비", "수도료", QVariant());
        budget("1101", "관리비", "전기료", 1.0, QStringLiteral("2023/01 ~ 2023/12"));  // another period
        spend("2024-05-05-001", "2024-05-05", "1101", 3000000);
        spend("2024-05-19-001", "2024-05-19", "1101", 456000);
        spend("2024-05-06-001", "2024-05-06", "1102", 80000);
        spend("2024-05-07-001", "2024-05-07", "2001", 12000);  // income accounts count alike
        spend("2024-05-08-001", "2024-05-08", "9001", 700000);  // church and common chart: two rows
        spend("2024-05-09-001", "2024-05-09", "7777", 99000);   // not in the chart: no row
        spend("2024-06-01-001", "2024-06-01", "1101", 1000000); // after the range
        search("suiButton5", "2024-05-01", "2024-05-31");
        QCOMPARE(header(), MonthlyStats::expenseMonthlyHeader());
        const QList<QStringList> expected = {
            row("관리비", "전기료", "1101",
                {{7, "3,456"}, {15, "3,456,000"}, {16, "5,000,000"}, {17, "69%"}, {18, "1,544,000"}}),
            row("관리비", "수도료", "1102", {{7, "80"}, {15, "80,000"}}),
            row("잡수입", "이자수입", "2001", {{7, "12"}, {15, "12,000"}}),
            row("선교", "선교비", "9001", {{7, "700"}, {15, "700,000"}}),
            row("선교", "선교비", "9001", {{7, "700"}, {15, "700,000"}}),
            QStringList(19, QString()),
        };
        QCOMPARE(gridRows(), expected);
        // The code column is left-aligned and every number column is right-aligned.
        QVERIFY(grid()->item(0, 2)->textAlignment() & Qt::AlignLeft);
        for (int c = 3; c < 19; ++c) QVERIFY(grid()->item(0, c)->textAlignment() & Qt::AlignRight);
        WindowDriver::shot(&window(), QStringLiteral("outstats_monthly"));
    }

    // Fractional won amounts: the cells hold them exactly (months in thousands),
    // formatted to show the grid's rounded texts, so the sheet's sums are the window's.
    void workbookHoldsTheExactAmounts()
    {
        // May 12,345.5 + 0.4 shows as 12, June 12,345.5 as 12, and the total 24,691.4 as 24,691.
        // That is 82% of 30,000, with 5,308.6 shown as 5,309.
        budget("1101", "관리비", "전기료", 30000.0);
        spend("2024-05-05-001", "2024-05-05", "1101", 12345.5);
        spend("2024-05-06-001", "2024-05-06", "1101", 0.4);
        spend("2024-06-02-001", "2024-06-02", "1101", 12345.5);
        spend("2024-06-02-002", "2024-06-02", "1102", 0.4);
        search("suiButton5", "2024-01-01", "2024-12-31");
        const QList<QStringList> shown = gridRows();
        QCOMPARE(shown[0], row("관리비", "전기료", "1101",
                               {{7, "12"}, {8, "12"}, {15, "24,691"}, {16, "30,000"}, {17, "82%"}, {18, "5,309"}}));
        QCOMPARE(shown[1], row("관리비", "수도료", "1102", {}));  // 0.4 shows as nothing
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("exact.xlsx"));
        // The file name the export will be saved under, so the workbook can be read back.
        t->platform->nextSavePath = path;
        WindowDriver::click(&window(), "suiButton4");
        // The workbook's data starts two rows below its top, and its first two rows must show
        // exactly what the grid shows.
        QCOMPARE(readWorkbook(path).mid(2, 2), shown.mid(0, 2));
        const WorkbookNumbers sheet = readWorkbookNumbers(path, 1);
        QVERIFY(sheet.holds({{0, 7, 12345.9 / 1000},
                             {0, 8, 12345.5 / 1000},
                             {0, 15, 24691.4},
                             {0, 16, 30000},
                             {0, 18, 30000 - 24691.4},
                             {1, 8, 0.4 / 1000},
                             {1, 15, 0.4}}));
        // The months (in thousands) add up to each total, the totals to the spending.
        for (int r : {0, 1}) QCOMPARE(sheet.sum(r, 3, 14) * 1000, sheet.at(r, 15));
        // The two totals, 24,691.4 + 0.4, keep their fractions instead of the rounded 24,691.
        QCOMPARE(sheet.at(0, 15) + sheet.at(1, 15), 24691.8);
    }

    // The range runs February 2023 to January 2024, so January 2024 lands in column 3 and December
    // 2023 in column 14. January 2023 would share column 3 but falls before the range, which keeps
    // the total at 500,000.
    void monthsOfTwoYearsShareAColumn()
    {
        spend("2023-12-10-001", "2023-12-10", "1101", 200000);
        spend("2024-01-10-001", "2024-01-10", "1101", 300000);
        spend("2023-01-10-001", "2023-01-10", "1101", 400000);  // before the range
        search("suiButton5", "2023-02-01", "2024-01-31");
        QCOMPARE(gridRows().first(), row("관리비", "전기료", "1101", {{3, "300"}, {14, "200"}, {15, "500,000"}}));
    }

    void noFiscalPeriodGivesNoBudgetCells()
    {
        // With the CodeList row of CodeID 20 removed, a budget with an empty term fills no budget
        // cells, and the search still shows no message.
        TestDatabase::instance().exec(QStringLiteral("delete from CodeList where CodeID = 20"));
        budget("1101", "관리비", "전기료", 5000000.0, QString());
        spend("2024-05-05-001", "2024-05-05", "1101", 1000000);
        search("suiButton5", "2024-05-01", "2024-05-31");
        QCOMPARE(gridRows().first(), row("관리비", "전기료", "1101", {{7, "1,000"}, {15, "1,000,000"}}));
        QVERIFY(t->messages->shown.isEmpty());
    }

    // The 5-column sum view leaves the month column empty and lists the codes in the order 1101,
    // 1102, not in the order the money was spent. 7777 is not in the chart, so it gives no row.
    void sumSearchLeavesTheMonthEmpty()
    {
        spend("2024-05-05-001", "2024-05-05", "1102", 80000);
        spend("2024-05-06-001", "2024-05-06", "1101", 1500000);
        spend("2024-05-09-001", "2024-05-09", "7777", 99000);
        search("BitBtn1", "2024-05-01", "2024-05-31");
        QCOMPARE(header(), QStringList({"그룹명", "지출항목", "지출코드", "지출월", "합계"}));
        QCOMPARE(gridRows(), QList<QStringList>({{"관리비", "전기료", "1101", "", "1,500,000"},
                                                 {"관리비", "수도료", "1102", "", "80,000"},
                                                 {"", "", "", "", ""}}));
    }

    // Each search mode must show the warning and leave one empty row as wide as its own grid.
    void reversedRangeKeepsOnlyTheHeader_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("columns");
        QTest::newRow("monthly") << "suiButton5" << 19;
        QTest::newRow("sum") << "BitBtn1" << 5;
    }
    void reversedRangeKeepsOnlyTheHeader()
    {
        QFETCH(QString, button);
        QFETCH(int, columns);
        spend("2024-05-05-001", "2024-05-05", "1101", 1000);
        search(qPrintable(button), "2024-05-31", "2024-05-01");
        QCOMPARE(t->messages->texts(), QStringList({"검색 기간을 확인하시기 바랍니다."}));
        QCOMPARE(gridRows(), QList<QStringList>({QStringList(columns, QString())}));
    }

    // Double-clicking the 1101 row lists every 1101 voucher of the 2024 fiscal period, January to
    // December, by date, even though the search covered only May. The January 2025 voucher and the
    // 1102 voucher are left out.
    void drillDownListsTheFiscalPeriod()
    {
        spend("2024-05-05-001", "2024-05-05", "1101", 3000000, "5월 전기");
        spend("2024-01-20-001", "2024-01-20", "1101", 100000, "1월 전기");
        spend("2024-12-31-001", "2024-12-31", "1101", 200000, "12월 전기");
        spend("2025-01-02-001", "2025-01-02", "1101", 999000, "다음 회기");
        spend("2024-05-06-001", "2024-05-06", "1102", 80000, "수도");
        search("suiButton5", "2024-05-01", "2024-05-31");
        window().AdvStringGrid1DblClick(0);
        auto* list = owner->findChild<TFrmOutList*>();
        QVERIFY(list && list->isVisible());
        QCOMPARE(WindowDriver::child<QLabel>(list, "Label1")->text(), QStringLiteral("■ 지출항목 - 관리비|전기료"));
        auto* rows = WindowDriver::child<QTableWidget>(list, "DBAdvStringGrid1");
        QCOMPARE(rows->rowCount(), 3);
        // mid(1) skips the list's first column.
        QCOMPARE(WindowDriver::rowTexts(rows, 0).mid(1), QStringList({"2024-01-20-001", "1101", "100,000", "1월 전기"}));
        QCOMPARE(WindowDriver::rowTexts(rows, 1).mid(1), QStringList({"2024-05-05-001", "1101", "3,000,000", "5월 전기"}));
        QCOMPARE(WindowDriver::rowTexts(rows, 2).mid(1), QStringList({"2024-12-31-001", "1101", "200,000", "12월 전기"}));
        QVERIFY(t->messages->shown.isEmpty());
    }

    // Beside a look-alike neighbour the statistics and the drill-down hold the
    // church's own movements.
    void onlyTheChurchsOwnMovements()
    {
        // The twin-church data replaces everything init() wrote. 1101 shows February 8,000 (column
        // 4) and March 15,000 (column 5), together 23,000.
        TestDatabase::instance().truncateAll();
        TwinChurches::fill();
        search("suiButton5", "2024-01-01", "2024-12-31");
        QCOMPARE(gridRows(), (QList<QStringList>{row("선교", "선교비", "1001", {{5, "40"}, {15, "40,000"}}),
                                                row("관리", "전기료", "1101", {{4, "8"}, {5, "15"}, {15, "23,000"}}),
                                                QStringList(19, QString())}));
        // Row 1 is the 관리 전기료 row, so the list holds its two vouchers.
        window().AdvStringGrid1DblClick(1);
        auto* list = owner->findChild<TFrmOutList*>();
        QVERIFY(list && list->isVisible());
        auto* rows = WindowDriver::child<QTableWidget>(list, "DBAdvStringGrid1");
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(WindowDriver::rowTexts(rows, 0).mid(1), QStringList({"2024-02-20-00001", "1101", "8,000", "2월 전기료"}));
        QCOMPARE(WindowDriver::rowTexts(rows, 1).mid(1), QStringList({"2024-03-10-00002", "1101", "15,000", "3월 전기료"}));
        search("BitBtn1", "2024-01-01", "2024-12-31");
        QCOMPARE(gridRows(), QList<QStringList>({{"선교", "선교비", "1001", "", "40,000"},
                                                 {"관리", "전기료", "1101", "", "23,000"},
                                                 {"", "", "", "", ""}}));
    }

    void drillDownWithoutFiscalPeriodWarns()
    {
        spend("2024-05-05-001", "2024-05-05", "1101", 3000000);
        search("suiButton5", "2024-05-01", "2024-05-31");
        // The fiscal period is removed after the search, so the double-click is the step that has
        // to notice it is missing.
        TestDatabase::instance().exec(QStringLiteral("delete from CodeList where CodeID = 20"));
        // Emitting the grid's signal goes through the same connection a user's double-click would.
        emit grid()->cellDoubleClicked(0, 4);
        QCOMPARE(t->messages->texts(), QStringList({"회기 년도 설정을 진행해주시기 바랍니다."}));
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
        auto* list = owner->findChild<TFrmOutList*>();
        // The list window is still created and labelled, but it is not shown.
        QVERIFY(list && !list->isVisible());
        QCOMPARE(WindowDriver::child<QLabel>(list, "Label1")->text(), QStringLiteral("■ 지출항목 - 관리비|전기료"));
    }

    void previewLendsTheBudgetRows()
    {
        budget("1101", "관리비", "전기료", 5000000.0);
        budget("1201", "행사비", "수련회", 2000000.0);
        spend("2024-05-05-001", "2024-05-05", "1101", 3456000);
        spend("2024-05-06-001", "2024-05-06", "1102", 80000);  // not budgeted: not printed
        search("suiButton5", "2024-05-01", "2024-05-31");
        // The preview dialog is modal; whenModal closes it when it opens and records that it
        // appeared.
        auto seen = WindowDriver::whenModal<QPrintPreviewDialog>([](QPrintPreviewDialog*) {});
        WindowDriver::click(&window(), "suiButton1");
        QVERIFY(*seen);
        // The preview rows come from the budgets: 1101 with May in thousands, and 1201, which has
        // no movements, so its May is null and Totsum is its whole budget of 2,000,000. The
        // unbudgeted 1102 gives no row.
        const ReportData& data = window().QueryStats();
        QCOMPARE(data.rowCount(), 2);
        QCOMPARE(data.value(0, "BudgetAlias").toString(), QStringLiteral("1101"));
        QCOMPARE(data.value(0, "Mon5").toDouble(), 3456.0);
        QCOMPARE(data.value(0, "Total").toDouble(), 3456000.0);
        QCOMPARE(data.value(1, "BudgetName").toString(), QStringLiteral("수련회"));
        QVERIFY(data.value(1, "Mon5").isNull());
        QCOMPARE(data.value(1, "Totsum").toDouble(), 2000000.0);
    }

    void mainWindowOpensOneWindowThatFreesItself()
    {
        // Opens the menu entry 지출항목월별통계 on the main window and expects exactly one TfrmOutStats
        // window.
        WindowDriver::menuOpensOneWindowThatFreesItself<TfrmOutStats, TfrmPrintOutMonthly>(
            **t, QStringLiteral("지출항목월별통계"), QStringLiteral("TfrmOutStats"));
    }
};

QTEST_MAIN(TestOutStats)
#include "tst_outstats.moc"
