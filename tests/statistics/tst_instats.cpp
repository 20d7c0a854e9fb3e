// The income statistics: the rows computed from sums (units, budget cells) and
// the window driven through its controls on a fixed church: the monthly and
// the sum search, the calendar months of a range over the turn of a year,
// kinds without budget or without offerings, the period check, the workbook
// and the way the main window opens it.
#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "data/SqlValue.h"
#include "shell/Cash.h"
#include "shell/Startup.h"
#include "statistics/MonthlyStats.h"
#include "statistics/UnitInStats.h"
#include "statistics/UnitPrintInMonthly.h"
#include "widgets/ExcelExport.h"

namespace {

// The church code the login, the kinds and the budgets use; CH002 rows check the church filter.
const QString kChurch = QStringLiteral("CH001");

// Records one offering for a fixed member, with an ISO date and a UTF-8 kind name.
void give(const char* day, const char* kind, double cash, const QString& church = kChurch)
{
    Fixture::offering(church, 1, QStringLiteral("김성도"), QString::fromLatin1(day), QString::fromUtf8(kind), cash);
}

// Stores a kind's budget in CodeLevel of its CodeList row with CodeID 14. This is an update only,
// so a kind without such a row gets no budget.
void budget(const char* kind, const QVariant& amount)
{
    TestDatabase::instance().exec(QStringLiteral("update CodeList set CodeLevel = :b where CodeID = 14 "
                                                 "and CodeSValue = :k and churchcode = :c"),
                                  {{":b", amount}, {":k", QString::fromUtf8(kind)}, {":c", kChurch}});
}

// A monthly grid row from the kind name and {column, text} pairs.
QStringList row(const char* kind, std::initializer_list<std::pair<int, const char*>> cells)
{
    // Seventeen columns: the kind, months 1 to 12 in calendar columns, the total at 13, then
    // budget, ratio and difference at 14 to 16.
    QStringList r(17, QString());
    r[0] = QString::fromUtf8(kind);
    for (const auto& [c, text] : cells) r[c] = QString::fromUtf8(text);
    return r;
}

// One kind with a single month's amount and a total equal to it. month is 1-based, so March goes
// to index 2.
MonthlySums sums(const char* key, int month, double amount)
{
    MonthlySums s;
    s.key = QString::fromUtf8(key);
    s.months[static_cast<size_t>(month - 1)] = amount;
    s.total = amount;
    return s;
}

}  // namespace

// The fixture base supplies the context t, the window holder w and window(). makeWindow is the
// override through which the fixture builds the window.
class TestInStats : public QObject, WindowDriver::WindowFixture<TfrmInStats> {
    Q_OBJECT

    std::unique_ptr<TfrmInStats> makeWindow() override
    {
        auto made = std::make_unique<TfrmInStats>(**t);
        // Without this, closing would delete a window the unique_ptr still owns.
        made->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
        return made;
    }
    QTableWidget* grid() { return window().grid(); }
    QList<QStringList> gridRows() { return WindowDriver::gridRows(grid()); }
    QStringList header() { return WindowDriver::headings(grid()); }
    // Sets both pickers to the given ISO dates and clicks the named search button.
    void search(const char* button, const char* start, const char* end)
    {
        WindowDriver::search(&window(), button, start, end);
    }

private Q_SLOTS:
    void initTestCase()
    {
        WindowDriver::useProgramFonts();
        // The test requires the Korean font used by the screens.
        QVERIFY(WindowDriver::koreanFontInstalled());
    }

    void init()
    {
        // Each test gets a 2024 fiscal period, three ordinary kinds and 건축헌금 marked as separately
        // managed.
        startTest(kChurch);
        Fixture::fiscalPeriod(kChurch, QStringLiteral("2024/01 ~ 2024/12"));
        for (const char* kind : {"감사헌금", "십일조", "주일헌금"}) Fixture::kind(kChurch, QString::fromUtf8(kind));
        Fixture::kind(kChurch, QStringLiteral("건축헌금"), true);
    }

    // The window is dropped after each test, so the next one builds a fresh one.
    void cleanup() { w.reset(); }

    // --- rows from sums, without a window ----------------------------------------------

