// The approval list window "결제용 헌금목록": every offering of the period with
// its amount on the real database, the horizontal form with two columns per
// kind, the window driven by its controls, its workbook read back and its two
// printed lists read from their PDFs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <numeric>

#include "GiverLists.h"
#include "PdfLayoutCheck.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "data/SeparateKinds.h"
#include "prints/BulletinLists.h"
#include "prints/PrintCashSign.h"
#include "prints/PrintSignLayouts.h"
#include "shell/Screens.h"
#include "widgets/RadioGroup.h"

using namespace WindowDriver;
using namespace GiverLists;
using BulletinLists::Giver;
using OfferingSearch::Field;
using OfferingSearch::KindOrder;

namespace {
// "kind:name=cash" per row.
QStringList listed(const std::vector<Giver>& rows)
{
    QStringList out;
    for (const Giver& g : rows) out << g.kind + u':' + g.name + u'=' + QString::number(g.cash);
    return out;
}

QStringList squeezedLines(const QString& pdf)
{
    QStringList lines;
    for (const QString& line : pdfText(pdf).split(u'\n'))
        if (const QString s = squeezed(line); !s.isEmpty()) lines << s;
    return lines;
}

}  // namespace

class TestApprovalLists : public QObject, WindowFixture<TCashPrintForSign> {
    Q_OBJECT

    QString edit(const char* name) { return child<QLineEdit>(&window(), name)->text(); }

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

