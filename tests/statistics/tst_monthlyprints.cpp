// The monthly prints read back from their PDF: the income print with a kind
// without budget and its summary, the expense print with its group subtotals,
// budgeted accounts without movements and the final summary.
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "PdfLayoutCheck.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "statistics/MonthlyStats.h"
#include "statistics/UnitPrintInMonthly.h"
#include "statistics/UnitPrintOutMonthly.h"

namespace {

// Builds one account's monthly sums for the print data: month m goes into slot m-1, so months must
// run 1 to 12. Values for a repeated month add up, and total is the sum of all values. For
// example, {{3, 3456000}, {4, 2000000}} gives months[2] = 3456000, months[3] = 2000000 and total
// 5456000.
MonthlySums sums(const char* key, std::initializer_list<std::pair<int, double>> months)
{
    MonthlySums s;
    s.key = QString::fromUtf8(key);
    for (const auto& [m, v] : months) {
        s.months[static_cast<size_t>(m - 1)] += v;
        s.total += v;
    }
    return s;
}

// Expense budget row for the print data. The alias is Latin-1 and the Korean group and name are
// UTF-8. The term is always the 2024 fiscal year, and an empty amount means the account has no
// budget.
ExpenseBudgetRow budgetRow(const char* alias, const char* group, const char* name, std::optional<double> amount)
{
    return {QString::fromLatin1(alias), QString::fromUtf8(group), QString::fromUtf8(name),
            QStringLiteral("2024/01 ~ 2024/12"), amount};
}

// The PDF's lines with runs of blanks squeezed to one.
QStringList lines(const QString& pdf)
{
    QStringList out;
    // Splitting on newlines and simplifying each line turns pdftotext's column spacing into single
    // blanks, so the expected lines below can be written with single spaces. Lines that end up
    // empty are dropped.
    for (QString line : pdfText(pdf).split(u'\n')) {
        line = line.simplified();
        if (!line.isEmpty()) out << line;
    }
    return out;
}

// Returns the first line with the given prefix, or an empty string when none has it; the tests use
// isEmpty() as a presence check. Because the first match wins, a prefix must be specific enough to
// skip earlier lines, such as the header.
QString lineStartingWith(const QStringList& all, const QString& start)
{
    for (const QString& l : all)
        if (l.startsWith(start)) return l;
    return {};
}

}  // namespace

