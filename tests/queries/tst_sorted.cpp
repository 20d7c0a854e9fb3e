// The sorted offering queries on the real database: totals per giver of a kind,
// every offering of a kind, and one member's (or family's) offerings by day and
// by kind, driven through their windows (search, pick, previews and prints).
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "SqlFiles.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "data/SeparateKinds.h"
#include "offering/SearchedListUnit.h"
#include "queries/CashSortContriName.h"
#include "queries/CashSortName.h"
#include "queries/CashSortPersonContri.h"
#include "queries/CashSortPersonDay.h"
#include "queries/SortedQueries.h"
#include "shell/Cash.h"
#include "widgets/RadioGroup.h"

using namespace WindowDriver;

namespace {

// Church code used by default; rows stored under another code, such as CH002, must stay out of
// every result.
const QString kChurch = QStringLiteral("CH001");

// The member number tells apart givers who share a name, which several tests rely on, since rows
// are grouped by number and not by name.
void give(const QString& name, const char* day, const QString& kind, double cash, int perNum = 1,
          const QString& church = kChurch)
{
    Fixture::offering(church, perNum, name, QString::fromLatin1(day), kind, cash);
}


// All whitespace is removed so that text checks match however the PDF extractor breaks or spaces
// the runs.
QString squeezedPdf(const QString& path) { return pdfText(path).remove(QRegularExpression(QStringLiteral("\\s"))); }

// A column with no header item yields an empty string, so the blank leading column still takes its
// place in the list.
QStringList heads(QTableWidget* grid)
{
    QStringList h;
    for (int c = 0; c < grid->columnCount(); ++c)
        h << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
    return h;
}

// Buttons are read by index until button(i) returns null, so the list has exactly the group's
// items in order.
QStringList radioItems(RadioGroup* group)
{
    QStringList items;
    for (int i = 0; group->button(i); ++i) items << group->button(i)->text();
    return items;
}

}  // namespace

