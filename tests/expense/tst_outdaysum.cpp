// The daily sheet: its cells computed from the day's rows, and the window
// that shows them, refreshes, grows for busy days and exports.
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

#include "TestSupport.h"
#include "data/DataModule.h"
#include "expense/DaySheet.h"
#include "expense/UnitOutDaySum.h"

namespace {

// The church code under which init() books the accounts and most movements; rows under another
// code stay off the sheet, as the CH002 row in windowShowsTheExampleDay shows.
const QString kChurch = QStringLiteral("CH001");
// The booking date used throughout; the window opens on it, so movements dated kDay show straight
// after open() without choosing a date.
const QString kDay = QStringLiteral("2024-05-12");

// A small chart for the computation tests.
std::optional<DaySheetAccount> chart(const QString& code)
{
    // Built once, on the first call. The codes and kinds match the accounts init() registers, so
    // the computation tests and the window tests sort the same codes alike.
    static const QHash<QString, DaySheetAccount> accounts{
        {QStringLiteral("1001"), {QStringLiteral("선교비"), AccountKind::Expense}},
        {QStringLiteral("1002"), {QStringLiteral("구제비"), AccountKind::Expense}},
        {QStringLiteral("2001"), {QStringLiteral("이자수입"), AccountKind::Income}},
        {QStringLiteral("3001"), {QStringLiteral("대체"), AccountKind::Neither}},
    };
    auto it = accounts.constFind(code);
    // Codes outside the table give nullopt, which DaySheet::fill puts on neither side, as the
    // "unknown account goes nowhere" row expects.
    if (it == accounts.constEnd()) return std::nullopt;
    return it.value();
}

// The dollar flag switches the amount texts to the dollar style. For example, 0.25 shows as ".25"
// and is not rounded to whole won.
QStringList rowTexts(const DaySheet& sheet, int row, bool dollar = false) { return daySheetCells(sheet, row, dollar); }

QStringList gridRow(QTableWidget* grid, int row)
{
    QStringList out;
    // A missing item reads as empty text, so grid rows compare equal to sheet rows whose cells are
    // blank.
    for (int c = 0; c < grid->columnCount(); ++c) out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return out;
}

// The fixed rows below the bookings, relative to the total row.
void checkFixedRows(const std::function<QStringList(int)>& row, int totalRow)
{
    // Columns 1 and 3 of the total row are left to the callers, since they carry the day's totals.
    QCOMPARE(row(totalRow)[0], QStringLiteral("계"));
    QCOMPARE(row(totalRow)[2], QStringLiteral("계"));
    QCOMPARE(row(totalRow).mid(4), (QStringList{"계", "0"}));
    QCOMPARE(row(totalRow + 1), (QStringList{"출금", "", "입금", "", "매입", ""}));
    // The thirteen blank rows between the second caption row and its own total row.
    for (int r = totalRow + 2; r <= totalRow + 14; ++r) QCOMPARE(row(r), QStringList(6, QString()));
    QCOMPARE(row(totalRow + 15), (QStringList{"계", "0", "계", "0", "계", "0"}));
    QCOMPARE(row(totalRow + 16), (QStringList{"현금/예금", "", "계좌별잔고", "", "", ""}));
    // Column 1 of the cash row holds the day's cash, so only the caption and the columns after it
    // are fixed.
    QCOMPARE(row(totalRow + 17)[0], QStringLiteral("현금"));
    QCOMPARE(row(totalRow + 17).mid(2), (QStringList{"", "", "", "0"}));
    QCOMPARE(row(totalRow + 18), (QStringList{"예금", "0", "", "", "", "0"}));
    QCOMPARE(row(totalRow + 19), (QStringList{"", "", "", "", "", "0"}));
    QCOMPARE(row(totalRow + 20), (QStringList{"", "", "", "", "", "0"}));
    QCOMPARE(row(totalRow + 21), QStringList(6, QString()));
    QCOMPARE(row(totalRow + 22), QStringList(6, QString()));
}

}  // namespace

