// The cash book and the settlement computed from rows made in memory: the
// kind and amounts of every row, the account types, the cells in won and
// dollars, the settlement's figures and the carried-over text read back.
#include <QTest>

#include "data/AccountKind.h"
#include "statistics/CashBook.h"
#include "statistics/Settlement.h"

namespace {

// A grid row from its non-empty cells: {column, text} pairs.
QStringList row(std::initializer_list<std::pair<int, const char*>> cells)
{
    // Every row starts as CashBook::kColumns empty cells, so a comparison fails on unexpected text
    // as well as on missing text.
    QStringList r(CashBook::kColumns, QString());
    for (const auto& [c, text] : cells) r[c] = QString::fromUtf8(text);
    return r;
}

using K = CashBookRowKind;
// Marks an amount the row must not have at all, which is different from an amount of 0.
constexpr std::optional<double> kNone;
// The kind and amounts expected of one engine row.
struct Want {
    K kind;
    std::optional<double> income, expense, balance;
};

}  // namespace

Q_DECLARE_METATYPE(CashBookInput)
Q_DECLARE_METATYPE(std::vector<Want>)

class TestStatisticsEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- the cash book -------------------------------------------------------------------

    void unknownAccountNeverTakesThePreviousType()
    {
        CashBookInput in;
        in.start = QDate(2024, 5, 1);
        in.end = QDate(2024, 5, 31);
        // V1's account is known as an expense, while V2's code is in no chart.
        in.movements = {{"V1", in.start, in.start, "1101", 100, {}, {}},
                        {"V2", in.start, in.start, "nowhere", 40, {}, {}}};
        // Counts the calls so the test can see that each movement asks for its own account.
        int lookups = 0;
        const CashBook book = BuildCashBook(in, [&](const QString& code) -> std::optional<CashBookAccount> {
            ++lookups;
            if (code == u"1101") return CashBookAccount{QStringLiteral("전기료"), AccountKind::Expense};
            return std::nullopt;
        });
        // Two lookups for two movements: the unknown code is looked up and not answered from V1's
        // account.
        QCOMPARE(lookups, 2);
        // Row 4 is V2, after the carried-over row, a blank row, the month's income row and V1. It
        // shows only the voucher, the date and the balance. The balance of -100 comes from V1's
        // expense and is unchanged by V2's 40.
        QCOMPARE(cashBookCells(book.rows[4], false), row({{0, "V2"}, {1, "2024-05-01"}, {5, "-100"}}));
        QCOMPARE(book.rows[4].income, std::nullopt);
        QCOMPARE(book.rows[4].expense, std::nullopt);
        QCOMPARE(book.closingBalance, -100.0);
    }

    // Kind and amounts of every row the engine builds, on a fixed chart:
    // 1101 expense, 2001 income (stored negated), 9001 neither, others unknown.
    void engineRowsAsNumbers_data()
    {
        QTest::addColumn<CashBookInput>("input");
        QTest::addColumn<std::vector<Want>>("rows");
        QTest::addColumn<double>("carryOver");
        QTest::addColumn<double>("closing");
        const QDate may1(2024, 5, 1), may5(2024, 5, 5), may31(2024, 5, 31);

        // The fields are the start date, the end date, two prior amounts, the offerings and the
        // movements. The carried-over balance is 100000 - 30000 = 70000. The cumulative row adds
        // the month's zeros to the prior 100000 and 30000.
        QTest::newRow("carry-over only") << CashBookInput{may1, may31, 100000, 30000, {}, {}}
                                         << std::vector<Want>{{K::CarriedOver, kNone, kNone, 70000},
                                                              {K::Blank, kNone, kNone, kNone},
                                                              {K::MonthIncome, 0, kNone, kNone},
                                                              {K::MonthMovements, 0, 0, kNone},
                                                              {K::Blank, kNone, kNone, kNone},
                                                              {K::Subtotal, 0, 0, 0},
                                                              {K::Cumulative, 100000, 30000, 70000}}
                                         << 70000.0 << 70000.0;
        // Each month gets its own offering, income and movements rows, and the balance runs on
        // from 100 to 150 across the months. A single blank row comes before the subtotal.
        QTest::newRow("two months")
            << CashBookInput{QDate(2024, 3, 1),
                             QDate(2024, 4, 30),
                             0,
                             0,
                             {{QDate(2024, 3, 3), "주일헌금", 100}, {QDate(2024, 4, 7), "주일헌금", 50}},
                             {}}
            << std::vector<Want>{{K::CarriedOver, kNone, kNone, 0},  {K::Blank, kNone, kNone, kNone},
                                 {K::Offering, 100, kNone, 100},     {K::MonthIncome, 100, kNone, kNone},
                                 {K::MonthMovements, 0, 0, kNone},   {K::Offering, 50, kNone, 150},
                                 {K::MonthIncome, 50, kNone, kNone}, {K::MonthMovements, 0, 0, kNone},
                                 {K::Blank, kNone, kNone, kNone},    {K::Subtotal, 150, 0, 150},
                                 {K::Cumulative, 150, 0, 150}}
            << 0.0 << 150.0;
        // The 1000 offering raises the balance to 1000, and V1's expense lowers it to 800. V2's
        // stored -30 is applied as income, giving 770. V3 (neither) and V4 (unknown) carry no
        // amounts and keep 770. The subtotal shows 1000, 200 and 800, while the cumulative row
        // shows 970, 200 and 770.
        QTest::newRow("income, expense, neither, unknown")
            << CashBookInput{may1,
                             may31,
                             0,
                             0,
                             {{may5, "주일헌금", 1000}},
                             {{"V1", may5, may5, "1101", 200, {}, {}},
                              {"V2", may5, may5, "2001", -30, {}, {}},
                              {"V3", may5, may5, "9001", 500, {}, {}},
                              {"V4", may5, may5, "nowhere", 40, {}, {}}}}
            << std::vector<Want>{{K::CarriedOver, kNone, kNone, 0},    {K::Blank, kNone, kNone, kNone},
                                 {K::Offering, 1000, kNone, 1000},     {K::MonthIncome, 1000, kNone, kNone},
                                 {K::Movement, kNone, 200, 800},       {K::Movement, -30, kNone, 770},
                                 {K::Movement, kNone, kNone, 770},     {K::Movement, kNone, kNone, 770},
                                 {K::MonthMovements, -30, 200, kNone}, {K::Blank, kNone, kNone, kNone},
                                 {K::Subtotal, 1000, 200, 800},        {K::Cumulative, 970, 200, 770}}
            << 0.0 << 770.0;
        // A range across two calendar years yields only the carried-over row of 500 - 200 = 300,
        // and the closing balance stays 0.
        QTest::newRow("range across two years")
            << CashBookInput{QDate(2024, 12, 1), QDate(2025, 1, 31), 500, 200, {}, {}}
            << std::vector<Want>{{K::CarriedOver, kNone, kNone, 300}} << 300.0 << 0.0;
    }
    void engineRowsAsNumbers()
    {
        QFETCH(CashBookInput, input);
        QFETCH(std::vector<Want>, rows);
        QFETCH(double, carryOver);
        QFETCH(double, closing);
        const CashBook book = BuildCashBook(input, [](const QString& code) -> std::optional<CashBookAccount> {
            if (code == u"1101") return CashBookAccount{QStringLiteral("전기료"), AccountKind::Expense};
            if (code == u"2001") return CashBookAccount{QStringLiteral("이자수입"), AccountKind::Income};
            if (code == u"9001") return CashBookAccount{QStringLiteral("선교"), AccountKind::Neither};
            return std::nullopt;
        });
        QCOMPARE(book.rows.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const CashBookRow& got = book.rows[i];
            // The kind is checked with QVERIFY2 and the row index as the message, so a failure
            // names the row.
            QVERIFY2(got.kind == rows[i].kind, qPrintable(QString::number(i)));
            QCOMPARE(got.income, rows[i].income);
            QCOMPARE(got.expense, rows[i].expense);
            QCOMPARE(got.balance, rows[i].balance);
        }
        QCOMPARE(book.carryOver, carryOver);
        QCOMPARE(book.closingBalance, closing);
        // differentYears must be set exactly when the start and end dates fall in different years.
        QCOMPARE(book.differentYears, input.start.year() != input.end.year());
    }

    // One formatting for the grid, the workbook and the report: no value is an
    // empty cell, a value of 0 is the mask's text, the carried-over zero is "0".
    void cellsInWonAndDollars_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("offeringCells");
        QTest::addColumn<QStringList>("totalCells");
        QTest::addColumn<QString>("carriedZero");
        // In won, 1234.5 rounds to 1,235 and -1000.25 to -1,000. The missing expense leaves column
        // 4 empty, and the total row's zeros show nothing.
        QTest::newRow("won") << false << row({{1, "2024-05-05"}, {2, "주일헌금"}, {3, "1,235"}, {5, "-1,000"}})
                             << row({{2, "(월계(지출):2024-05)"}}) << QStringLiteral("0");
        // In dollars, two decimals are always shown, so the total row's zeros appear as ".00".
        QTest::newRow("dollar") << true << row({{1, "2024-05-05"}, {2, "주일헌금"}, {3, "1,234.50"}, {5, "-1,000.25"}})
                                << row({{2, "(월계(지출):2024-05)"}, {3, ".00"}, {4, ".00"}}) << QStringLiteral("0");
    }
    void cellsInWonAndDollars()
    {
        QFETCH(bool, dollar);
        QFETCH(QStringList, offeringCells);
        QFETCH(QStringList, totalCells);
        QFETCH(QString, carriedZero);
        CashBookRow offering{K::Offering, {}, QDate(2024, 5, 5), QStringLiteral("주일헌금"), 1234.5, kNone, -1000.25,
                             {},          {}};
        CashBookRow total{K::MonthMovements, {}, {}, QStringLiteral("(월계(지출):2024-05)"), 0.0, 0.0, kNone, {}, {}};
        CashBookRow carried{K::CarriedOver, {}, {}, QStringLiteral("(이월금 합계)"), kNone, kNone, 0.0, {}, {}};
        QCOMPARE(cashBookCells(offering, dollar), offeringCells);
        QCOMPARE(cashBookCells(total, dollar), totalCells);
        // The carried-over balance sits in column 5, and its zero shows as "0" in both currencies,
        // unlike the zeros of other rows.
        QCOMPARE(cashBookCells(carried, dollar).at(5), carriedZero);
        QCOMPARE(cashBookCarryOverText(0, dollar), carriedZero);
    }

    // --- the settlement ------------------------------------------------------------------

    void carriedOverValueOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << "1,234,567" << true << 1234567.0;
        QTest::newRow("cents") << "100,833.50" << true << 100833.5;
        QTest::newRow("negative") << "-5,000" << true << -5000.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        // An empty text reads as 0, while a caption is unreadable.
        QTest::newRow("nothing shown") << "" << true << 0.0;
        QTest::newRow("design text") << "금액" << false << 0.0;
    }
    void carriedOverValueOfTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(double, value);
        const std::optional<double> v = carriedOverValue(text);
        QCOMPARE(v.has_value(), readable);
        if (v) QCOMPARE(*v, value);
    }

    void figuresWithoutTheDatabase()
    {
        std::vector<SettlementKind> kinds;
        for (int i = 1; i <= 20; ++i) kinds.push_back({QString::number(i), double(i)});
        // The arguments are the kinds, the expense amounts and a carry-over of 100.
        const SettlementFigures f = computeSettlement(kinds, {5, -2, 7.5}, 100);
        // Only kSlots kinds are kept, and the last one kept is "17", so kSlots is 17. The other
        // three go into others: 18 + 19 + 20 = 57.
        QCOMPARE(int(f.kinds.size()), SettlementFigures::kSlots);
        QCOMPARE(f.kinds.back().name, QStringLiteral("17"));
        QCOMPARE(f.others, 18.0 + 19 + 20);
        // Income counts all twenty kinds, including those in others: 1 + ... + 20 = 210.
        QCOMPARE(f.income, 210.0);
        // Expense is the plain sum 5 - 2 + 7.5 = 10.5, so a negative entry reduces it.
        QCOMPARE(f.expense, 10.5);
        // Closing is the carry-over plus income minus expense: 100 + 210 - 10.5 = 299.5.
        QCOMPARE(f.closing(), 100 + 210 - 10.5);
    }
};

QTEST_GUILESS_MAIN(TestStatisticsEngine)
#include "tst_statistics_engine.moc"
