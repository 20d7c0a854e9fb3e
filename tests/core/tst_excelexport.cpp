// Both grid exports and the plain workbook, read back with openpyxl.
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "core/ExcelExport.h"

namespace {

// Describes the layout of the first sheet: fills, fonts, borders, number formats.
QString describe(const QString& path)
{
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
)");
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

}  // namespace

class TestExcelExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stringGridExport()
    {
        TestContext t("CH001");
        QTableWidget grid(2, 3);
        grid.setHorizontalHeaderLabels({"이름", "헌금종류", "금액"});
        const char* cells[2][3] = {{" 홍길동 ", "십일조", "100,000"}, {"김철수", "감사헌금", "0012"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
        ExportGridToExcel(*t, &grid, "헌금목록|2024-05-12");
        QCOMPARE(t.platform->opened.size(), 1);
        const QString out = describe(t.platform->opened[0]);
        QVERIFY2(out.contains("title 헌금목록|2024-05-12"), qPrintable(out));
        QVERIFY2(out.contains("A1fill 808080"), qPrintable(out));
        QVERIFY2(out.contains("B1 헌금목록|2024-05-12 Times New Roman 22 True 808080"), qPrintable(out));
        QVERIFY2(out.contains("row 2 이름/D9D9D9/True/General/thin|헌금종류/D9D9D9/True/General/thin|금액/D9D9D9/True/General/thin"), qPrintable(out));
        // Cells are trimmed text, numbers included (leading zeros survive).
        QVERIFY2(out.contains("row 3 홍길동/-/False/@/thin|십일조/-/False/@/thin|100,000/-/False/@/thin"), qPrintable(out));
        QVERIFY2(out.contains("row 4 김철수/-/False/@/thin|감사헌금/-/False/@/thin|0012/-/False/@/thin"), qPrintable(out));
        QVERIFY2(out.contains("max 4 3"), qPrintable(out));
    }

    void dataGridExportUsesFieldNamesAndHandlesEmptyGrid()
    {
        TestContext t("CH001");
        QStandardItemModel model(0, 2);
        model.setHeaderData(0, Qt::Horizontal, "성명");
        model.setHeaderData(0, Qt::Horizontal, "name", Qt::UserRole);
        model.setHeaderData(1, Qt::Horizontal, "금액");
        model.setHeaderData(1, Qt::Horizontal, "cash", Qt::UserRole);
        QTableView view;
        view.setModel(&model);
        ExportDBGridToExcel(*t, &view, "금일헌금내역");
        const QString out = describe(t.platform->opened.value(0));
        QVERIFY2(out.contains("row 2 name/D9D9D9/True/General/thin|cash/D9D9D9/True/General/thin"), qPrintable(out));
        QVERIFY2(out.contains("max 2 2"), qPrintable(out));  // an empty day: rows 1 and 2 only

        QTableView unbound;
        ExportDBGridToExcel(*t, &unbound, "x");
        QCOMPARE(t.messages->last(), QString("DBGrid의 DataSet이 Open되어 있지 않습니다."));
    }

    void forbiddenSheetCharacters()
    {
        QCOMPARE(safeSheetName("a/b:c*d?e[f]g\\h"), QString("a_b_c_d_e_f_g_h"));
        QCOMPARE(safeSheetName(QString(40, u'가')).size(), 31);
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
        t.platform->nextSavePath = dir.filePath("계정목록");
        const QString written = SaveGridToExcel(*t, nullptr, model, "계정목록");
        QCOMPARE(written, dir.filePath("계정목록.xlsx"));
        QCOMPARE(t.messages->last(), QString("Excel 전환이 정상적으로 완료되었습니다."));
        QCOMPARE(t.platform->saveDialogs, QStringList({"계정목록.xlsx|Excel Format(*.xlsx)"}));
        const auto rows = readWorkbook(written);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1], QStringList({"코드", "금액"}));
        QCOMPARE(rows[2], QStringList({"5001", "50,000"}));
        QCOMPARE(rows[3], QStringList({"5002", ""}));
        t.platform->nextSavePath.clear();  // cancelled dialog: nothing written, nothing said
        t.messages->clear();
        QVERIFY(SaveGridToExcel(*t, nullptr, model, "x").isEmpty());
        QVERIFY(t.messages->shown.isEmpty());
    }
};

QTEST_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