// Each test builds its own window through open(). w is a QPointer, so it reads null once the
// window has deleted itself on close.
class TestOutDaySum : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestContext> t;
    QPointer<TFrmOutDaySum> w;

    // Widgets are found by object name, so these helpers return null if the form names them
    // differently.
    QTableWidget* grid() { return w->findChild<QTableWidget*>(QStringLiteral("AdvStringGrid1")); }
    QDateEdit* picker() { return w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1")); }
    void click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); }
    void open()
    {
        // The window is built from the context, so cleanup() deletes the window before it resets
        // t.
        w = new TFrmOutDaySum(**t);
        // With this flag, closing the window deletes it; closeDestroys depends on that.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }

private slots:
    // Fails the whole suite at the start when the Korean font is missing, before any window is
    // drawn without it.
    void initTestCase() { QVERIFY(QFontDatabase::families(QFontDatabase::Korean).contains(QStringLiteral("NanumGothic"))); }

    void init()
    {
        // Every test starts from empty tables, then gets the same four accounts and no movements.
        TestDatabase::instance().truncateAll();
        Fixture::account(kChurch, QStringLiteral("1001"), QStringLiteral("선교"), QStringLiteral("선교비"), 1);
        Fixture::account(kChurch, QStringLiteral("1002"), QStringLiteral("구제"), QStringLiteral("구제비"), 1);
        Fixture::account(kChurch, QStringLiteral("2001"), QStringLiteral("수입"), QStringLiteral("이자수입"), 0);
        // Registered under "common" rather than kChurch, with kind 2, matching the neither-side
        // code 3001 in chart.
        Fixture::account(QStringLiteral("common"), QStringLiteral("3001"), QStringLiteral("공통"),
                         QStringLiteral("대체"), 2);
        t = std::make_unique<TestContext>(kChurch, 1);
        // Loads the code list before any window opens; accountAddedAfterTheCacheIsPlaced adds an
        // account after this point.
        t->dm().GetCodeListFromServer();
    }

    void cleanup()
    {
        // Deleting through data() does nothing when the window has already closed itself, because
        // the QPointer is then null.
        delete w.data();
        // The context is reset only after the window built from it is gone.
        t.reset();
    }

    // --- the computation -----------------------------------------------------

    void frameIsTheFixedContent()
    {
        // A default-constructed sheet is the bare frame: header row 0, bookings on rows 1 to 13,
        // totals on row 14, and the fixed block below it down to row 36, which makes 37 rows.
        const DaySheet sheet;
        QCOMPARE(sheet.rowCount(), 37);
        QCOMPARE(rowTexts(sheet, 0), (QStringList{"출금(비용)", "", "입금(수입)", "", "매출", ""}));
        for (int r = 1; r <= 13; ++r) QCOMPARE(rowTexts(sheet, r), QStringList(6, QString()));
        QCOMPARE(rowTexts(sheet, 14), (QStringList{"계", "0", "계", "0", "계", "0"}));
        // Row 31 is totalRow + 17, the cash row. The bare frame shows "0" there, while a filled
        // empty day shows nothing.
        QCOMPARE(rowTexts(sheet, 31), (QStringList{"현금", "0", "", "", "", "0"}));
        checkFixedRows([&](int r) { return rowTexts(sheet, r); }, 14);
        // Header rows sit at 0, totalRow + 1 and totalRow + 16, so they move when the body grows.
        QCOMPARE(sheet.headerRows(), (QVector<int>{0, 15, 30}));
        for (int r : {0, 15, 30}) {
            QCOMPARE(sheet.shade(r, 0), SheetShade::Grey);
            QCOMPARE(sheet.shade(r, 1), SheetShade::Grey);
            QCOMPARE(sheet.shade(r, 2), SheetShade::Silver);
            QCOMPARE(sheet.shade(r, 3), SheetShade::Silver);
            QCOMPARE(sheet.shade(r, 4), SheetShade::Grey);
            QCOMPARE(sheet.shade(r, 5), SheetShade::Grey);
        }
        QCOMPARE(sheet.shade(14, 0), SheetShade::None);
        // alignment takes a column: amounts go right and names go left.
        QVERIFY(sheet.alignment(1) & Qt::AlignRight);
        QVERIFY(sheet.alignment(2) & Qt::AlignLeft);
    }

    void fill_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("expenseSide");  // name|amount per row
        QTest::addColumn<QStringList>("incomeSide");
        QTest::addColumn<QStringList>("totals");        // expense, income, cash
        // A filled empty day shows its zero totals and zero cash as empty text, while the bare
        // frame shows "0".
        QTest::newRow("empty day") << QStringList{} << QList<double>{} << false << QStringList{} << QStringList{}
                                   << QStringList{"", "", ""};
        // Worked: expenses 10,000 + 5,000 = 15,000 and income -3,000, so cash = income - expenses
        // = -3,000 - 15,000 = -18,000. Each side fills from the top in entry order.
        QTest::newRow("example") << QStringList{"1001", "2001", "1002"} << QList<double>{10000, -3000, 5000} << false
                                 << QStringList{"선교비|10,000", "구제비|5,000"} << QStringList{"이자수입|-3,000"}
                                 << QStringList{"15,000", "-3,000", "-18,000"};
        // The 7,000 on 3001 lands on neither side and counts in no total, so cash is 0 - 2,000.
        QTest::newRow("kind 2 on neither side")
            << QStringList{"3001", "1001"} << QList<double>{7000, 2000} << false << QStringList{"선교비|2,000"}
            << QStringList{} << QStringList{"2,000", "", "-2,000"};
        // An unknown code after an income row must not inherit the income side.
        QTest::newRow("unknown account goes nowhere")
            << QStringList{"2001", "9999", "1001"} << QList<double>{-100, 500, 300} << false << QStringList{"선교비|300"}
            << QStringList{"이자수입|-100"} << QStringList{"300", "-100", "-400"};
        // Dollar texts keep the fraction and drop the leading zero: 10.5 + 0.25 = 10.75, and cash
        // is -10.75.
        QTest::newRow("dollar amounts") << QStringList{"1001", "1001"} << QList<double>{10.5, 0.25} << true
                                        << QStringList{"선교비|10.5", "선교비|.25"} << QStringList{}
                                        << QStringList{"10.75", "", "-10.75"};
        // Won texts round to whole won and show zero as empty: 0.4 shows nothing and 12,345.5
        // shows 12,346. Totals round the exact sums: 12,345.9 shows 12,346, and 1,000.5 - 12,345.9
        // = -11,345.4 shows -11,345.
        QTest::newRow("won fractions") << QStringList{"1001", "1002", "2001"} << QList<double>{12345.5, 0.4, 1000.5}
                                       << false << QStringList{"선교비|12,346", "구제비|"}
                                       << QStringList{"이자수입|1,001"} << QStringList{"12,346", "1,001", "-11,345"};
    }
    void fill()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<double>, amounts);
        QFETCH(bool, dollar);
        QFETCH(QStringList, expenseSide);
        QFETCH(QStringList, incomeSide);
        QFETCH(QStringList, totals);
        std::vector<DaySheetEntry> entries;
        // In every data row, codes and amounts are parallel lists of the same length.
        for (int i = 0; i < codes.size(); ++i) entries.push_back({codes[i], amounts[i]});
        const DaySheet sheet = DaySheet::fill(entries, chart);
        QCOMPARE(sheet.rowCount(), 37);
        for (int r = 1; r <= 13; ++r) {
            // Rows past the end of a side's list expect "|", meaning both name and amount are
            // empty.
            const QString expense = r <= expenseSide.size() ? expenseSide[r - 1] : QStringLiteral("|");
            const QString income = r <= incomeSide.size() ? incomeSide[r - 1] : QStringLiteral("|");
            QCOMPARE(rowTexts(sheet, r, dollar).at(0) + u'|' + rowTexts(sheet, r, dollar).at(1), expense);
            QCOMPARE(rowTexts(sheet, r, dollar).at(2) + u'|' + rowTexts(sheet, r, dollar).at(3), income);
        }
        QCOMPARE(rowTexts(sheet, 14, dollar).at(1), totals[0]);
        QCOMPARE(rowTexts(sheet, 14, dollar).at(3), totals[1]);
        // Row 14 holds both side totals; column 1 of row 31 holds the cash.
        QCOMPARE(rowTexts(sheet, 31, dollar).at(1), totals[2]);
        // Behind the texts: each booking, the totals and the cash exactly.
        QList<double> expenses, incomes;
        for (int r = 1; r <= 13; ++r) {
            if (const auto a = sheet.amount(r, 1)) expenses << *a;
            if (const auto a = sheet.amount(r, 3)) incomes << *a;
        }
        // Counting amounts rather than texts matters here: a booking whose text is empty, like the
        // 0.4 one, still holds an amount.
        QCOMPARE(expenses.size() + incomes.size(), expenseSide.size() + incomeSide.size());
        QCOMPARE(sheet.amount(14, 1), std::optional<double>(std::accumulate(expenses.begin(), expenses.end(), 0.0)));
        QCOMPARE(sheet.amount(14, 3), std::optional<double>(std::accumulate(incomes.begin(), incomes.end(), 0.0)));
        // Cash is the exact income total minus the exact expense total, not a sum of rounded
        // texts.
        QCOMPARE(sheet.amount(31, 1), std::optional<double>(sheet.incomeTotal() - sheet.expenseTotal()));
        QCOMPARE(sheet.amount(14, 0), std::nullopt);  // captions hold no amount
    }

    void busyDayGrowsTheSheet()
    {
        std::vector<DaySheetEntry> entries;
        // 20 bookings on each side, seven more than the 13 body rows of the frame.
        for (int i = 0; i < 20; ++i) {
            entries.push_back({QStringLiteral("1001"), 1000});
            entries.push_back({QStringLiteral("2001"), -100});
        }
        const DaySheet sheet = DaySheet::fill(entries, chart);
        // The body grows to fit the longer side: 37 + (20 - 13) = 44 rows, and the total row moves
        // from 14 to 21.
        QCOMPARE(sheet.bodyRows(), 20);
        QCOMPARE(sheet.rowCount(), 44);
        for (int r = 1; r <= 20; ++r) {
            QCOMPARE(rowTexts(sheet, r).mid(0, 4), (QStringList{"선교비", "1,000", "이자수입", "-100"}));
        }
        // 20 × 1,000 = 20,000 and 20 × -100 = -2,000.
        QCOMPARE(rowTexts(sheet, 21), (QStringList{"계", "20,000", "계", "-2,000", "계", "0"}));
        QCOMPARE(sheet.headerRows(), (QVector<int>{0, 22, 37}));
        checkFixedRows([&](int r) { return rowTexts(sheet, r); }, 21);
        // The cash row is 21 + 17 = 38, holding -2,000 - 20,000 = -22,000.
        QCOMPARE(rowTexts(sheet, 38).at(1), QStringLiteral("-22,000"));
    }

    // --- the window ----------------------------------------------------------

    void windowShowsTodayWithItsFrame()
    {
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("일계표"));
        // The picker starts on kDay, which is why the other window tests see kDay's movements as
        // soon as the window opens.
        QCOMPARE(picker()->date(), QDate(2024, 5, 12));
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("suiPageControl1"));
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("메모1"));
        // The first two tabs are disabled.
        QVERIFY(!tabs->isTabEnabled(0) && !tabs->isTabEnabled(1));
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("suiButton1"))->isHidden());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("■ 검색결과"));
        QCOMPARE(grid()->rowCount(), 37);
        QCOMPARE(grid()->columnCount(), 6);
        QCOMPARE(grid()->rowHeight(5), 18);
        // an empty date: zero totals and cash show as empty text
        QCOMPARE(gridRow(grid(), 14), (QStringList{"계", "", "계", "", "계", "0"}));
        QCOMPARE(grid()->item(31, 1)->text(), QString());
        checkFixedRows([&](int r) { return gridRow(grid(), r); }, 14);
        // The grey and silver shades of the sheet show as RGB greys of 128 and 192.
        QCOMPARE(grid()->item(0, 0)->background().color(), QColor(128, 128, 128));
        QCOMPARE(grid()->item(15, 2)->background().color(), QColor(192, 192, 192));
        QCOMPARE(grid()->item(30, 5)->background().color(), QColor(128, 128, 128));
        QVERIFY(grid()->item(3, 1)->textAlignment() & Qt::AlignRight);
        QVERIFY(t->messages->shown.isEmpty());
    }

    void windowShowsTheExampleDay()
    {
        Fixture::movement(kChurch, kDay + "-00001", kDay, kDay, QStringLiteral("1001"), 10000);
        Fixture::movement(kChurch, kDay + "-00002", kDay, kDay, QStringLiteral("2001"), -3000);
        // The 8,000 on kind-2 code 3001 falls on neither side, so it is in no total.
        Fixture::movement(kChurch, kDay + "-00003", kDay, kDay, QStringLiteral("3001"), 8000);
        Fixture::movement(kChurch, kDay + "-00004", kDay, kDay, QStringLiteral("1002"), 5000);
        // This row shares the date but belongs to another church, and the next row is on the day
        // before. Both stay off the sheet, which leaves the totals of the fill test's example.
        Fixture::movement(QStringLiteral("CH002"), kDay + "-00001", kDay, kDay, QStringLiteral("1001"), 999);
        Fixture::movement(kChurch, "2024-05-11-00001", "2024-05-11", "2024-05-11", QStringLiteral("1001"), 777);
        open();
        QCOMPARE(gridRow(grid(), 1).mid(0, 4), (QStringList{"선교비", "10,000", "이자수입", "-3,000"}));
        QCOMPARE(gridRow(grid(), 2).mid(0, 4), (QStringList{"구제비", "5,000", "", ""}));
        QCOMPARE(gridRow(grid(), 3).mid(0, 4), QStringList(4, QString()));
        QCOMPARE(grid()->item(14, 1)->text(), QStringLiteral("15,000"));
        QCOMPARE(grid()->item(14, 3)->text(), QStringLiteral("-3,000"));
        QCOMPARE(grid()->item(31, 1)->text(), QStringLiteral("-18,000"));
    }

    void accountAddedAfterTheCacheIsPlaced()
    {
        // Opening the window first means the code cache is placed before the account below exists.
        open();
        // A new account and a row on it after the chart was cached; a row on an
        // account that exists nowhere follows an income row.
        Fixture::account(kChurch, QStringLiteral("2002"), QStringLiteral("수입"), QStringLiteral("잡수입"), 0);
        Fixture::movement(kChurch, kDay + "-00001", kDay, kDay, QStringLiteral("2002"), -400);
        Fixture::movement(kChurch, kDay + "-00002", kDay, kDay, QStringLiteral("7777"), 900);
        // suiButton2 refreshes the sheet for the picker's date.
        click("suiButton2");
        // 2002 shows by name although it was added after the cache, so the refresh finds accounts
        // added since open.
        QCOMPARE(gridRow(grid(), 1).mid(0, 4), (QStringList{"", "", "잡수입", "-400"}));
        // The 7777 row lands on neither side and does not follow the income row above it.
        QCOMPARE(gridRow(grid(), 2).mid(0, 4), QStringList(4, QString()));
        QCOMPARE(grid()->item(14, 3)->text(), QStringLiteral("-400"));
        // There is no expense on this day, so the expense total is zero and shows empty; cash is
        // -400 - 0 = -400.
        QCOMPARE(grid()->item(14, 1)->text(), QString());
        QCOMPARE(grid()->item(31, 1)->text(), QStringLiteral("-400"));
    }

    void busyDayKeepsItsTotals()
    {
        for (int i = 1; i <= 20; ++i) {
            // Ids run from 00001 to 00040. Odd ids go on 1001 and even ids on 2001, so each body
            // row pairs one booking from each side.
            Fixture::movement(kChurch, kDay + QStringLiteral("-%1").arg(2 * i - 1, 5, 10, QLatin1Char('0')), kDay,
                              kDay, QStringLiteral("1001"), 1000);
            Fixture::movement(kChurch, kDay + QStringLiteral("-%1").arg(2 * i, 5, 10, QLatin1Char('0')), kDay, kDay,
                              QStringLiteral("2001"), -500);
        }
        open();
        QCOMPARE(grid()->rowCount(), 44);
        for (int r = 1; r <= 20; ++r)
            QCOMPARE(gridRow(grid(), r).mid(0, 4), (QStringList{"선교비", "1,000", "이자수입", "-500"}));
        // 20 × -500 = -10,000.
        QCOMPARE(gridRow(grid(), 21), (QStringList{"계", "20,000", "계", "-10,000", "계", "0"}));
        checkFixedRows([&](int r) { return gridRow(grid(), r); }, 21);
        // The cash row is 21 + 17 = 38, holding -10,000 - 20,000 = -30,000.
        QCOMPARE(grid()->item(38, 1)->text(), QStringLiteral("-30,000"));
        // The second header row moved from 15 to 22 and keeps its grey shade.
        QCOMPARE(grid()->item(22, 0)->background().color(), QColor(128, 128, 128));

        // A quieter day shrinks back to the usual frame.
        picker()->setDate(QDate(2024, 5, 11));
        // The day before has no movements, so the refresh rebuilds the 37-row frame with empty
        // totals.
        click("suiButton2");
        QCOMPARE(grid()->rowCount(), 37);
        QCOMPARE(gridRow(grid(), 14), (QStringList{"계", "", "계", "", "계", "0"}));
    }

    // Choosing a day in the calendar fills the sheet, whether it is clicked,
    // chosen with the keys and Enter, or the calendar is closed after moving
    // to it; a date typed into the picker alone waits for "새로고침".
    void calendarFills_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse click on the day") << "click";
        QTest::newRow("keys and Enter") << "enter";
        QTest::newRow("keys, then the calendar closed") << "escape";
    }
    void calendarFills()
    {
        QFETCH(QString, how);
        Fixture::movement(kChurch, "2024-05-03-00001", "2024-05-03", "2024-05-03", QStringLiteral("1001"), 4200);
        open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Setting the date directly leaves the sheet unchanged, so no 4,200 appears yet.
        picker()->setDate(QDate(2024, 5, 3));
        QCOMPARE(grid()->item(1, 1)->text(), QString());
        // Going back to kDay gives the key presses below a known start.
        picker()->setDate(QDate(2024, 5, 12));

        // The drop-down arrow opens the calendar, as a mouse click on it does.
        QStyleOptionComboBox arrowOption;
        arrowOption.initFrom(picker());
        arrowOption.editable = true;
        arrowOption.subControls = QStyle::SC_All;
        // The arrow's rect comes from the style itself, so the click lands on the arrow whatever
        // style is active.
        const QRect arrow = picker()->style()->subControlRect(QStyle::CC_ComboBox, &arrowOption,
                                                              QStyle::SC_ComboBoxArrow, picker());
        QTest::mouseClick(picker(), Qt::LeftButton, {}, arrow.center());
        QCalendarWidget* calendar = picker()->calendarWidget();
        QWidget* popup = calendar->window();
        // The popup appears after the click is handled, so the check polls.
        QTRY_VERIFY(popup->isVisible());
        auto* days = calendar->findChild<QTableView*>();
        QVERIFY(days);
        if (how == u"click") {
            QModelIndex third;  // the first "3" from the top is May's: April's days there are the last ones
            for (int r = 0; r < days->model()->rowCount() && !third.isValid(); ++r)
                for (int c = 0; c < days->model()->columnCount() && !third.isValid(); ++c)
                    if (days->model()->index(r, c).data().toString() == u"3") third = days->model()->index(r, c);
            QVERIFY(third.isValid());
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(third).center());
        } else {
            // From 12 May, Up moves back a week to 5 May and two Lefts move on to 3 May.
            for (Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Left}) QTest::keyClick(days, key);
            // The escape case closes the calendar without Enter; the date it moved to must still
            // be taken.
            QTest::keyClick(days, how == u"enter" ? Qt::Key_Return : Qt::Key_Escape);
        }
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(picker()->date(), QDate(2024, 5, 3));
        // The refill may come after the popup closes, so the grid is polled.
        QTRY_COMPARE(grid()->item(1, 1)->text(), QStringLiteral("4,200"));
    }

    void exportReadsBack()
    {
        Fixture::movement(kChurch, kDay + "-00001", kDay, kDay, QStringLiteral("1001"), 10000);
        Fixture::movement(kChurch, kDay + "-00002", kDay, kDay, QStringLiteral("2001"), -3000);
        open();
        QTemporaryDir dir;
        // No save dialog is shown: the platform stub hands back this path.
        t->platform->nextSavePath = dir.filePath(QStringLiteral("sheet.xlsx"));
        click("suiButton4");
        QCOMPARE(t->messages->last(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
        // After saving, the file is opened exactly once through the platform.
        QCOMPARE(t->platform->opened, QStringList{t->platform->nextSavePath});
        const QList<QStringList> book = readWorkbook(t->platform->nextSavePath);
        // The workbook has one row ahead of the sheet's 37, so sheet row r is book row 1 + r.
        QCOMPARE(book.size(), 1 + 37);
        auto cells = [&](int sheetRow) { return book[1 + sheetRow].mid(0, 6); };
        QCOMPARE(cells(0), (QStringList{"출금(비용)", "", "입금(수입)", "", "매출", ""}));
        QCOMPARE(cells(1), (QStringList{"선교비", "10,000", "이자수입", "-3,000", "", ""}));
        QCOMPARE(cells(14), (QStringList{"계", "10,000", "계", "-3,000", "계", "0"}));
        // -3,000 - 10,000 = -13,000.
        QCOMPARE(cells(31), (QStringList{"현금", "-13,000", "", "", "", "0"}));
        // The amounts are numbers; the names stay text.
        const QList<QList<WorkbookCell>> typed = readWorkbookCells(t->platform->nextSavePath);
        // The typed cells use the same offset: index 2 is sheet row 1 and index 32 is sheet row
        // 31.
        QVERIFY(typed[2].value(1).number && typed[2].value(3).number && typed[32].value(1).number);
        QVERIFY(!typed[2].value(0).number && !typed[2].value(2).number);
    }

    // Fractional won amounts: the cells hold them exactly, formatted to show the
    // sheet's rounded texts, so the workbook's sums are the sheet's totals.
    void workbookHoldsTheExactAmounts()
    {
        Fixture::movement(kChurch, kDay + "-00001", kDay, kDay, QStringLiteral("1001"), 12345.5);
        Fixture::movement(kChurch, kDay + "-00002", kDay, kDay, QStringLiteral("1002"), 0.4);
        Fixture::movement(kChurch, kDay + "-00003", kDay, kDay, QStringLiteral("2001"), 1000.5);
        open();
        // 0.4 rounds to 0, so its amount shows as empty text.
        QCOMPARE(gridRow(grid(), 1), (QStringList{"선교비", "12,346", "이자수입", "1,001", "", ""}));
        QCOMPARE(gridRow(grid(), 2), (QStringList{"구제비", "", "", "", "", ""}));
        QCOMPARE(gridRow(grid(), 14).mid(0, 4), (QStringList{"계", "12,346", "계", "1,001"}));
        QCOMPARE(gridRow(grid(), 31).mid(0, 2), (QStringList{"현금", "-11,345"}));
        QTemporaryDir dir;
        t->platform->nextSavePath = dir.filePath(QStringLiteral("exact.xlsx"));
        click("suiButton4");
        const QList<QStringList> book = readWorkbook(t->platform->nextSavePath);
        // The exported texts match the grid's rounded texts for the same rows.
        for (int r : {1, 2, 14, 31}) QCOMPARE(book.value(1 + r).mid(0, 6), gridRow(grid(), r));
        const WorkbookNumbers sheet = readWorkbookNumbers(t->platform->nextSavePath, 0);
        // Numbers are addressed by sheet row and column, as the loop below reads rows 1 to 13
        // against rows 14 and 31. The totals are exact: 12,345.5 + 0.4 = 12,345.9, and cash is
        // 1,000.5 - 12,345.9.
        QVERIFY(sheet.holds({{1, 1, 12345.5},
                             {2, 1, 0.4},
                             {1, 3, 1000.5},
                             {14, 1, 12345.9},
                             {14, 3, 1000.5},
                             {31, 1, 1000.5 - 12345.9}}));
        // Each side's bookings add up to its total, the totals to the cash.
        double expenses = 0, incomes = 0;
        for (int r = 1; r <= 13; ++r) {
            expenses += sheet.at(r, 1);
            incomes += sheet.at(r, 3);
        }
        // QCOMPARE on doubles allows for floating-point rounding, so the summed cells still match
        // the stored totals.
        QCOMPARE(expenses, sheet.at(14, 1));
        QCOMPARE(incomes, sheet.at(14, 3));
        QCOMPARE(incomes - expenses, sheet.at(31, 1));
    }

    void databaseErrorLeavesTheFrame()
    {
        Fixture::movement(kChurch, kDay + "-00001", kDay, kDay, QStringLiteral("1001"), 10000);
        open();
        QCOMPARE(grid()->item(1, 1)->text(), QStringLiteral("10,000"));
        // Renaming the table makes the next refresh's query fail.
        TestDatabase::instance().exec(QStringLiteral("RENAME TABLE INOUT_ TO INOUT_away"));
        click("suiButton2");
        // The table is renamed back at once, so the later refresh and the next test's truncation
        // find it.
        TestDatabase::instance().exec(QStringLiteral("RENAME TABLE INOUT_away TO INOUT_"));
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown[0].icon, MsgIcon::Error);
        // After the error the grid holds the bare frame with "0" totals, not the blank totals of
        // an empty day.
        QCOMPARE(grid()->rowCount(), 37);
        QCOMPARE(gridRow(grid(), 1), QStringList(6, QString()));
        QCOMPARE(gridRow(grid(), 14), (QStringList{"계", "0", "계", "0", "계", "0"}));
        click("suiButton2");  // works again once the table is back
        QCOMPARE(grid()->item(1, 1)->text(), QStringLiteral("10,000"));
    }

    void closeDestroys()
    {
        open();
        // A second QPointer is needed: the window is deleted later through the event loop, and
        // QTRY spins the loop until that happens.
        QPointer<TFrmOutDaySum> guard(w.data());
        click("suiButton3");
        QTRY_VERIFY(!guard);
    }

    void screenshot()
    {
        const struct {
            const char* code;
            double amount;
        } day[] = {{"1001", 150000}, {"2001", -12000}, {"1002", 50000}, {"1001", 30000}, {"3001", 10000}};
        // n numbers the ids from 00001 to 00005 in order.
        int n = 0;
        for (const auto& d : day)
            Fixture::movement(kChurch, kDay + QStringLiteral("-%1").arg(++n, 5, 10, QLatin1Char('0')), kDay, kDay,
                              QString::fromLatin1(d.code), d.amount);
        open();
        // The memo text is set before the grab so it appears in the picture.
        w->findChild<QPlainTextEdit*>(QStringLiteral("suiMemo1"))->setPlainText(QStringLiteral("주일 헌금 정산 후 확인"));
        QTemporaryDir scratch;  // another suite may be writing the same picture
        // The environment variable picks a lasting folder; without it, the picture goes to the
        // scratch folder, which is removed with it.
        const QString dir = qEnvironmentVariable("QUORINEL_SHOT_DIR", scratch.path());
        // mkpath creates the named folder if it does not exist yet.
        QDir().mkpath(dir);
        QVERIFY(w->grab().save(dir + QStringLiteral("/daily-sheet.png")));
    }
};

// QTEST_MAIN creates the QApplication the widget tests need and runs the private slots as test
// functions, with init and cleanup around each.
QTEST_MAIN(TestOutDaySum)
#include "tst_outdaysum.moc"
