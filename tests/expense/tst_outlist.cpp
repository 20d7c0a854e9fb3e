// The expense list window as its openers use it: one shared window, filled
// with the opener's reading and title, amounts formatted, exported.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "data/DataModule.h"
#include "expense/UnitOutList.h"

namespace {

// The church code every fixture, query and context in these tests is scoped to; the CH002 row
// added in init shares a voucher number and account with a CH001 row so that leaving it out proves
// the churchcode filter.
const QString kChurch = QStringLiteral("CH001");

// What the expense openers list: an account's rows in a range of expense dates.
TFrmOutList::Reading accountRows(const QString& code)
{
    // Captures code by value, so the window can keep this reading and run it again after
    // accountRows has returned, which is what the refresh button does in refreshReadsTheRowsAgain.
    return [code](TDM& dm) {
        // code + '%' makes a prefix match: "" matches all three CH001 rows, "1" matches 1001 and
        // 1002 but not 2001, "1001" matches one row and "5" matches none; the date range covers
        // every fixture date.
        QSqlQuery q = dm.select(
            QStringLiteral("select transactID, inoutaccountID, Amount, RefMemo from INOUT_"
                           " where churchcode = :churchcode and inoutaccountid like :code"
                           " and inoutdate between :d1 and :d2 order by transactID"),
            {{":churchcode", kChurch}, {":code", code + u'%'}, {":d1", "2024-01-01"}, {":d2", "2024-12-31"}});
        return ExpenseRows::readListed(q);
    };
}

// Collects one row's cell texts column by column, so a whole grid row can be compared with a
// QStringList in one QCOMPARE.
QStringList row(QTableWidget* grid, int r)
{
    QStringList out;
    // A column with no item, such as the leading column, yields an empty string instead of
    // dereferencing a null item.
    for (int c = 0; c < grid->columnCount(); ++c) out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

}  // namespace

class TestOutList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestContext> t;
    std::unique_ptr<QWidget> opener;  // stands for the budget or statistics window

    // Both lookups go by the form's object names, so renaming a widget in the window breaks these
    // helpers rather than the window.
    QTableWidget* grid(TFrmOutList* list) { return list->findChild<QTableWidget*>(QStringLiteral("DBAdvStringGrid1")); }
    QString title(TFrmOutList* list) { return list->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }

private slots:
    // Each test starts from an emptied database; the three CH001 amounts test thousands separators
    // (150000), rounding versus decimals (2500.5) and the zero case, which the data rows expect to
    // show as an empty cell.
    void init()
    {
        TestDatabase::instance().truncateAll();
        Fixture::movement(kChurch, "2024-03-01-00001", "2024-03-01", "2024-03-01", "1001", 150000, "선교사 후원");
        Fixture::movement(kChurch, "2024-03-02-00001", "2024-03-02", "2024-03-02", "1002", 2500.5, "구제");
        Fixture::movement(kChurch, "2024-03-03-00001", "2024-03-03", "2024-03-03", "2001", 0, "영");
        Fixture::movement("CH002", "2024-03-01-00001", "2024-03-01", "2024-03-01", "1001", 999, "남의 교회");
        t = std::make_unique<TestContext>(kChurch, 1);
        opener = std::make_unique<QWidget>();
    }
    void cleanup()
    {
        opener.reset();
        t.reset();
    }

