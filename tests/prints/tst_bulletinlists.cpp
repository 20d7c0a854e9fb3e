// The bulletin list window "주보용 헌금 목록": the distinct givers per kind on
// the real database, the horizontal form, the window driven by its controls,
// its workbook read back and its two printed lists read from their PDFs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "GiverLists.h"
#include "PdfLayoutCheck.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "prints/BulletinLists.h"
#include "prints/PrintAdvLayouts.h"
#include "prints/PrintCashAd.h"
#include "prints/PrintCashSign.h"
#include "prints/PrintSignLayouts.h"
#include "shell/Cash.h"
#include "shell/Screens.h"
#include "shell/Startup.h"
#include "widgets/RadioGroup.h"

using namespace WindowDriver;
using namespace GiverLists;
using BulletinLists::Giver;
using OfferingSearch::Field;
using OfferingSearch::KindOrder;

namespace {
// "kind:name" per row, as shown.
QStringList shown(const std::vector<Giver>& rows)
{
    QStringList out;
    for (const Giver& g : rows) out << g.kind + u':' + BulletinLists::shownName(g, true);
    return out;
}

}  // namespace

class TestBulletinLists : public QObject, WindowFixture<TCashPrintForAd> {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useProgramFonts();
        QVERIFY(koreanFontInstalled());
    }

    void init()
    {
        startTest(kChurch);
        Fixture::standardKinds(kChurch);
    }

    void cleanup() { w.reset(); }

    // ---- the list, without a window ----

    void giverIsListedOncePerKind()
    {
        // Three gifts by 김성도 within the period give two rows, one per kind, because repeated gifts
        // of the same kind collapse to one row; 이성도's gift falls before the period and 최성도's
        // belongs to another church, so neither is listed.
        give("김성도", "2024-05-05", "주일헌금", 1000);
        give("김성도", "2024-05-12", "주일헌금", 2000);
        give("김성도", "2024-05-12", "감사헌금", 5000);
        give("박성도", "2024-05-12", "주일헌금", 3000);
        give("이성도", "2024-04-30", "주일헌금", 3000);        // before the period
        give("최성도", "2024-05-12", "주일헌금", 3000, 0, "CH002");  // another church
        // Asking for 전체헌금 lists every kind, ordered by kind and then by name, so 감사헌금 comes before
        // both 주일헌금 rows.
        QCOMPARE(shown(BulletinLists::bulletinNames(t->dm(), kindRequest("전체헌금"))),
                 (QStringList{"감사헌금:김성도", "주일헌금:김성도", "주일헌금:박성도"}));
        QCOMPARE(shown(BulletinLists::bulletinNames(t->dm(), kindRequest("주일헌금"))),
                 (QStringList{"주일헌금:김성도", "주일헌금:박성도"}));
    }

    void anonymousGiftsShowOncePerRecordedName()
    {
        // Rows are distinct by recorded name and anonymous flag: 김성도's two anonymous gifts
        // collapse to one 익명, 박성도's anonymous gift is another 익명, and 김성도's named gift stays
        // separate, giving three rows where two read the same.
        give("김성도", "2024-05-05", "주일헌금", 1000, 1);
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        give("박성도", "2024-05-12", "주일헌금", 1000, 1);
        give("김성도", "2024-05-12", "주일헌금", 1000, 0);
        // The order follows the recorded name and then the flag: 김성도(0), then 김성도(1) shown as 익명,
        // then 박성도(1) shown as 익명.
        QCOMPARE(shown(BulletinLists::bulletinNames(t->dm(), kindRequest("주일헌금"))),
                 (QStringList{"주일헌금:김성도", "주일헌금:익명", "주일헌금:익명"}));
    }

    void kindIsMatchedExactly()
    {
        // 주일헌금2 shares a prefix with the asked kind but must not match it, and "주일%" must be
        // matched as literal text, not as a pattern.
        Fixture::kind(kChurch, QStringLiteral("주일헌금2"));
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("박성도", "2024-05-12", "주일헌금2", 1000);
        give("최성도", "2024-05-12", "주일%", 1000);
        QCOMPARE(shown(BulletinLists::bulletinNames(t->dm(), kindRequest("주일헌금"))), QStringList{"주일헌금:김성도"});
        QCOMPARE(shown(BulletinLists::bulletinNames(t->dm(), kindRequest("주일%"))), QStringList{"주일%:최성도"});
    }

    void orderByAmountUsesTheGiversTotalOfTheKind()
    {
        // 김성도's two 3000 gifts add up to 6000, which ranks above 박성도's single 5000 and 이성도's 4000,
        // so the totals decide the order across kinds: 6000, 5000, 4000.
        give("김성도", "2024-05-05", "주일헌금", 3000);
        give("김성도", "2024-05-12", "주일헌금", 3000);
        give("박성도", "2024-05-12", "주일헌금", 5000);
        give("이성도", "2024-05-12", "감사헌금", 4000);
        QCOMPARE(shown(BulletinLists::bulletinNames(t->dm(), kindRequest("전체헌금", KindOrder::ByAmount))),
                 (QStringList{"주일헌금:김성도", "주일헌금:박성도", "감사헌금:이성도"}));
    }

    void horizontalFormHasOneColumnPerKindWithRows_data()
    {
        // The first head cell is empty, and each kind's head carries its row count in parentheses;
        // keepEmpty decides whether 선교헌금, which has no rows, still gets a column as 선교헌금(0).
        QTest::addColumn<bool>("keepEmpty");
        QTest::addColumn<QStringList>("heads");
        QTest::newRow("kinds without rows left out") << false
                                                     << QStringList{"", "감사헌금(1)", "건축헌금(2)", "주일헌금(3)"};
        QTest::newRow("kinds without rows kept")
            << true << QStringList{"", "감사헌금(1)", "건축헌금(2)", "선교헌금(0)", "주일헌금(3)"};
    }

    void horizontalFormHasOneColumnPerKindWithRows()
    {
        QFETCH(bool, keepEmpty);
        QFETCH(QStringList, heads);
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("박성도", "2024-05-12", "주일헌금", 1000, 1);
        give("가성도", "2024-05-12", "주일헌금", 1000);
        give("김성도", "2024-05-12", "감사헌금", 1000);
        give("김성도", "2024-05-12", "건축헌금", 1000);
        give("나성도", "2024-05-12", "건축헌금", 1000);
        // With the final true, repeated givers collapse: 주일헌금 has 가성도, 김성도 (two gifts) and
        // anonymous 박성도, so 3 rows; 건축헌금 has 2 and 감사헌금 has 1.
        const auto kinds = BulletinLists::rowsPerKind(t->dm(), t->dm().QueryCodeList(14), day("2024-05-01"),
                                                      day("2024-05-31"), true);
        const auto grid = BulletinLists::horizontalNames(kinds, keepEmpty);
        // Five grid rows are the head row, the three names of the longest kind and one trailing
        // empty row.
        QCOMPARE(grid.size(), std::size_t(5));  // the longest kind (3) + 2
        QCOMPARE(grid[0], heads);
        // The 주일헌금 column sits at a different index in the two data rows, so it is found by its
        // head text.
        const int sunday = static_cast<int>(heads.indexOf(QStringLiteral("주일헌금(3)")));
        QStringList column;
        for (const QStringList& row : grid) column << row[sunday];
        // Names follow the recorded name, 가 < 김 < 박, so anonymous 박성도 prints as 익명 after 김성도, and
        // a shorter column is padded with empty cells.
        QCOMPARE(column, (QStringList{"주일헌금(3)", "가성도", "김성도", "익명", ""}));
        // In both data rows, column 1 is 감사헌금 and column 2 is 건축헌금: 건축헌금's second name is 나성도,
        // while 감사헌금 has only one giver, so its second row is empty.
        QCOMPARE(grid[2][2], QStringLiteral("나성도"));
        QCOMPARE(grid[2][1], QString());
    }

    // All kinds are read in one statement: each kind of the asked list gets the
    // rows "ContriName = kind" finds (letter case and trailing blanks as the
    // database compares them), in the list's order, a kind asked twice twice,
    // other periods and other churches' rows never.
    void rowsPerKindKeepsEveryAskedKind_data()
    {
        // With distinct set, 김성도's named 1000 and 500 become one 1500 row while his anonymous 700
        // stays separate; "주일헌금 " finds the same rows as "주일헌금".
        QTest::addColumn<bool>("distinct");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("distinct givers")
            << true
            << QStringList{"주일헌금 |가성도|0|3000", "주일헌금 |김성도|0|1500", "주일헌금 |김성도|1|700",
                           "선교헌금|", "감사헌금|김성도|0|2000", "주일헌금|가성도|0|3000",
                           "주일헌금|김성도|0|1500", "주일헌금|김성도|1|700"};
        QTest::newRow("every offering")
            << false
            << QStringList{"주일헌금 |가성도|0|3000", "주일헌금 |김성도|0|1000", "주일헌금 |김성도|0|500",
                           "주일헌금 |김성도|1|700", "선교헌금|", "감사헌금|김성도|0|2000", "주일헌금|가성도|0|3000",
                           "주일헌금|김성도|0|1000", "주일헌금|김성도|0|500", "주일헌금|김성도|1|700"};
    }

    void rowsPerKindKeepsEveryAskedKind()
    {
        QFETCH(bool, distinct);
        QFETCH(QStringList, rows);
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("김성도", "2024-05-19", "주일헌금", 500);
        give("김성도", "2024-05-19", "주일헌금", 700, 1);
        give("가성도", "2024-05-26", "주일헌금", 3000);
        give("김성도", "2024-05-12", "감사헌금", 2000);
        give("김성도", "2024-04-28", "주일헌금", 9000);             // before the period
        give("김성도", "2024-05-12", "주일헌금", 8000, 0, "CH002");  // another church
        // The asked list holds a trailing-blank variant, a kind with no rows and a repeated kind,
        // so each of these cases has its own entry in the result.
        const QStringList asked{"주일헌금 ", "선교헌금", "감사헌금", "주일헌금"};
        const auto kinds = BulletinLists::rowsPerKind(t->dm(), asked, day("2024-05-01"), day("2024-05-31"), distinct);
        // One KindRows comes back per asked entry, including the empty 선교헌금 and the second 주일헌금.
        QCOMPARE(kinds.size(), std::size_t(4));
        QStringList got;
        for (const BulletinLists::KindRows& k : kinds) {
            // A kind without rows is still recorded as "kind|", so its place in the order is
            // checked too.
            if (k.rows.empty()) got << k.kind + u'|';
            for (const Giver& g : k.rows) {
                // Each Giver's own kind must begin with the asked kind without its trailing blank,
                // so rows under "주일헌금 " carry a kind matching 주일헌금.
                QVERIFY(g.kind.startsWith(k.kind.trimmed()));
                got << QStringLiteral("%1|%2|%3|%4").arg(k.kind, g.name).arg(int(g.anonymous)).arg(g.cash);
            }
        }
        if (!distinct) {
            // Equal names keep no particular order among themselves: compare them sorted.
            QStringList sortedGot = got, sortedRows = rows;
            sortedGot.sort();
            sortedRows.sort();
            QCOMPARE(sortedGot, sortedRows);
        } else {
            QCOMPARE(got, rows);
        }
        // An empty asked list yields no kinds at all.
        QVERIFY(BulletinLists::rowsPerKind(t->dm(), {}, day("2024-05-01"), day("2024-05-31"), distinct).empty());
    }

    // The rows per kind come from the giver-name order of the index: for each
    // asked kind they equal what the statement joined with the asked kinds
    // finds, ordered by kind and name, with repeated and null names, null kinds
    // and amounts, a kind with a trailing blank, and a look-alike church interleaved.
    void rowsPerKindEqualTheJoinedStatement_data()
    {
        QTest::addColumn<bool>("distinct");
        QTest::newRow("distinct givers") << true;
        QTest::newRow("every offering") << false;
    }

    void rowsPerKindEqualTheJoinedStatement()
    {
        QFETCH(bool, distinct);
        // A default QVariant is null; it stands in the rows below for a missing name, kind or
        // amount.
        const QVariant null;
        const std::vector<Fixture::LooseOffering> rows{
            {"김성도", "주일헌금", 1000, 0}, {"Kim", "주일헌금", 300, 0},    {"Kim", "주일헌금", 200, 0},
            {"Kim", "주일헌금", 200, 1},     {null, "주일헌금", 1000, 0},    {"김성도", null, 500, 0},
            {"박성도", "주일헌금", null, 0}, {"김성도", "감사헌금", 1000, 0}, {"김성도", "주일헌금", 700, 0},
            {"박성도", "주일헌금 ", 1000, 0}, {"가성도", "건축헌금", 3000, 0}, {"이성도", "감사헌금", 7000, 1}};
        // The rows are entered for both kChurch and CH002 on 2024-05-12, so only the kChurch half
        // may reach either side of the comparison.
        Fixture::interleavedOfferings(kChurch, QStringLiteral("CH002"), QStringLiteral("2024-05-12"), rows);
        const QStringList asked{"주일헌금", "감사헌금", "선교헌금", "주일헌금 ", "건축헌금"};
        // The joined statement, each kind's rows in its order (ties by entry).
        QStringList kinds;
        QVariantMap params{{":churchcode", kChurch}, {":FDay", "2024-05-01"}, {":LDay", "2024-05-31"}};
        // Each asked kind becomes "select i as pos, :Ki as kind", joined by union all; with five
        // kinds this gives positions 0 to 4, so the list order and the repeated 주일헌금 both survive
        // the join.
        for (int i = 0; i < asked.size(); ++i) {
            kinds << QStringLiteral("select %1 as pos, :K%1 as kind").arg(i);
            // Each kind is bound as a parameter, so its text, trailing blank included, reaches the
            // database unchanged.
            params.insert(QStringLiteral(":K%1").arg(i), asked[i]);
        }
        const QString from = QStringLiteral(" from CONTRIBUTION C join (") + kinds.join(" union all ") +
                             QStringLiteral(") K on C.ContriName = K.kind where C.churchcode = :churchcode"
                                            " and C.ContriDay between :FDay and :LDay");
        // The distinct form also groups by the stored ContriName, so a row stored as "주일헌금 " stays
        // apart from one stored as "주일헌금" under the same asked position; the other form orders by
        // Cash as a last tie-break.
        QSqlQuery joined = t->dm().select(
            distinct ? QStringLiteral("select K.pos, C.Name, C.anonymous, sum(C.Cash)") + from +
                           QStringLiteral(" group by K.pos, C.Name, C.anonymous, C.ContriName"
                                          " order by K.pos, C.Name, C.anonymous")
                     : QStringLiteral("select K.pos, C.Name, C.anonymous, C.Cash") + from +
                           QStringLiteral(" order by K.pos, C.Name, C.anonymous, C.Cash"),
            params);
        QStringList expected;
        while (joined.next())
            expected << QStringLiteral("%1|%2|%3|%4")
                            .arg(asked[joined.value(0).toInt()], joined.value(1).toString())
                            .arg(joined.value(2).toInt())
                            .arg(joined.value(3).toDouble());
        QStringList got;
        for (const BulletinLists::KindRows& k : BulletinLists::rowsPerKind(t->dm(), asked, day("2024-05-01"),
                                                                            day("2024-05-31"), distinct)) {
            for (const Giver& g : k.rows)
                got << QStringLiteral("%1|%2|%3|%4").arg(k.kind, g.name).arg(int(g.anonymous)).arg(g.cash);
        }
        // Requiring more than ten rows keeps the comparison from passing when both sides are empty
        // or nearly so.
        QVERIFY(expected.size() > 10);
        if (!distinct) {
            // Equal names keep no particular order among themselves in a list of every offering.
            got.sort();
            expected.sort();
        }
        QCOMPARE(got, expected);
    }

    void headCellCountsTheRows()
    {
        // Twenty-five identical Givers (name, anonymous flag, kind, cash) are enough to test the
        // count in the head cell.
        std::vector<Giver> rows(25, Giver{QStringLiteral("김성도"), false, QStringLiteral("주일헌금"), 0});
        const auto grid = BulletinLists::bulletinGridRows(QStringLiteral("주일헌금"), rows);
        // 27 rows are the head row, the 25 names and one trailing empty row.
        QCOMPARE(grid.size(), std::size_t(27));
        QCOMPARE(grid[0], (QStringList{"", "주일헌금(25)"}));
        // Without rows there is no head row either: the grid is empty.
        QCOMPARE(BulletinLists::bulletinGridRows(QStringLiteral("주일헌금"), {}).size(), std::size_t(0));
    }

    // ---- the window ----

    void showingSetsKindSearchAndKindList()
    {
        window();
        // Index 1 of ComboBox6 is the search by kind, which shows the kind box ComboBox7 and hides
        // the name box Edit5; index 0 reverses this.
        QCOMPARE(child<QComboBox>(&window(), "ComboBox6")->currentIndex(), 1);
        QVERIFY(child<QComboBox>(&window(), "ComboBox7")->isVisible());
        QVERIFY(!child<QLineEdit>(&window(), "Edit5")->isVisible());
        auto* kinds = child<QComboBox>(&window(), "ComboBox7");
        QStringList items;
        for (int i = 0; i < kinds->count(); ++i) items << kinds->itemText(i);
        QCOMPARE(items, (QStringList{"전체헌금", "감사헌금", "건축헌금", "선교헌금", "주일헌금"}));
        // The period date starts at the fixed test time's date.
        QCOMPARE(child<QDateEdit>(&window(), "DateTimePicker1")->date(), t->fixedNow.date());
        child<QComboBox>(&window(), "ComboBox6")->setCurrentIndex(0);
        QVERIFY(child<QLineEdit>(&window(), "Edit5")->isVisible());
        QVERIFY(!kinds->isVisible());
    }

    void searchFillsTheGrid()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("김성도", "2024-05-12", "감사헌금", 1000, 1);
        give("박성도", "2024-05-12", "건축헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // The 건축헌금 gift is left out of 전체헌금, so the head counts 2: anonymous 김성도 under 감사헌금, then
        // named 김성도 under 주일헌금.
        QCOMPARE(heads(), (QStringList{"", "전체헌금(2)"}));
        QCOMPARE(columnTexts(grid(), 1), (QStringList{"익명", "김성도", ""}));
        // Edit2 shows the same count as the head cell.
        QCOMPARE(child<QLineEdit>(&window(), "Edit2")->text(), QStringLiteral("2"));
        shot(&window(), QStringLiteral("bulletin_window"));
    }

    void searchByNameIsRefused()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // Two grid rows are the single name plus the trailing empty row.
        QCOMPARE(grid()->rowCount(), 2);
        child<QComboBox>(&window(), "ComboBox6")->setCurrentIndex(0);
        click(&window(), "BitBtn1");
        // With the name search selected, BitBtn1 shows this message and clears the grid instead of
        // searching.
        QCOMPARE(t->messages->last(), QStringLiteral("검색조건을 헌금종류으로 설정하십시요."));
        QCOMPARE(grid()->rowCount(), 0);
    }

    void periodInWrongOrderWarns()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-31", "2024-05-01");
        click(&window(), "BitBtn1");
        // A period whose start lies after its end yields exactly one message and no rows.
        QCOMPARE(t->messages->texts(), QStringList{"검색기간을 정확하게 입력하십시요"});
        QCOMPARE(grid()->rowCount(), 0);
    }

    void enterInTheNameBoxRunsTheNameQuery()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("김성도", "2024-05-12", "감사헌금", 1000);
        give("박성도", "2024-05-12", "감사헌금", 1000);
        period("2024-05-01", "2024-05-31");
        child<QComboBox>(&window(), "ComboBox6")->setCurrentIndex(0);
        auto* name = child<QLineEdit>(&window(), "Edit5");
        // The blanks around the name are included here, and the search still finds 김성도.
        name->setText(QStringLiteral(" 김성도 "));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(&window(), "Edit2")->text(), QStringLiteral("2"));
        // Return in the name box searches both kinds for 김성도; 박성도's 감사헌금 gift stays out, so the
        // count is 2.
        QCOMPARE(shown(window().result()), (QStringList{"감사헌금:김성도", "주일헌금:김성도"}));
        // The preview after it warns about the search field, then prints these names.
        const QString pdf = previewPdf("BitBtn5", QStringLiteral("bulletin_byname"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(t->messages->last(), QStringLiteral("검색조건을 헌금종류으로 설정하십시요."));
        const QString text = squeezed(pdfText(pdf));
        QVERIFY2(text.contains(QStringLiteral("헌금종류:김성도")), qPrintable(text));
        // 김성도 appears three times: once in the search line 헌금종류:김성도 and once for each of the two
        // kinds listed.
        QCOMPARE(text.count(QStringLiteral("김성도")), 3);
        QVERIFY(!text.contains(QStringLiteral("박성도")));
    }

    void plainListPrintsFourColumnsOfNames()
    {
        // 100 names fill the four columns of the first page.
        for (int i = 0; i < 100; ++i)
            Fixture::offering(kChurch, 1, QStringLiteral("성도%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("2024-05-12"),
                              QStringLiteral("주일헌금"), 1000, 0);
        give("가성도", "2024-05-12", "건축헌금", 1000);
        give("나성도", "2024-05-12", "감사헌금", 1000, 1);
        period("2024-05-01", "2024-05-31");
        const QString pdf = previewPdf("BitBtn5", QStringLiteral("bulletin_plain"));
        QVERIFY(!pdf.isEmpty());
        const QString text = squeezed(pdfText(pdf));
        for (const char* expected : {"주보용헌금명세표", "결", "재", "회계", "재정부장", "당회장",
                                     "검색기간:2024-05-01~2024-05-31", "헌금종류:전체헌금", "재정위원:", "인",
                                     "성명", "익명", "성도00", "성도99", "출력일자2024-05-12", "Page1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("가성도")));  // separately managed
        QVERIFY(!text.contains(QStringLiteral("나성도")));  // anonymous
        // Four column heads on the page.
        QVERIFY(text.count(QStringLiteral("성명")) >= 4);
    }

    void groupedListRepeatsTheKindWhenItChanges()
    {
        give("김성도", "2024-05-12", "주일헌금", 9000);
        give("박성도", "2024-05-12", "감사헌금", 5000);
        give("이성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        RadioGroup* order = child<RadioGroup>(&window(), "RadioGroup1");
        order->setItemIndex(1);
        const QString pdf = previewPdf("BitBtn4", QStringLiteral("bulletin_grouped"));
        QVERIFY(!pdf.isEmpty());
        QStringList lines;
        for (const QString& line : pdfText(pdf).split(u'\n'))
            if (const QString s = squeezed(line); !s.isEmpty()) lines << s;
        const int first = lines.indexOf(QStringLiteral("주일헌금"));
        QVERIFY2(first >= 0, qPrintable(lines.join(u'|')));
        // The amounts 9000, 5000 and 1000 put the rows in the order 주일헌금, 감사헌금, 주일헌금 under the
        // order chosen above, so 주일헌금 is printed again when it comes back, and each group ends
        // with its own count.
        QCOMPARE(lines.mid(first, 9), (QStringList{"주일헌금", "김성도", "1명", "감사헌금", "박성도", "1명", "주일헌금",
                                                   "이성도", "1명"}));
    }

    void groupedListCountsNamesPerKind()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("김성도", "2024-05-05", "주일헌금", 1000);
        give("박성도", "2024-05-12", "주일헌금", 1000);
        give("박성도", "2024-05-12", "감사헌금", 1000);
        period("2024-05-01", "2024-05-31");
        const QString pdf = previewPdf("BitBtn4", QStringLiteral("bulletin_grouped_counts"));
        const QString text = squeezed(pdfText(pdf));
        // 김성도's two 주일헌금 gifts count once, so 주일헌금 totals 2명 (김성도, 박성도), while 박성도's 감사헌금 gift
        // gives 감사헌금 1명, printed first.
        QVERIFY2(text.contains(QStringLiteral("감사헌금박성도1명주일헌금김성도박성도2명")), qPrintable(text));
    }

    void excelExportsTheGridAsShown()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("박성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        chooseKind("주일헌금");
        click(&window(), "BitBtn1");
        click(&window(), "BitBtn2");
        QCOMPARE(t->messages->shown.size(), 0);  // no question for one kind
        // The export writes one workbook and opens it once; its path is read back below.
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        // The second sheet row carries the kind and the searched period; the head cell with the
        // count follows, then one name per row.
        QVERIFY2(book[1].join(u'|').contains(QStringLiteral("주일헌금|일자 2024-05-01~2024-05-31")),
                 qPrintable(book[1].join(u'|')));
        QCOMPARE(book[2].value(1), QStringLiteral("주일헌금(2)"));
        QCOMPARE(book[3].value(1), QStringLiteral("김성도"));
        QCOMPARE(book[4].value(1), QStringLiteral("박성도"));
    }

    void excelOffersTheHorizontalFormForAllOfferings_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void excelOffersTheHorizontalFormForAllOfferings()
    {
        QFETCH(bool, yes);
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("박성도", "2024-05-12", "건축헌금", 1000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        // The answer is queued before the click, so the question BitBtn2 raises takes it without a
        // dialog.
        t->messages->answers.enqueue(yes);
        click(&window(), "BitBtn2");
        QCOMPARE(t->messages->texts(), QStringList{"가로형태 내보내기가 가능합니다. 진행하시겠습니까?"});
        QCOMPARE(t->messages->shown.first().icon, MsgIcon::Warning);
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        if (yes) {
            // Answering yes gives one column per kind with its own count, 건축헌금 included, even
            // though the grid left it out.
            QCOMPARE(book[2].mid(1, 2), (QStringList{"건축헌금(1)", "주일헌금(1)"}));
            QCOMPARE(book[3].mid(1, 2), (QStringList{"박성도", "김성도"}));
        } else {
            // Answering no exports the grid as shown: one 전체헌금 column without the 건축헌금 giver.
            QCOMPARE(book[2].value(1), QStringLiteral("전체헌금(1)"));
            QCOMPARE(book[3].value(1), QStringLiteral("김성도"));
        }
    }

    void registeredForTheMainWindow()
    {
        ScreenRegistry registry;
        registerAllScreens(registry);
        const ScreenFactory* factory = registry.find(QStringLiteral("TCashPrintForAd"));
        QVERIFY(factory);
        QVERIFY(factory->freesItself);
        // The screen is created without a parent; the unique_ptr deletes it when the test ends.
        std::unique_ptr<QWidget> made(factory->create(**t, nullptr));
        QVERIFY(qobject_cast<TCashPrintForAd*>(made.get()));
        QCOMPARE(made->windowTitle(), QStringLiteral("주보용 헌금 목록"));
    }

    void mainWindowOpensBothListsAndHoldsTheirLayouts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("windowTitle");
        // Each row pairs a menu or navigation caption with the window title that triggering it
        // must open.
        QTest::newRow("menu 광고용헌금목록") << "광고용헌금목록" << true << "주보용 헌금 목록";
        QTest::newRow("menu 주보용헌금목록") << "주보용헌금목록" << true << "결제용 헌금목록";
        QTest::newRow("nav 주보용 보고서 인쇄") << "주보용 보고서 인쇄" << false << "주보용 헌금 목록";
        QTest::newRow("nav 결제용 보고서 인쇄") << "결제용 보고서 인쇄" << false << "결제용 헌금목록";
    }

    void mainWindowOpensBothListsAndHoldsTheirLayouts()
    {
        QFETCH(QString, caption);
        QFETCH(bool, fromMenu);
        QFETCH(QString, windowTitle);
        TCash_Input main(**t);
        // Setting up the main window must already create all five print layouts as its direct
        // children.
        createLongLivedObjects(**t, main, [](int) {});
        QVERIFY(main.findChild<TfrmPrintAdv*>(QString(), Qt::FindDirectChildrenOnly));
        QVERIFY(main.findChild<TfrmPrintAdv_Sel*>(QString(), Qt::FindDirectChildrenOnly));
        QVERIFY(main.findChild<TfrmPrintAdv_Sel2*>(QString(), Qt::FindDirectChildrenOnly));
        QVERIFY(main.findChild<TfrmPrintSign*>(QString(), Qt::FindDirectChildrenOnly));
        QVERIFY(main.findChild<TfrmPrintSign2*>(QString(), Qt::FindDirectChildrenOnly));
        QAction* action = fromMenu ? main.menuAction(caption) : main.navAction(caption);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QString seenTitle;
        // The handler is set up before the trigger, so it catches the modal dialog while it is
        // open; seen then reports that one appeared.
        auto seen = whenModal<QDialog>([&](QDialog* d) { seenTitle = d->windowTitle(); });
        action->trigger();
        QVERIFY(*seen);
        QCOMPARE(seenTitle, windowTitle);
    }

    void sharedLayoutIsTheMainWindowsOne()
    {
        QObject owner;
        auto* made = new TfrmPrintAdv_Sel2(**t, &owner);
        // If the owner already has a TfrmPrintAdv_Sel2 child, shared returns that very object
        // instead of making another.
        QCOMPARE(OfferingSheetLayout::shared<TfrmPrintAdv_Sel2>(**t, &owner, nullptr), made);
        QObject fallback;
        // If the owner has no child of the asked type, shared makes one parented to the fallback
        // object.
        TfrmPrintAdv_Sel* own = OfferingSheetLayout::shared<TfrmPrintAdv_Sel>(**t, &owner, &fallback);
        QCOMPARE(own->parent(), &fallback);
        // The four-column layout's column width is checked against 46.8 within a tolerance of
        // 0.01.
        QCOMPARE(own->layout().columns, 4);
        QVERIFY(qAbs(own->layout().columnWidth() - 46.8) < 0.01);
    }

    // Long names and kinds stay inside their columns on the bulletin layouts;
    // checked from the PDF.
    void longNamesStayInTheirColumns_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("names and kinds") << 0;
        QTest::newRow("four columns") << 1;
        QTest::newRow("four columns by kind") << 2;
    }
    void longNamesStayInTheirColumns()
    {
        QFETCH(int, layout);
        std::unique_ptr<OfferingSheetLayout> l;
        // The data row's number picks which of the three layouts is printed.
        if (layout == 0) l = std::make_unique<TfrmPrintAdv>(**t);
        else if (layout == 1) l = std::make_unique<TfrmPrintAdv_Sel>(**t);
        else l = std::make_unique<TfrmPrintAdv_Sel2>(**t);
        // The period and search lines are made long on purpose, so they are checked for staying in
        // place as well.
        l->setPeriodLine(QStringLiteral("검색기간 : 2024-01-01 ~ 2024-12-31"));
        l->setSearchLine(QStringLiteral("헌금종류 : 해외선교사후원특별헌금"));
        const ReportData rows = longOfferingRows();
        const QString pdf = dir.filePath(QStringLiteral("long-bulletin%1.pdf").arg(layout));
        // misplacedTexts renders the rows into the PDF and returns every text found outside its
        // column; an empty list passes.
        const QStringList faults = misplacedTexts(l->renderer(rows), pdf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The long name must actually appear in the PDF, so a name that was dropped instead of
        // fitted fails the test.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("남궁민수엘리")));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestBulletinLists)
#include "tst_bulletinlists.moc"
