// The cash book window driven through its controls on a fixed church: the
// carried-over balance, the month blocks, the subtotal and cumulative rows,
// the account types, the messages, the workbook export and the way the main
// window opens it. Every case compares the whole grid.
#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "TestSupport.h"
#include "TwinChurches.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "data/DataModule.h"
#include "shell/Cash.h"
#include "shell/Startup.h"
#include "statistics/CashBook.h"
#include "statistics/UnitCashReport.h"
#include "statistics/UnitPrintWeekStat.h"

namespace {

const QString kChurch = QStringLiteral("CH001");
using Grid = QList<QStringList>;

// A grid row from its non-empty cells: {column, text} pairs.
QStringList row(std::initializer_list<std::pair<int, const char*>> cells)
{
    // Each row starts as CashBook::kColumns empty cells, so a helper fills only the columns it
    // names and every expected row has the grid's full width.
    QStringList r(CashBook::kColumns, QString());
    // The texts are read as UTF-8 because the expected cells hold Korean labels; a column named
    // twice keeps the later text.
    for (const auto& [c, text] : cells) r[c] = QString::fromUtf8(text);
    return r;
}
QStringList emptyRow() { return row({}); }

// The carried-over row fills only the label and balance columns; the amount columns stay empty
// even when the balance is "0".
QStringList carried(const char* balance) { return row({{2, "(이월금 합계)"}, {5, balance}}); }
QStringList offering(const char* day, const char* kind, const char* amount, const char* balance)
{
    return row({{1, day}, {2, kind}, {3, amount}, {5, balance}});
}
QStringList expense(const char* id, const char* name, const char* amount, const char* balance, const char* memo = "")
{
    // Column 1 repeats the first ten characters of the voucher number, which is the date part,
    // e.g. "2024-03-20-00001" gives "2024-03-20"; column 6 is always the same department in these
    // cases.
    return row({{0, id}, {1, QByteArray(id).left(10).constData()}, {2, name}, {4, amount}, {5, balance},
                {6, "재정부"}, {7, memo}});
}
QStringList monthIncome(const char* ym, const char* amount = "")
{
    // The month is appended inside the label, so the monthIncome("2024-03") label ends in
    // "2024-03)" and each month block can be told apart.
    return row({{2, QByteArray("(월계(수입):").append(ym).append(")").constData()}, {3, amount}});
}
QStringList monthMovements(const char* ym, const char* income = "", const char* spent = "")
{
    // The month's movement row carries both sides: income from movements in column 3 and spending
    // in column 4, e.g. "-50,000" and "20,000" in incomeAndNeitherTypeRows.
    return row({{2, QByteArray("(월계(지출):").append(ym).append(")").constData()}, {3, income}, {4, spent}});
}
// The subtotal covers only the searched range, and its balance is income less spending without the
// carried-over amount, e.g. 500,000 less 65,000 gives 435,000.
QStringList subtotal(const char* in, const char* out, const char* balance)
{
    return row({{0, "(소계)"}, {2, "(소계)"}, {3, in}, {4, out}, {5, balance}});
}
// The cumulative row adds the fiscal-year rows before the start to the subtotal, so its balance
// equals the last running balance, e.g. 525,000.
QStringList cumulative(const char* in, const char* out, const char* balance)
{
    return row({{0, "(누계)"}, {2, "(누계)"}, {3, in}, {4, out}, {5, balance}});
}

// Two months without any row, in the mode's empty amount.
Grid emptyMarchApril(const char* zero)
{
    // In won mode the zero argument is an empty string, so every zero amount shows as a blank
    // cell, while the carried-over row still shows "0".
    return {carried("0"),
            emptyRow(),
            monthIncome("2024-03", zero),
            monthMovements("2024-03", zero, zero),
            monthIncome("2024-04", zero),
            monthMovements("2024-04", zero, zero),
            emptyRow(),
            subtotal(zero, zero, zero),
            cumulative(zero, zero, zero)};
}

void movement(const char* id, const char* account, double amount, const char* memo = "",
              const char* inoutDate = nullptr)
{
    // The voucher number begins with its date, so the first ten characters give the voucher day.
    const QString day = QString::fromLatin1(id).left(10);
    // Without an explicit in-out date the movement counts on its voucher day;
    // expenseDateOutsideTheMonths passes a different one to move the row out of the range.
    Fixture::movement(kChurch, QString::fromLatin1(id), day, inoutDate ? QString::fromLatin1(inoutDate) : day,
                      QString::fromLatin1(account), amount, QString::fromUtf8(memo));
}

void give(const char* day, const char* kind, double cash)
{
    // Every offering comes from the same member, so rows differ only in day, kind and cash.
    Fixture::offering(kChurch, 1, QStringLiteral("김성도"), QString::fromLatin1(day), QString::fromUtf8(kind), cash);
}

}  // namespace