    // The cells of a monthly row: texts as the grid shows them and the exact
    // amounts behind them (months divided by the unit).
    void amountsByMode_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("exactMonth");
        // Won months are shown in thousands: 1,234,567 → 1,234.567 → "1,235". The total stays in
        // won.
        QTest::newRow("won in thousands") << false << 1234567.0 << "1,235"
                                          << "1,234,567" << 1234.567;
        // 499 → 0.499 rounds to 0, which shows as blank, not "0". The 500 in the next row → 0.5 →
        // "1".
        QTest::newRow("won below 500 is empty") << false << 499.0 << ""
                                                << "499" << 0.499;
        QTest::newRow("won 500 rounds up") << false << 500.0 << "1"
                                           << "500" << 0.5;
        // 12,345.5 → 12.3455 → "12" in the month, and 12,346 as the total.
        QTest::newRow("won fraction") << false << 12345.5 << "12"
                                      << "12,346" << 12.3455;
        // 0.4 leaves both texts blank while the exact amounts stay.
        QTest::newRow("won below one half") << false << 0.4 << ""
                                            << "" << 0.0004;
        // Dollar months are not divided. They show one decimal when there is a fraction and none
        // for whole amounts.
        QTest::newRow("dollar one decimal") << true << 1234.5 << "1,234.5"
                                            << "1,234.5" << 1234.5;
        QTest::newRow("dollar whole") << true << 1234.0 << "1,234"
                                      << "1,234" << 1234.0;
    }
    void amountsByMode()
    {
        QFETCH(bool, dollar);
        QFETCH(double, amount);
        QFETCH(QString, month);
        QFETCH(QString, total);
        QFETCH(double, exactMonth);
        // An empty budget map leaves columns 14 to 16 blank.
        const auto rows = MonthlyStats::incomeMonthlyRows({sums("주일헌금", 3, amount)}, {});
        QCOMPARE(rows.size(), size_t(1));
        const Formats::RowTexts cells = MonthlyStats::monthlyCells(rows[0], dollar);
        QCOMPARE(cells.texts.size(), 17);
        QCOMPARE(cells.texts[3], month);
        QCOMPARE(cells.texts[13], total);
        QCOMPARE(cells.texts.mid(14), QStringList({"", "", ""}));
        QCOMPARE(cells.amounts.value(3), exactMonth);
        QCOMPARE(cells.amounts.value(13), amount);
        // All twelve months carry an amount even when zero, which with the total makes 13.
        QCOMPARE(cells.amounts.size(), 13);  // 12 months and the total
        // The sum rows have three columns: the kind, a blank month cell and the total at column 2.
        const auto sumRows = MonthlyStats::incomeSumRows({sums("주일헌금", 3, amount)});
        const Formats::RowTexts sum = MonthlyStats::monthlyCells(sumRows.at(0), dollar);
        QCOMPARE(sum.texts, QStringList({"주일헌금", "", total}));
        QCOMPARE(sum.amounts, (QHash<int, double>{{2, amount}}));
    }

    void budgetCells_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QVariant>("budget");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QVariant>("difference");
        // Ratio = total / budget: 2,500,000 / 10,000,000 = 25%. The difference is 10,000,000 −
        // 2,500,000.
        QTest::newRow("quarter") << 2500000.0 << QVariant(10000000.0) << QStringList{"10,000,000", "25%", "7,500,000"}
                                 << QVariant(7500000.0);
        QTest::newRow("over budget") << 12000000.0 << QVariant(10000000.0)
                                     << QStringList{"10,000,000", "120%", "-2,000,000"} << QVariant(-2000000.0);
        // 3,456,000 / 5,000,000 = 69.1%, shown as 69%.
        QTest::newRow("ratio rounds") << 3456000.0 << QVariant(5000000.0)
                                      << QStringList{"5,000,000", "69%", "1,544,000"} << QVariant(1544000.0);
        QTest::newRow("no offerings") << 0.0 << QVariant(1000.0) << QStringList{"1,000", "0%", "1,000"}
                                      << QVariant(1000.0);
        // 12,345.5 / 20,000.4 = 61.7% → 62%, and the difference 7,654.9 → "7,655".
        QTest::newRow("fractions") << 12345.5 << QVariant(20000.4) << QStringList{"20,000", "62%", "7,655"}
                                   << QVariant(20000.4 - 12345.5);
        // A null or zero budget blanks all three budget cells and stores no amount for them.
        QTest::newRow("null budget") << 2500000.0 << QVariant() << QStringList{"", "", ""} << QVariant();
        QTest::newRow("zero budget") << 2500000.0 << QVariant(0.0) << QStringList{"", "", ""} << QVariant();
    }
    void budgetCells()
    {
        QFETCH(double, total);
        QFETCH(QVariant, budget);
        QFETCH(QStringList, cells);
        QFETCH(QVariant, difference);
        const auto rows = MonthlyStats::incomeMonthlyRows({sums("주일헌금", 5, total)},
                                                          {{QStringLiteral("주일헌금"), optionalAmount(budget)}});
        const Formats::RowTexts shown = MonthlyStats::monthlyCells(rows.at(0), false);
        QCOMPARE(shown.texts.mid(14), cells);
        // −1 is the default that marks a missing amount.
        QCOMPARE(shown.amounts.value(14, -1), difference.isValid() ? budget.toDouble() : -1.0);
        QCOMPARE(shown.amounts.value(16, -1), difference.isValid() ? difference.toDouble() : -1.0);
        QVERIFY(!shown.amounts.contains(15));  // the ratio is text
    }

    // --- the window ---------------------------------------------------------------------

    void showsTodayAndTheStartHeader()
    {
        TfrmInStats& win = window();
        QCOMPARE(win.windowTitle(), QStringLiteral("헌금 항목 월별 통계"));
        QCOMPARE(win.size(), QSize(1184, 459));
        // Both pickers start on 2024-05-12. Before any search, the grid has the three-column sum
        // header and one blank row.
        QCOMPARE(WindowDriver::child<QDateEdit>(&win, "DateTimePicker1")->date(), QDate(2024, 5, 12));
        QCOMPARE(WindowDriver::child<QDateEdit>(&win, "DateTimePicker2")->date(), QDate(2024, 5, 12));
        QCOMPARE(header(), QStringList({"헌금명", "헌금기록월", "합계"}));
        QCOMPARE(grid()->rowCount(), 1);
        // Button object names, paired by index with their expected captions.
        const char* names[] = {"suiButton5", "BitBtn1", "suiButton1", "suiButton4", "suiButton2", "suiButton3"};
        const QStringList captions = {"검색(월별)", "검색(합산)", "미리보기", "엑셀저장", "새로고침", "닫기"};
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(WindowDriver::child<QPushButton>(&win, names[i])->text(), captions[i]);
        QVERIFY(t->messages->shown.isEmpty());
    }

    void monthlySearchOverTheTurnOfAYear()
    {
        budget("주일헌금", 10000000.0);
        // A zero budget leaves 십일조's budget cells blank.
        budget("십일조", 0.0);
        give("2023-10-31", "주일헌금", 7000000);  // before the range
        give("2023-11-05", "주일헌금", 1000000);
        give("2023-12-03", "주일헌금", 500000);
        give("2024-01-07", "주일헌금", 600000);
        give("2024-01-14", "주일헌금", 150000);
        give("2024-02-29", "주일헌금", 250000);
        give("2024-03-01", "주일헌금", 9000000);  // after the range
        give("2023-11-12", "건축헌금", 1234567);  // separately managed kinds count too
        give("2024-01-21", "특별헌금", 300);      // no kind row, below 500 won
        give("2024-02-04", "십일조", 2000000);
        give("2024-01-07", "주일헌금", 8888000, QStringLiteral("CH002"));
        // Months go to calendar columns, so November and December 2023 land in 11 and 12, and
        // January and February 2024 in 1 and 2. January is 600,000 + 150,000 = 750 thousands. The
        // total is 2,500,000, which is 25% of the budget.
        search("suiButton5", "2023-11-01", "2024-02-29");
        QCOMPARE(header(), MonthlyStats::incomeMonthlyHeader());
        QCOMPARE(header().size(), 17);
        // Kinds come in name order, including 특별헌금, which has no kind row; its 300 shows only as
        // the total. An empty 17-cell row ends the grid.
        const QList<QStringList> expected = {
            row("건축헌금", {{11, "1,235"}, {13, "1,234,567"}}),
            row("십일조", {{2, "2,000"}, {13, "2,000,000"}}),
            row("주일헌금", {{1, "750"}, {2, "250"}, {11, "1,000"}, {12, "500"}, {13, "2,500,000"},
                         {14, "10,000,000"}, {15, "25%"}, {16, "7,500,000"}}),
            row("특별헌금", {{13, "300"}}),
            QStringList(17, QString()),
        };
        QCOMPARE(gridRows(), expected);
        QVERIFY(t->messages->shown.isEmpty());
        // Amount columns are right-aligned and the kind column left-aligned.
        for (int c = 1; c < 17; ++c) QVERIFY(grid()->item(0, c)->textAlignment() & Qt::AlignRight);
        QVERIFY(grid()->item(0, 0)->textAlignment() & Qt::AlignLeft);
        WindowDriver::shot(&window(), QStringLiteral("instats_monthly"));
    }

    void dollarModeKeepsDollars()
    {
        t->ctx->session.DollarMode = true;
        budget("주일헌금", 2000.0);
        give("2024-05-05", "주일헌금", 1234.5);
        search("suiButton5", "2024-05-01", "2024-05-31");
        // Dollar months are unscaled. 1,234.5 / 2,000 = 61.7% → 62%, and the difference is 765.5.
        QCOMPARE(WindowDriver::rowTexts(grid(), 0),
                 row("주일헌금", {{5, "1,234.5"}, {13, "1,234.5"}, {14, "2,000"}, {15, "62%"}, {16, "765.5"}}));
    }

    void sumSearchLeavesTheMonthEmpty()
    {
        give("2024-05-05", "주일헌금", 1234567);
        give("2024-05-12", "감사헌금", 50000);
        give("2024-05-12", "감사헌금", 25000);
        // The monthly search runs first, so the sum search has to switch the header back to three
        // columns.
        search("suiButton5", "2024-05-01", "2024-05-31");
        search("BitBtn1", "2024-05-01", "2024-05-31");
        QCOMPARE(header(), QStringList({"헌금명", "헌금기록월", "합계"}));
        // 50,000 + 25,000 of one kind sum to 75,000, and the month cell stays blank.
        QCOMPARE(gridRows(), QList<QStringList>({{"감사헌금", "", "75,000"}, {"주일헌금", "", "1,234,567"}, {"", "", ""}}));
    }

    void reversedRangeKeepsOnlyTheHeader_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("columns");
        QTest::newRow("monthly") << "suiButton5" << 17;
        QTest::newRow("sum") << "BitBtn1" << 3;
    }
    void reversedRangeKeepsOnlyTheHeader()
    {
        QFETCH(QString, button);
        QFETCH(int, columns);
        give("2024-05-05", "주일헌금", 1000);
        search("suiButton5", "2024-05-01", "2024-05-31");
        // One data row and the trailing blank row.
        QCOMPARE(grid()->rowCount(), 2);
        search(qPrintable(button), "2024-05-31", "2024-05-01");
        QCOMPARE(t->messages->texts(), QStringList({"검색 기간을 확인하시기 바랍니다."}));
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        // After the warning, the grid drops the earlier rows and keeps only the header of the
        // pressed button's mode with one blank row.
        QCOMPARE(grid()->columnCount(), columns);
        QCOMPARE(gridRows(), QList<QStringList>({QStringList(columns, QString())}));
    }

    void exportsTheWholeGrid()
    {
        budget("주일헌금", 10000000.0);
        give("2024-03-03", "주일헌금", 2500000);
        search("suiButton5", "2024-01-01", "2024-12-31");
        const QString path = t->dir->filePath(QStringLiteral("instats.xlsx"));
        t->platform->nextSavePath = path;
        WindowDriver::click(&window(), "suiButton4");
        // The done message is shown and the written file is opened.
        QCOMPARE(t->messages->texts(), QStringList({QString::fromUtf8(kExcelDoneMessage)}));
        QCOMPARE(t->platform->opened, QStringList({path}));
        const QList<QStringList> book = readWorkbook(path);
        QVERIFY(book.size() >= 3);
        // Sheet row 1 holds the header and row 2 the first kind. Its March shows 2,500 because
        // months are in thousands.
        QCOMPARE(book[1], MonthlyStats::incomeMonthlyHeader());
        QCOMPARE(book[2].value(0), QStringLiteral("주일헌금"));
        QCOMPARE(book[2].value(3), QStringLiteral("2,500"));
        QCOMPARE(book[2].value(15), QStringLiteral("25%"));
        // Months, total, budget and difference are numbers; the ratio stays text.
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(path);
        QVERIFY(cells[2].value(3).number && cells[2].value(13).number && cells[2].value(14).number);
        QVERIFY(!cells[2].value(15).number && !cells[2].value(0).number);
    }

    // Fractional won amounts: the cells hold them exactly (months in thousands),
    // formatted to show the grid's rounded texts, so the sheet's sums are the window's.
    void workbookHoldsTheExactAmounts()
    {
        // March is 12,345.5 + 0.4 = 12,345.9 → "12" and April is 12,345.5 → "12". The total
        // 24,691.4 shows as 24,691, the ratio 24,691.4 / 30,000 = 82.3% as 82%, and the difference
        // 5,308.6 as 5,309.
        budget("주일헌금", 30000.0);
        give("2024-03-03", "주일헌금", 12345.5);
        give("2024-03-10", "주일헌금", 0.4);
        give("2024-04-07", "주일헌금", 12345.5);
        give("2024-04-07", "감사헌금", 0.4);
        search("suiButton5", "2024-01-01", "2024-12-31");
        const QList<QStringList> shown = gridRows();
        QCOMPARE(shown[1],
                 row("주일헌금", {{3, "12"}, {4, "12"}, {13, "24,691"}, {14, "30,000"}, {15, "82%"}, {16, "5,309"}}));
        QCOMPARE(shown[0], row("감사헌금", {}));  // 0.4 shows as nothing
        const QString path = t->dir->filePath(QStringLiteral("exact.xlsx"));
        t->platform->nextSavePath = path;
        WindowDriver::click(&window(), "suiButton4");
        // The two data rows of the sheet must read exactly as the grid's.
        QCOMPARE(readWorkbook(path).mid(2, 2), shown.mid(0, 2));
        const WorkbookNumbers sheet = readWorkbookNumbers(path, 1);
        // Each triple is row, column and exact value: row 0 is 감사헌금 and row 1 is 주일헌금, with month
        // cells in thousands.
        QVERIFY(sheet.holds({{1, 3, 12345.9 / 1000},
                             {1, 4, 12345.5 / 1000},
                             {1, 13, 24691.4},
                             {1, 14, 30000},
                             {1, 16, 30000 - 24691.4},
                             {0, 4, 0.4 / 1000},
                             {0, 13, 0.4}}));
        // The months (in thousands) add up to each total, the totals to the income.
        for (int r : {0, 1}) QCOMPARE(sheet.sum(r, 1, 12) * 1000, sheet.at(r, 13));
        // 0.4 + 24,691.4 = 24,691.8, the exact income of both kinds.
        QCOMPARE(sheet.at(0, 13) + sheet.at(1, 13), 24691.8);
    }

    void cancelledExportSaysNothing()
    {
        search("suiButton5", "2024-01-01", "2024-12-31");
        // An empty save path makes the dialog count as cancelled: no message appears and no file
        // is opened.
        t->platform->nextSavePath.clear();
        WindowDriver::click(&window(), "suiButton4");
        QVERIFY(t->messages->shown.isEmpty());
        QVERIFY(t->platform->opened.isEmpty());
    }

    void previewLendsTheRowsToTheReport()
    {
        budget("주일헌금", 10000000.0);
        give("2024-03-03", "주일헌금", 2500000);
        give("2024-03-03", "특별헌금", 1000);
        window();
        search("suiButton5", "2024-01-01", "2024-12-31");
        // The handler accepts the preview dialog without checking it; seen tells whether it
        // appeared.
        auto seen = WindowDriver::whenModal<QPrintPreviewDialog>([](QPrintPreviewDialog*) {});
        WindowDriver::click(&window(), "suiButton1");
        QVERIFY(*seen);
        const ReportData& data = window().QueryStats();
        // QueryStats gives one row per kind with offerings. 주일헌금's Mon3 is 2,500 thousands, and
        // its ratio is the number 25.
        QCOMPARE(data.rowCount(), 2);
        QCOMPARE(data.value(0, "contriname").toString(), QStringLiteral("주일헌금"));
        QCOMPARE(data.value(0, "Mon3").toDouble(), 2500.0);
        QCOMPARE(data.value(0, "ratio").toDouble(), 25.0);
        // 특별헌금 has no kind row, so its budget and ratio are null.
        QVERIFY(data.value(1, "codelevel").isNull());
        QVERIFY(data.value(1, "ratio").isNull());
    }

    void mainWindowOpensOneWindowThatFreesItself()
    {
        // The shared helper drives the 헌금월별통계 menu entry and checks the TfrmInStats instance by
        // the given class name.
        WindowDriver::menuOpensOneWindowThatFreesItself<TfrmInStats, TfrmPrintInMonthly>(**t,
                                                                                         QStringLiteral("헌금월별통계"),
                                                                                         QStringLiteral("TfrmInStats"));
    }
};

QTEST_MAIN(TestInStats)
#include "tst_instats.moc"