    // In won mode 2500.5 is rounded to "2,501", while dollar mode keeps "2,500.5"; 150000 gets
    // separators in both, and 0 becomes an empty string in both.
    void listShowsTheOpenersRows_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QStringList>("amounts");
        QTest::newRow("won") << false << QStringList{"150,000", "2,501", ""};
        QTest::newRow("dollar") << true << QStringList{"150,000", "2,500.5", ""};
    }
    void listShowsTheOpenersRows()
    {
        QFETCH(bool, dollar);
        QFETCH(QStringList, amounts);
        t->ctx->session.DollarMode = dollar;
        // Before any showList the title label holds only the bare prefix, which the next two
        // checks pin down.
        TFrmOutList* list = TFrmOutList::shared(**t, opener.get());
        QCOMPARE(list->windowTitle(), QStringLiteral("지출항목리스트"));
        QCOMPARE(title(list), QStringLiteral("■ 지출항목 -"));
        QVERIFY(t->ctx->guarded([&] { list->showList(QStringLiteral("■ 지출항목 - 1"), accountRows("")); }));
        QVERIFY(list->isVisible());
        QCOMPARE(title(list), QStringLiteral("■ 지출항목 - 1"));
        QTableWidget* g = grid(list);
        QCOMPARE(g->columnCount(), 5);  // the leading column and the four fields
        QCOMPARE(g->horizontalHeaderItem(3)->text(), QStringLiteral("지출금액"));
        // Three rows, not four: the CH002 row matches the empty code prefix but is excluded by
        // churchcode.
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(row(g, 0), (QStringList{"", "2024-03-01-00001", "1001", amounts[0], "선교사 후원"}));
        QCOMPARE(row(g, 1)[3], amounts[1]);
        QCOMPARE(row(g, 2)[3], amounts[2]);
        // Amounts and voucher numbers are right-aligned, while the memo column is left-aligned.
        QVERIFY(g->item(0, 3)->textAlignment() & Qt::AlignRight);
        QVERIFY(g->item(0, 1)->textAlignment() & Qt::AlignRight);
        QVERIFY(g->item(0, 4)->textAlignment() & Qt::AlignLeft);
        QVERIFY(list->findChild<QPushButton*>(QStringLiteral("suiButton1"))->isHidden());
        list->close();
    }

    void secondLineReplacesListAndTitleInTheSameWindow()
    {
        TFrmOutList* list = TFrmOutList::shared(**t, opener.get());
        list->showList(QStringLiteral("■ 지출항목 - 선교"), accountRows("1001"));
        QCOMPARE(grid(list)->rowCount(), 1);
        // Asking again with the same opener returns the same window, and the next showList
        // replaces both its title and its rows.
        TFrmOutList* again = TFrmOutList::shared(**t, opener.get());
        QCOMPARE(again, list);
        again->showList(QStringLiteral("■ 지출항목 - 없는코드"), accountRows("5"));
        QCOMPARE(title(list), QStringLiteral("■ 지출항목 - 없는코드"));
        // A prefix with no bookings still replaces the title and leaves an empty list.
        QCOMPARE(grid(list)->rowCount(), 0);  // a code without bookings: an empty list with its title

        // A second opener under the same main window shares it too.
        auto* sibling = new QWidget(opener.get(), Qt::Window);
        // The sibling is a separate top-level window whose parent is the opener, and it still gets
        // the same shared window.
        QCOMPARE(TFrmOutList::shared(**t, sibling), list);

        // QPointer clears itself when the window is destroyed, so the test can see that suiButton3
        // removes the old window.
        QPointer<TFrmOutList> guard(list);
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("suiButton3")), Qt::LeftButton);
        // Right after the click, shared already hands out a new window with the bare title, while
        // the old one is destroyed only once the event loop runs; that is why the last check uses
        // QTRY_VERIFY.
        TFrmOutList* fresh = TFrmOutList::shared(**t, opener.get());
        QVERIFY(fresh != list);
        QCOMPARE(title(fresh), QStringLiteral("■ 지출항목 -"));
        QTRY_VERIFY(!guard);
        fresh->close();
    }

    void refreshReadsTheRowsAgain()
    {
        TFrmOutList* list = TFrmOutList::shared(**t, opener.get());
        list->showList(QStringLiteral("■ 지출항목 - 1"), accountRows("1"));
        QCOMPARE(grid(list)->rowCount(), 2);
        // The 1003 row is added after the list was shown, so it can only appear if suiButton2 runs
        // the stored reading again.
        Fixture::movement(kChurch, "2024-03-04-00001", "2024-03-04", "2024-03-04", "1003", 10, "추가");
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("suiButton2")), Qt::LeftButton);
        QCOMPARE(grid(list)->rowCount(), 3);
        list->close();
    }

    void exportReadsBack()
    {
        TFrmOutList* list = TFrmOutList::shared(**t, opener.get());
        list->showList(QStringLiteral("■ 지출항목 - 1"), accountRows("1"));
        QTemporaryDir dir;
        // The test platform's save dialog answers with this path, so the export writes inside the
        // temporary directory.
        t->platform->nextSavePath = dir.filePath(QStringLiteral("list.xlsx"));
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("suiButton4")), Qt::LeftButton);
        QCOMPARE(t->messages->last(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
        const QList<QStringList> book = readWorkbook(t->platform->nextSavePath);
        // One row comes before the header, followed by the header and the two rows of prefix "1".
        QCOMPARE(book.size(), 4);
        QCOMPARE(book[1], (QStringList{"", "전표번호", "항목코드", "지출금액", "적요"}));
        // The exported amount uses the same formatted text as the grid cell.
        QCOMPARE(book[2], (QStringList{"", "2024-03-01-00001", "1001", "150,000", "선교사 후원"}));
        // The amount is a number; the account code stays text.
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->nextSavePath);
        // Cell types are checked separately from the text: the amount column is stored as a number
        // and the account code is not.
        QVERIFY(cells[2].value(3).number);
        QVERIFY(!cells[2].value(2).number);
        list->close();
    }
};

QTEST_MAIN(TestOutList)
#include "tst_outlist.moc"