    void everyOfferingIsListed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all by kind") << "전체헌금" << 0
                                     << QStringList{"감사헌금:김성도=500", "주일헌금:김성도=1000", "주일헌금:김성도=3000",
                                                    "주일헌금:박성도=2000"};
        QTest::newRow("all by amount") << "전체헌금" << 1
                                       << QStringList{"주일헌금:김성도=3000", "주일헌금:박성도=2000",
                                                      "주일헌금:김성도=1000", "감사헌금:김성도=500"};
        QTest::newRow("one kind") << "감사헌금" << 0 << QStringList{"감사헌금:김성도=500"};
        QTest::newRow("separate kind by name") << "건축헌금" << 0 << QStringList{"건축헌금:박성도=9000"};
    }

    void everyOfferingIsListed()
    {
        QFETCH(QString, kind);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        give("김성도", "2024-05-05", "주일헌금", 1000);
        give("김성도", "2024-05-12", "주일헌금", 3000);
        give("박성도", "2024-05-12", "주일헌금", 2000);
        give("김성도", "2024-05-31", "감사헌금", 500);
        give("박성도", "2024-05-12", "건축헌금", 9000);
        give("이성도", "2024-06-01", "주일헌금", 7000);
        give("최성도", "2024-05-12", "주일헌금", 7000, 0, "CH002");
        auto r = kindRequest("");
        r.kind = kind;
        r.order = order ? KindOrder::ByAmount : KindOrder::ByKind;
        const auto rows = BulletinLists::approvalOfferings(t->dm(), r);
        QCOMPARE(listed(rows), expected);
    }

    // A long list is read in blocks, each starting after the last row of the one
    // before: joined, the blocks are the list of one statement in the same order
    // (the row key breaking ties), whatever the block size, with equal and null
    // amounts, kinds and names, and another church's rows interleaved.
    void blocksJoinToTheWholeList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("order");
        for (const char* kind : {"전체헌금", "주일헌금"})
            for (int order : {0, 1})
                QTest::newRow(QStringLiteral("%1 %2").arg(QString::fromUtf8(kind), order ? "by amount" : "by kind")
                                  .toUtf8())
                    << QString::fromUtf8(kind) << order;
    }

    void blocksJoinToTheWholeList()
    {
        QFETCH(QString, kind);
        QFETCH(int, order);
        const QVariant null;
        const std::vector<Fixture::LooseOffering> rows{
            {"김성도", "주일헌금", 1000, 0}, {"kim", "주일헌금", 1000, 0},   {"Kim", "주일헌금", 1000, 1},
            {null, "주일헌금", 1000, 0},     {"김성도", null, 500, 0},       {"박성도", "주일헌금", null, 0},
            {"김성도", "감사헌금", 1000, 0}, {"김성도", "주일헌금", 1000, 0}, {"박성도", "건축헌금", 3000, 0},
            {"박성도", "주일헌금 ", 1000, 0}, {null, null, null, 0},         {"이성도", "감사헌금", 7000, 1}};
        Fixture::interleavedOfferings(kChurch, QStringLiteral("CH002"), QStringLiteral("2024-05-12"), rows);
        auto r = kindRequest("");
        r.kind = kind;
        r.order = order ? KindOrder::ByAmount : KindOrder::ByKind;
        // The whole list in one statement, as it was read before blocks.
        const OfferingSearch::Condition c = BulletinLists::restriction(r, readSeparateKinds(t->dm()));
        QVariantMap params = c.params;
        params.insert(":churchcode", kChurch);
        params.insert(":FDay", "2024-05-01");
        params.insert(":LDay", "2024-05-31");
        QSqlQuery whole = t->dm().select(
            QStringLiteral("select C.Name, C.anonymous, C.ContriName, C.Cash from CONTRIBUTION C"
                           " where C.churchcode = :churchcode and C.ContriDay between :FDay and :LDay") +
                c.sql +
                (order ? QStringLiteral(" order by C.Cash desc, C.ContriName, C.Name, C.REC_ID")
                       : QStringLiteral(" order by C.ContriName, C.Name, C.REC_ID")),
            params);
        std::vector<Giver> expected;
        while (whole.next())
            expected.push_back({whole.value(0).toString(), whole.value(1).toInt() == 1, whole.value(2).toString(),
                                whole.value(3).toDouble()});
        QVERIFY(expected.size() > 5);
        for (int blockRows : {1, 2, 3, 7, 1000}) {
            std::vector<std::size_t> reported;
            const auto got = BulletinLists::approvalOfferings(
                t->dm(), r,
                [&reported](std::size_t read) {
                    reported.push_back(read);
                    return true;
                },
                blockRows);
            QVERIFY(got);
            QCOMPARE(listed(*got), listed(expected));
            QCOMPARE(reported.back(), expected.size());
            QCOMPARE(reported.size(), expected.size() / blockRows + 1);
        }
        // Stopped after the first block: nothing.
        int calls = 0;
        const auto stopped = BulletinLists::approvalOfferings(
            t->dm(), r, [&calls](std::size_t) { return ++calls < 1; }, 2);
        QVERIFY(!stopped);
        QCOMPARE(calls, 1);
    }

    // The horizontal forms read in blocks too: joined, the blocks give every
    // kind's column as one reading does, with equal, null and case-different
    // names, equal days and amounts, and another church's rows interleaved.
    void horizontalBlocksJoinToOneReading()
    {
        const QVariant null;
        Fixture::interleavedOfferings(kChurch, QStringLiteral("CH002"), QStringLiteral("2024-05-12"),
                                      {{"김성도", "주일헌금", 1000, 0}, {"kim", "주일헌금", 1000, 0},
                                       {"Kim", "주일헌금", 1000, 1}, {null, "주일헌금", 1000, 0},
                                       {"김성도", "주일헌금", 1000, 0}, {"박성도", "주일헌금", null, 0},
                                       {"김성도", "감사헌금", 1000, 0}, {"박성도", "건축헌금", 3000, 0},
                                       {"박성도", "주일헌금 ", 1000, 0}, {"이성도", "감사헌금", 7000, 1}});
        Fixture::interleavedOfferings(kChurch, QStringLiteral("CH002"), QStringLiteral("2024-05-19"),
                                      {{"김성도", "주일헌금", 1000, 0}, {"kim", "감사헌금", 500, 0}});
        const QStringList kinds{"주일헌금", "감사헌금", "건축헌금", "선교헌금"};
        const QDate first = day("2024-05-01"), last = day("2024-05-31");
        auto columns = [](const std::vector<BulletinLists::KindRows>& read) {
            QStringList out;
            for (const auto& k : read) out << k.kind + u'|' + listed(k.rows).join(u',');
            return out;
        };
        for (bool distinct : {true, false}) {
            const QStringList whole = columns(BulletinLists::rowsPerKind(t->dm(), kinds, first, last, distinct));
            QVERIFY(whole.join(QString()).contains(QStringLiteral("감사헌금:김성도")));
            for (int blockRows : {1, 2, 3, 1000}) {
                std::size_t reported = 0;
                const auto got = BulletinLists::rowsPerKind(
                    t->dm(), kinds, first, last, distinct,
                    [&reported](std::size_t read) {
                        reported = read;
                        return true;
                    },
                    blockRows);
                QVERIFY(got);
                QCOMPARE(columns(*got), whole);
                QVERIFY(reported > 0);
            }
            // Stopped after the first block: nothing.
            QVERIFY(!BulletinLists::rowsPerKind(t->dm(), kinds, first, last, distinct,
                                                [](std::size_t) { return false; }, 2));
        }
    }

    // "전체헌금" leaves out the kinds the kind list marks as separately managed,
    // compared as the database compares the list's rows with the offerings
    // (letter case and trailing blanks alike); an offering without a kind stays;
    // another church's marks do not count.
    void allOfferingsLeaveOutSeparateKindsAsTheKindListDoes()
    {
        Fixture::kind(kChurch, QStringLiteral("Building"), true);
        Fixture::kind(QStringLiteral("CH002"), QStringLiteral("주일헌금"), true);
        const QVariant null;
        Fixture::interleavedOfferings(kChurch, QStringLiteral("CH002"), QStringLiteral("2024-05-12"),
                                      {{"김성도", "주일헌금", 1000, 0}, {"김성도", "건축헌금", 2000, 0},
                                       {"김성도", "건축헌금 ", 3000, 0}, {"김성도", "building", 4000, 0},
                                       {"김성도", "BUILDING  ", 5000, 0}, {"김성도", null, 6000, 0},
                                       {"김성도", "Buildings", 7000, 0}, {"김성도", "감사헌금", 8000, 0}});
        QStringList separate = readSeparateKinds(t->dm());
        separate.sort();
        QCOMPARE(separate, (QStringList{"Building", "건축헌금"}));

        auto amounts = [this](const QString& condition, const QVariantMap& extra) {
            QVariantMap params = extra;
            params.insert(":churchcode", kChurch);
            QSqlQuery q = t->dm().select(
                QStringLiteral("select C.Cash from CONTRIBUTION C where C.churchcode = :churchcode") + condition +
                    QStringLiteral(" order by C.Cash"),
                params);
            QList<int> cash;
            while (q.next()) cash << q.value(0).toInt();
            return cash;
        };
        const QList<int> expected{1000, 6000, 7000, 8000};
        QCOMPARE(amounts(QStringLiteral(" and not exists (select 1 from CodeList K where K.churchcode = :churchcode"
                                        " and K.CodeID = 14 and K.CodeSValue = C.ContriName and K.CodeCharged = '-1')"),
                         {}),
                 expected);
        const OfferingSearch::Condition all = OfferingSearch::kindCondition("전체헌금", separate);
        QCOMPARE(amounts(all.sql, all.params), expected);
        // No separately managed kind: nothing is left out.
        QCOMPARE(OfferingSearch::kindCondition("전체헌금", {}).sql, QString());
    }

    void gridShowsAnonymousOnlyWhenAsked()
    {
        const std::vector<Giver> rows{{QStringLiteral("김성도"), true, QStringLiteral("주일헌금"), 1000},
                                      {QStringLiteral("박성도"), false, QStringLiteral("주일헌금"), 12.5}};
        const auto shown = BulletinLists::approvalGridRows(rows, true, false);
        QCOMPARE(shown.size(), std::size_t(4));
        QCOMPARE(shown[0], (QStringList{"", "성명", "헌금종류", "금액"}));
        QCOMPARE(shown[1], (QStringList{"", "익명", "주일헌금", "1,000"}));
        QCOMPARE(shown[3], (QStringList{"", "", "", ""}));
        QCOMPARE(BulletinLists::approvalGridRows(rows, false, false)[1][1], QStringLiteral("김성도"));
        QCOMPARE(BulletinLists::approvalGridRows(rows, false, true)[2][3], QStringLiteral("12.5"));
        QCOMPARE(BulletinLists::approvalGridRows({}, false, false).size(), std::size_t(0));
    }

    void horizontalFormForTwoKinds()
    {
        std::vector<BulletinLists::KindRows> kinds(3);
        kinds[0].kind = QStringLiteral("감사헌금");
        kinds[1].kind = QStringLiteral("선교헌금");  // no rows: no columns
        kinds[2].kind = QStringLiteral("주일헌금");
        for (double cash : {1000.0, 2000.0, 3000.5})
            kinds[0].rows.push_back({QStringLiteral("김성도"), cash > 2500, kinds[0].kind, cash});
        for (int i = 0; i < 5; ++i)
            kinds[2].rows.push_back({QStringLiteral("성도%1").arg(i), false, kinds[2].kind, 100.0 * (i + 1)});
        const auto grid = BulletinLists::horizontalAmounts(kinds, true, false);
        QCOMPARE(grid.size(), std::size_t(7));
        QCOMPARE(grid[0], (QStringList{"", "감사헌금(3)", "헌금금액[6,001]", "주일헌금(5)", "헌금금액[1,500]"}));
        QCOMPARE(grid[3], (QStringList{"", "익명", "3,001", "성도2", "300"}));
        QCOMPARE(grid[4], (QStringList{"", "", "", "성도3", "400"}));
        QCOMPARE(grid[6], (QStringList{"", "", "", "", ""}));
        // Dollar mode keeps the decimals of the kind's total.
        QCOMPARE(BulletinLists::horizontalAmounts(kinds, false, true)[0][2], QStringLiteral("헌금금액[6,000.5]"));
        QCOMPARE(BulletinLists::horizontalAmounts(kinds, false, true)[3][1], QStringLiteral("김성도"));
        // Where the window finds each kind's amounts (the kind without rows has none).
        QCOMPARE(BulletinLists::horizontalAmountColumns(kinds), (std::vector<int>{2, -1, 4}));
    }

    // ---- the window ----

    void windowKeepsTheSearchControls()
    {
        window();
        QCOMPARE(window().windowTitle(), QStringLiteral("결제용 헌금목록"));
        QCOMPARE(child<QLabel>(&window(), "Panel3")->text(), QStringLiteral("결제용 헌금목록"));
        QCOMPARE(child<QCheckBox>(&window(), "CheckBox1")->text(), QStringLiteral("익명으로 출력"));
        QCOMPARE(child<QComboBox>(&window(), "ComboBox6")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>(&window(), "ComboBox7")->itemText(0), QStringLiteral("전체헌금"));
        QCOMPARE(child<QPushButton>(&window(), "BitBtn5")->text(), QStringLiteral("미리보기1"));
        QCOMPARE(child<QPushButton>(&window(), "BitBtn4")->text(), QStringLiteral("미리보기2"));
        QCOMPARE(child<QPushButton>(&window(), "BitBtn2")->text(), QStringLiteral("Excel 화일저장"));
        QVERIFY(child<QPlainTextEdit>(&window(), "Memo1")->toPlainText().startsWith(
            QStringLiteral("헌금 종류를 선택하시면 해당 헌금에 대한 총 \n합계를")));
    }

    void searchFillsGridAndTotals_data()
    {
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("names") << false << "김성도";
        QTest::newRow("anonymous") << true << "익명";
    }

    void searchFillsGridAndTotals()
    {
        QFETCH(bool, anonymous);
        QFETCH(QString, shownName);
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        give("박성도", "2024-05-12", "주일헌금", 2500);
        give("박성도", "2024-05-12", "건축헌금", 9000);
        period("2024-05-01", "2024-05-31");
        child<QCheckBox>(&window(), "CheckBox1")->setChecked(anonymous);
        click(&window(), "BitBtn1");
        QCOMPARE(heads(), (QStringList{"", "성명", "헌금종류", "금액"}));
        QCOMPARE(grid()->rowCount(), 3);
        QCOMPARE(rowTexts(grid(), 0), (QStringList{"", shownName, "주일헌금", "1,000"}));
        QCOMPARE(rowTexts(grid(), 1), (QStringList{"", "박성도", "주일헌금", "2,500"}));
        QCOMPARE(edit("Edit2"), QStringLiteral("2"));
        QCOMPARE(edit("Edit1"), QStringLiteral("3,500"));
        QCOMPARE(window().m_iCashSumValue, 3500.0);
        if (anonymous) shot(&window(), QStringLiteral("approval_window"));
    }

    void dollarAmountsKeepTheirDecimals()
    {
        t->ctx->session.DollarMode = true;
        give("김성도", "2024-05-12", "주일헌금", 12.5);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(rowTexts(grid(), 0).value(3), QStringLiteral("12.5"));
        QCOMPARE(edit("Edit1"), QStringLiteral("12.5"));
        const QString pdf = previewPdf("BitBtn5", QStringLiteral("approval_dollar"));
        QVERIFY(!pdf.isEmpty());
        const QString text = squeezed(pdfText(pdf));
        QVERIFY2(text.contains(QStringLiteral("김성도12.5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("총합계:12.5$")), qPrintable(text));
    }

    void searchByNameIsRefusedAndPreviewShowsTheLastResult()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        give("박성도", "2024-05-12", "감사헌금", 2000);
        period("2024-05-01", "2024-05-31");
        chooseKind("주일헌금");
        click(&window(), "BitBtn1");
        child<QComboBox>(&window(), "ComboBox6")->setCurrentIndex(0);
        child<QLineEdit>(&window(), "Edit5")->setText(QStringLiteral("박성도"));
        const QString pdf = previewPdf("BitBtn5", QStringLiteral("approval_byname"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(t->messages->texts(), QStringList{"검색조건을 헌금종류으로 설정하십시요."});
        QCOMPARE(grid()->rowCount(), 0);
        const QString text = squeezed(pdfText(pdf));
        QVERIFY2(text.contains(QStringLiteral("성명:박성도")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("김성도1,000")));
        QVERIFY(!text.contains(QStringLiteral("2,000")));
    }

    void periodInWrongOrderWarns()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-31", "2024-05-01");
        click(&window(), "BitBtn1");
        QCOMPARE(t->messages->texts(), QStringList{"검색기간을 정확하게 입력하십시요"});
        QCOMPARE(grid()->rowCount(), 0);
    }

    void enterInADateFieldSearches()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        auto* last = child<QDateEdit>(&window(), "DateTimePicker2");
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(grid()->rowCount(), 2);
    }

    void twoColumnListPrintsRecordedNamesAndTheTotal()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        give("박성도", "2024-05-12", "감사헌금", 25000);
        give("이성도", "2024-05-12", "건축헌금", 90000);
        period("2024-05-01", "2024-05-31");
        child<QCheckBox>(&window(), "CheckBox1")->setChecked(true);
        const QString pdf = previewPdf("BitBtn5", QStringLiteral("approval_plain"));
        QVERIFY(!pdf.isEmpty());
        const QString text = squeezed(pdfText(pdf));
        for (const char* expected : {"결제용헌금명세표", "회계", "재정부장", "당회장", "검색기간:2024-05-01~2024-05-31",
                                     "헌금종류:전체헌금", "재정위원:", "성명금액", "박성도25,000", "김성도1,000",
                                     "총합계:26,000원", "출력일자2024-05-12", "Page1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("익명")));
        QVERIFY(!text.contains(QStringLiteral("이성도")));
    }

    void groupedListHasSubtotalsAndRepeatsTheKind()
    {
        give("김성도", "2024-05-12", "주일헌금", 9000);
        give("박성도", "2024-05-12", "감사헌금", 5000);
        give("이성도", "2024-05-12", "주일헌금", 1000);
        give("최성도", "2024-05-12", "주일헌금", 500);
        period("2024-05-01", "2024-05-31");
        child<RadioGroup>(&window(), "RadioGroup1")->setItemIndex(1);
        const QString pdf = previewPdf("BitBtn4", QStringLiteral("approval_grouped"));
        QVERIFY(!pdf.isEmpty());
        const QStringList lines = squeezedLines(pdf);
        const int first = lines.indexOf(QStringLiteral("주일헌금"));
        QVERIFY2(first >= 0, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.mid(first, 11),
                 (QStringList{"주일헌금", "김성도9,000", "1명소계:9,000원", "감사헌금", "박성도5,000", "1명소계:5,000원",
                              "주일헌금", "이성도1,000", "최성도500", "2명소계:1,500원", "4명합계:15,500원"}));
    }

    void excelExportsTheGridAsShown()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000);
        period("2024-05-01", "2024-05-31");
        chooseKind("주일헌금");
        click(&window(), "BitBtn1");
        click(&window(), "BitBtn2");
        QCOMPARE(t->messages->shown.size(), 0);
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        QVERIFY2(book[1].join(u'|').contains(QStringLiteral("주일헌금|일자 2024-05-01~2024-05-31")),
                 qPrintable(book[1].join(u'|')));
        QCOMPARE(book[2].mid(1, 3), (QStringList{"성명", "헌금종류", "금액"}));
        QCOMPARE(book[3].mid(1, 3), (QStringList{"김성도", "주일헌금", "1,000"}));
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->opened.first());
        QVERIFY(cells[3].value(3).number);  // the amount
        QVERIFY(!cells[3].value(1).number);
    }

    void horizontalExcelIncludesSeparateKinds()
    {
        give("김성도", "2024-05-12", "주일헌금", 1000, 1);
        give("박성도", "2024-05-13", "주일헌금", 2000);
        give("이성도", "2024-05-12", "건축헌금", 90000);
        period("2024-05-01", "2024-05-31");
        click(&window(), "BitBtn1");
        QCOMPARE(grid()->rowCount(), 3);  // the separately managed kind is not in the grid
        click(&window(), "BitBtn2");
        QCOMPARE(t->messages->texts(), QStringList{"가로형태 내보내기가 가능합니다. 진행하시겠습니까?"});
        const QList<QStringList> book = readWorkbook(t->platform->opened.first());
        QCOMPARE(book[2].mid(1, 4), (QStringList{"건축헌금(1)", "헌금금액[90,000]", "주일헌금(2)", "헌금금액[3,000]"}));
        QCOMPARE(book[3].mid(1, 4), (QStringList{"이성도", "90,000", "김성도", "1,000"}));
        QCOMPARE(book[4].mid(1, 4), (QStringList{"", "", "박성도", "2,000"}));
        // Every kind's amounts are numbers; names and headings are text.
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->opened.first());
        QVERIFY(cells[3].value(2).number && cells[3].value(4).number && cells[4].value(4).number);
        QVERIFY(!cells[3].value(1).number && !cells[2].value(2).number);
        shot(&window(), QStringLiteral("approval_horizontal"));
    }

    // Won amounts with a fraction: the grid and the total box round them, the
    // workbook holds them exactly and shows them as the grid does, so that its
    // sums are the window's total. The horizontal form sums per kind.
    void excelHoldsTheExactAmounts_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("amountColumn");
        QTest::newRow("list") << false << 3;
        QTest::newRow("horizontal form") << true << 4;  // after 감사헌금's two columns
    }
    void excelHoldsTheExactAmounts()
    {
        QFETCH(bool, horizontal);
        QFETCH(int, amountColumn);
        give("김성도", "2024-05-12", "주일헌금", 12345.5);
        give("박성도", "2024-05-12", "주일헌금", 12345.5);
        give("이성도", "2024-05-13", "주일헌금", 0.4);
        give("최성도", "2024-05-13", "감사헌금", 1000.25);
        period("2024-05-01", "2024-05-31");
        chooseKind(horizontal ? "전체헌금" : "주일헌금");
        click(&window(), "BitBtn1");
        QCOMPARE(edit("Edit1"), QString::fromLatin1(horizontal ? "25,692" : "24,691"));
        click(&window(), "BitBtn2");
        QCOMPARE(t->platform->opened.size(), 1);
        const QString book = t->platform->opened.first();
        const QList<QStringList> shown = readWorkbook(book);  // "#SHEET", the title, the headings, the rows
        QCOMPARE(shown.value(2).value(amountColumn), QString::fromUtf8(horizontal ? "헌금금액[24,691]" : "금액"));
        QStringList amounts;
        for (int r = 3; r <= 5; ++r) amounts << shown.value(r).value(amountColumn);
        QCOMPARE(amounts, (QStringList{"12,346", "12,346", ""}));
        const QList<double> stored = workbookColumnNumbers(book, amountColumn);
        QCOMPARE(stored, (QList<double>{12345.5, 12345.5, 0.4}));
        const double otherKinds = horizontal ? 1000.25 : 0;
        QCOMPARE(std::accumulate(stored.begin(), stored.end(), 0.0), window().m_iCashSumValue - otherKinds);
        if (horizontal) {
            QCOMPARE(shown.value(2).value(2), QStringLiteral("헌금금액[1,000]"));
            QCOMPARE(workbookColumnNumbers(book, 2), QList<double>{1000.25});
        }
    }

    void horizontalFormChecksThePeriod()
    {
        period("2024-05-31", "2024-05-01");
        click(&window(), "BitBtn2");
        QCOMPARE(t->messages->texts(),
                 (QStringList{"가로형태 내보내기가 가능합니다. 진행하시겠습니까?", "검색기간을 정확하게 입력하십시요"}));
        QCOMPARE(t->platform->opened.size(), 0);
    }

    void layoutsSwitchMasksAndUnits()
    {
        TfrmPrintSign2 layout(**t);
        QCOMPARE(layout.unitText(), QStringLiteral("원"));
        layout.setDollarMode(true);
        QCOMPARE(layout.unitText(), QStringLiteral("$"));
        QCOMPARE(layout.layout().detail.elements[1].numberMask, QStringLiteral("###,###.##"));
        layout.setDollarMode(false);
        QCOMPARE(layout.layout().detail.elements[1].numberMask, QStringLiteral("###,###"));
        QCOMPARE(layout.layout().columns, 2);
        QCOMPARE(layout.layout().documentName, QStringLiteral("결제용 헌금 목록"));
    }

    void registeredForTheMainWindow()
    {
        ScreenRegistry registry;
        registerAllScreens(registry);
        const ScreenFactory* factory = registry.find(QStringLiteral("TCashPrintForSign"));
        QVERIFY(factory);
        std::unique_ptr<QWidget> made(factory->create(**t, nullptr));
        QVERIFY(qobject_cast<TCashPrintForSign*>(made.get()));
    }

    // Long names and ten-digit amounts stay inside their columns on both
    // approval layouts, in won and in dollars; checked from the PDF.
    void longValuesStayInTheirColumns_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("dollar");
        QTest::newRow("two columns, won") << false << false;
        QTest::newRow("two columns, dollars") << false << true;
        QTest::newRow("grouped, won") << true << false;
        QTest::newRow("grouped, dollars") << true << true;
    }
    void longValuesStayInTheirColumns()
    {
        QFETCH(bool, grouped);
        QFETCH(bool, dollar);
        std::unique_ptr<SignListLayout> l;
        if (grouped) l = std::make_unique<TfrmPrintSign2>(**t);
        else l = std::make_unique<TfrmPrintSign>(**t);
        l->setDollarMode(dollar);
        l->setPeriodLine(QStringLiteral("검색기간 : 2024-01-01 ~ 2024-12-31"));
        l->setSearchLine(QStringLiteral("헌금종류 : 해외선교사후원특별헌금"));
        const ReportData rows = longOfferingRows();
        const QString pdf = dir.filePath(QStringLiteral("long-sign%1%2.pdf").arg(grouped).arg(dollar));
        const QStringList faults = misplacedTexts(l->renderer(rows), pdf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(pdfText(pdf).contains(dollar ? QStringLiteral("987,654,321.5") : QStringLiteral("987,654,322")));
        const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        if (!shots.isEmpty())
            l->renderer(rows).pageImage(0, 110).save(shots + QStringLiteral("/long-sign%1%2.png").arg(grouped).arg(dollar));
    }
};

QTEST_MAIN(TestApprovalLists)
#include "tst_approvallists.moc"
