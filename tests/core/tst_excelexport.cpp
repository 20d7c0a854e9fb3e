// Both grid exports and the plain workbook, read back with openpyxl.
#include <QAbstractTableModel>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridFill.h"
#include "base/Formats.h"
#include "base/common.h"

namespace {

// Describes the layout of the first sheet: fills, fonts, borders, number formats.
QString describe(const QString& path)
{
    // The script prints one line per fact about the first sheet: its title, A1's fill, B1's value,
    // font, size, bold flag and fill, then each row from 2 on as value/fill/bold/number
    // format/left border style per cell, joined by '|'. It then prints the used rows and columns
    // and each column width that was set. fill() gives the last six hex digits of the foreground
    // colour, or '-' when the cell has no fill pattern. Tests match substrings of this output.
    const QString script = QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def fill(c): return (c.fill.fgColor.rgb or '')[-6:] if c.fill and c.fill.fill_type else '-'
print('title', ws.title)
print('A1fill', fill(ws['A1']))
b1 = ws['B1']
print('B1', b1.value, b1.font.name, int(b1.font.sz), b1.font.b, fill(b1))
for row in ws.iter_rows(min_row=2):
    print('row', row[0].row, '|'.join('%s/%s/%s/%s/%s' % (c.value, fill(c), c.font.b, c.number_format, c.border.left.style) for c in row))
print('max', ws.max_row, ws.max_column)
for letter, dim in sorted(ws.column_dimensions.items()):
    print('width', letter, dim.width)
)");
    QProcess p;
    // With -c, the workbook path after the script becomes sys.argv[1].
    p.start("/usr/bin/python3", {"-c", script, path});
    p.waitForFinished(60000);
    // Standard error is appended, so a failed import or load shows up in the QVERIFY2 message
    // instead of an empty text.
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// A data grid's model: names and amounts, the amounts as numbers for editing
// and as the grid's texts for display.
class OfferingsModel : public QAbstractTableModel {
public:
    explicit OfferingsModel(QList<std::pair<QString, double>> rows) : m_rows(std::move(rows)) {}
    int rowCount(const QModelIndex& = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    // Column 0 gives the name for display and edit. Column 1 gives the raw double for EditRole and
    // the formatted text for DisplayRole, so an export can take the exact amount from one role and
    // the shown text from the other. As dataGridAmounts expects, 0 shows as empty and 12345.5 as
    // "12,346".
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto& [name, cash] = m_rows.at(index.row());
        if (index.column() == 0) return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(name) : QVariant();
        if (role == Qt::EditRole) return cash;
        if (role == Qt::DisplayRole) return Formats::gridAmount(cash, false);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        // The UserRole heading holds the field name; data-grid exports write that name in the
        // heading row instead of the display text.
        if (role == Qt::UserRole) return section == 0 ? QStringLiteral("name") : QStringLiteral("cash");
        if (role != Qt::DisplayRole) return {};
        return section == 0 ? QStringLiteral("성명") : QStringLiteral("금액");
    }

private:
    QList<std::pair<QString, double>> m_rows;
};

}  // namespace