// Manages its windows itself, so several window classes can be opened in one test.
class TestSorted : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> t;
    // Declared after t, so the windows are destroyed before the context they were built on; init
    // and cleanup also clear them before the context is replaced.
    std::vector<std::unique_ptr<QWidget>> windows;
    // Holds the PDF files that the previews and prints produce.
    QTemporaryDir dir;

    // Builds the window on the test context and shows it. The test keeps ownership, so the
    // returned reference is valid until the windows are cleared in init or cleanup.
    template <class W>
    W& open()
    {
        auto w = std::make_unique<W>(**t);
        W& ref = *w;
        w->show();
        windows.push_back(std::move(w));
        return ref;
    }
    static QTableWidget* grid(QWidget* w) { return child<QTableWidget>(w, "AdvStringGrid1"); }
    static QString edit(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
    // The rows the server has sent on the program's connection so far.
    qlonglong rowsSent()
    {
        return t->dm()
            .scalar(QStringLiteral("select variable_value from information_schema.session_status"
                                   " where variable_name = 'ROWS_SENT'"))
            .toLongLong();
    }
    static void period(QWidget* w, const char* first, const char* last) { setPeriod(w, first, last); }
    // The index's meaning depends on the window: in TCashByName 1 is 금액, and in TCashByContriName
    // 3 is 금액.
    static void order(QWidget* w, int index) { child<RadioGroup>(w, "RadioGroup1")->setItemIndex(index); }
    // Index 0 is 가족기록포함 and 1 is 가족기록제외, as the radio item checks show.
    static void family(QWidget* w, bool include) { child<RadioGroup>(w, "RadioGroup2")->setItemIndex(include ? 0 : 1); }

    // Types a name and picks the list row `row` (by the pick button).
    void pick(QWidget* w, const QString& name, int row = 0)
    {
        child<QLineEdit>(w, "Edit5")->setText(name);
        // The handler is registered before the click because the pick list is modal and blocks
        // inside click(). It selects the given row and accepts, and seen records that the list
        // actually came up.
        auto seen = whenModal<TSearchedList>([row](TSearchedList* list) {
            QAbstractItemModel* m = list->dataGrid()->model();
            list->dataGrid()->setCurrentIndex(m->index(row, 0));
            list->accept();
        });
        child<QAbstractButton>(w, "SpeedButton1")->click();
        QVERIFY(*seen);
    }

    // The preview of `button`, saved by its "PDF로 저장"; empty when none came up.
    QString previewPdf(QWidget* w, const char* button, const QString& name)
    {
        // Returns an empty path when no preview dialog came up, which lets tests tell a refused
        // preview from an empty one.
        return WindowDriver::previewPdf(*t, w, button, dir.filePath(name + QStringLiteral(".pdf")), name);
    }
    // A direct print: straight to the default printer, no dialog.
    QString printedPdf(QWidget* w, const char* button, const QString& name)
    {
        return directPrint(*t->platform, w, button, dir.filePath(name + QStringLiteral(".pdf")));
    }

    // A family: 김아버지 (1) and 김어머니 (2) share "F1"; 김아들 (3) too; 박이웃 (4) has none.
    void family3()
    {
        // Members 1 to 3 share family code F1 in CH001. Member 6 also has F1 but belongs to CH002,
        // so it must never join the family. Members 4 and 5 have no family code.
        Fixture::member(kChurch, 1, QStringLiteral("김아버지"), QStringLiteral("F1"));
        Fixture::member(kChurch, 2, QStringLiteral("김어머니"), QStringLiteral("F1"));
        Fixture::member(kChurch, 3, QStringLiteral("김아들"), QStringLiteral("F1"));
        Fixture::member(kChurch, 4, QStringLiteral("박이웃"));
        Fixture::member(kChurch, 5, QStringLiteral("최이웃"));
        Fixture::member(QStringLiteral("CH002"), 6, QStringLiteral("남의교회"), QStringLiteral("F1"));
        // The member cache is reloaded after the inserts so that the program sees these members.
        t->dm().LoadMemberCache(0);
        // With the period of May: 김아버지 gives 6,000 in total, 김어머니 2,000, 김아들 300, 박이웃 70,000 and
        // 최이웃 90,000; 남의교회 gives 80,000 in CH002.
        give("김아버지", "2024-05-05", "주일헌금", 1000, 1);
        give("김아버지", "2024-05-12", "감사헌금", 5000, 1);
        give("김어머니", "2024-05-05", "주일헌금", 2000, 2);
        give("김아들", "2024-05-12", "주일헌금", 300, 3);
        give("박이웃", "2024-05-12", "주일헌금", 70000, 4);
        give("최이웃", "2024-05-12", "주일헌금", 90000, 5);
        give("남의교회", "2024-05-12", "주일헌금", 80000, 6, QStringLiteral("CH002"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        useProgramFonts();
        QVERIFY(koreanFontInstalled());
    }

    void init()
    {
        // Windows are cleared before the tables are truncated and the context is replaced, because
        // they hold a reference to the old context.
        windows.clear();
        TestDatabase::instance().truncateAll();
        t = std::make_unique<TestContext>(kChurch, 1);
        // 감사헌금2 begins with 감사헌금, which the kind-match test uses. 건축헌금 is flagged as separately
        // managed.
        Fixture::kinds(kChurch, {{"주일헌금"}, {"감사헌금"}, {"감사헌금2"}, {"건축헌금", true}});
    }

    void cleanup() { windows.clear(); }

    // ---- plain pieces ----

    void familyEntryTextAndNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("number and name") << "12 김성도" << 12;
        QTest::newRow("name with a blank") << "7 김 성도" << 7;
        QTest::newRow("number only") << "31" << 31;
    }
    void familyEntryTextAndNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        // The number is taken from the leading digits, so a blank inside the name does not matter:
        // "7 김 성도" gives 7.
        QCOMPARE(SortedQueries::familyEntryNumber(text), number);
        // Formatting is the reverse, the number, one space and the name.
        QCOMPARE(SortedQueries::familyEntryText({12, QStringLiteral("김성도")}), QStringLiteral("12 김성도"));
    }

    void gridsHaveHeadsRowsAndAnEmptyLastRow()
    {
        // One offering of 1234.5. Row 0 of each grid holds the heads, and the last row is all
        // empty.
        const std::vector<SortedQueries::Offering> rows{{7, day("2024-05-05"), "김성도", "주일헌금", 1234.5}};
        const auto g = SortedQueries::personDayGrid(rows, false);
        QCOMPARE(g.size(), size_t(3));
        QCOMPARE(g[0], (QStringList{"", "교적번호", "헌금일자", "성명", "헌금종류", "금액"}));
        // Outside dollar mode the amount is rounded to a whole number with thousands separators:
        // 1234.5 becomes "1,235".
        QCOMPARE(g[1], (QStringList{"", "7", "2024-05-05", "김성도", "주일헌금", "1,235"}));
        QCOMPARE(g[2], QStringList(6, QString()));
        // In dollar mode the fraction is kept: "1,234.5".
        QCOMPARE(SortedQueries::entryGrid(rows, true)[1], (QStringList{"", "2024-05-05", "김성도", "주일헌금", "1,234.5"}));
        // A giver whose total is 0 shows an empty amount cell rather than "0".
        QCOMPARE(SortedQueries::giverGrid({{1, "김성도", 0}}, false)[1], (QStringList{"", "김성도", ""}));
        // An empty result gives an empty grid, without even the heads row.
        QVERIFY(SortedQueries::entryGrid({}, false).empty());
        QVERIFY(SortedQueries::kindTotalGrid({}, false).empty());
    }

    void noMemberRestrictsToNothing()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000, 1);
        // An empty member set restricts the search to no one, not to everyone, even though an
        // offering exists.
        const auto s = SortedQueries::memberOfferingsSql(kChurch, day("2024-05-01"), day("2024-05-31"), {},
                                                         SortedQueries::PersonDayOrder::ByDay);
        QVERIFY(SortedQueries::readOfferings(t->dm(), s).empty());
        // Member 1 has one kind in May, so the kind totals have one row.
        const auto k = SortedQueries::memberKindTotalsSql(kChurch, day("2024-05-01"), day("2024-05-31"), {1},
                                                          SortedQueries::PersonKindOrder::ByKind);
        QCOMPARE(SortedQueries::readKindTotals(t->dm(), k).size(), size_t(1));
    }

    // ---- 헌금종류별 개인별 총금액 ----

    void byNameGivesOneRowPerMemberNumber_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("amounts");
        // Order 0, 성명: both 김성도 rows, numbers 1 and 2 with 3,000 and 500, come before 박성도's 2,000.
        QTest::newRow("성명") << 0 << QStringList{"김성도", "김성도", "박성도", ""} << QStringList{"3,000", "500", "2,000", ""};
        // Order 1, 금액: the totals rise, 500, then 2,000, then 3,000.
        QTest::newRow("금액") << 1 << QStringList{"김성도", "박성도", "김성도", ""} << QStringList{"500", "2,000", "3,000", ""};
    }
    void byNameGivesOneRowPerMemberNumber()
    {
        QFETCH(int, order);
        QFETCH(QStringList, names);
        QFETCH(QStringList, amounts);
        // Member 1 gives 1,000 + 2,000 = 3,000. The 90,000 of 건축헌금 and the June offering are left
        // out, so the grand total is 3,000 + 500 + 2,000 = 5,500 over three givers.
        give("김성도", "2024-05-05", "주일헌금", 1000, 1);
        give("김성도", "2024-05-12", "주일헌금", 2000, 1);
        give("김성도", "2024-05-12", "주일헌금", 500, 2);  // the same name, another member
        give("박성도", "2024-05-12", "주일헌금", 2000, 3);
        give("박성도", "2024-05-12", "건축헌금", 90000, 3);
        give("박성도", "2024-06-01", "주일헌금", 7, 3);
        auto& w = open<TCashByName>();
        QCOMPARE(w.windowTitle(), QStringLiteral("헌금종류별 개인별 총금액"));
        QCOMPARE(radioItems(child<RadioGroup>(&w, "RadioGroup1")), (QStringList{"성명", "금액"}));
        QCOMPARE(child<QPushButton>(&w, "BitBtn4")->text(), QStringLiteral("결 과 출 력"));
        QCOMPARE(child<QComboBox>(&w, "ComboBox6")->currentText(), QStringLiteral("헌금종류"));
        period(&w, "2024-05-01", "2024-05-31");
        this->order(&w, order);
        click(&w, "BitBtn1");
        QCOMPARE(heads(grid(&w)), (QStringList{"", "성명", "금액합계"}));
        QCOMPARE(columnTexts(grid(&w), 1), names);
        QCOMPARE(columnTexts(grid(&w), 2), amounts);
        QCOMPARE(edit(&w, "Edit2"), QStringLiteral("3"));
        QCOMPARE(edit(&w, "Edit1"), QStringLiteral("5,500"));
        QCOMPARE(w.m_iCashSumValue, 5500.0);
        if (order == 1) shot(&w, QStringLiteral("cashbyname"));
    }

    void byNameOfOneKindIncludesLongerKindNames()
    {
        // The kind is matched as a prefix: choosing 감사헌금 also counts 감사헌금2, so 1,000 + 200 = 1,200
        // in one row.
        give("김성도", "2024-05-05", "감사헌금", 1000, 1);
        give("김성도", "2024-05-05", "감사헌금2", 200, 1);
        give("박성도", "2024-05-05", "건축헌금", 50000, 2);
        auto& w = open<TCashByName>();
        period(&w, "2024-05-01", "2024-05-31");
        chooseKind(&w, QStringLiteral("감사헌금"));
        click(&w, "BitBtn1");
        QCOMPARE(columnTexts(grid(&w), 2), (QStringList{"1,200", ""}));
        // A separately managed kind chosen by name shows its givers.
        chooseKind(&w, QStringLiteral("건축헌금"));
        click(&w, "BitBtn1");
        QCOMPARE(columnTexts(grid(&w), 1), (QStringList{"박성도", ""}));
    }

    void byNameRequiresTheKindField()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        auto& w = open<TCashByName>();
        // Searching right after opening, before any period is set, already lists the offering: two
        // rows, the offering and the trailer.
        click(&w, "BitBtn1");
        QCOMPARE(grid(&w)->rowCount(), 2);
        // Index 0 switches the search field away from the kind, and this window refuses that.
        child<QComboBox>(&w, "ComboBox6")->setCurrentIndex(0);
        child<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("김성도"));
        click(&w, "BitBtn1");
        QCOMPARE(t->messages->texts(), QStringList{"검색조건을 헌금종류으로 설정하십시요."});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        // The refused search also empties the grid instead of keeping the earlier result.
        QCOMPARE(grid(&w)->rowCount(), 0);
        // The preview searches first and stops on the same warning.
        QVERIFY(!opensModal(&w, "BitBtn5"));
    }

    void byNamePreviewAndPrintListTheGivers()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        give("박성도", "2024-05-12", "주일헌금", 25000, 2);
        auto& w = open<TCashByName>();
        period(&w, "2024-05-01", "2024-05-31");
        // No search is clicked here: the preview runs the search itself.
        const QString text = squeezedPdf(previewPdf(&w, "BitBtn5", QStringLiteral("cashbyname-preview")));
        for (const char* expected : {"헌금종류별개인별총금액", "검색기간:2024-05-01~2024-05-31", "검색어:전체헌금",
                                     "김성도1,000", "박성도25,000", "총금액:26,000"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // This window's print leaves out the kind column, so the pair of kind and amount never
        // appears.
        QVERIFY(!text.contains(QStringLiteral("주일헌금1,000")));  // the kind column is off
        // "결 과 출 력" prints the last result without searching again.
        give("최성도", "2024-05-12", "주일헌금", 5, 3);
        // 최성도 was added after the preview's search, so the print must still show 26,000 and no
        // 최성도.
        const QString printed = squeezedPdf(printedPdf(&w, "BitBtn4", QStringLiteral("cashbyname-print")));
        QVERIFY(printed.contains(QStringLiteral("총금액:26,000")));
        QVERIFY(!printed.contains(QStringLiteral("최성도")));
    }

    // ---- 헌금종류별 금액(입력순) ----

    void contriNameShowsEveryOfferingInTheChosenOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("amounts");
        // Order 0, 일자: 05-05 with 1,000, then 05-06 with 3,000, then the two 05-12 offerings,
        // 2,000 and 500, in entry order.
        QTest::newRow("일자") << 0 << QStringList{"1,000", "3,000", "2,000", "500", ""};
        // Order 1, 헌금: 감사헌금 with 3,000, 감사헌금2 with 500, then the two 주일헌금.
        QTest::newRow("헌금") << 1 << QStringList{"3,000", "500", "1,000", "2,000", ""};
        QTest::newRow("성명") << 2 << QStringList{"1,000", "3,000", "2,000", "500", ""};
        // Order 3, 금액: the largest first.
        QTest::newRow("금액") << 3 << QStringList{"3,000", "2,000", "1,000", "500", ""};
    }
    void contriNameShowsEveryOfferingInTheChosenOrder()
    {
        QFETCH(int, order);
        QFETCH(QStringList, amounts);
        // Four offerings count toward a total of 6,500. The 99,000 of 건축헌금, a separately managed
        // kind, is left out under 전체헌금.
        give("김성도", "2024-05-05", "주일헌금", 1000, 1);
        give("박성도", "2024-05-12", "주일헌금", 2000, 2);
        give("김성도", "2024-05-06", "감사헌금", 3000, 1);
        give("박성도", "2024-05-12", "감사헌금2", 500, 2);
        give("박성도", "2024-05-12", "건축헌금", 99000, 2);
        auto& w = open<TCashByContriName>();
        QCOMPARE(w.windowTitle(), QStringLiteral("헌금종류별 금액(입력순)"));
        QCOMPARE(radioItems(child<RadioGroup>(&w, "RadioGroup1")), (QStringList{"일자", "헌금", "성명", "금액"}));
        QCOMPARE(child<QComboBox>(&w, "ComboBox7")->currentText(), QStringLiteral("전체헌금"));
        period(&w, "2024-05-01", "2024-05-31");
        this->order(&w, order);
        click(&w, "BitBtn1");
        QCOMPARE(heads(grid(&w)), (QStringList{"", "헌금일자", "성명", "헌금종류", "금액"}));
        QCOMPARE(columnTexts(grid(&w), 4), amounts);
        QCOMPARE(edit(&w, "Edit2"), QStringLiteral("4"));
        QCOMPARE(edit(&w, "Edit1"), QStringLiteral("6,500"));
        if (order == 0) {
            QCOMPARE(rowTexts(grid(&w), 0), (QStringList{"", "2024-05-05", "김성도", "주일헌금", "1,000"}));
            shot(&w, QStringLiteral("cashbycontriname"));
        }
    }

    void contriNameByRecordedGiverName()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000, 1);
        give("김성도", "2024-05-05", "건축헌금", 9000, 2);
        give("김성도2", "2024-05-05", "주일헌금", 7, 3);
        auto& w = open<TCashByContriName>();
        period(&w, "2024-05-01", "2024-05-31");
        // Index 0 searches by recorded giver name. The blanks around the typed name are ignored,
        // and the match is exact, so 김성도2 is left out.
        child<QComboBox>(&w, "ComboBox6")->setCurrentIndex(0);
        child<QLineEdit>(&w, "Edit5")->setText(QStringLiteral(" 김성도 "));
        click(&w, "BitBtn1");
        // Matching by name keeps both member numbers and includes the separately managed 건축헌금:
        // 1,000 and 9,000.
        QCOMPARE(columnTexts(grid(&w), 4), (QStringList{"1,000", "9,000", ""}));
        QVERIFY(t->messages->shown.isEmpty());
    }

    void contriNamePreviewsGroupByKind()
    {
        give("김성도", "2024-05-05", "감사헌금", 3000, 1);
        give("박성도", "2024-05-12", "감사헌금", 2000, 2);
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        give("김성도", "2024-05-12", "건축헌금", 50000, 1);
        auto& w = open<TCashByContriName>();
        QCOMPARE(child<QPushButton>(&w, "BitBtn5")->text(), QStringLiteral("미리보기1"));
        QCOMPARE(child<QPushButton>(&w, "BitBtn4")->text(), QStringLiteral("미리보기2"));
        // 미리보기1 sits left of 미리보기2 on screen.
        QVERIFY(child<QPushButton>(&w, "BitBtn5")->x() < child<QPushButton>(&w, "BitBtn4")->x());
        period(&w, "2024-05-01", "2024-05-31");
        this->order(&w, 1);
        const QString one = squeezedPdf(previewPdf(&w, "BitBtn5", QStringLiteral("cashbycontriname-preview1")));
        // Grouped by kind: 감사헌금 has 2 rows with a subtotal of 5,000 and 주일헌금 has a subtotal of
        // 1,000, for 3 rows and 6,000 in all; 건축헌금 stays out.
        for (const char* expected : {"헌금종류별금액(입력순)", "검색어:전체헌금", "김성도2024-05-05감사헌금3,000",
                                     "건수:2건", "소계:5,000", "소계:1,000", "총3건", "합계:6,000"})
            QVERIFY2(one.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!one.contains(QStringLiteral("건축헌금")));
        const QString two = squeezedPdf(previewPdf(&w, "BitBtn4", QStringLiteral("cashbycontriname-preview2")));
        QVERIFY(two.contains(QStringLiteral("총3건")));
        QVERIFY(two.contains(QStringLiteral("합계:6,000")));
        // The preview searched first, so the count box shows the 3 offerings.
        QCOMPARE(edit(&w, "Edit2"), QStringLiteral("3"));
    }

    // Ties on day, name and amount, a null name and a null amount, so that
    // blocks end inside runs of equal keys: read in blocks of 4 the list is the
    // one statement's list, with and without the optional indexes.
    void blocksReadTheListInItsOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("indexes");
        // Eight rows: each of the four orders, on plain tables and with the optional indexes.
        for (const bool indexes : {false, true})
            for (int order = 0; order < 4; ++order)
                QTest::addRow("order %d%s", order, indexes ? ", optional indexes" : "") << order << indexes;
    }
    void blocksReadTheListInItsOrder()
    {
        QFETCH(int, order);
        QFETCH(bool, indexes);
        // The optional indexes exist only while applied is in scope, which covers this whole test.
        const OptionalIndexes applied(indexes);
        // The remainders of i by 3, 2, 4 and 5 repeat giver names, days, kinds and amounts, with 0
        // for every fifth row. Member numbers 1 to 30 tell the rows apart.
        for (int i = 0; i < 30; ++i)
            give(i % 3 ? "김성도" : "박성도", i % 2 ? "2024-05-05" : "2024-05-12", i % 4 ? "주일헌금" : "감사헌금",
                 (i % 5) * 1000, i + 1);
        give("최성도", "2024-05-12", "건축헌금", 500, 99);  // separately managed: left out
        // One row with a null name and one with a null amount, so that ordering has to place
        // nulls.
        TestDatabase::instance().exec(QStringLiteral(
            "insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, churchcode) values"
            " (null, 31, '2024-05-05', '주일헌금', 700, 'CH001'), ('김성도', 32, '2024-05-05', '주일헌금', null, 'CH001')"));
        const auto list = SortedQueries::kindOfferings(
            kChurch, day("2024-05-01"), day("2024-05-31"),
            OfferingSearch::kindCondition(QStringLiteral("전체헌금"), readSeparateKinds(t->dm())),
            SortedQueries::ListScope::AllKinds,
            static_cast<SortedQueries::EntryOrder>(order));
        // Reading everything in one block of 1000 gives the reference order and sum to compare
        // against.
        SortedQueries::OfferingBlocks once(t->dm(), list);
        std::vector<int> expected;
        double sum = 0;
        for (const auto& r : once.next(1000)) {
            expected.push_back(r.perNum);
            sum += r.cash;
        }
        // 30 offerings plus the 2 null rows make 32; 최성도's separately managed offering is left
        // out.
        QCOMPARE(expected.size(), size_t(32));
        SortedQueries::OfferingBlocks blocks(t->dm(), list);
        std::vector<int> read;
        // Blocks of 4 end inside runs of equal keys; the list read block by block must equal the
        // one-block list exactly.
        while (!blocks.finished())
            for (const auto& r : blocks.next(4)) read.push_back(r.perNum);
        QCOMPARE(read, expected);
        const SortedQueries::ListTotals totals = SortedQueries::listTotals(t->dm(), list);
        QCOMPARE(totals.count, 32);
        // The amounts are whole numbers, so the double sums compare exactly.
        QCOMPARE(totals.sum, sum);
    }

    // 450 offerings, more than the grid's first block: the totals are the whole
    // list's, the rows follow as the grid scrolls; the workbook and the preview
    // hold every row, and the grid still scrolls on after them.
    void contriNameReadsALongListInBlocks()
    {
        // Entry i has amount i × 10, so no two amounts are equal and the 금액 order is fully fixed:
        // 4,500 down to 10. The total is 10 × (450 × 451 / 2) = 1,014,750.
        for (int i = 1; i <= 450; ++i)
            give(QStringLiteral("성도%1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? "2024-05-05" : "2024-05-12",
                 i % 3 ? "주일헌금" : "감사헌금", i * 10, i);
        QStringList amounts;
        // English locale formatting gives the comma separators that the grid shows, for example
        // 4,500.
        for (int i = 450; i >= 1; --i) amounts << QLocale(QLocale::English).toString(i * 10);
        auto& w = open<TCashByContriName>();
        period(&w, "2024-05-01", "2024-05-31");
        order(&w, 3);  // 금액: the largest first
        click(&w, "BitBtn1");
        QCOMPARE(edit(&w, "Edit2"), QStringLiteral("450"));
        QCOMPARE(edit(&w, "Edit1"), QStringLiteral("1,014,750"));
        // Only the first block of 200 is on the grid, while the count and sum already cover all
        // 450 rows.
        QCOMPARE(grid(&w)->rowCount(), 200);
        QCOMPARE(columnTexts(grid(&w), 4), amounts.mid(0, 200));

        click(&w, "BitBtn2");
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        QStringList written;
        // Data rows begin at book index 3; column 4 is the amount. All 450 rows are written, then
        // the empty trailing row.
        for (int r = 3; r < book.size(); ++r) written << book[r].value(4);
        QCOMPARE(written, amounts + QStringList{QString()});

        const QString preview = squeezedPdf(previewPdf(&w, "BitBtn5", QStringLiteral("cashbycontriname-long")));
        QVERIFY(preview.contains(QStringLiteral("총450건")));
        QVERIFY(preview.contains(QStringLiteral("합계:1,014,750")));

        QCOMPARE(grid(&w)->rowCount(), 200);  // the preview searched again
        scrollToTheEnd(grid(&w));
        QCOMPARE(columnTexts(grid(&w), 4), amounts + QStringList{QString()});
    }

    // Ctrl+End on a year-long list shows its last rows at once, in each order,
    // on the plain tables and with the optional indexes: the last block is read
    // back from the end, the rows before it are neither shown nor sent.
    void contriNameJumpsToTheEnd_data() { blocksReadTheListInItsOrder_data(); }  // every order, both kinds of table
    void contriNameJumpsToTheEnd()
    {
        QFETCH(int, order);
        QFETCH(bool, indexes);
        const int count = 2500;
        // seq modulo 700, 28 and 900 repeats names, days and amounts, so every order has many
        // ties. For example, seq 701 gives 성도001 on 2024-05-02 with 7,010, and because 701 % 3 is
        // 2 it is 주일헌금.
        TestDatabase::instance().exec(
            QStringLiteral(
                "insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, churchcode)"
                " select concat('성도', lpad(seq % 700, 3, '0')), seq, '2024-05-01' + interval (seq % 28) day,"
                " if(seq % 3, '주일헌금', '감사헌금'), (seq % 900) * 10, 'CH001' from seq_1_to_%1")
                .arg(count));
        const OptionalIndexes applied(indexes);
        const auto list = SortedQueries::kindOfferings(kChurch, day("2024-05-01"), day("2024-05-31"),
                                                       OfferingSearch::kindCondition(QStringLiteral("전체헌금"),
                                                                                     readSeparateKinds(t->dm())),
                                                       SortedQueries::ListScope::AllKinds,
                                                       static_cast<SortedQueries::EntryOrder>(order));
        // Asking for one more row than exists reads the whole list in one block; it must hold
        // exactly count rows.
        const std::vector<SortedQueries::Offering> whole = SortedQueries::OfferingBlocks(t->dm(), list).next(count + 1);
        QCOMPARE(int(whole.size()), count);

        auto& w = open<TCashByContriName>();
        period(&w, "2024-05-01", "2024-05-31");
        this->order(&w, order);
        click(&w, "BitBtn1");
        QCOMPARE(edit(&w, "Edit2"), QString::number(count));
        QCOMPARE(grid(&w)->rowCount(), 200);
        const qlonglong sentBefore = rowsSent();
        grid(&w)->setFocus();
        QTest::keyClick(grid(&w), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid(&w)->rowCount(), count + 1);
        // Ctrl+End puts the current row on the empty trailer, one past the last offering.
        QCOMPARE(grid(&w)->currentRow(), count);  // the empty last row
        // The expected cells come from entryCells with the session's dollar mode, so they are
        // formatted the same way as the grid.
        const bool dollar = t->ctx->session.DollarMode;
        for (int r : {count - 1, count - 2, count - 300})
            QCOMPARE(rowTexts(grid(&w), r), SortedQueries::entryCells(whole[size_t(r)], dollar));
        // The middle row has no item: nothing between the first block and the end was filled.
        QVERIFY(!grid(&w)->item(count / 2, 2));
        const qlonglong sent = rowsSent() - sentBefore;
        // Only the blocks near the end are read, about 400 rows with a small margin, not the whole
        // list.
        QVERIFY2(sent <= 400 + 5, qPrintable(QString::number(sent)));

        // The workbook still holds every row in the list's order.
        click(&w, "BitBtn2");
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        // Three leading rows (with the title and the heads), every offering, then the empty
        // trailing row.
        QCOMPARE(book.size(), 3 + count + 1);
        // The sample rows straddle the block boundary at 199 and 200 and include the middle, which
        // the grid never showed.
        for (int r : {0, 199, 200, count / 2, count - 1})
            QCOMPARE(book[3 + r].mid(1, 4), SortedQueries::entryCells(whole[size_t(r)], dollar).mid(1, 4));
    }

    void contriNameExportsItsGrid()
    {
        give("김성도", "2024-05-05", "주일헌금", 1000, 1);
        auto& w = open<TCashByContriName>();
        period(&w, "2024-05-01", "2024-05-31");
        click(&w, "BitBtn1");
        click(&w, "BitBtn2");
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        QVERIFY(book.size() >= 4);
        // The title row holds the kind and the period, joined by "|" for the check.
        QVERIFY2(book[1].join(u'|').contains(QStringLiteral("전체헌금|일자 2024-05-01~2024-05-31")),
                 qPrintable(book[1].join(u'|')));
        QCOMPARE(book[2].mid(1, 4), (QStringList{"헌금일자", "성명", "헌금종류", "금액"}));
        QCOMPARE(book[3].mid(1, 4), (QStringList{"2024-05-05", "김성도", "주일헌금", "1,000"}));
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->opened.first());
        // The amount is stored as a number and the day as text.
        QVERIFY(cells[3].value(4).number);
        QVERIFY(!cells[3].value(1).number);
    }

    // ---- 개인별 일자별 헌금액 ----

    void personDayShowsTheNameField()
    {
        auto& w = open<TCashByPersonDay>();
        QCOMPARE(w.windowTitle(), QStringLiteral("개인별 일자별 헌금액"));
        // The search field starts on 이름. The default button is off, because Enter in the name box
        // starts a pick, not a search.
        QCOMPARE(child<QComboBox>(&w, "ComboBox6")->currentText(), QStringLiteral("이름"));
        QVERIFY(child<QLineEdit>(&w, "Edit5")->isVisible());
        QVERIFY(!child<QPushButton>(&w, "BitBtn1")->isDefault());
        // Index 1 means family records are left out by default.
        QCOMPARE(child<RadioGroup>(&w, "RadioGroup2")->itemIndex(), 1);
        QCOMPARE(radioItems(child<RadioGroup>(&w, "RadioGroup2")), (QStringList{"가족기록포함", "가족기록제외"}));
        QCOMPARE(radioItems(child<RadioGroup>(&w, "RadioGroup1")), (QStringList{"일자", "종류", "금액"}));
        QCOMPARE(child<QLabel>(&w, "HeadLabel")->text(), QStringLiteral("개인별 일자별 헌금 기록"));
        QCOMPARE(child<QPushButton>(&w, "BitBtn4")->text(), QStringLiteral("검색결과출력"));
    }

    void personDayWithFamilyLeavesOutUncheckedMembers()
    {
        family3();
        auto& w = open<TCashByPersonDay>();
        period(&w, "2024-05-01", "2024-05-31");
        // The pick fills RxCB with the picked member's family in this church only, so 남의교회 of
        // CH002 is not listed even though it shares F1.
        pick(&w, QStringLiteral("김어머니"));
        auto* list = child<QListWidget>(&w, "RxCB");
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) {
            entries << list->item(i)->text();
            QCOMPARE(list->item(i)->checkState(), Qt::Checked);
        }
        QCOMPARE(entries, (QStringList{"1 김아버지", "2 김어머니", "3 김아들"}));
        family(&w, true);
        // Unchecking 김아들 removes its 300 from the family search.
        list->item(2)->setCheckState(Qt::Unchecked);
        click(&w, "BitBtn1");
        QCOMPARE(heads(grid(&w)), (QStringList{"", "교적번호", "헌금일자", "성명", "헌금종류", "금액"}));
        // Rows for members 1, 2, 1: 1,000 and 2,000 on 05-05, then 5,000 on 05-12, for a total of
        // 8,000.
        QCOMPARE(columnTexts(grid(&w), 1), (QStringList{"1", "2", "1", ""}));
        QCOMPARE(columnTexts(grid(&w), 5), (QStringList{"1,000", "2,000", "5,000", ""}));
        QCOMPARE(edit(&w, "Edit1"), QStringLiteral("8,000"));
        shot(&w, QStringLiteral("cashbypersonday-family"));
        // Without the family: only the picked member.
        family(&w, false);
        click(&w, "BitBtn1");
        QCOMPARE(columnTexts(grid(&w), 3), (QStringList{"김어머니", ""}));
    }

    void personDayOrderByAmountPutsTheLargestFirst()
    {
        family3();
        auto& w = open<TCashByPersonDay>();
        period(&w, "2024-05-01", "2024-05-31");
        pick(&w, QStringLiteral("김아버지"));
        // Order 2 is 금액, the largest first; order 1 is 종류.
        order(&w, 2);
        click(&w, "BitBtn1");
        QCOMPARE(columnTexts(grid(&w), 5), (QStringList{"5,000", "1,000", ""}));
        order(&w, 1);
        click(&w, "BitBtn1");
        QCOMPARE(columnTexts(grid(&w), 4), (QStringList{"감사헌금", "주일헌금", ""}));
    }

    void personDayTypedNameWithoutPickKeepsTheMember()
    {
        family3();
        auto& w = open<TCashByPersonDay>();
        period(&w, "2024-05-01", "2024-05-31");
        pick(&w, QStringLiteral("박이웃"));
        // The name box is changed without a new pick, so the search keeps member 4, not 최이웃.
        child<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("최이웃"));
        click(&w, "BitBtn1");
        QCOMPARE(columnTexts(grid(&w), 3), (QStringList{"박이웃", ""}));
        QCOMPARE(w.currentMember(), std::optional<int>(4));
        // A member without a family code is a family of one.
        QCOMPARE(child<QListWidget>(&w, "RxCB")->count(), 1);
        family(&w, true);
        click(&w, "BitBtn1");
        // With family records included, a member without a family code still gives only its own
        // offerings.
        QCOMPARE(columnTexts(grid(&w), 3), (QStringList{"박이웃", ""}));
    }

    void personDayBeforeAnyPickIsEmpty()
    {
        family3();
        auto& w = open<TCashByPersonDay>();
        period(&w, "2024-05-01", "2024-05-31");
        // No member picked yet: the search yields nothing and shows no warning.
        click(&w, "BitBtn1");
        QCOMPARE(edit(&w, "Edit2"), QStringLiteral("0"));
        QCOMPARE(edit(&w, "Edit1"), QString());
        QCOMPARE(grid(&w)->rowCount(), 0);
        QVERIFY(t->messages->shown.isEmpty());
    }

    void personWindowsRequireTheNameField_data()
    {
        QTest::addColumn<bool>("byDay");
        QTest::newRow("by day") << true;
        QTest::newRow("by kind") << false;
    }
    void personWindowsRequireTheNameField()
    {
        QFETCH(bool, byDay);
        family3();
        // The same checks run on both person windows through one QWidget reference.
        QWidget& w = byDay ? static_cast<QWidget&>(open<TCashByPersonDay>()) : open<TCashByPersonContri>();
        period(&w, "2024-05-01", "2024-05-31");
        pick(&w, QStringLiteral("김아버지"));
        click(&w, "BitBtn1");
        QVERIFY(grid(&w)->rowCount() > 0);
        // Index 1 leaves the name field, and both person windows require it.
        child<QComboBox>(&w, "ComboBox6")->setCurrentIndex(1);
        click(&w, "BitBtn1");
        QCOMPARE(t->messages->texts(), QStringList{"검색조건을 이름으로 설정하십시요."});
        QCOMPARE(grid(&w)->rowCount(), 0);
        // Period in the wrong order.
        child<QComboBox>(&w, "ComboBox6")->setCurrentIndex(0);
        // With the name field back, the second check is the period order.
        period(&w, "2024-06-01", "2024-05-31");
        click(&w, "BitBtn1");
        QCOMPARE(t->messages->last(), QStringLiteral("검색기간을 정확하게 입력하십시요"));
    }

    void namePickWithoutMatchWarns()
    {
        family3();
        auto& w = open<TCashByPersonContri>();
        // No member's name matches, so no list opens and the member stays unset.
        child<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("없는사람"));
        child<QAbstractButton>(&w, "SpeedButton1")->click();
        QCOMPARE(t->messages->texts(), QStringList{"검색 리스트가 없습니다.\n다시 검색해 주시기 바랍니다."});
        QVERIFY(!w.currentMember());
    }

    // The pick reads the members when it runs: a member registered by the
    // membership program after the login is picked with the family.
    void personDayPicksAMemberRegisteredAfterTheLogin()
    {
        family3();
        // Added after LoadMemberCache ran in family3, so the pick can only find it by reading
        // Person at pick time.
        Fixture::member(kChurch, 7, QStringLiteral("김새가족"), QStringLiteral("F1"));
        give("김새가족", "2024-05-12", "주일헌금", 777, 7);
        auto& w = open<TCashByPersonDay>();
        period(&w, "2024-05-01", "2024-05-31");
        // A part of the name is enough for the pick list, and the picked row fills the box with
        // the full name.
        pick(&w, QStringLiteral("새가족"));
        QCOMPARE(edit(&w, "Edit5"), QStringLiteral("김새가족"));
        QCOMPARE(w.currentMember(), std::optional<int>(7));
        // The family list gains the new member: four entries in F1 for CH001.
        QCOMPARE(child<QListWidget>(&w, "RxCB")->count(), 4);
        click(&w, "BitBtn1");
        QCOMPARE(columnTexts(grid(&w), 5), (QStringList{"777", ""}));
    }

    // A database error while picking a member ends the pick with the error box;
    // the window goes on.
    void databaseErrorWhilePickingIsShown_data()
    {
        QTest::addColumn<bool>("byDay");
        // True means the table disappears after the list has shown, so the family read that
        // follows the pick is the one that fails.
        QTest::addColumn<bool>("duringTheList");  // fails after the list was shown: the family read
        QTest::newRow("by day, the members") << true << false;
        QTest::newRow("by day, the family") << true << true;
        QTest::newRow("by kind, the members") << false << false;
    }
    void databaseErrorWhilePickingIsShown()
    {
        QFETCH(bool, byDay);
        QFETCH(bool, duringTheList);
        family3();
        QWidget& w = byDay ? static_cast<QWidget&>(open<TCashByPersonDay>()) : open<TCashByPersonContri>();
        child<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("김아버지"));
        // Renaming the Person table makes every member read fail until it is renamed back.
        auto away = [] { TestDatabase::instance().exec(QStringLiteral("rename table Person to Person_away")); };
        if (duringTheList) {
            auto seen = whenModal<TSearchedList>([&](TSearchedList* list) {
                away();
                list->accept();
            });
            child<QAbstractButton>(&w, "SpeedButton1")->click();
            QVERIFY(*seen);
        } else {
            away();
            child<QAbstractButton>(&w, "SpeedButton1")->click();
        }
        // The table is restored before the checks, so the pick that follows can work.
        TestDatabase::instance().exec(QStringLiteral("rename table Person_away to Person"));
        // Exactly one message, an error, is shown for the failed pick.
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Error);
        QVERIFY(w.isVisible());
        // The next pick works again.
        pick(&w, QStringLiteral("김아버지"));
        period(&w, "2024-05-01", "2024-05-31");
        click(&w, "BitBtn1");
        QVERIFY(grid(&w)->rowCount() > 0);
    }

    void enterInTheNameBoxFocusesTheFamilyOptionAndPicks()
    {
        family3();
        auto& w = open<TCashByPersonDay>();
        w.activateWindow();
        auto* name = child<QLineEdit>(&w, "Edit5");
        // A partial name, completed through the pick list that Enter opens.
        name->setText(QStringLiteral("김아버"));
        name->setFocus();
        auto seen = whenModal<TSearchedList>([](TSearchedList* list) { list->accept(); });
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(*seen);
        // After the pick, focus moves into the family option group.
        QVERIFY(child<QWidget>(&w, "RadioGroup2")->isAncestorOf(w.focusWidget()));
        QCOMPARE(w.currentMember(), std::optional<int>(1));
        // Enter only picks; it starts no search.
        QCOMPARE(edit(&w, "Edit2"), QString());  // no search
    }

    void personDayPreviewAndPrint()
    {
        family3();
        auto& w = open<TCashByPersonDay>();
        period(&w, "2024-05-01", "2024-05-31");
        pick(&w, QStringLiteral("김아버지"));
        // No search is clicked first: the preview searches with the picked member.
        const QString text = squeezedPdf(previewPdf(&w, "BitBtn5", QStringLiteral("cashbypersonday-preview")));
        for (const char* expected : {"개인별일자별헌금액", "검색어:김아버지", "2024-05-05주일헌금1,000",
                                     "2024-05-12감사헌금5,000", "총금액:6,000"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The direct print reuses that result, so the totals match the preview.
        const QString printed = squeezedPdf(printedPdf(&w, "BitBtn4", QStringLiteral("cashbypersonday-print")));
        QVERIFY(printed.contains(QStringLiteral("총금액:6,000")));
        QVERIFY(printed.contains(QStringLiteral("개인별일자별헌금액")));
    }

    // ---- 개인별 종류별 헌금합계 조회 ----

    void personContriCountsTheWholeFamily_data()
    {
        QTest::addColumn<bool>("withFamily");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("amounts");
        // 김아들 is picked. With the family, 감사헌금 is 5,000 and 주일헌금 is 1,000 + 2,000 + 300 = 3,300;
        // order 0 sorts by kind.
        QTest::newRow("family, by kind") << true << 0 << QStringList{"감사헌금", "주일헌금", ""}
                                         << QStringList{"5,000", "3,300", ""};
        // Order 1 sorts by total, the smaller first: 3,300, then 5,000.
        QTest::newRow("family, by amount") << true << 1 << QStringList{"주일헌금", "감사헌금", ""}
                                           << QStringList{"3,300", "5,000", ""};
        // Without the family, only 김아들's own 300 remains.
        QTest::newRow("member only") << false << 0 << QStringList{"주일헌금", ""} << QStringList{"300", ""};
    }
    void personContriCountsTheWholeFamily()
    {
        QFETCH(bool, withFamily);
        QFETCH(int, order);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, amounts);
        family3();
        auto& w = open<TCashByPersonContri>();
        QCOMPARE(w.windowTitle(), QStringLiteral("개인별 종류별 헌금합계 조회"));
        QCOMPARE(radioItems(child<RadioGroup>(&w, "RadioGroup1")), (QStringList{"종류", "금액"}));
        QCOMPARE(child<QLabel>(&w, "HeadLabel")->text(), QStringLiteral("개인별 종류별 헌금 합계"));
        period(&w, "2024-05-01", "2024-05-31");
        pick(&w, QStringLiteral("김아들"));
        family(&w, withFamily);
        this->order(&w, order);
        click(&w, "BitBtn1");
        QCOMPARE(heads(grid(&w)), (QStringList{"", "헌금종류", "금액합계"}));
        QCOMPARE(columnTexts(grid(&w), 1), kinds);
        QCOMPARE(columnTexts(grid(&w), 2), amounts);
        if (withFamily && order == 0) shot(&w, QStringLiteral("cashbypersoncontri"));
    }

    void personContriReadsTheFamilyAtSearchTime()
    {
        family3();
        auto& w = open<TCashByPersonContri>();
        period(&w, "2024-05-01", "2024-05-31");
        pick(&w, QStringLiteral("김아버지"));
        family(&w, true);
        // Member 5 joins F1 after the pick, so a family read at search time adds its 90,000.
        TestDatabase::instance().exec(
            QStringLiteral("update Person set FAMILY_CODE = 'F1' where churchcode = 'CH001' and per_num = 5"));
        click(&w, "BitBtn1");
        // 1,000 + 5,000 + 2,000 + 300 + 90,000 = 98,300.
        QCOMPARE(edit(&w, "Edit1"), QStringLiteral("98,300"));
    }

    void personContriPreviewLeavesOutNameAndDate()
    {
        family3();
        auto& w = open<TCashByPersonContri>();
        period(&w, "2024-05-01", "2024-05-31");
        pick(&w, QStringLiteral("김아버지"));
        const QString text = squeezedPdf(previewPdf(&w, "BitBtn5", QStringLiteral("cashbypersoncontri-preview")));
        for (const char* expected : {"개인별종류별헌금합계", "검색어:김아버지", "감사헌금5,000", "주일헌금1,000",
                                     "총금액:6,000"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // This preview prints kind totals only, so no offering day appears.
        QVERIFY(!text.contains(QStringLiteral("2024-05-05")));
    }

    // ---- the main window ----

    void mainWindowOpensEachQueryModallyAndFreshly_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        // The menu text differs from the window caption for two of the four queries.
        QTest::newRow("by name") << "헌금종류별 기간별 개인별 총금액" << "헌금종류별 개인별 총금액";
        QTest::newRow("by kind") << "헌금종류별 금액(입력순)" << "헌금종류별 금액(입력순)";
        QTest::newRow("person day") << "개인별 일자별 헌금 기록" << "개인별 일자별 헌금액";
        QTest::newRow("person kind") << "개인별 종류별 헌금합계 조회" << "개인별 종류별 헌금합계 조회";
    }
    void mainWindowOpensEachQueryModallyAndFreshly()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        give("김성도", "2024-05-12", "주일헌금", 1000);
        TCash_Input main(**t);
        QAction* item = main.menuAction(menu);
        QVERIFY(item && item->isEnabled());
        QPointer<TCashSearch> first;
        // The search dialog is modal, so the handler is set before the trigger. It records the
        // dialog, types into Edit2 and closes it with BitBtn3.
        auto seen = whenModal<TCashSearch>([&](TCashSearch* s) {
            first = s;
            QCOMPARE(s->windowTitle(), caption);
            child<QLineEdit>(s, "Edit2")->setText(QStringLiteral("x"));
            click(s, "BitBtn3");
        });
        item->trigger();
        QVERIFY(*seen);
        // Deletion on close is deferred, so the QPointer can only be checked after the posted
        // deletes run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        QVERIFY(!first);  // destroyed on close
        auto again = whenModal<TCashSearch>([&](TCashSearch* s) {
            // A new dialog with an empty Edit2 shows it was built fresh, not kept from the first
            // opening.
            QCOMPARE(edit(s, "Edit2"), QString());
            s->close();
        });
        item->trigger();
        QVERIFY(*again);
    }

    void navigationItemOpensTheKindList()
    {
        TCash_Input main(**t);
        // The navigation item, not the menu, opens the kind list; it must appear as a modal
        // TCashByContriName.
        QAction* item = main.navAction(QStringLiteral("헌금종류별 입력순"));
        QVERIFY(item && item->isEnabled());
        auto seen = whenModal<TCashByContriName>([](TCashByContriName* s) { s->close(); });
        item->trigger();
        QVERIFY(*seen);
    }
};

QTEST_MAIN(TestSorted)
#include "tst_sorted.moc"
