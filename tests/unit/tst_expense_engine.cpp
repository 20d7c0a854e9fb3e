// The stored amount of an expense row: an income account books the credit
// amount negated; an expense account, one that is neither, or none picked yet
// book the debit amount as entered.
#include <QTest>

#include "expense/ExpenseRows.h"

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
        QTest::newRow("income: negative credit") << std::optional(AccountKind::Income) << 0.0 << -300.0 << 300.0;
        QTest::newRow("expense: debit") << std::optional(AccountKind::Expense) << 50000.0 << 0.0 << 50000.0;
        QTest::newRow("expense: credit ignored") << std::optional(AccountKind::Expense) << 50000.0 << 900.0 << 50000.0;
        QTest::newRow("neither: debit") << std::optional(AccountKind::Neither) << 1234.5 << 99.0 << 1234.5;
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
};

QTEST_GUILESS_MAIN(TestExpenseEngine)
#include "tst_expense_engine.moc"
