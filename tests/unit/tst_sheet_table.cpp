// The table of a workbook without a grid: the number and display format an
// amount text is written as, and the worksheet names the format accepts.
#include <QTest>

#include "model/SheetTable.h"

// Each sheetNumbers row gives a shown text and whether the grid shows zeros. It then gives either
// the number and format expected or no number at all.
class TestSheetTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The number and display format written for a grid's amount text.
    void sheetNumbers_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("zeroShown");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        // When zeros are hidden, the format gets an empty third section so a zero cell shows
        // blank. When zeros are shown, a single section is enough.
        QTest::newRow("won") << "50,000" << false << true << 50000.0 << "#,##0;-#,##0;";
        QTest::newRow("won, zero shown") << "50,000" << true << true << 50000.0 << "#,##0";
        QTest::newRow("zero shown as 0") << "0" << true << true << 0.0 << "#,##0";
        QTest::newRow("negative") << "-3,000" << false << true << -3000.0 << "#,##0;-#,##0;";
        QTest::newRow("ten digits") << "1,234,567,890" << false << true << 1234567890.0 << "#,##0;-#,##0;";
        // The number of decimals in the shown text, one or two, is copied into the format.
        QTest::newRow("dollar, one decimal") << "1,234.5" << false << true << 1234.5 << "#,##0.0;-#,##0.0;";
        QTest::newRow("dollar, two decimals") << "1,234.50" << false << true << 1234.5 << "#,##0.00;-#,##0.00;";
        // A text that starts at the point gets # before it, so the workbook shows no leading zero
        // either.
        QTest::newRow("below one, no leading zero") << ".50" << false << true << 0.5 << "#,###.00;-#,###.00;";
        // Digits without grouping get the format "0", so the workbook adds no grouping.
        QTest::newRow("not grouped") << "12345" << true << true << 12345.0 << "0";
        // Leading zeros mark a code, which stays text so the zeros are kept.
        QTest::newRow("a code with leading zeros") << "0012" << false << false << 0.0 << "";
        QTest::newRow("a caption") << "합계" << false << false << 0.0 << "";
        QTest::newRow("empty") << "" << false << false << 0.0 << "";
        // Every group after a comma must have three digits, or the text is not a number.
        QTest::newRow("badly grouped") << "1,23" << false << false << 0.0 << "";
        QTest::newRow("a date") << "2024-05-12" << false << false << 0.0 << "";
    }
    void sheetNumbers()
    {
        QFETCH(QString, shown);
        QFETCH(bool, zeroShown);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        QFETCH(QString, format);
        const std::optional<SheetNumber> n = sheetNumber(shown, zeroShown);
        QCOMPARE(n.has_value(), isNumber);
        if (!n) return;
        QCOMPARE(n->value, value);
        QCOMPARE(n->format, format);
    }

    void forbiddenSheetCharacters()
    {
        QCOMPARE(safeSheetName("a/b:c*d?e[f]g\\h"), QString("a_b_c_d_e_f_g_h"));
        // Names are cut to 31 characters, the worksheet name limit.
        QCOMPARE(safeSheetName(QString(40, u'가')).size(), 31);
    }
};

QTEST_GUILESS_MAIN(TestSheetTable)
#include "tst_sheet_table.moc"
