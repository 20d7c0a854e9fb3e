// The donation receipt's sums and texts from offerings made in memory: the
// twelve months and the total in won and dollars, the receipt's fields, the
// issue date, the family entries and the workbook title.
#include <QTest>

#include "prints/DonationReceipt.h"

using namespace DonationReceipt;

namespace {

// Builds an offering from an ISO date and a cash amount and leaves the third member default. An
// unreadable date gives an invalid QDate.
Offering off(const char* day, double cash)
{
    return {QDate::fromString(QString::fromLatin1(day), Qt::ISODate), cash, {}};
}

}  // namespace

// Registering the vector type lets it serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<Offering>)

class TestReceiptSums : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void monthlySums_data()
    {
        QTest::addColumn<std::vector<Offering>>("offerings");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        // Twelve empty texts, one per month. Each row copies this list and fills only the months
        // that have offerings.
        QStringList blanks(12);
        QStringList some = blanks;
        some[0] = QStringLiteral("1,500");
        some[11] = QStringLiteral("2,000");
        // Both January offerings, on the first and the last day, fall into one month: 1000 + 500 =
        // 1,500.
        QTest::newRow("some months") << std::vector<Offering>{off("2024-01-01", 1000), off("2024-01-31", 500),
                                                              off("2024-12-31", 2000)}
                                     << false << some << QStringLiteral("3,500");
        QStringList dollars = blanks;
        dollars[2] = QStringLiteral("1,234.5");
        // The sum 1000.25 + 234.25 = 1234.5 prints with one decimal, so dollar amounts drop
        // trailing zeros.
        QTest::newRow("dollars") << std::vector<Offering>{off("2024-03-10", 1000.25), off("2024-03-17", 234.25)} << true
                                 << dollars << QStringLiteral("1,234.5");
        QStringList fractions = blanks;
        fractions[0] = QStringLiteral("12,346");
        // January's 12345.5 rounds to 12,346. February's 0.4 rounds to nothing and shows blank.
        // The total, 12345.9, also shows 12,346.
        QTest::newRow("won fractions round as shown")
            << std::vector<Offering>{off("2024-01-07", 12345.5), off("2024-02-04", 0.4)} << false << fractions
            << QStringLiteral("12,346");
        QStringList won = blanks;
        won[4] = QStringLiteral("1,234");
        QTest::newRow("won") << std::vector<Offering>{off("2024-05-05", 1234)} << false << won
                             << QStringLiteral("1,234");
        // A single offering of zero still yields all twelve rows, each blank, and the total text
        // is empty.
        QTest::newRow("zero offering still shows the grid")
            << std::vector<Offering>{off("2024-02-02", 0)} << false << blanks << QString();
        // With no offerings at all there are no rows and no total.
        QTest::newRow("nothing") << std::vector<Offering>{} << false << QStringList() << QString();
    }
    void monthlySums()
    {
        QFETCH(std::vector<Offering>, offerings);
        QFETCH(bool, dollar);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        const MonthlyTotals totals = sumByMonth(offerings);
        const std::vector<MonthRow> rows = monthRows(totals);
        QStringList shown;
        // Rows are checked in order: month m+1, the same sum as in totals, a label such as "3 월",
        // and the amount text in the second cell.
        for (size_t m = 0; m < rows.size(); ++m) {
            QCOMPARE(rows[m].month, int(m + 1));
            QCOMPARE(rows[m].amount, totals.months[m]);
            const QStringList cells = monthCells(rows[m], dollar);
            QCOMPARE(cells.value(0), QString::number(m + 1) + QStringLiteral(" 월"));
            shown << cells.value(1);
        }
        QCOMPARE(shown, amounts);
        QCOMPARE(totalText(totals, dollar), total);
    }

    void receiptTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("expected");
        // A won total puts the unit after the number, and a dollar total puts the sign before it
        // with a blank between.
        QTest::newRow("won amount") << "Amount" << false << QStringLiteral("1,234 원");
        QTest::newRow("dollar amount") << "Amount" << true << QStringLiteral("$ 1,234.5");
        QTest::newRow("church title") << "ChurchTitle" << false << QStringLiteral("대한예수교장로회 사랑교회");
        QTest::newRow("year") << "YearNyeon" << false << QStringLiteral("2024년");
        // The span shows the year only on its start date.
        QTest::newRow("span") << "YearSpan" << false << QStringLiteral("2024-01-01 ~ 12-31");
        QTest::newRow("letter close") << "YearClose" << true << QStringLiteral("2024 )");
    }
    void receiptTexts()
    {
        QFETCH(QString, key);
        QFETCH(bool, dollar);
        QFETCH(QString, expected);
        ReceiptFields f;
        f.category = QStringLiteral("대한예수교장로회");
        f.churchName = QStringLiteral("사랑교회");
        f.year = QStringLiteral("2024");
        f.total = dollar ? QStringLiteral("1,234.5") : QStringLiteral("1,234");
        f.dollarMode = dollar;
        QCOMPARE(DonationReceipt::receiptTexts(f).value(key), expected);
    }

    void smallTexts()
    {
        // The issue date puts a blank before each unit and pads no number, so May shows as 5.
        QCOMPARE(issueDateText(QDate(2021, 5, 3)), QStringLiteral("2021 년5 월3 일"));
        QCOMPARE(issueDateText(QDate(2024, 12, 25)), QStringLiteral("2024 년12 월25 일"));
        // An entry built from a number and a name gives the number back unchanged.
        QCOMPARE(entryNumber(familyEntry(QStringLiteral("12"), QStringLiteral("홍 길동"))), QStringLiteral("12"));
        QCOMPARE(excelTitle(QStringLiteral("7"), QStringLiteral("홍길동")), QStringLiteral("기부금명세서(7 | 홍길동)"));
        // An empty amount prints as nothing in either currency.
        QCOMPARE(printedAmount({}, false), QString());
        QCOMPARE(printedAmount({}, true), QString());
    }
};

QTEST_GUILESS_MAIN(TestReceiptSums)
#include "tst_receipt_sums.moc"
