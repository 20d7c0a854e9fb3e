// The offering search "헌금종류별 기간별 총금액": the totals per kind on the real
// database, and the window driven by its controls (search, name pick, export,
// preview and direct print read back from their files).
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "offering/SearchedListUnit.h"
#include "queries/Cash2.h"
#include "queries/OfferingSearch.h"
#include "shell/Cash.h"
#include "shell/Screens.h"
#include "widgets/RadioGroup.h"

using namespace WindowDriver;
using OfferingSearch::Field;
using OfferingSearch::KindOrder;

namespace {

// Church code for the login and the default church of every fixture.
const QString kChurch = QStringLiteral("CH001");

// Records one offering through the fixture with church, member number, name, day, kind and amount.
// By default it goes to member 1 of kChurch.
void give(const QString& name, const char* day, const QString& kind, double cash, int perNum = 1,
          const QString& church = kChurch)
{
    Fixture::offering(church, perNum, name, QString::fromLatin1(day), kind, cash);
}


// "kind=total" per result row, in order.
QStringList totals(AppContext& ctx, Field field, const QString& text, const char* first, const char* last,
                   KindOrder order = KindOrder::ByKind)
{
    // Runs the search without a window. The text goes into name for Field::Name and into kind for
    // every other field.
    OfferingSearch::Request r;
    r.first = day(first);
    r.last = day(last);
    r.field = field;
    (field == Field::Name ? r.name : r.kind) = text;
    r.order = order;
    QStringList out;
    // Totals are formatted with QString::number, so 2000 reads "2000" with no separators, unlike
    // the grid.
    for (const auto& row : OfferingSearch::searchTotals(ctx.dm(), r)) out << row.kind + u'=' + QString::number(row.total);
    return out;
}

// Every text of a PDF with the blanks removed: the order of the words is what counts.
QString squeezedPdf(const QString& path) { return pdfText(path).remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace

// window(), grid(), heads(), period(), t and dir used below are supplied by WindowFixture for the
// TCashSearch window.
class TestCashSearch : public QObject, WindowFixture<TCashSearch> {
    Q_OBJECT

    QString edit(const char* name) { return child<QLineEdit>(&window(), name)->text(); }
    void byName(const QString& name)
    {
        // Index 0 of ComboBox6 switches the search field to names and shows Edit5; it is set
        // first, and then the name is typed.
        child<QComboBox>(&window(), "ComboBox6")->setCurrentIndex(0);
        child<QLineEdit>(&window(), "Edit5")->setText(name);
    }
    // "출력미리보기", saved through the preview's "PDF로 저장".
    QString previewPdf(const QString& name) { return WindowFixture::previewPdf("BitBtn5", name); }
    // "검색결과출력": straight to the default printer, no dialog.
    QString printedPdf(const QString& name)
    {
        // Clicks BitBtn4, which prints straight away; the platform's printer output is captured as
        // a PDF at dir/name.pdf.
        return directPrint(*t->platform, &window(), "BitBtn4", dir.filePath(name + QStringLiteral(".pdf")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fonts are loaded once; the PDF text checks need a Korean font.
        useProgramFonts();
        QVERIFY(koreanFontInstalled());
    }

    void init()
    {
        // Logs into kChurch and registers four kinds. The last one is flagged true, and the tests
        // below treat that flag as marking a separately managed kind.
        startTest(kChurch);
        Fixture::kinds(kChurch, {{"주일헌금"}, {"감사헌금"}, {"감사헌금2"}, {"건축헌금", true}});
    }

    // ---- the totals, without a window ----

    void onePeriodDayIsIncluded()
    {
        // Offerings on the day before, the day itself and the day after. A one-day period keeps
        // only the 2000, while the three-day period sums 1000 + 2000 + 4000 = 7000, so both ends
        // of the period are inclusive.
        give("김성도", "2024-05-04", "주일헌금", 1000);
        give("김성도", "2024-05-05", "주일헌금", 2000);
        give("김성도", "2024-05-06", "주일헌금", 4000);
        QCOMPARE(totals(**t, Field::Kind, "주일헌금", "2024-05-05", "2024-05-05"), QStringList{"주일헌금=2000"});
        QCOMPARE(totals(**t, Field::Kind, "주일헌금", "2024-05-04", "2024-05-06"), QStringList{"주일헌금=7000"});
    }

    void allOfferingsLeaveOutSeparateKinds()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        give("김성도", "2024-05-05", "건축헌금", 50000);
        give("김성도", "2024-05-05", "감사헌금", 3000);
        // "전체헌금" totals every kind except the separately managed one, so 건축헌금's 50000 is left out;
        // the rows come sorted by kind name.
        QCOMPARE(totals(**t, Field::Kind, "전체헌금", "2024-05-01", "2024-05-31"),
                 (QStringList{"감사헌금=3000", "주일헌금=1000"}));
        // Chosen by its name, the separately managed kind shows its total.
        QCOMPARE(totals(**t, Field::Kind, "건축헌금", "2024-05-01", "2024-05-31"), QStringList{"건축헌금=50000"});
        // A kind of the same name in another church is not separately managed here.
        Fixture::kind(QStringLiteral("CH002"), QStringLiteral("주일헌금"), true);
        // The flag on CH002's kind of the same name does not remove 주일헌금 from this church's
        // totals, so there are still two rows.
        QCOMPARE(totals(**t, Field::Kind, "전체헌금", "2024-05-01", "2024-05-31").size(), 2);
    }

    void kindMatchesNamesBeginningWithIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        // The kind text matches names that begin with it: the shorter name also takes 감사헌금2, and
        // blanks around the text are trimmed. "_" and "%" match literally, so 특별_헌금 does not take
        // 특별A헌금, and 100% does not take 100헌금.
        QTest::newRow("shorter name") << "감사헌금" << QStringList{"감사헌금=3000", "감사헌금2=500"};
        QTest::newRow("longer name") << "감사헌금2" << QStringList{"감사헌금2=500"};
        QTest::newRow("blanks around") << " 감사헌금2 " << QStringList{"감사헌금2=500"};
        QTest::newRow("underscore is no wildcard") << "특별_헌금" << QStringList{"특별_헌금=70"};
        QTest::newRow("percent is no wildcard") << "100%" << QStringList{};
    }
    void kindMatchesNamesBeginningWithIt()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        give("김성도", "2024-05-05", "감사헌금", 3000);
        give("김성도", "2024-05-05", "감사헌금2", 500);
        give("김성도", "2024-05-05", "특별_헌금", 70);
        // These two offerings exist only to catch a search that treats "_" or "%" as a wildcard.
        give("김성도", "2024-05-05", "특별A헌금", 9);
        give("김성도", "2024-05-05", "100헌금", 9);
        QCOMPARE(totals(**t, Field::Kind, kind, "2024-05-01", "2024-05-31"), expected);
    }

    void nameMatchesTheRecordedGiverName()
    {
        // Two members of the same name: counted together, as the recorded name matches.
        give("김성도", "2024-05-05", "주일헌금", 1000, 1);
        // Members 1 and 2 share a recorded name, while member 3's name is longer and the CH002
        // offering belongs to another church. The exact, trimmed name within this church gives
        // 1000 + 2000 = 3000 for 주일헌금. 건축헌금 also appears, so a name search does not leave out the
        // separately managed kind.
        give("김성도", "2024-05-12", "주일헌금", 2000, 2);
        give("김성도", "2024-05-12", "건축헌금", 5000, 2);
        give("김성도2", "2024-05-12", "주일헌금", 9000, 3);
        give("김성도", "2024-05-12", "주일헌금", 7000, 1, QStringLiteral("CH002"));
        QCOMPARE(totals(**t, Field::Name, " 김성도 ", "2024-05-01", "2024-05-31"),
                 (QStringList{"건축헌금=5000", "주일헌금=3000"}));
    }

    void orderByAmountPutsTheSmallestFirst()
    {
        give("김성도", "2024-05-05", "주일헌금", 9000);
        give("김성도", "2024-05-05", "감사헌금", 500);
        give("김성도", "2024-05-05", "감사헌금2", 3000);
        // ByAmount sorts by ascending total: 500, 3000, 9000.
        QCOMPARE(totals(**t, Field::Kind, "전체헌금", "2024-05-01", "2024-05-31", KindOrder::ByAmount),
                 (QStringList{"감사헌금=500", "감사헌금2=3000", "주일헌금=9000"}));
    }

    void gridRowsAndTitle()
    {
        // In won, amounts are rounded and carry thousands separators: 1234.5 becomes "1,235", and
        // 0 becomes an empty cell. The grid gets a header row first and a blank row last, so two
        // kinds give four rows. In dollars the amount keeps its fraction.
        const std::vector<OfferingSearch::KindTotal> rows{{"주일헌금", 1234.5}, {"감사헌금", 0}};
        const auto won = OfferingSearch::gridRows(rows, false);
        QCOMPARE(won.size(), size_t(4));
        QCOMPARE(won[0], (QStringList{"", "헌금종류", "금액합계"}));
        QCOMPARE(won[1], (QStringList{"", "주일헌금", "1,235"}));
        QCOMPARE(won[2], (QStringList{"", "감사헌금", ""}));
        QCOMPARE(won[3], (QStringList{"", "", ""}));
        QCOMPARE(OfferingSearch::gridRows(rows, true)[1][2], QStringLiteral("1,234.5"));
        // An empty result gives no grid rows at all, not even the header.
        QVERIFY(OfferingSearch::gridRows({}, false).empty());
        // The export title joins the kind and the period with a vertical bar.
        QCOMPARE(OfferingSearch::excelTitle("전체헌금", day("2024-05-01"), day("2024-05-31")),
                 QStringLiteral("전체헌금|일자 2024-05-01~2024-05-31"));
    }

    // ---- the window ----

    void showingSetsKindSearchAndKindList()
    {
        // DollarMode is set before the window is first fetched, so the shown window's unit label
        // reads "$".
        t->ctx->session.DollarMode = true;
        auto& win = window();
        QCOMPARE(win.windowTitle(), QStringLiteral("헌금종류별 기간별 총금액"));
        QCOMPARE(child<QComboBox>(&win, "ComboBox6")->currentText(), QStringLiteral("헌금종류"));
        QVERIFY(child<QComboBox>(&win, "ComboBox7")->isVisible());
        QVERIFY(!child<QLineEdit>(&win, "Edit5")->isVisible());
        QVERIFY(!child<QWidget>(&win, "SpeedButton1")->isVisible());
        auto* kinds = child<QComboBox>(&win, "ComboBox7");
        QStringList items;
        for (int i = 0; i < kinds->count(); ++i) items << kinds->itemText(i);
        // The kind list starts with "전체헌금" and then lists this church's kinds by name, the
        // separately managed one included; the first item is selected.
        QCOMPARE(items, (QStringList{"전체헌금", "감사헌금", "감사헌금2", "건축헌금", "주일헌금"}));
        QCOMPARE(kinds->currentIndex(), 0);
        QCOMPARE(child<QLabel>(&win, "UnitLabel")->text(), QStringLiteral("$"));
        // Both dates start at the test context's fixed current day.
        QCOMPARE(child<QDateEdit>(&win, "DateTimePicker1")->date(), t->fixedNow.date());
        QCOMPARE(child<QDateEdit>(&win, "DateTimePicker2")->date(), t->fixedNow.date());
        // BitBtn1 is the default button; Enter in a date field relies on it to search.
        QVERIFY(child<QPushButton>(&win, "BitBtn1")->isDefault());

        // Search field "이름" shows the name box and its button instead.
        child<QComboBox>(&win, "ComboBox6")->setCurrentIndex(0);
        // Switching to the name field swaps the visible controls: the name box and its pick button
        // appear, and the kind list hides.
        QVERIFY(child<QLineEdit>(&win, "Edit5")->isVisible());
        QVERIFY(child<QWidget>(&win, "SpeedButton1")->isVisible());
        QVERIFY(!kinds->isVisible());
    }

    void searchFillsGridAndTotals_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        // Order 0 sorts by kind and order 1 by amount. The dollar row keeps the 0.25 in both the
        // amount and the total.
        QTest::newRow("won, by kind") << false << 0 << QStringList{"감사헌금", "주일헌금"}
                                      << QStringList{"12,000", "1,500"} << "13,500";
        QTest::newRow("won, by amount") << false << 1 << QStringList{"주일헌금", "감사헌금"}
                                        << QStringList{"1,500", "12,000"} << "13,500";
        QTest::newRow("dollars") << true << 0 << QStringList{"감사헌금", "주일헌금"}
                                 << QStringList{"12,000", "1,500.25"} << "13,500.25";
    }
    void searchFillsGridAndTotals()
    {
        QFETCH(bool, dollar);
        QFETCH(int, order);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        t->ctx->session.DollarMode = dollar;
        // Inside the period are 1000 (or 1000.25) and 500 for 주일헌금 and 12000 for 감사헌금. The 100000
        // is a separately managed kind, and the 777 lies outside the period. That leaves two rows
        // with a total of 13,500, or 13,500.25 in dollars.
        give("김성도", "2024-05-05", "주일헌금", dollar ? 1000.25 : 1000);
        give("이성도", "2024-05-12", "주일헌금", 500);
        give("이성도", "2024-05-12", "감사헌금", 12000);
        give("이성도", "2024-05-12", "건축헌금", 100000);
        give("이성도", "2024-06-01", "감사헌금", 777);
        period("2024-05-01", "2024-05-31");
        child<RadioGroup>(&window(), "RadioGroup1")->setItemIndex(order);
        click(&window(), "BitBtn1");

        // Edit2 holds the number of kind rows, Edit1 the formatted total, and m_iCashSumValue the
        // raw sum.
        QCOMPARE(edit("Edit2"), QStringLiteral("2"));
        QCOMPARE(edit("Edit1"), total);
        QCOMPARE(window().m_iCashSumValue, dollar ? 13500.25 : 13500.0);
        QCOMPARE(heads(), (QStringList{"", "헌금종류", "금액합계"}));
        // Two kind rows plus the trailing blank row that gridRows adds.
        QCOMPARE(grid()->rowCount(), 3);
        QCOMPARE(columnTexts(grid(), 1), kinds + QStringList{""});
        QCOMPARE(columnTexts(grid(), 2), amounts + QStringList{""});
        // A successful search shows no message.
        QVERIFY(t->messages->shown.isEmpty());
        if (dollar) shot(&window(), QStringLiteral("cashsearch-dollars"));
    }

