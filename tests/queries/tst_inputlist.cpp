// The input history list "입력순 자료조회": offerings of a period in the order of
// entry, with its totals, export, preview and direct print, and a new window at
// every opening from the main window.
#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "queries/SortedQueries.h"
#include "queries/UnitCashInputList.h"
#include "shell/Cash.h"

using namespace WindowDriver;

namespace {

// Church code that every helper uses by default; offerings stored under any other code must never
// reach this window's list.
const QString kChurch = QStringLiteral("CH001");

// Records one offering under member number 1. The calls' order is the entry order that the window
// lists, so a test's sequence of give calls is the grid's expected row order.
void give(const QString& name, const char* day, const QString& kind, double cash, const QString& church = kChurch)
{
    Fixture::offering(church, 1, name, QString::fromLatin1(day), kind, cash);
}


// Removes all whitespace from the extracted PDF text, so checks such as "총금액:1,300" match however
// the extractor splits or spaces the printed runs.
QString squeezedPdf(const QString& path) { return pdfText(path).remove(QRegularExpression(QStringLiteral("\\s"))); }

// `count` offerings of May, entered in the order of their names 성도0001, ...
// with amounts 10, 20, ...
void insertNumberedOfferings(int count)
{
    // Inserts in a single statement from the seq_1_to_N sequence table, so thousands of rows cost
    // one round trip. Ordering by seq keeps entry order equal to seq. For seq 7, lpad gives 성도0007
    // with amount 70; for seq 3000 it gives 성도3000 with 30,000.
    TestDatabase::instance().exec(
        QStringLiteral("insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, churchcode)"
                       " select concat('성도', lpad(seq, 4, '0')), seq, '2024-05-05', '주일헌금', seq * 10, '%1'"
                       " from seq_1_to_%2 order by seq")
            .arg(kChurch)
            .arg(count));
}

}  // namespace

// The fixture supplies window(), grid(), period(), the test context t, the window holder w and the
// temporary directory dir that these tests use.
class TestInputList : public QObject, WindowFixture<TfrmCashInputList> {
    Q_OBJECT