class TestMonthlyPrints : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> t;
    // Holds every exported PDF for the lifetime of the test object; the directory is removed when
    // it is destroyed.
    QTemporaryDir dir;

    // Exports the renderer's PDF into the temporary directory and returns its path, or an empty
    // string when the export fails, which the callers check with QVERIFY.
    QString render(const ReportRenderer& r, const QString& name)
    {
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        if (!r.exportPdf(path)) return {};
        const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        // Only when QUORINEL_SHOT_DIR is set are the PDF and an image of its first page also kept
        // there for inspection.
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            // QFile::copy does not overwrite an existing file, so a copy from an earlier run is
            // removed first.
            QFile::remove(shots + u'/' + name + QStringLiteral(".pdf"));
            QFile::copy(path, shots + u'/' + name + QStringLiteral(".pdf"));
            r.pageImage(0, 110).save(shots + u'/' + name + QStringLiteral(".png"));
        }
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        WindowDriver::useProgramFonts();
        // The expected texts are Korean, so the test stops here when no Korean font can render
        // them.
        QVERIFY(WindowDriver::koreanFontInstalled());
        t = std::make_unique<TestContext>(QStringLiteral("CH001"), 1);
    }

    void incomePrint()
    {
        TfrmPrintInMonthly report(**t);
        QCOMPARE(report.layout().orientation, QPageLayout::Landscape);
        const std::vector<BudgetValue> kinds = {{QStringLiteral("감사헌금"), 1000000.0},
                                                {QStringLiteral("주일헌금"), 10000000.0}};
        // The months print in thousands. The summary adds the unbudgeted kind's total but not a
        // budget: totals 500,000 + 5,456,000 + 300,000 = 6,256,000 over budgets 1,000,000 +
        // 10,000,000 = 11,000,000 gives 56.87, and 11,000,000 - 6,256,000 = 4,744,000. The month
        // columns add the same way: March 500 + 3,456 = 3,956 and April 2,000 + 300 = 2,300.
        const ReportData data = MonthlyStats::incomePrintData({sums("감사헌금", {{3, 500000}}),
                                                               sums("주일헌금", {{3, 3456000}, {4, 2000000}}),
                                                               sums("특별헌금", {{4, 300000}})},
                                                              kinds, MonthlyStats::monthUnit(false));
        const QString pdf = render(report.renderer(data), QStringLiteral("print_in_monthly"));
        QVERIFY(!pdf.isEmpty());
        const QStringList all = lines(pdf);
        QVERIFY(all.contains(QStringLiteral("헌금항목 월별 통계")));
        QVERIFY(!lineStartingWith(all, QStringLiteral("헌금종류 1월 2월 3월")).isEmpty());
        // Months in thousands, the rest in won; a ratio with decimals.
        QCOMPARE(lineStartingWith(all, QStringLiteral("주일헌금")),
                 QStringLiteral("주일헌금 3,456 2,000 5,456,000 10,000,000 54.56 4,544,000"));
        QCOMPARE(lineStartingWith(all, QStringLiteral("감사헌금")),
                 QStringLiteral("감사헌금 500 500,000 1,000,000 50 500,000"));
        // No budget: months and total only.
        QCOMPARE(lineStartingWith(all, QStringLiteral("특별헌금")), QStringLiteral("특별헌금 300 300,000"));
        // Sum of totals over sum of budgets; budgets less totals.
        QCOMPARE(lineStartingWith(all, QStringLiteral("합계 :")),
                 QStringLiteral("합계 : 3,956 2,300 6,256,000 11,000,000 56.87 4,744,000"));
        // The print date is the day the test context runs under, the same 2024-05-12 the
        // statistics window shows as today.
        QVERIFY(!lineStartingWith(all, QStringLiteral("출력일자 2024-05-12")).isEmpty());
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Page 1")));
        // pdftotext drops the blanks inside the titles of the approval box.
        const QString approval = all.join(QString()).remove(u' ');
        // QVERIFY2 names the missing title in the failure message.
        for (const char* title : {"결", "재", "회계", "재정부장", "당회장"})
            QVERIFY2(approval.contains(QString::fromUtf8(title)), title);
    }

    void expensePrintGroupsAndSums()
    {
        TfrmPrintOutMonthly report(**t);
        const std::vector<ExpenseBudgetRow> budgets = {
            budgetRow("1101", "관리비", "전기료", 5000000.0),
            budgetRow("1102", "관리비", "수도료", 1000000.0),
            budgetRow("1201", "행사비", "수련회", 2000000.0),  // no movements
        };
        // Rows come from the budgets, not from the sums, so the unbudgeted 7777 adds no row and
        // the budgeted 1201 without movements still gives one, which makes three rows.
        const ReportData data =
            MonthlyStats::expensePrintData(budgets,
                                           {sums("1101", {{5, 3456000}}), sums("1102", {{5, 200000}, {6, 300000}}),
                                            sums("7777", {{5, 99000}})},  // not budgeted: not printed
                                           MonthlyStats::monthUnit(false));
        QCOMPARE(data.rowCount(), 3);
        const QString pdf = render(report.renderer(data), QStringLiteral("print_out_monthly"));
        QVERIFY(!pdf.isEmpty());
        const QStringList all = lines(pdf);
        QVERIFY(all.contains(QStringLiteral("지출항목 월별 통계")));
        QVERIFY(!lineStartingWith(all, QStringLiteral("지출항 지출목 1월")).isEmpty());
        // 3,456,000 over 5,000,000 is 69.12, and 5,000,000 - 3,456,000 leaves 1,544,000.
        QCOMPARE(lineStartingWith(all, QStringLiteral("관리비 전기료")),
                 QStringLiteral("관리비 전기료 3,456 3,456,000 5,000,000 69.12 1,544,000"));
        QCOMPARE(lineStartingWith(all, QStringLiteral("관리비 수도료")),
                 QStringLiteral("관리비 수도료 200 300 500,000 1,000,000 50 500,000"));
        // A budgeted account without movements: its budget, and the whole budget as difference.
        QCOMPARE(lineStartingWith(all, QStringLiteral("행사비 수련회")),
                 QStringLiteral("행사비 수련회 2,000,000 2,000,000"));
        // Collected in print order, one subtotal per group. 관리비: May 3,456 + 200 = 3,656, June
        // 300, total 3,956,000 over 6,000,000 gives 65.93, difference 2,044,000. 행사비 has only its
        // budget, which is also its difference.
        QStringList subtotals;
        for (const QString& l : all)
            if (l.startsWith(QStringLiteral("소계 :"))) subtotals << l;
        QCOMPARE(subtotals, QStringList({"소계 : 3,656 300 3,956,000 6,000,000 65.93 2,044,000",
                                         "소계 : 2,000,000 2,000,000"}));
        // The grand total keeps the spending of 3,956,000 but takes all budgets, 8,000,000, so the
        // ratio is 49.45 and the difference 4,044,000.
        QCOMPARE(lineStartingWith(all, QStringLiteral("합계 :")),
                 QStringLiteral("합계 : 3,656 300 3,956,000 8,000,000 49.45 4,044,000"));
        // Group headers name each group once.
        QVERIFY(all.contains(QStringLiteral("관리비")));
        QVERIFY(all.contains(QStringLiteral("행사비")));
    }

    // A month of six digits and totals of ten stay inside their cells, in
    // the detail rows and in the sums; checked from the PDF.
    void largeSumsStayInTheirCells_data()
    {
        // Four rows cross the income and expense prints with the won and dollar units.
        QTest::addColumn<bool>("expense");
        QTest::addColumn<bool>("dollar");
        QTest::newRow("income, won") << false << false;
        QTest::newRow("income, dollars") << false << true;
        QTest::newRow("expense, won") << true << false;
        QTest::newRow("expense, dollars") << true << true;
    }
    void largeSumsStayInTheirCells()
    {
        QFETCH(bool, expense);
        QFETCH(bool, dollar);
        // In won the months print in thousands: 833,333,000 won prints as 833,333.
        const double month = dollar ? 833333.0 : 833333000.0;
        // Twelve equal months add up to 12 × 833,333 = 9,999,996, printed as 9,999,996 in dollars
        // or 9,999,996,000 in won, next to the budget of 9,999,999,999.
        std::initializer_list<std::pair<int, double>> everyMonth = {{1, month}, {2, month}, {3, month}, {4, month},
                                                                    {5, month}, {6, month}, {7, month}, {8, month},
                                                                    {9, month}, {10, month}, {11, month}, {12, month}};
        // Only the window matching the row's print is created, and it stays in scope until the end
        // of the test, after its renderer is built.
        ReportData data;
        std::unique_ptr<TfrmPrintInMonthly> income;
        std::unique_ptr<TfrmPrintOutMonthly> out;
        if (expense) {
            // Long group and account names go beside the largest amounts, so both width problems
            // are checked in the same cells.
            data = MonthlyStats::expensePrintData({budgetRow("3101", "교육관리운영비 및 시설유지보수비",
                                                             "본당 및 교육관 냉난방기 전기요금", 9999999999.0),
                                                   budgetRow("3102", "교육관리운영비 및 시설유지보수비", "수도료",
                                                             120000000.0)},
                                                  {sums("3101", everyMonth), sums("3102", {{1, 9999000}})},
                                                  MonthlyStats::monthUnit(dollar));
            out = std::make_unique<TfrmPrintOutMonthly>(**t);
        } else {
            data = MonthlyStats::incomePrintData({sums("해외선교사후원특별헌금", everyMonth),
                                                  sums("주일헌금", {{1, 9999000}})},
                                                 {{QStringLiteral("해외선교사후원특별헌금"), 9999999999.0}},
                                                 MonthlyStats::monthUnit(dollar));
            income = std::make_unique<TfrmPrintInMonthly>(**t);
        }
        const ReportRenderer report = expense ? out->renderer(data) : income->renderer(data);
        const QString pdf = dir.filePath(QStringLiteral("large-%1-%2.pdf").arg(expense).arg(dollar));
        // Renders to the given path and returns the texts found outside their cells; an empty list
        // passes, otherwise the list becomes the failure message.
        const QStringList faults = misplacedTexts(report, pdf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QString text = pdfText(pdf);
        // Printed whole: the month, the kind's total and its budget.
        for (const char* whole : {"833,333", dollar ? "9,999,996" : "9,999,996,000", "9,999,999,999"})
            QVERIFY2(text.contains(QString::fromLatin1(whole)), whole);
        // Like render(), this saves an image only when QUORINEL_SHOT_DIR is set.
        if (const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR"); !shots.isEmpty())
            report.pageImage(0, 110).save(shots + QStringLiteral("/monthly-large-%1-%2.png").arg(expense).arg(dollar));
    }

    void dollarModeKeepsMonthsInDollars()
    {
        // With the dollar unit the months stay as given instead of being divided by a thousand:
        // May holds 3456, not 3.456. Totsum is budget less total, 5000 - 3456 = 1544.
        const ReportData data =
            MonthlyStats::expensePrintData({budgetRow("1101", "관리비", "전기료", 5000.0)},
                                           {sums("1101", {{5, 3456.0}})}, MonthlyStats::monthUnit(true));
        QCOMPARE(data.value(0, "Mon5").toDouble(), 3456.0);
        QCOMPARE(data.value(0, "Totsum").toDouble(), 1544.0);
        // With no kinds there is no budget, so both the row's ratio and the overall ratio stay
        // null rather than zero.
        const ReportData income =
            MonthlyStats::incomePrintData({sums("주일헌금", {{1, 1234.5}})}, {}, MonthlyStats::monthUnit(true));
        QCOMPARE(income.value(0, "Mon1").toDouble(), 1234.5);
        QVERIFY(income.value(0, "ratio").isNull());
        QVERIFY(income.value(0, "AllRatio").isNull());
    }
};

QTEST_MAIN(TestMonthlyPrints)
#include "tst_monthlyprints.moc"