// Each case drives a TFrmCashReport built by the fixture; beforeWindow loads the code list before
// the window exists, as after a login.
class TestCashBook : public QObject, WindowDriver::WindowFixture<TFrmCashReport> {
    Q_OBJECT

    void beforeWindow() override { t->dm().GetCodeListFromServer(); }  // as loaded after the login
    // Pickers are looked up by object name, so renaming a widget in the window breaks these
    // lookups.
    QDateEdit* picker(const char* name) { return WindowDriver::child<QDateEdit>(&window(), name); }
    void setRange(const QString& start, const QString& end)
    {
        // Both dates are ISO strings, e.g. "2024-03-01"; a malformed string gives an invalid
        // QDate.
        WindowDriver::setPeriod(&window(), QDate::fromString(start, Qt::ISODate), QDate::fromString(end, Qt::ISODate));
    }
    Grid grid()
    {
        // The grid is read through the view's model, so the comparison sees the model's display
        // text rather than pixels.
        const QAbstractItemModel* m = WindowDriver::child<QTableView>(&window(), "AdvStringGrid1")->model();
        Grid out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            // Every cell is read as display text, so amounts are compared as formatted strings
            // with separators, e.g. "120,000".
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
            out << cells;
        }
        return out;
    }
    Grid search(const QString& start, const QString& end)
    {
        setRange(start, end);
        // "suiButton5" is the search button, as the caption check in
        // showsTodayAndTheHeaderWithoutComputing shows.
        WindowDriver::click(&window(), "suiButton5");
        return grid();
    }
    static void compareGrids(const Grid& actual, const Grid& expected)
    {
        // Rows are compared one by one first, so a failure names the first differing row and both
        // joined contents.
        for (int r = 0; r < std::min(actual.size(), expected.size()); ++r)
            QVERIFY2(actual[r] == expected[r], qPrintable(QStringLiteral("row %1: [%2] expected [%3]")
                                                              .arg(r)
                                                              .arg(actual[r].join(u'|'), expected[r].join(u'|'))));
        // The size check comes after the row loop so that a missing or extra row does not hide a
        // wrong row before it.
        QCOMPARE(actual.size(), expected.size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program's fonts are loaded first because searchFitsTheColumns and the screenshot
        // measure Korean text.
        WindowDriver::useProgramFonts();
        // Without a Korean font installed, widths and the screenshot would be meaningless, so the
        // whole run stops here.
        QVERIFY(WindowDriver::koreanFontInstalled());
    }

    void init()
    {
        // Every case starts from a fresh setup for kChurch before its own rows are added.
        startTest(kChurch);
        // The fiscal year runs from January to December 2024, so a start date in 2024 carries over
        // rows from January 1.
        Fixture::fiscalPeriod(kChurch, QStringLiteral("2024/01 ~ 2024/12"));
        // The third kind is flagged true; separatelyManagedKindChangesNothing shows such a kind
        // never reaches the book.
        Fixture::kinds(kChurch, {{"주일헌금"}, {"감사헌금"}, {"건축헌금", true}});
        Fixture::standardChart(kChurch, [] {
            // Account 3001 has type 2, which the later cases treat as neither income nor expense.
            Fixture::account(kChurch, QStringLiteral("3001"), QStringLiteral("대체"), QStringLiteral("예금이체"), 2);
        });
    }

    // The window is destroyed after each case, so the next case opens a new one with empty pickers
    // and grid.
    void cleanup() { w.reset(); }

    // --- window as opened ------------------------------------------------------------

    void showsTodayAndTheHeaderWithoutComputing()
    {
        TFrmCashReport& win = window();
        QCOMPARE(win.windowTitle(), QStringLiteral("현금출납장"));
        // Both pickers open on the same day, 2024-05-12, and the test asserts that date.
        QCOMPARE(picker("DateTimePicker1")->date(), QDate(2024, 5, 12));
        QCOMPARE(picker("DateTimePicker2")->date(), QDate(2024, 5, 12));
        const QAbstractItemModel* m = WindowDriver::child<QTableView>(&win, "AdvStringGrid1")->model();
        QStringList header;
        for (int c = 0; c < m->columnCount(); ++c) header << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(header, QStringList({"전표번호", "입출금일자", "내역", "입금액", "츨금액", "잔액", "지출부서", "적요"}));
        // No row means the window computed nothing on opening; a search is needed to fill the
        // grid.
        QCOMPARE(m->rowCount(), 0);
        QVERIFY(t->messages->shown.isEmpty());
        // "suiButton1" exists but stays hidden; only the five captioned buttons are checked.
        QVERIFY(WindowDriver::child<QPushButton>(&win, "suiButton1")->isHidden());
        const QStringList captions = {"검색", "새로고침", "엑셀변환", "재정결산보고", "닫기"};
        const char* names[] = {"suiButton5", "suiButton2", "suiButton4", "BitBtn6", "suiButton3"};
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(WindowDriver::child<QPushButton>(&win, names[i])->text(), captions[i]);
        QCOMPARE(WindowDriver::child<QLabel>(&win, "Label5")->text(),
                 QStringLiteral("이월금은 조회기간 시작일 이전의 회기기간 동안의 수입지출을 기준으로 계산됩니다."));
    }

    // --- ranges and month blocks ---------------------------------------------------------

    void emptyRange_data()
    {
        // Each data row runs emptyRange once with its money mode and the empty amount that mode
        // shows.
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("zero");
        QTest::newRow("won") << false << QString();
        // Dollar mode shows a zero amount as ".00" with no leading digit.
        QTest::newRow("dollar") << true << QStringLiteral(".00");
    }
    void emptyRange()
    {
        QFETCH(bool, dollar);
        QFETCH(QString, zero);
        // DollarMode is set on the session before the search, so the formatting follows it.
        t->ctx->session.DollarMode = dollar;
        // March and April hold no rows, so the grid is just the two empty month blocks between the
        // carried-over and the total rows.
        compareGrids(search("2024-03-01", "2024-04-30"), emptyMarchApril(zero.toUtf8().constData()));
        QVERIFY(t->messages->shown.isEmpty());
    }

    void carriedOverZeroShowsZero()
    {
        give("2024-02-04", "주일헌금", 100000);
        movement("2024-02-10-00001", "1101", 60000);
        movement("2024-02-11-00001", "1102", 40000);
        // February's 100,000 offering and the 60,000 and 40,000 movements cancel out, so the
        // carried-over row shows "0" while the cumulative row shows 100,000 each side and a blank
        // balance.
        compareGrids(search("2024-03-01", "2024-04-30"),
                     {carried("0"), emptyRow(), monthIncome("2024-03"), monthMovements("2024-03"),
                      monthIncome("2024-04"), monthMovements("2024-04"), emptyRow(), subtotal("", "", ""),
                      cumulative("100,000", "100,000", "")});
        // The report's carried-over text is set by the search too and also shows "0".
        QCOMPARE(window().report()->carryOverText(), QStringLiteral("0"));
    }

    // Sums the server adds up in binary floating point carry noise; read to
    // the cent, a balance of nothing is exactly zero and shows as zero.
    void carriedOverZeroFromSumsWithCents_data()
    {
        // Dollar amounts that sum to exactly zero on paper leave floating-point remainders when
        // added up as doubles.
        QTest::addColumn<QList<double>>("gifts");
        QTest::addColumn<QList<double>>("spent");
        QTest::newRow("0.10 and 0.20 less 0.30") << QList<double>{0.10, 0.20} << QList<double>{0.30};
        // Ten gifts of 0.10 less one 1.00 leave a balance a little off zero in binary doubles;
        // read to the cent it must be zero.
        QTest::newRow("ten times 0.10 less 1.00") << QList<double>(10, 0.10) << QList<double>{1.00};
        QTest::newRow("0.10 and 0.70 less 0.80") << QList<double>{0.10, 0.70} << QList<double>{0.80};
    }
    void carriedOverZeroFromSumsWithCents()
    {
        QFETCH(QList<double>, gifts);
        QFETCH(QList<double>, spent);
        t->ctx->session.DollarMode = true;
        // All gifts fall on one February day, before the March start, so they only feed the
        // carried-over balance.
        for (double cash : gifts) give("2024-02-04", "주일헌금", cash);
        int voucher = 0;
        // Vouchers are numbered 00001 upward, one per spent amount, so each movement has its own
        // voucher number.
        for (double amount : spent)
            movement(QStringLiteral("2024-02-10-%1").arg(++voucher, 5, 10, QLatin1Char('0')).toLatin1().constData(), "1101",
                     amount);
        const Grid shown = search("2024-03-01", "2024-03-31");
        // Only the first row matters here: the carried-over balance must read "0", not "-0" or
        // ".00".
        QCOMPARE(shown.value(0), carried("0"));
        QCOMPARE(window().report()->carryOverText(), QStringLiteral("0"));
    }

    void rangeAcrossMonthsListsDayByDay()
    {
        // Before the 2024-03-15 start, the 100,000 and 20,000 offerings less the 30,000 expense
        // give the 90,000 carried over.
        give("2024-03-10", "주일헌금", 100000);  // before the start
        give("2024-03-14", "감사헌금", 20000);
        movement("2024-03-12-00001", "1101", 30000);
        // Two offerings of the same kind on one day merge into one row: 150,000 plus 50,000 shows
        // as 200,000.
        give("2024-03-17", "주일헌금", 150000);  // one row per day and kind
        give("2024-03-17", "주일헌금", 50000);
        give("2024-03-17", "감사헌금", 30000);
        give("2024-04-07", "주일헌금", 180000);
        give("2024-05-02", "주일헌금", 90000);
        give("2024-05-03", "주일헌금", 999000);  // after the end
        movement("2024-03-20-00001", "1101", 45000, "3월 전기료");
        movement("2024-04-10-00001", "1102", 12000, "4월 수도료");
        movement("2024-05-02-00001", "1101", 8000, "5월 전기료");
        movement("2024-05-03-00001", "1101", 77000);  // after the end

        // Running balances from 90,000: plus 30,000 is 120,000, plus 200,000 is 320,000, less
        // 45,000 is 275,000; April adds 180,000 and takes 12,000 (443,000); May adds 90,000 and
        // takes 8,000, ending at 525,000.
        compareGrids(search("2024-03-15", "2024-05-02"),
                     {carried("90,000"),
                      emptyRow(),
                      offering("2024-03-17", "감사헌금", "30,000", "120,000"),
                      offering("2024-03-17", "주일헌금", "200,000", "320,000"),
                      monthIncome("2024-03", "230,000"),
                      expense("2024-03-20-00001", "전기료", "45,000", "275,000", "3월 전기료"),
                      monthMovements("2024-03", "", "45,000"),
                      offering("2024-04-07", "주일헌금", "180,000", "455,000"),
                      monthIncome("2024-04", "180,000"),
                      expense("2024-04-10-00001", "수도료", "12,000", "443,000", "4월 수도료"),
                      monthMovements("2024-04", "", "12,000"),
                      offering("2024-05-02", "주일헌금", "90,000", "533,000"),
                      monthIncome("2024-05", "90,000"),
                      expense("2024-05-02-00001", "전기료", "8,000", "525,000", "5월 전기료"),
                      monthMovements("2024-05", "", "8,000"),
                      emptyRow(),
                      subtotal("500,000", "65,000", "435,000"),
                      cumulative("620,000", "95,000", "525,000")});
        QVERIFY(t->messages->shown.isEmpty());
        // The carry-over text handed to the report matches the carried-over row.
        QCOMPARE(window().report()->carryOverText(), QStringLiteral("90,000"));
    }

    // Beside a look-alike neighbour (same kinds, accounts, member numbers, dates
    // and vouchers) the book holds the church's own offerings and movements,
    // before the range (carried over) and inside it.
    void onlyTheChurchsOwnRows()
    {
        // The init fixtures are cleared so only the twin churches' rows exist.
        TestDatabase::instance().truncateAll();
        TwinChurches::fill();
        // Before March the church took in 30,000 and spent 8,000, giving the 22,000 carried over;
        // cumulative income 200,000 is March's 170,000 plus those 30,000.
        compareGrids(search("2024-03-01", "2024-03-31"),
                     {carried("22,000"),
                      emptyRow(),
                      offering("2024-03-03", "감사헌금", "20,000", "42,000"),
                      offering("2024-03-03", "십일조", "100,000", "142,000"),
                      offering("2024-03-10", "십일조", "50,000", "192,000"),
                      monthIncome("2024-03", "170,000"),
                      expense("2024-03-10-00001", "선교비", "40,000", "152,000", "선교사 후원"),
                      expense("2024-03-10-00002", "전기료", "15,000", "137,000", "3월 전기료"),
                      monthMovements("2024-03", "", "55,000"),
                      emptyRow(),
                      subtotal("170,000", "55,000", "115,000"),
                      cumulative("200,000", "63,000", "137,000")});
    }

    void rangeAcrossYearsStopsAfterCarriedOver()
    {
        give("2023-12-03", "주일헌금", 50000);
        give("2023-12-24", "주일헌금", 70000);
        // The range starts outside the fiscal year, so the grid stops after the carried-over row;
        // only the 2023-12-03 offering, before the start, makes up its 50,000.
        compareGrids(search("2023-12-20", "2024-01-10"), {carried("50,000")});
        QCOMPARE(t->messages->texts(), QStringList({"조회기간을 회기기간 내로 설정해 주세요.",
                                                    "조회 기간을 주단위/월단위로 검색해주세요."}));
        // Of the two messages, the last one is shown with the Yes button.
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
    }

    void separatelyManagedKindChangesNothing()
    {
        // Only CH002 flags this kind, so kChurch still lists its 20,000 offering.
        Fixture::kind(QStringLiteral("CH002"), QStringLiteral("감사헌금"), true);  // another church's choice
        give("2024-04-07", "건축헌금", 500000);
        give("2024-05-05", "건축헌금", 300000);
        give("2024-05-05", "주일헌금", 100000);
        give("2024-05-12", "감사헌금", 20000);
        // Both building-fund offerings are left out, so nothing is carried over from April and May
        // holds only 120,000.
        compareGrids(search("2024-05-01", "2024-05-31"),
                     {carried("0"), emptyRow(), offering("2024-05-05", "주일헌금", "100,000", "100,000"),
                      offering("2024-05-12", "감사헌금", "20,000", "120,000"), monthIncome("2024-05", "120,000"),
                      monthMovements("2024-05"), emptyRow(), subtotal("120,000", "", "120,000"),
                      cumulative("120,000", "", "120,000")});
    }

    // --- account types -----------------------------------------------------------------

    void incomeAndNeitherTypeRows()
    {
        give("2024-05-05", "주일헌금", 100000);
        movement("2024-05-06-00001", "1101", 20000);
        // Income accounts store their amounts negated, so an income of 50,000 is written as
        // -50,000.
        movement("2024-05-07-00001", "2001", -50000, "예금 이자");      // income, stored negated
        movement("2024-05-08-00001", "3001", 70000, "정기예금 이체");  // neither
        // The income row shows -50,000 in the income column and the balance drops from 80,000 to
        // 30,000; the neither row fills no amount column and keeps 30,000; the cumulative income
        // is 100,000 plus -50,000.
        compareGrids(search("2024-05-01", "2024-05-31"),
                     {carried("0"),
                      emptyRow(),
                      offering("2024-05-05", "주일헌금", "100,000", "100,000"),
                      monthIncome("2024-05", "100,000"),
                      expense("2024-05-06-00001", "전기료", "20,000", "80,000"),
                      row({{0, "2024-05-07-00001"}, {1, "2024-05-07"}, {2, "이자수입"}, {3, "-50,000"},
                           {5, "30,000"}, {6, "재정부"}, {7, "예금 이자"}}),
                      row({{0, "2024-05-08-00001"}, {1, "2024-05-08"}, {2, "예금이체"}, {5, "30,000"},
                           {6, "재정부"}, {7, "정기예금 이체"}}),
                      monthMovements("2024-05", "-50,000", "20,000"),
                      emptyRow(),
                      subtotal("100,000", "20,000", "80,000"),
                      cumulative("50,000", "20,000", "30,000")});
    }

    // An account missing from the cached chart is read from the chart; one that
    // exists nowhere counts as neither, whatever the row before it was.
    void accountMissingFromTheCache()
    {
        // Opening the window here loads the cached chart before account 1201 exists.
        window();  // the cache is loaded now
        // Account 1201 is added after the cache was loaded, so the search must read it from the
        // chart to show its name.
        Fixture::account(kChurch, QStringLiteral("1201"), QStringLiteral("관리비"), QStringLiteral("가스료"), 1);
        movement("2024-05-06-00001", "1201", 15000);
        movement("2024-05-07-00001", "1101", 20000);
        // Account 9999 exists nowhere; its row shows no name and no amount, and the balance stays
        // -35,000 though the row before was an expense.
        movement("2024-05-08-00001", "9999", 33000, "없는 계정");
        movement("2024-05-09-00001", "9001", 5000, "공통 계정");
        // Expenses 15,000, 20,000 and 5,000 take the balance to -40,000; the unknown account's
        // 33,000 is left out of every total.
        compareGrids(search("2024-05-01", "2024-05-31"),
                     {carried("0"),
                      emptyRow(),
                      monthIncome("2024-05"),
                      expense("2024-05-06-00001", "가스료", "15,000", "-15,000"),
                      expense("2024-05-07-00001", "전기료", "20,000", "-35,000"),
                      row({{0, "2024-05-08-00001"}, {1, "2024-05-08"}, {5, "-35,000"}, {6, "재정부"},
                           {7, "없는 계정"}}),
                      expense("2024-05-09-00001", "선교비", "5,000", "-40,000", "공통 계정"),
                      monthMovements("2024-05", "", "40,000"),
                      emptyRow(),
                      subtotal("", "40,000", "-40,000"),
                      cumulative("", "40,000", "-40,000")});
    }

    void expenseDateOutsideTheMonths()
    {
        // Voucher dated in May, but its in-out date of April 28 falls before the range, so it is
        // neither listed nor carried over.
        movement("2024-05-10-00001", "1101", 40000, "4월분", "2024-04-28");
        movement("2024-05-20-00001", "1101", 10000, "5월분");
        movement("2024-05-31-00001", "1102", 25000, "6월분", "2024-06-02");
        // Only the 10,000 movement whose in-out date lies in May appears; the June one is dropped
        // too.
        compareGrids(search("2024-05-01", "2024-05-31"),
                     {carried("0"), emptyRow(), monthIncome("2024-05"),
                      expense("2024-05-20-00001", "전기료", "10,000", "-10,000", "5월분"),
                      monthMovements("2024-05", "", "10,000"), emptyRow(), subtotal("", "10,000", "-10,000"),
                      cumulative("", "10,000", "-10,000")});
    }

    void movementsBeforeTheStart_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("carried");
        QTest::addColumn<QString>("expenseBefore");
        // From 200,000 in April, an expense of 50,000 leaves 150,000 carried over and shows as
        // 50,000 spent before the start.
        QTest::newRow("expense lowers") << "1101" << 50000.0 << "150,000" << "50,000";
        // Before the start the stored -50,000 of an income account raises the carried-over balance
        // to 250,000 and shows as -50,000 in the cumulative spending.
        QTest::newRow("income raises") << "2001" << -50000.0 << "250,000" << "-50,000";
        QTest::newRow("neither lowers") << "3001" << 30000.0 << "170,000" << "30,000";
        // An account that exists nowhere still lowers the carried-over balance before the start:
        // 200,000 less 10,000 gives 190,000.
        QTest::newRow("unknown lowers") << "9999" << 10000.0 << "190,000" << "10,000";
    }
    void movementsBeforeTheStart()
    {
        QFETCH(QString, account);
        QFETCH(double, amount);
        QFETCH(QString, carried);
        QFETCH(QString, expenseBefore);
        give("2024-04-07", "주일헌금", 200000);
        // Each data row posts one movement on 2024-04-10, inside the fiscal year and before the
        // May range.
        movement("2024-04-10-00001", account.toLatin1().constData(), amount);
        const QByteArray c = carried.toUtf8(), e = expenseBefore.toUtf8();
        // May has no rows, so only the carried-over and cumulative rows show the April effects;
        // the cumulative balance equals the carried-over amount.
        compareGrids(search("2024-05-01", "2024-05-31"),
                     {::carried(c.constData()), emptyRow(), monthIncome("2024-05"), monthMovements("2024-05"),
                      emptyRow(), subtotal("", "", ""), cumulative("200,000", e.constData(), c.constData())});
    }

    void dollarAmounts()
    {
        t->ctx->session.DollarMode = true;
        give("2024-04-07", "주일헌금", 1000.25);
        give("2024-05-05", "주일헌금", 1234.5);
        movement("2024-05-06-00001", "1101", 0.75);
        // Cents follow the amounts: 1,000.25 plus 1,234.50 is 2,234.75, less 0.75 is 2,234.00; an
        // amount below one shows with no leading zero, as ".75".
        compareGrids(search("2024-05-01", "2024-05-31"),
                     {carried("1,000.25"), emptyRow(), offering("2024-05-05", "주일헌금", "1,234.50", "2,234.75"),
                      monthIncome("2024-05", "1,234.50"), expense("2024-05-06-00001", "전기료", ".75", "2,234.00"),
                      monthMovements("2024-05", ".00", ".75"), emptyRow(), subtotal("1,234.50", ".75", "1,233.75"),
                      cumulative("2,234.75", ".75", "2,234.00")});
    }

    // --- messages ----------------------------------------------------------------------

    void startBeforeTheFiscalStartWarnsAndGoesOn()
    {
        // The fiscal year now starts in April, so the March-to-April range begins before it.
        TestDatabase::instance().exec(QStringLiteral("update CodeList set CodeSValue = '2024/04 ~ 2025/03' "
                                                     "where CodeID = 20"));
        give("2024-03-10", "주일헌금", 10000);
        // The warning does not stop the search: March's 10,000 offering is still listed and
        // nothing is carried over.
        compareGrids(search("2024-03-01", "2024-04-30"),
                     {carried("0"), emptyRow(), offering("2024-03-10", "주일헌금", "10,000", "10,000"),
                      monthIncome("2024-03", "10,000"), monthMovements("2024-03"), monthIncome("2024-04"),
                      monthMovements("2024-04"), emptyRow(), subtotal("10,000", "", "10,000"),
                      cumulative("10,000", "", "10,000")});
        // Only one message appears, with a warning icon and the Yes button.
        QCOMPARE(t->messages->texts(), QStringList{"조회기간을 회기기간 내로 설정해 주세요."});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
    }

    void refusedRanges_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("fiscalPeriod");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("buttons");
        // A non-negative value is the row count expected after the refused click.
        QTest::addColumn<int>("rowsLeft");  // -1: the earlier grid stays
        // End 2024-05-10 before start 2024-05-20: the search button answers with an Ok message and
        // leaves the earlier grid.
        QTest::newRow("search, end before start")
            << "suiButton5" << true << "2024-05-20" << "검색 기간을 확인하시기 바랍니다." << int(MsgButtons::Ok) << -1;
        QTest::newRow("refresh, end before start") << "suiButton2" << true << "2024-05-20"
                                                   << "조회 기간에 오류가 발생하였습니다. 다시 확인해주세요."
                                                   << int(MsgButtons::Yes) << -1;
        // With the fiscal-period code deleted, a search empties the grid.
        QTest::newRow("search, no fiscal period")
            << "suiButton5" << false << "2024-05-01" << "회기 년도 설정을 진행해주시기 바랍니다." << int(MsgButtons::Yes)
            << 0;
        // The refresh button shows the same message but keeps the earlier grid.
        QTest::newRow("refresh, no fiscal period")
            << "suiButton2" << false << "2024-05-01" << "회기 년도 설정을 진행해주시기 바랍니다." << int(MsgButtons::Yes)
            << -1;
    }
    void refusedRanges()
    {
        QFETCH(QString, button);
        QFETCH(bool, fiscalPeriod);
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(int, buttons);
        QFETCH(int, rowsLeft);
        give("2024-05-05", "주일헌금", 100000);
        // An earlier search fills the grid so the case can tell whether a refused click keeps or
        // clears it.
        const Grid before = search("2024-05-01", "2024-05-31");
        // Eight rows: carried-over, blank, the offering, the two month rows, blank, subtotal and
        // cumulative.
        QCOMPARE(before.size(), 8);
        // CodeID 20 is the code row startBeforeTheFiscalStartWarnsAndGoesOn rewrites with a period
        // string.
        if (!fiscalPeriod) TestDatabase::instance().exec(QStringLiteral("delete from CodeList where CodeID = 20"));
        // Messages from the earlier search are cleared so the check sees only the refused click's
        // message.
        t->messages->clear();
        setRange(start, QStringLiteral("2024-05-10"));
        WindowDriver::click(&window(), button.toLatin1().constData());
        QCOMPARE(t->messages->texts(), QStringList{message});
        QCOMPARE(int(t->messages->shown.last().buttons), buttons);
        // A negative rowsLeft compares the whole grid with the one shown before the click.
        if (rowsLeft < 0) compareGrids(grid(), before);
        else QCOMPARE(grid().size(), rowsLeft);
    }

    void refreshRecomputes()
    {
        search("2024-05-01", "2024-05-31");
        give("2024-05-05", "주일헌금", 100000);
        // "suiButton2" reruns the last search on its dates, so the offering added after the first
        // search now shows.
        WindowDriver::click(&window(), "suiButton2");
        compareGrids(grid(), {carried("0"), emptyRow(), offering("2024-05-05", "주일헌금", "100,000", "100,000"),
                              monthIncome("2024-05", "100,000"), monthMovements("2024-05"), emptyRow(),
                              subtotal("100,000", "", "100,000"), cumulative("100,000", "", "100,000")});
    }

    void searchFitsTheColumns()
    {
        movement("2024-05-06-00001", "1101", 20000, "아주 긴 적요가 붙은 지출 내역의 메모입니다");
        search("2024-05-01", "2024-05-31");
        auto* view = WindowDriver::child<QTableView>(&window(), "AdvStringGrid1");
        const QFontMetrics fm(view->font());
        // Each column must be at least as wide as its widest cell, the long memo included, in the
        // view's own font.
        for (int c = 0; c < CashBook::kColumns; ++c)
            for (const QStringList& r : grid())
                QVERIFY2(view->columnWidth(c) >= fm.horizontalAdvance(r[c]), qPrintable(r[c]));
        // The date column must not collapse to a sliver when it holds no text wider than its
        // header.
        QVERIFY(view->columnWidth(1) > 2);
    }

    // --- export ------------------------------------------------------------------------

    void excelWritesTheGridAsShown()
    {
        give("2024-05-05", "주일헌금", 100000);
        movement("2024-05-06-00001", "1101", 20000, "전기 요금");
        const Grid shown = search("2024-05-01", "2024-05-31");
        QTemporaryDir dir;
        // The save dialog answer is the next save path, so the export writes into the temporary
        // directory.
        t->platform->nextSavePath = dir.filePath(QStringLiteral("cashbook.xlsx"));
        WindowDriver::click(&window(), "suiButton4");
        QCOMPARE(t->messages->last(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
        QCOMPARE(t->platform->opened, QStringList{t->platform->nextSavePath});
        const QList<QStringList> book = readWorkbook(t->platform->nextSavePath);
        // The workbook has two rows before the grid; the second is the column header.
        QCOMPARE(book.size(), shown.size() + 2);
        QCOMPARE(book[1], CashBook::header());
        compareGrids(book.mid(2), shown);
        // Every amount shown is a number; voucher numbers and dates stay text.
        int amounts = 0;
        for (const QList<WorkbookCell>& row : readWorkbookCells(t->platform->nextSavePath).mid(2)) {
            // Columns 3 to 5 hold the amounts; each non-empty one must be stored as a number.
            for (int c = 3; c <= 5; ++c)
                if (!row.value(c).text.isEmpty()) {
                    QVERIFY2(row.value(c).number, qPrintable(row.value(c).text));
                    ++amounts;
                }
            // Voucher numbers and dates stay text in columns 0 and 1.
            QVERIFY(!row.value(0).number && !row.value(1).number);
        }
        // At least three amount cells must be checked, so the loop cannot pass on an empty export.
        QVERIFY(amounts >= 3);
    }

    // Won amounts with a fraction: the workbook shows the grid's whole units
    // and holds the exact amounts, so that its sums are the book's.
    void excelHoldsTheExactAmounts()
    {
        give("2024-05-05", "주일헌금", 12345.5);
        give("2024-05-12", "주일헌금", 12345.5);
        movement("2024-05-13-00001", "1101", 0.4);
        const Grid shown = search("2024-05-01", "2024-05-31");
        QTemporaryDir dir;
        t->platform->nextSavePath = dir.filePath(QStringLiteral("cashbook.xlsx"));
        WindowDriver::click(&window(), "suiButton4");
        compareGrids(readWorkbook(t->platform->nextSavePath).mid(2), shown);
        const QList<QStringList> values = readWorkbookValues(t->platform->nextSavePath).mid(1);
        // The grid rounds won amounts to whole units: 12,345.5 shows as "12,346".
        QCOMPARE(shown.value(2).value(3), QStringLiteral("12,346"));
        QCOMPARE(values.value(2).value(3), QStringLiteral("12345.5"));  // the first offering
        QCOMPARE(values.value(3).value(3), QStringLiteral("12345.5"));
        // The month's income is 12,345.5 twice, 24,691, exact in the workbook.
        QCOMPARE(values.value(4).value(3), QStringLiteral("24691"));    // the month's income
        // The 0.4 expense rounds to nothing in the grid but is kept in the workbook; the balance
        // after it is 24,691 less 0.4, 24,690.6.
        QCOMPARE(values.value(5).value(4), QStringLiteral("0.4"));      // shown as nothing
        QCOMPARE(values.value(5).value(5), QStringLiteral("24690.6"));  // the balance after it
    }

    void cancelledExportWritesNothing()
    {
        search("2024-05-01", "2024-05-31");
        // With no save path set, the click writes nothing, shows no message and opens no file.
        t->platform->nextSavePath.clear();
        WindowDriver::click(&window(), "suiButton4");
        QVERIFY(t->messages->shown.isEmpty());
        QVERIFY(t->platform->opened.isEmpty());
    }

    // --- the main window -----------------------------------------------------------------

    void mainWindowOpensOneWindowAndKeepsTheCarriedOverText()
    {
        give("2024-04-07", "주일헌금", 80000);
        // The main window and its long-lived objects are built as at startup, so the weekly report
        // already exists.
        TCash_Input main(**t);
        createLongLivedObjects(**t, main, [](int) {});
        auto* report = main.findChild<TFrmWeekStat*>();
        QVERIFY(report);
        // Before any search the report holds the placeholder text, not an amount.
        QCOMPARE(report->carryOverText(), QStringLiteral("금액"));
        QAction* item = main.navAction(QStringLiteral("현금출납+결산보고"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        auto* first = qobject_cast<TFrmCashReport*>(main.screenInstance(QStringLiteral("TFrmCashReport")));
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("현금출납장"));
        QCOMPARE(first->report(), report);
        // A second trigger reuses the open window instead of creating another.
        item->trigger();
        QCOMPARE(main.findChildren<TFrmCashReport*>().size(), 1);

        first->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 5, 1));
        WindowDriver::click(first, "suiButton5");
        // Searching from May 1 carries April's 80,000 over and hands that text to the report.
        QCOMPARE(report->carryOverText(), QStringLiteral("80,000"));

        // The guard turns null once the closed window is deleted; QTRY_VERIFY waits for that
        // deferred deletion.
        QPointer<TFrmCashReport> guard(first);
        WindowDriver::click(first, "suiButton3");
        QTRY_VERIFY(!guard);
        QVERIFY(!main.screenInstance(QStringLiteral("TFrmCashReport")));

        // After closing, the trigger builds a new window with empty grid and default dates, while
        // the report keeps 80,000.
        item->trigger();  // a fresh window on today's dates; the report keeps its text
        auto* second = qobject_cast<TFrmCashReport*>(main.screenInstance(QStringLiteral("TFrmCashReport")));
        QVERIFY(second && second->isVisible());
        QCOMPARE(second->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(), QDate(2024, 5, 12));
        QCOMPARE(second->model()->rowCount(), 0);
        QCOMPARE(report->carryOverText(), QStringLiteral("80,000"));
    }

    void screenshot()
    {
        give("2024-04-07", "주일헌금", 1500000);
        movement("2024-04-20-00001", "1101", 230000);
        give("2024-05-05", "주일헌금", 1250000);
        give("2024-05-05", "감사헌금", 320000);
        give("2024-05-12", "주일헌금", 1180000);
        movement("2024-05-06-00001", "1101", 182300, "5월 전기료");
        movement("2024-05-07-00001", "2001", -12000, "예금 이자");
        movement("2024-05-08-00001", "9001", 500000, "선교사 후원");
        movement("2024-05-10-00001", "1102", 43100, "5월 수도료");
        search("2024-05-01", "2024-05-31");
        // The shot is saved under the name "cashbook" after a search that mixes expense, income
        // and shared-account rows.
        WindowDriver::shot(&window(), QStringLiteral("cashbook"));
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test
// case.
QTEST_MAIN(TestCashBook)
#include "tst_cashbook.moc"