    QString edit(const char* name) { return child<QLineEdit>(&window(), name)->text(); }
    // The rows the server has sent on the program's connection so far.
    qlonglong rowsSent()
    {
        // Asks the server on the program's own connection, through t->dm(), so the difference
        // between two readings counts only rows the window fetched.
        return t->dm()
            .scalar(QStringLiteral("select variable_value from information_schema.session_status"
                                   " where variable_name = 'ROWS_SENT'"))
            .toLongLong();
    }
    // "출력미리보기", saved through the preview's "PDF로 저장".
    QString previewPdf(const QString& name) { return WindowFixture::previewPdf("BitBtn5", name); }
    // "검색결과출력": straight to the default printer, no dialog.
    QString printedPdf(const QString& name)
    {
        // Captures the direct print as a PDF in the test's temporary directory and returns that
        // path for text checks.
        return directPrint(*t->platform, &window(), "BitBtn4", dir.filePath(name + QStringLiteral(".pdf")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The PDF checks compare Korean text, so the program's fonts must be in use and a Korean
        // font must be present, or every print assertion would fail for want of glyphs.
        useProgramFonts();
        QVERIFY(koreanFontInstalled());
    }

    void init()
    {
        // Each test starts from a fresh context for kChurch. The kinds list marks 건축헌금 with true,
        // the separately managed flag, which lets the listing test show that such kinds still
        // appear here.
        startTest(kChurch);
        Fixture::kinds(kChurch, {{"주일헌금"}, {"건축헌금", true}});
    }

    // Destroying the window after each test means window() builds a new one, so no search state
    // carries over between tests.
    void cleanup() { w.reset(); }

    void showsItsControls()
    {
        auto& win = window();
        QCOMPARE(win.windowTitle(), QStringLiteral("입력순 자료조회"));
        // Both period ends start at the context's fixed "now", not the machine clock, which keeps
        // this check repeatable.
        QCOMPARE(child<QDateEdit>(&win, "DateTimePicker1")->date(), t->fixedNow.date());
        QCOMPARE(child<QDateEdit>(&win, "DateTimePicker2")->date(), t->fixedNow.date());
        QVERIFY(child<QPushButton>(&win, "BitBtn1")->isDefault());
        QCOMPARE(child<QPushButton>(&win, "BitBtn1")->text(), QStringLiteral("조  회"));
        QCOMPARE(child<QPushButton>(&win, "BitBtn3")->text(), QStringLiteral("닫   기"));
        QVERIFY(child<QPlainTextEdit>(&win, "Memo1")->toPlainText().startsWith(QStringLiteral("헌금을 입력한 순으로 리스트롤 보\n")));
    }

    // Three of the five offerings fall in the period for CH001. The grid holds them plus one empty
    // trailing row, making four rows with a blank column 0. 최성도 comes last although its day is
    // earliest, because order is entry order. The totals are 1,000 + 50,000 + 300 = 51,300.
    void listsInEntryOrderWithEveryKind()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        give("박성도", "2024-05-12", "건축헌금", 50000);  // separately managed: listed too
        give("최성도", "2024-05-01", "주일헌금", 300);    // entered later for an earlier day
        give("남의교회", "2024-05-05", "주일헌금", 9, QStringLiteral("CH002"));
        give("이성도", "2024-04-30", "주일헌금", 7);      // outside the period
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(grid()->columnCount(), 5);
        QCOMPARE(grid()->rowCount(), 4);
        QStringList heads;
        for (int c = 1; c < 5; ++c) heads << grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(heads, (QStringList{"헌금일자", "성명", "헌금종류", "금액"}));
        QCOMPARE(rowTexts(grid(), 0), (QStringList{"", "2024-05-05", "김성도", "주일헌금", "1,000"}));
        QCOMPARE(rowTexts(grid(), 1), (QStringList{"", "2024-05-12", "박성도", "건축헌금", "50,000"}));
        QCOMPARE(rowTexts(grid(), 2), (QStringList{"", "2024-05-01", "최성도", "주일헌금", "300"}));
        QCOMPARE(rowTexts(grid(), 3), QStringList(5, QString()));
        QCOMPARE(edit("Edit2"), QStringLiteral("3"));
        QCOMPARE(edit("Edit1"), QStringLiteral("51,300"));
        // The numeric sum is kept on the window as well as shown as text; later prints read it
        // from there.
        QCOMPARE(window().m_iCashSumValue, 51300.0);
        shot(&window(), QStringLiteral("inputlist"));
    }

    void dollarAmounts()
    {
        // In dollar mode, amounts keep their fractions instead of being rounded: 10.5 + 2.25 gives
        // 12.75 in the total box.
        t->ctx->session.DollarMode = true;
        give("김성도", "2024-05-05", "주일헌금", 10.5);
        give("김성도", "2024-05-05", "주일헌금", 2.25);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(columnTexts(grid(), 4), (QStringList{"10.5", "2.25", ""}));
        QCOMPARE(edit("Edit1"), QStringLiteral("12.75"));
    }

    // A search that finds nothing clears the grid to zero rows, with no empty trailer. The count
    // shows "0" and the sum box is left empty, not "0".
    void noOfferingsGiveAnEmptyGrid()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        period("2024-06-01", "2024-06-30");
        click(&window(), "BitBtn1");
        QCOMPARE(edit("Edit2"), QStringLiteral("0"));
        QCOMPARE(edit("Edit1"), QString());
        QCOMPARE(grid()->rowCount(), 0);
    }

    void periodInWrongOrderKeepsTheList()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // The first date is after the last, so the search must stop before it touches the grid.
        period("2024-06-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(t->messages->texts(), QStringList{"검색기간을 정확하게 입력하십시요"});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        // Two rows means the earlier one-offering result and its empty row are still shown.
        QCOMPARE(grid()->rowCount(), 2);
        // The preview runs the same search first, so the same bad period keeps its dialog from
        // opening.
        QVERIFY(!opensModal(&window(), "BitBtn5"));
    }