// Each test exports through a TestContext. The test reads t.platform->opened for the paths of the
// workbooks the export opened, in order, and t.messages for what was shown to the user.
class TestExcelExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stringGridExport()
    {
        TestContext t("CH001");
        QTableWidget grid(2, 3);
        grid.setHorizontalHeaderLabels({"이름", "헌금종류", "금액"});
        // The cells include surrounding blanks, a thousands separator and leading zeros.
        const char* cells[2][3] = {{" 홍길동 ", "십일조", "100,000"}, {"김철수", "감사헌금", "0012"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
        ExportGridToExcel(*t, &grid, "헌금목록|2024-05-12");
        QCOMPARE(t.platform->opened.size(), 1);
        const QString out = describe(t.platform->opened[0]);
        QVERIFY2(out.contains("title 헌금목록|2024-05-12"), qPrintable(out));
        QVERIFY2(out.contains("A1fill 808080"), qPrintable(out));
        // B1 holds the title in a 22-point bold font on the same grey as A1.
        QVERIFY2(out.contains("B1 헌금목록|2024-05-12 Times New Roman 22 True 808080"), qPrintable(out));
        QVERIFY2(out.contains("row 2 이름/D9D9D9/True/General/thin|헌금종류/D9D9D9/True/General/thin|금액/D9D9D9/True/General/thin"), qPrintable(out));
        // Cells are trimmed text, numbers included (leading zeros survive).
        QVERIFY2(out.contains("row 3 홍길동/-/False/@/thin|십일조/-/False/@/thin|100,000/-/False/@/thin"), qPrintable(out));
        QVERIFY2(out.contains("row 4 김철수/-/False/@/thin|감사헌금/-/False/@/thin|0012/-/False/@/thin"), qPrintable(out));
        // Four rows: the title row, the heading row and two data rows.
        QVERIFY2(out.contains("max 4 3"), qPrintable(out));
    }

    void dataGridExportUsesFieldNamesAndHandlesEmptyGrid()
    {
        TestContext t("CH001");
        // A model with no rows, whose headings have both a display text and a UserRole field name.
        QStandardItemModel model(0, 2);
        model.setHeaderData(0, Qt::Horizontal, "성명");
        model.setHeaderData(0, Qt::Horizontal, "name", Qt::UserRole);
        model.setHeaderData(1, Qt::Horizontal, "금액");
        model.setHeaderData(1, Qt::Horizontal, "cash", Qt::UserRole);
        QTableView view;
        view.setModel(&model);
        ExportDBGridToExcel(*t, &view, "금일헌금내역");
        // value(0) gives an empty path, not an out-of-range access, if nothing was opened.
        const QString out = describe(t.platform->opened.value(0));
        QVERIFY2(out.contains("row 2 name/D9D9D9/True/General/thin|cash/D9D9D9/True/General/thin"), qPrintable(out));
        QVERIFY2(out.contains("max 2 2"), qPrintable(out));  // an empty day: rows 1 and 2 only

        // A view with no model: the export shows the message instead of writing anything.
        QTableView unbound;
        ExportDBGridToExcel(*t, &unbound, "x");
        QCOMPARE(t.messages->last(), QString("DBGrid의 DataSet이 Open되어 있지 않습니다."));
    }

    // Amount columns become numbers a spreadsheet sums, showing exactly the
    // grid's texts; codes, member numbers, dates and captions stay text.
    void amountsAreNumbersShowingTheGridText()
    {
        TestContext t("CH001");
        const QStringList heads = {"코드", "교인번호", "일자", "성명", "금액", "달러"};
        // The rows include an empty amount, a negative amount, a dollar amount with a leading
        // point, a ten-digit amount and a totals row with empty codes.
        const QList<QStringList> cells = {
            {"0012", "7", "2024-05-12", "홍길동", "50,000", "1,234.5"},
            {"5001", "12345", "2024-05-13", "김철수", "", "12"},
            {"5002", "8", "2024-05-14", "이영희", "-3,000", ".5"},
            {"5003", "9", "2024-05-15", "박민수", "1,234,567,890", "1,234.56"},
            {"", "", "", "합계", "1,234,614,890", "2,481.56"},
        };
        QTableWidget grid(int(cells.size()), int(heads.size()));
        grid.setHorizontalHeaderLabels(heads);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < heads.size(); ++c) grid.setItem(r, c, new QTableWidgetItem(cells[r][c]));
        // The last argument names the amount columns by index; every other column is written as
        // text.
        ExportGridToExcel(*t, &grid, "헌금목록", {4, 5});
        const QList<QList<WorkbookCell>> book = readWorkbookCells(t.platform->opened.value(0));
        QCOMPARE(book.size(), cells.size() + 3);  // sheet name, title row, headings
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < heads.size(); ++c) {
                // Data row r sits at book index r + 3.
                const WorkbookCell& cell = book[r + 3].value(c);
                const QString where = QStringLiteral("row %1 column %2").arg(r).arg(c);
                QVERIFY2(cell.text == cells[r][c], qPrintable(where + ": " + cell.text));
                // A cell holds a number exactly when its column is an amount column and its text
                // is not empty; an empty amount stays an empty cell, not zero.
                QVERIFY2(cell.number == (c >= 4 && !cells[r][c].isEmpty()), qPrintable(where));
            }
        const QString out = describe(t.platform->opened.value(0));
        // The first data row stores 50000 under "#,##0;-#,##0;", whose empty third section shows
        // zero as nothing. The dollar cell "1,234.5" gets a format with one decimal, matching its
        // text.
        QVERIFY2(out.contains("row 3 0012/-/False/@/thin|7/-/False/@/thin|2024-05-12/-/False/@/thin|홍길동/-/False/@/thin|"
                              "50000/-/False/#,##0;-#,##0;/thin|1234.5/-/False/#,##0.0;-#,##0.0;/thin"),
                 qPrintable(out));
    }

    // Where the grid rounds an amount in its text (won shows whole units), the
    // sheet holds the exact amount, formatted to show the grid's text: its sums
    // are the window's. The exact amount comes from the cell's amount role, a
    // typed row, or a data grid's field value; without one, the text's number.
    void exactAmountsBehindRoundedTexts()
    {
        TestContext t("CH001");
        QTableWidget grid(0, 3);
        grid.setHorizontalHeaderLabels({"성명", "금액", "달러"});
        grid.setRowCount(5);
        // Typed rows carry the numbers themselves; the grid makes the texts, so 12345.5 won shows
        // rounded.
        Grid::setTypedRow(&grid, 0, {QStringLiteral("홍길동"), 12345.5, 1.005}, {});
        Grid::setTypedRow(&grid, 1, {QStringLiteral("김철수"), 0.4, 0.0}, {});
        Grid::setTypedRow(&grid, 2, {QStringLiteral("이영희"), -2.5, -0.4}, {});
        Grid::setRow(&grid, 3, {QStringLiteral("박민수"), QStringLiteral("1,000"), QStringLiteral("2.25")}, {});
        Grid::setRow(&grid, 4, {QStringLiteral("합계"), QStringLiteral("13,343"), QStringLiteral("3")}, {});
        // The totals row has only rounded texts ("13,343", "3"), so the exact sums are attached to
        // it: 12345.5 + 0.4 − 2.5 + 1000 = 13343.4 and 1.005 + 0 − 0.4 + 2.25 = 2.855.
        Grid::setExactAmounts(&grid, 4, {{1, 13343.4}, {2, 2.855}});
        ExportGridToExcel(*t, &grid, "헌금목록", {1, 2});
        const QString path = t.platform->opened.value(0);
        const QList<QList<WorkbookCell>> book = readWorkbookCells(path);
        // Five grid rows plus the sheet-name, title and heading rows.
        QCOMPARE(book.size(), 8);
        for (int r = 0; r < 5; ++r)
            for (int c = 1; c <= 2; ++c) {
                const QString where = QStringLiteral("row %1 column %2").arg(r).arg(c);
                // Every amount cell shows exactly the grid's text, totals row included.
                QVERIFY2(book[r + 3].value(c).text == grid.item(r, c)->text(),
                         qPrintable(where + ": " + book[r + 3].value(c).text));
            }
        QVERIFY(book[4].value(1).number);   // 0.4 shows as nothing and still counts
        QVERIFY(!book[4].value(2).number);  // an exact zero shown as nothing stays empty
        // The stored values, and their sums as the spreadsheet adds them.
        const QList<QStringList> values = readWorkbookValues(path);
        QStringList amounts, dollars;
        double amountSum = 0, dollarSum = 0;
        // readWorkbookValues has no sheet-name row, so sheet row r is at index r − 1. Sheet rows 3
        // to 6 are the four data rows, without the totals row.
        for (int r = 3; r <= 6; ++r) {
            amounts << values[r - 1].value(1);
            dollars << values[r - 1].value(2);
            amountSum += values[r - 1].value(1).toDouble();
            dollarSum += values[r - 1].value(2).toDouble();
        }
        QCOMPARE(amounts, (QStringList{"12345.5", "0.4", "-2.5", "1000"}));
        // "None" is the reader's text for an empty cell: the exact zero dollar of the second row
        // was left empty.
        QCOMPARE(dollars, (QStringList{"1.005", "None", "-0.4", "2.25"}));
        // QCOMPARE on doubles compares fuzzily, so rounding in the summation does not fail it.
        QCOMPARE(amountSum, 13343.4);
        QCOMPARE(dollarSum, 2.855);
    }

    // A data grid exports the amount it shows; zero shown empty stays empty.
    void dataGridAmounts()
    {
        TestContext t("CH001");
        OfferingsModel model({{"교인0", 50000}, {"교인1", 0}, {"교인2", 1234567}});
        QTableView view;
        view.setModel(&model);
        ExportDBGridToExcel(*t, &view, "금일헌금내역", {1});
        const QList<QList<WorkbookCell>> book = readWorkbookCells(t.platform->opened.value(0));
        QCOMPARE(book.size(), 6);
        // The heading row shows the UserRole field name.
        QCOMPARE(book[2].value(1).text, QStringLiteral("cash"));
        const QStringList texts = {"50,000", "", "1,234,567"};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(book[r + 3].value(1).text, texts[r]);
            // The zero amount shows as empty and is not stored as a number.
            QCOMPARE(book[r + 3].value(1).number, r != 1);
        }
        // The field value, not the rounded text, is the cell's number.
        OfferingsModel fractions({{"교인3", 12345.5}});
        view.setModel(&fractions);
        ExportDBGridToExcel(*t, &view, "금일헌금내역", {1});
        // The second export appends a second path to the list.
        const QString out = describe(t.platform->opened.value(1));
        QVERIFY2(out.contains("row 3 교인3/-/False/@/thin|12345.5/-/False/#,##0;-#,##0;/thin"), qPrintable(out));
        // The stored number is 12345.5, but the cell shows the grid's rounded text.
        QCOMPARE(readWorkbookCells(t.platform->opened.value(1))[3].value(1).text, QStringLiteral("12,346"));
    }

    // Titled exports size their columns to their texts.
    void titledColumnsFitTheirTexts()
    {
        TestContext t("CH001");
        QTableWidget grid(1, 3);
        grid.setHorizontalHeaderLabels({"코드", "주소", "금액"});
        grid.setItem(0, 0, new QTableWidgetItem("1"));
        grid.setItem(0, 1, new QTableWidgetItem("서울특별시 서초구 서초대로77길 55, 서초래미안아파트 101동"));
        grid.setItem(0, 2, new QTableWidgetItem("1,234,567,890"));
        ExportGridToExcel(*t, &grid, "목록", {2});
        const QString out = describe(t.platform->opened.value(0));
        // Collects the width of each column letter from the description lines.
        QRegularExpression width("width ([A-C]) ([0-9.]+)");
        QHash<QString, double> widths;
        for (auto it = width.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            widths[m.captured(1)] = m.captured(2).toDouble();
        }
        // Column A holds only "1" and a two-syllable heading, so its width is bounded from above
        // as well as below.
        QVERIFY2(widths.value("A") >= 8 && widths.value("A") < 12, qPrintable(out));
        QVERIFY2(widths.value("B") >= 60, qPrintable(out));  // 31 Hangul and some digits
        // Column C must fit the thirteen characters of "1,234,567,890".
        QVERIFY2(widths.value("C") >= 14, qPrintable(out));
    }

    // A title may hold characters that file systems refuse ("전체헌금|일자_..."):
    // the workbook opened at once and the name the save dialog suggests are
    // safe file names, the sheet and its title keep the text.
    void exportFileNamesAreSafe_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("bar") << QStringLiteral("전체헌금|일자_2024-01-01~2024-12-31");
        QTest::newRow("every refused character") << QStringLiteral("a<b>c:d\"e/f\\g|h?i*j");
        QTest::newRow("control character and trailing dot") << QStringLiteral("헌금\t목록\x01.");
    }
    void exportFileNamesAreSafe()
    {
        QFETCH(QString, title);
        // Matches the characters refused in Windows file names, control characters 0 to 31, or a
        // name that ends with a point or a blank.
        const QRegularExpression refused(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1f]|[. ]$"));
        TestContext t("CH001");
        QTableWidget grid(1, 1);
        grid.setItem(0, 0, new QTableWidgetItem("1"));
        ExportGridToExcel(*t, &grid, title);
        QCOMPARE(t.platform->opened.size(), 1);
        const QFileInfo opened(t.platform->opened[0]);
        QVERIFY2(!opened.fileName().contains(refused), qPrintable(opened.fileName()));
        // The opened workbook must lie directly in the platform's export folder.
        QCOMPARE(opened.absolutePath(), QFileInfo(t.platform->exportFolder).absoluteFilePath());
        QVERIFY(opened.exists());

        QStandardItemModel model(1, 1);
        // An empty next save path makes the recorded dialog act as cancelled, so only the name it
        // suggested is checked.
        t.platform->nextSavePath.clear();
        SaveGridToExcel(*t, nullptr, model, title);
        QCOMPARE(t.platform->saveDialogs.size(), 1);
        // Each recorded dialog is "suggested name|filter"; section(u'|', 0, -2) keeps everything
        // before the last bar.
        const QString suggested = t.platform->saveDialogs[0].section(u'|', 0, -2);
        QCOMPARE(suggested, safeFileNamePart(title) + QStringLiteral(".xlsx"));
        // chopped(5) removes ".xlsx", so the trailing-point rule is checked on the name's stem.
        QVERIFY2(!suggested.chopped(5).contains(refused), qPrintable(suggested));
    }

    void saveWithDialog()
    {
        TestContext t("CH001");
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({"코드", "금액"});
        model.setItem(0, 0, new QStandardItem("5001"));
        model.setItem(0, 1, new QStandardItem("50,000"));
        model.setItem(1, 0, new QStandardItem("5002"));
        QTemporaryDir dir;
        // The chosen path has no extension, and the saved file gets ".xlsx" appended.
        t.platform->nextSavePath = dir.filePath("계정목록");
        const QString written = SaveGridToExcel(*t, nullptr, model, "계정목록");
        QCOMPARE(written, dir.filePath("계정목록.xlsx"));
        QCOMPARE(t.messages->last(), QString("Excel 전환이 정상적으로 완료되었습니다."));
        QCOMPARE(t.platform->saveDialogs, QStringList({"계정목록.xlsx|Excel Format(*.xlsx)"}));
        // Four rows: the reader's sheet-name row, the headings and two data rows. The saved
        // workbook has no title row, unlike the titled exports above.
        const auto rows = readWorkbook(written);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1], QStringList({"코드", "금액"}));
        QCOMPARE(rows[2], QStringList({"5001", "50,000"}));
        // The item that was never set reads back as empty text.
        QCOMPARE(rows[3], QStringList({"5002", ""}));
        // With the amount column named, the amount is a number showing the same text.
        t.platform->nextSavePath = dir.filePath("금액");
        // For the same reason, cells[2] is the first data row here.
        const auto cells = readWorkbookCells(SaveGridToExcel(*t, nullptr, model, "금액", {1}));
        QCOMPARE(cells[2].value(0).number, false);
        QCOMPARE(cells[2].value(1).number, true);
        QCOMPARE(cells[2].value(1).text, QStringLiteral("50,000"));
        t.platform->nextSavePath.clear();  // cancelled dialog: nothing written, nothing said
        t.messages->clear();
        // A cancelled dialog returns an empty path.
        QVERIFY(SaveGridToExcel(*t, nullptr, model, "x").isEmpty());
        QVERIFY(t.messages->shown.isEmpty());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets made in these tests need.
QTEST_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