    void noOfferingsGiveEmptyGridAndZeroCount()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // One kind plus the blank row. The later search over an empty period clears the count to
        // 0, empties the total and the grid, and blanks the headings.
        QCOMPARE(grid()->rowCount(), 2);
        period("2024-04-01", "2024-04-30");
        click(&window(), "BitBtn1");
        QCOMPARE(edit("Edit2"), QStringLiteral("0"));
        QCOMPARE(edit("Edit1"), QString());
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(heads(), (QStringList{"", "", ""}));
    }

    void periodInWrongOrderKeepsTheResult()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // A start day after the end day warns and keeps the previous grid and total untouched.
        period("2024-06-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(t->messages->texts(), QStringList{"검색기간을 정확하게 입력하십시요"});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        QCOMPARE(edit("Edit1"), QStringLiteral("1,000"));
        QCOMPARE(columnTexts(grid(), 1), (QStringList{"주일헌금", ""}));
        // The preview searches first and stops on the same warning, without a preview.
        QCOMPARE(previewPdf("refused"), QString());
        QCOMPARE(t->messages->texts().size(), 2);
    }

    void enterInADateFieldSearches()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        window().activateWindow();
        auto* first = child<QDateEdit>(&window(), "DateTimePicker1");
        first->setFocus();
        // Return in a date field activates the default button, which runs the search.
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(edit("Edit2"), QStringLiteral("1"));
        QCOMPARE(edit("Edit1"), QStringLiteral("1,000"));
    }

    void searchByName()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        give("김성도", "2024-05-12", "주일헌금", 2000, 2);
        give("박성도", "2024-05-12", "주일헌금", 4000, 3);
        // The name search sums both members with the recorded name (1000 + 2000) and leaves out
        // 박성도.
        byName(QStringLiteral("김성도"));
        click(&window(), "BitBtn1");
        QCOMPARE(columnTexts(grid(), 2), (QStringList{"3,000", ""}));
        QCOMPARE(window().searchText(), QStringLiteral("김성도"));
        shot(&window(), QStringLiteral("cashsearch-byname"));
    }

    void namePickWithoutMatchWarns()
    {
        Fixture::member(kChurch, 1, QStringLiteral("김성도"));
        // The member cache is loaded after the fixture, so the member exists before the pick runs.
        t->dm().LoadMemberCache(0);
        byName(QStringLiteral("최"));
        // No member contains "최", so the pick warns and opens no list.
        child<QAbstractButton>(&window(), "SpeedButton1")->click();
        QCOMPARE(t->messages->texts(), QStringList{"검색 리스트가 없습니다.\n다시 검색해 주시기 바랍니다."});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
    }

    void namePickWithEmptyBoxDoesNothing()
    {
        Fixture::member(kChurch, 1, QStringLiteral("김성도"));
        t->dm().LoadMemberCache(0);
        byName(QString());
        // whenModal sets its returned flag only if a TSearchedList opens modally. With an empty
        // box the pick opens nothing and shows no message; qWait gives a posted dialog time to
        // appear.
        auto seen = whenModal<TSearchedList>([](TSearchedList*) {});
        child<QAbstractButton>(&window(), "SpeedButton1")->click();
        QTest::qWait(30);
        QVERIFY(!*seen);
        QVERIFY(t->messages->shown.isEmpty());
    }

    void namePickListsMembersContainingTheText()
    {
        Fixture::member(kChurch, 1, QStringLiteral("김영수"));
        Fixture::member(kChurch, 2, QStringLiteral("박영희"));
        Fixture::member(kChurch, 3, QStringLiteral("이철수"));
        Fixture::member(QStringLiteral("CH002"), 4, QStringLiteral("최영수"));
        t->dm().LoadMemberCache(0);
        // "영" occurs in 김영수 and 박영희 of this church. 이철수 does not contain it, and 최영수 belongs to
        // CH002.
        byName(QStringLiteral("영"));
        QStringList listed;
        auto seen = whenModal<TSearchedList>([&](TSearchedList* list) {
            QCOMPARE(list->windowTitle(), QStringLiteral("검색된 성도 목록"));
            QAbstractItemModel* m = list->dataGrid()->model();
            for (int r = 0; r < m->rowCount(); ++r) listed << m->index(r, 1).data().toString();
            // Choosing row 1 and accepting copies that member's name into Edit5.
            list->dataGrid()->setCurrentIndex(m->index(1, 0));
            list->accept();
        });
        child<QAbstractButton>(&window(), "SpeedButton1")->click();
        QVERIFY(*seen);
        QCOMPARE(listed, (QStringList{"김영수", "박영희"}));
        QCOMPARE(edit("Edit5"), QStringLiteral("박영희"));
        // The main window's member cache keeps its own filter.
        QCOMPARE(t->dm().MemberCache.filteredCount(), 3);
    }

    void enterInTheNameBoxFocusesTheOrderAndPicks()
    {
        Fixture::member(kChurch, 1, QStringLiteral("김영수"));
        Fixture::member(kChurch, 2, QStringLiteral("김영희"));
        t->dm().LoadMemberCache(0);
        window().activateWindow();
        byName(QStringLiteral("김영"));
        auto* name = child<QLineEdit>(&window(), "Edit5");
        name->setFocus();
        auto seen = whenModal<TSearchedList>([&](TSearchedList* list) { list->accept(); });
        // Return in the name box runs the pick instead of searching. Accepting without moving the
        // selection takes the first row, 김영수, and focus then moves into RadioGroup1. Edit2 stays
        // empty rather than "0", because no search ran.
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(*seen);
        QVERIFY(child<QWidget>(&window(), "RadioGroup1")->isAncestorOf(window().focusWidget()));
        QCOMPARE(name->text(), QStringLiteral("김영수"));
        // Enter in the name box does not also search.
        QCOMPARE(edit("Edit2"), QString());
    }

    void showingAgainKeepsTheChosenKind()
    {
        Fixture::kind(kChurch, QStringLiteral("아주아주긴이름의특별감사헌금"));
        auto* kinds = child<QComboBox>(&window(), "ComboBox7");
        // The drop-down view must be at least 8 pixels wider than the longest kind name in its own
        // font.
        const int widest = QFontMetrics(kinds->view()->font()).horizontalAdvance(QStringLiteral("아주아주긴이름의특별감사헌금"));
        QVERIFY(kinds->view()->minimumWidth() >= widest + 8);
        // After a kind is chosen, the field is switched to names and the window is hidden and
        // shown again. The field returns to the kind search (index 1), and the chosen kind stays
        // selected.
        chooseKind(QStringLiteral("주일헌금"));
        child<QComboBox>(&window(), "ComboBox6")->setCurrentIndex(0);
        window().hide();
        window().show();
        QCOMPARE(child<QComboBox>(&window(), "ComboBox6")->currentIndex(), 1);
        QCOMPARE(kinds->currentText(), QStringLiteral("주일헌금"));
    }

    void excelExportHasTitleAndGrid()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("김성도", "2024-05-12", "감사헌금", 25000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // BitBtn2 exports the current grid and opens exactly one workbook through the platform.
        // Row 1 holds the title, row 2 the headings and rows 3 and 4 the kinds in name order.
        // Column 0 is skipped, matching the grid's empty first column.
        click(&window(), "BitBtn2");
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        QVERIFY(book.size() >= 5);
        QVERIFY2(book[1].join(u'|').contains(QStringLiteral("전체헌금|일자 2024-05-01~2024-05-31")),
                 qPrintable(book[1].join(u'|')));
        QCOMPARE(book[2].mid(1, 2), (QStringList{"헌금종류", "금액합계"}));
        QCOMPARE(book[3].mid(1, 2), (QStringList{"감사헌금", "25,000"}));
        QCOMPARE(book[4].mid(1, 2), (QStringList{"주일헌금", "1,000"}));
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->opened.first());
        // The amount cell is stored as a number and the kind cell as text.
        QVERIFY(cells[3].value(2).number);  // the amount
        QVERIFY(!cells[3].value(1).number);
    }

    void previewPrintsTheKindTotals()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        // 25000.6 rounds to 25,001, and the printed total 26000.6 rounds to 26,001. The separately
        // managed 90000 never prints.
        give("박성도", "2024-05-12", "감사헌금", 25000.6);
        give("박성도", "2024-05-12", "건축헌금", 90000);
        period("2024-05-01", "2024-05-31");
        // BitBtn5 searches first and then opens the preview, which is saved as a PDF.
        const QString pdf = previewPdf("preview");
        QVERIFY(!pdf.isEmpty());
        const QString text = squeezedPdf(pdf);
        for (const char* expected : {"헌금종류별기간별총금액", "검색기간:2024-05-01~2024-05-31", "검색어:전체헌금",
                                     "성명헌금일자헌금종류금액", "감사헌금25,001", "주일헌금1,000", "총금액:26,001",
                                     "출력일자2024-05-12", "Page1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Name and date columns are off: the givers do not print.
        QVERIFY(!text.contains(QStringLiteral("김성도")));
        QVERIFY(!text.contains(QStringLiteral("건축헌금")));
        // The preview searched: the grid shows the same result.
        QCOMPARE(edit("Edit2"), QStringLiteral("2"));
    }

    void previewOfANameSearchNamesTheGiver()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        byName(QStringLiteral("김성도"));
        // In a name search the search line names the typed giver.
        const QString text = squeezedPdf(previewPdf("byname"));
        QVERIFY(text.contains(QStringLiteral("검색어:김성도")));
        QVERIFY(text.contains(QStringLiteral("주일헌금1,000")));
    }

    void directPrintUsesTheLastSearchWithoutSearchingAgain()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // This offering arrives after the search, so it must not print: the direct print uses the
        // last result, and the count stays 1.
        give("김성도", "2024-05-12", "감사헌금", 3000);  // after the search
        const QString pdf = printedPdf("printed");
        QVERIFY(!pdf.isEmpty());
        const QString text = squeezedPdf(pdf);
        QVERIFY(text.contains(QStringLiteral("주일헌금1,000")));
        QVERIFY(!text.contains(QStringLiteral("감사헌금")));
        QVERIFY(text.contains(QStringLiteral("총금액:1,000")));
        QCOMPARE(edit("Edit2"), QStringLiteral("1"));
    }

    void directPrintBeforeAnySearchPrintsAnEmptyList()
    {
        // Before any search the print still has title and headings; the empty total runs straight
        // into the footer's print date.
        const QString text = squeezedPdf(printedPdf("empty"));
        QVERIFY(text.contains(QStringLiteral("헌금종류별기간별총금액")));
        QVERIFY(text.contains(QStringLiteral("성명헌금일자헌금종류금액")));
        QVERIFY(text.contains(QStringLiteral("총금액:출력일자")));
    }

    void databaseErrorIsShownByTheErrorHandler()
    {
        window();
        // Renaming CONTRIBUTION makes the search's query fail. The table is renamed back straight
        // after the click, before any assertion, so a failing check cannot leave it renamed for
        // later tests. Exactly one error message must appear.
        TestDatabase::instance().exec(QStringLiteral("rename table CONTRIBUTION to CONTRIBUTION_away"));
        click(&window(), "BitBtn1");
        TestDatabase::instance().exec(QStringLiteral("rename table CONTRIBUTION_away to CONTRIBUTION"));
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Error);
    }

    // Closing destroys the window: the next opening is a new window with
    // today's dates and no result.
    void closingDestroysTheWindow()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        // The handler runs while the window from the menu item is modal: it searches from the
        // first day of the period, expects one row, and closes the window with BitBtn3.
        TCash_Input main(**t);
        QAction* item = main.menuAction(QStringLiteral("헌금종류별 기간별 총금액"));
        QVERIFY(item && item->isEnabled());
        QPointer<TCashSearch> first;
        auto seen = whenModal<TCashSearch>([&](TCashSearch* s) {
            first = s;
            child<QDateEdit>(s, "DateTimePicker1")->setDate(QDate(2024, 5, 1));
            click(s, "BitBtn1");
            QCOMPARE(s->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("1"));
            shot(s, QStringLiteral("cashsearch"));
            click(s, "BitBtn3");
        });
        item->trigger();
        QVERIFY(*seen);
        // The short wait lets deferred deletion run; the QPointer then reads null, and the main
        // window no longer lists the screen.
        QTest::qWait(20);
        QVERIFY(!first);
        QVERIFY(!main.screenInstance(QStringLiteral("TCashSearch")));
        QDate firstDay;
        QString count = QStringLiteral("unseen");
        // A second opening gives a new window with the current day as its start and an empty
        // count, so nothing from the first window carried over.
        auto again = whenModal<TCashSearch>([&](TCashSearch* s) {
            firstDay = child<QDateEdit>(s, "DateTimePicker1")->date();
            count = s->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text();
            s->close();
        });
        item->trigger();
        QVERIFY(*again);
        QCOMPARE(firstDay, t->fixedNow.date());
        QCOMPARE(count, QString());
    }

    // While the window is open, opening it again brings the same window to the front.
    void openingWhileOpenRaisesTheSameWindow()
    {
        TCash_Input main(**t);
        QAction* item = main.menuAction(QStringLiteral("헌금종류별 기간별 총금액"));
        QWidget* reopened = nullptr;
        int windows = 0;
        bool stillModal = false;
        auto seen = whenModal<TCashSearch>([&](TCashSearch* s) {
            // Asking the main window to open the screen while it is open returns the same widget.
            // That widget stays the single instance and remains the active modal widget.
            reopened = main.openScreen({QStringLiteral("TCashSearch"), OpenMode::Modal});
            QCOMPARE(reopened, static_cast<QWidget*>(s));
            windows = main.findChildren<TCashSearch*>().size();
            stillModal = s->isVisible() && QApplication::activeModalWidget() == s;
            s->close();
        });
        item->trigger();
        QVERIFY(*seen);
        QVERIFY(reopened);
        QCOMPARE(windows, 1);
        QVERIFY(stillModal);
    }

    // The name pick reads the members when it runs: a member the membership
    // program registered after the login is found; the typed text is matched
    // literally and only the church's members are listed.
    void namePickReadsTheMembersAtPickTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        // A member added after the cache load is still found, so the pick reads the database when
        // it runs. "%" matches literally, and another church's member is never listed.
        QTest::newRow("registered after the login") << "새신" << QStringList{"박새신자"};
        QTest::newRow("wildcard typed") << "%" << QStringList{"100%감사"};
        QTest::newRow("another church's member") << "남의" << QStringList{};
    }
    void namePickReadsTheMembersAtPickTime()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        Fixture::member(kChurch, 1, QStringLiteral("김영수"));
        // The cache is loaded before the later members exist, so only a pick that reads the
        // database at pick time can list them.
        t->dm().LoadMemberCache(0);  // the login's list
        Fixture::member(kChurch, 2, QStringLiteral("박새신자"));
        Fixture::member(kChurch, 3, QStringLiteral("100%감사"));
        Fixture::member(QStringLiteral("CH002"), 4, QStringLiteral("남의교인"));
        byName(typed);
        QStringList shown;
        auto seen = whenModal<TSearchedList>([&](TSearchedList* list) {
            QAbstractItemModel* m = list->dataGrid()->model();
            for (int r = 0; r < m->rowCount(); ++r) shown << m->index(r, 1).data().toString();
            list->accept();
        });
        child<QAbstractButton>(&window(), "SpeedButton1")->click();
        QTest::qWait(30);
        QCOMPARE(shown, listed);
        // With no match no dialog opens and the warning is shown; otherwise the accepted first row
        // is copied into the name box.
        if (listed.isEmpty()) {
            QVERIFY(!*seen);
            QCOMPARE(t->messages->texts(), QStringList{"검색 리스트가 없습니다.\n다시 검색해 주시기 바랍니다."});
        } else {
            QCOMPARE(edit("Edit5"), listed.first());
        }
    }

    // A database error during the pick is shown by the general error handler.
    void databaseErrorWhilePickingIsShown()
    {
        byName(QStringLiteral("김"));
        // Renaming Person makes the pick's query fail; the table is restored before the checks,
        // and exactly one error message must appear.
        TestDatabase::instance().exec(QStringLiteral("rename table Person to Person_away"));
        child<QAbstractButton>(&window(), "SpeedButton1")->click();
        TestDatabase::instance().exec(QStringLiteral("rename table Person_away to Person"));
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Error);
    }
};

// QTEST_MAIN creates the application object that the windows, dialogs and fonts need.
QTEST_MAIN(TestCashSearch)
#include "tst_cashsearch.moc"