    // No search is clicked here: the preview searches by itself, as the Edit2 count of 2
    // afterwards confirms.
    void previewPrintsTheListInEntryOrder()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        give("최성도", "2024-05-01", "건축헌금", 300);
        period("2024-05-01", "2024-05-31");
        const QString text = squeezedPdf(previewPdf(QStringLiteral("inputlist-preview")));
        for (const char* expected : {"헌금목록", "검색기간:2024-05-01~2024-05-31", "검색어:입력순서", "주일헌금1,000",
                                     "건축헌금300", "총금액:1,300"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Entry order carries into the print: 김성도 was entered before 최성도, even though 최성도's day is
        // earlier.
        QVERIFY(text.indexOf(QStringLiteral("주일헌금1,000")) < text.indexOf(QStringLiteral("건축헌금300")));
        QVERIFY(!text.contains(QStringLiteral("김성도")));  // the name column is off
        QCOMPARE(edit("Edit2"), QStringLiteral("2"));
    }

    void directPrintUsesTheLastSearch()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // Added after the search, so it shows whether the direct print reuses the last result or
        // searches again.
        give("최성도", "2024-05-06", "주일헌금", 300);
        const QString text = squeezedPdf(printedPdf(QStringLiteral("inputlist-print")));
        QVERIFY(text.contains(QStringLiteral("총금액:1,000")));
        QVERIFY(text.contains(QStringLiteral("검색어:입력순서")));
        QVERIFY(!text.contains(QStringLiteral("300")));
    }

    // More offerings than the grid's first block: the totals and the direct
    // print hold every row of the search, the grid its first block until it
    // is scrolled.
    void aLongListIsShownInBlocksAndPrintedWhole()
    {
        // 300 offerings of 10 each: the totals must cover all 300, giving 3,000, while the grid
        // first fills only 200 rows.
        for (int i = 1; i <= 300; ++i) give(QStringLiteral("성도%1").arg(i), "2024-05-05", "주일헌금", 10);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(edit("Edit2"), QStringLiteral("300"));
        QCOMPARE(edit("Edit1"), QStringLiteral("3,000"));
        QCOMPARE(grid()->rowCount(), 200);
        // Column 2 is the name, and row 199 is the 200th entry, 성도200, the last row of the first
        // block.
        QCOMPARE(rowTexts(grid(), 199).value(2), QStringLiteral("성도200"));
        const QString text = squeezedPdf(printedPdf(QStringLiteral("inputlist-long")));
        QVERIFY(text.contains(QStringLiteral("총금액:3,000")));
        scrollToTheEnd(grid());
        // After scrolling, all 300 rows are present plus the empty trailing row.
        QCOMPARE(grid()->rowCount(), 301);
        QCOMPARE(rowTexts(grid(), 299).value(2), QStringLiteral("성도300"));
    }

