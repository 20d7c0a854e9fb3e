// The stored amount of an expense row: an income account books the credit
// amount negated; an expense account, one that is neither, or none picked yet
// book the debit amount as entered. The daily sheet as values: each side's
// bookings, totals and cash, and the cell function for won or dollar mode.
#include <QTest>

#include "expense/DaySheet.h"
#include "expense/ExpenseRows.h"

namespace {

// Each of three codes maps to one kind. Any other code, such as 9999, has no account.
std::optional<DaySheetAccount> chart(const QString& code)
{
    if (code == u"1001") return DaySheetAccount{QStringLiteral("선교비"), AccountKind::Expense};
    if (code == u"2001") return DaySheetAccount{QStringLiteral("이자수입"), AccountKind::Income};
    if (code == u"3001") return DaySheetAccount{QStringLiteral("대체"), AccountKind::Neither};
    return std::nullopt;
}

}  // namespace

class TestExpenseEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signedAmount_data()
    {
        QTest::addColumn<std::optional<AccountKind>>("kind");
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("stored");
        const std::optional<AccountKind> none;
        QTest::newRow("income: credit negated") << std::optional(AccountKind::Income) << 0.0 << 50000.0 << -50000.0;
        QTest::newRow("income: debit ignored") << std::optional(AccountKind::Income) << 700.0 << 50000.0 << -50000.0;
        QTest::newRow("income: cents") << std::optional(AccountKind::Income) << 0.0 << 12.25 << -12.25;
        // Negating also turns a negative credit into a positive stored amount.
        QTest::newRow("income: negative credit") << std::optional(AccountKind::Income) << 0.0 << -300.0 << 300.0;
        QTest::newRow("expense: debit") << std::optional(AccountKind::Expense) << 50000.0 << 0.0 << 50000.0;
        QTest::newRow("expense: credit ignored") << std::optional(AccountKind::Expense) << 50000.0 << 900.0 << 50000.0;
        QTest::newRow("neither: debit") << std::optional(AccountKind::Neither) << 1234.5 << 99.0 << 1234.5;
        // With no account picked, the debit is kept as for an expense account, and the credit is
        // dropped.
        QTest::newRow("none picked: debit") << none << 800.0 << 200.0 << 800.0;
        QTest::newRow("zero") << std::optional(AccountKind::Income) << 0.0 << 0.0 << 0.0;
    }
    void signedAmount()
    {
        QFETCH(std::optional<AccountKind>, kind);
        QFETCH(double, debit);
        QFETCH(double, credit);
        QFETCH(double, stored);
        QCOMPARE(ExpenseRows::signedAmount(kind, debit, credit), stored);
    }

    void daySheetAmounts()
    {
        // The two 1001 bookings fill expense rows 1 and 2 and total 10,000.75. The 2001 booking is
        // the only income. The 3001 booking (Neither) and the 9999 booking (unknown code) appear
        // on neither side.
        const std::vector<DaySheetEntry> entries = {
            {"1001", 10000.5}, {"2001", -3000}, {"3001", 700}, {"9999", 500}, {"1001", 0.25}};
        const DaySheet sheet = DaySheet::fill(entries, chart);
        QCOMPARE(sheet.expenseCount(), 2);
        QCOMPARE(sheet.incomeCount(), 1);
        QCOMPARE(sheet.expenseTotal(), 10000.75);
        QCOMPARE(sheet.incomeTotal(), -3000.0);
        // Cash is the income total minus the expense total: −3,000 − 10,000.75 = −13,000.75.
        QCOMPARE(sheet.cash(), -13000.75);
        QCOMPARE(sheet.cell(1, 0).text, QStringLiteral("선교비"));
        QCOMPARE(sheet.amount(1, 1), std::optional(10000.5));
        QCOMPARE(sheet.amount(2, 1), std::optional(0.25));
        QCOMPARE(sheet.amount(1, 3), std::optional(-3000.0));
        QCOMPARE(sheet.amount(3, 1), std::nullopt);  // kind 2 and unknown codes go nowhere
        QCOMPARE(sheet.amount(sheet.totalRow(), 1), std::optional(10000.75));
        QCOMPARE(sheet.amount(sheet.totalRow(), 3), std::optional(-3000.0));
        QCOMPARE(sheet.amount(sheet.cashRow(), 1), std::optional(-13000.75));
        // Column 5 of the totals row has text but no amount behind it.
        QCOMPARE(sheet.amount(sheet.totalRow(), 5), std::nullopt);  // the frame's fixed "0"
    }

    void daySheetCells_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("booking");  // row 1
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("cash");
        // In won mode, 10,000.5 and 10,000.75 both round to 10,001, and the cash rounds to
        // −13,001. Columns 4 and 5 stay empty on booking rows but read 계 and "0" on the totals
        // row.
        QTest::newRow("won") << false << QStringList{"선교비", "10,001", "이자수입", "-3,000", "", ""}
                             << QStringList{"계", "10,001", "계", "-3,000", "계", "0"}
                             << QStringList{"현금", "-13,001", "", "", "", "0"};
        // Dollar mode shows only the decimals an amount has: 10,000.5 gets no trailing zero, and
        // −3,000 gets no decimals.
        QTest::newRow("dollar") << true << QStringList{"선교비", "10,000.5", "이자수입", "-3,000", "", ""}
                                << QStringList{"계", "10,000.75", "계", "-3,000", "계", "0"}
                                << QStringList{"현금", "-13,000.75", "", "", "", "0"};
    }
    void daySheetCells()
    {
        QFETCH(bool, dollar);
        QFETCH(QStringList, booking);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, cash);
        const DaySheet sheet = DaySheet::fill({{"1001", 10000.5}, {"2001", -3000}, {"1001", 0.25}}, chart);
        QCOMPARE(::daySheetCells(sheet, 1, dollar), booking);
        QCOMPARE(::daySheetCells(sheet, sheet.totalRow(), dollar), totals);
        QCOMPARE(::daySheetCells(sheet, sheet.cashRow(), dollar), cash);
        // Row 0 of any sheet, empty or not, holds the side headings, with their amount cells
        // blank.
        QCOMPARE(::daySheetCells(DaySheet(), 0, dollar), (QStringList{"출금(비용)", "", "입금(수입)", "", "매출", ""}));
    }
};

QTEST_GUILESS_MAIN(TestExpenseEngine)
#include "tst_expense_engine.moc"