    // A year-long list jumps to its end at once (Ctrl+End, or the scroll bar
    // taken to the bottom): the grid has a row for every offering, its last
    // rows are the list's last, and the rows between are neither shown nor
    // sent by the server until they come into view.
    void jumpsToTheEndWithoutReadingTheRowsBefore_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addRow("Ctrl+End") << true;
        QTest::addRow("scroll bar to the bottom") << false;
    }
    void jumpsToTheEndWithoutReadingTheRowsBefore()
    {
        QFETCH(bool, byKey);
        // 3000 rows is far more than two blocks of 200, so reading everything up to the end would
        // go well past the sent-rows bound checked below.
        const int count = 3000;
        insertNumberedOfferings(count);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(edit("Edit2"), QString::number(count));
        QCOMPARE(grid()->rowCount(), 200);
        // Baseline taken after the first block has loaded, so the later difference counts only
        // what the jump fetched.
        const qlonglong sentBefore = rowsSent();
        if (byKey) {
            grid()->setFocus();
            QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        } else {
            QScrollBar* bar = grid()->verticalScrollBar();
            // Before layout the bar's maximum is 0, and setting the value would not scroll
            // anywhere.
            QTRY_VERIFY(bar->maximum() > 0);  // laid out
            // Holding the slider down around setValue imitates a drag released at the bottom
            // rather than a plain value change.
            bar->setSliderDown(true);
            bar->setValue(bar->maximum());
            bar->setSliderDown(false);
        }
        QCOMPARE(grid()->rowCount(), count + 1);  // and the empty last row
        // Row r holds the (r+1)th entry: for r = 2600 the name is 성도2601, padded to four digits as
        // in the insert.
        for (int r : {count - 1, count - 2, count - 400})
            QCOMPARE(rowTexts(grid(), r).value(2), QStringLiteral("성도%1").arg(r + 1, 4, 10, QLatin1Char('0')));
        // The last offering is seq 3000, with amount 3000 × 10 = 30,000.
        QCOMPARE(rowTexts(grid(), count - 1).value(4), QStringLiteral("30,000"));
        QCOMPARE(rowTexts(grid(), count), QStringList(grid()->columnCount(), QString()));
        // No item exists in the middle row: the rows between the first block and the end were
        // never filled.
        QVERIFY(!grid()->item(count / 2, 2));
        const qlonglong sent = rowsSent() - sentBefore;
        // The jump may fetch about 400 rows plus a small margin; reading the whole list would send
        // thousands.
        QVERIFY2(sent <= 400 + 5, qPrintable(QString::number(sent)));

        // The middle once in view, read from the start's side and shown.
        grid()->verticalScrollBar()->setValue(count / 2);
        // The middle rows appear once the scroll is handled rather than at once, hence the
        // retrying check.
        QTRY_VERIFY(grid()->item(count / 2, 2));
        // Row 1500 holds entry 1501, so the name is 성도1501.
        QCOMPARE(grid()->item(count / 2, 2)->text(),
                 QStringLiteral("성도%1").arg(count / 2 + 1, 4, 10, QLatin1Char('0')));
        // Filling the middle must not add rows: the grid keeps one row per offering plus the
        // trailer.
        QCOMPARE(grid()->rowCount(), count + 1);
    }

    void excelExportHasTitleAndList()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        click(&window(), "BitBtn2");
        // The export goes to the platform to open, so exactly one opened file means one workbook
        // for one click.
        QCOMPARE(t->platform->opened.size(), 1);
        // Rows of the workbook: index 1 holds the title and period, index 2 the column heads,
        // index 3 the first offering. Column 0 is blank, so mid(1, 4) takes the four data columns.
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        QVERIFY(book.size() >= 4);
        QVERIFY2(book[1].join(u'|').contains(QStringLiteral("입력순 헌금|2024-05-01~2024-05-31")),
                 qPrintable(book[1].join(u'|')));
        QCOMPARE(book[2].mid(1, 4), (QStringList{"헌금일자", "성명", "헌금종류", "금액"}));
        QCOMPARE(book[3].mid(1, 4), (QStringList{"2024-05-05", "김성도", "주일헌금", "1,000"}));
        // The amount is a number; the date stays text.
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->opened.first());
        // The amount cell is stored as a number, while the day cell stays text even though it
        // looks like a date.
        QVERIFY(cells[3].value(4).number);
        QVERIFY(!cells[3].value(1).number);
    }

    void mainWindowMakesANewWindowAtEveryOpening()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        TCash_Input main(**t);
        QAction* item = main.menuAction(QStringLiteral("입력 자료순 헌금이력 조회"));
        QVERIFY(item && item->isEnabled());
        // Two triggers must give two separate windows, not raise the first one again.
        item->trigger();
        item->trigger();
        const auto lists = main.findChildren<TfrmCashInputList*>();
        QCOMPARE(lists.size(), 2);
        QVERIFY(lists[0]->isVisible() && lists[1]->isVisible());
        // The window is not modal, so both stay usable side by side.
        QVERIFY(!lists[0]->isModal());
        lists[0]->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        QCOMPARE(lists[0]->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("1"));
        // Searching in the first window leaves the second untouched: each has its own state.
        QCOMPARE(lists[1]->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QString());
        QPointer<TfrmCashInputList> closed = lists[0];
        closed->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
        // Closing schedules deletion, and the window is only freed once posted deferred deletes
        // run, so the QPointer can only be checked after this flush and a short wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        QVERIFY(!closed);
        QCOMPARE(main.findChildren<TfrmCashInputList*>().size(), 1);
    }
};

QTEST_MAIN(TestInputList)
#include "tst_inputlist.moc"
